#pragma once
// frmStoffwahl: choosing the 2 to 10 components of the mixture from the open
// databank by list, name, CAS number, system number or synonym; "Gemisch OK"
// rebuilds the workbench state for the new mixture.
#include <QWidget>
#include <array>

#include "common/mixturesize.h"
#include "workbench/services/appstate.h"
#include "workbench/setup/synom.h"

class QComboBox;
class QFont;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace wb {

class ClickLabel;

class frmStoffwahl : public QWidget, private wbsetup::SearchTarget, public SessionBound {
    Q_OBJECT
public:
    bool ClosesOn(SessionChange change) override;
    explicit frmStoffwahl(QWidget* parent = nullptr);

public slots:
    void cmdRightOne_Click();
    void cmdLeftOne_Click();
    void cmdLeftAll_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void GemischOK_Click();
    void Label3_Click(int k);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The bank list with its header, the move buttons, the chosen components
    // with their index labels, and the search frame with the buttons.
    void BuildBankList(QGridLayout* top, const QFont& mono);
    void BuildMoveButtons(QGridLayout* top);
    void BuildSelection(QGridLayout* top, const QFont& mono);
    void BuildSearchFrame(QGridLayout* top);
    void Form_Load();
    void Browse();
    void Text1_Change();
    void NameSearch();
    void restoreBankRow(int k);
    QString bankListRow(int i) const;

    // The search's view of the browse fields.
    void SetSysNoText(const std::string& text) override;
    void SetNameText(const std::string& utf8) override;
    void SelectBankRow(int row) override;
    int SelectedBankRow() const override;

    QListWidget* StoffListe_ = nullptr;
    QListWidget* lstSelected_ = nullptr;
    std::array<ClickLabel*, common::kMaxComponents> Label3_{};
    QComboBox* NameCombo_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLabel* Bez4_ = nullptr;
    QFrame* fraUnten_ = nullptr;
    int selectedCount_ = 0;
    bool selectionChanged_ = false;
    int currentBankIndex_ = 0;  // 1-based bank position being browsed
    bool placed_ = false;       // the frame has its first place and size
};

}  // namespace wb
