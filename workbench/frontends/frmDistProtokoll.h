#pragma once
// The distillation protocol: collects result rows of the McCabe-Thiele or
// batch window (the row of the result it shows, asked through ProtocolOwner)
// in its own table and writes them as a CSV file in their own layout, which
// then goes to the clipboard with tabs as separators.
#include <QPointer>
#include <QWidget>

#include "wbcore/batchexchange.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"

class QComboBox;
class QFont;
class QGroupBox;
class QLabel;
class QPushButton;

namespace wb {

class frmDistProtokoll : public QWidget, public SessionBound {
    Q_OBJECT

public:
    bool ClosesOn(SessionChange change) override;
    // owner: the window whose rows it records (none: only the file's
    // common lines are written).
    explicit frmDistProtokoll(ProtocolOwner* owner = nullptr, QWidget* parent = nullptr);

    void Form_Load();
    void cmdProtokoll_Click();
    void cmdOpenNew_Click();
    void cmbSep_Click(int index);
    // Writes the protocol file of the collected rows, true when written;
    // written receives the file's name.
    bool schreibProtFileAndClose(std::string* written = nullptr);

    wbcore::ProtocolMode Mode() const { return mode_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QGroupBox* BuildFrame();
    void BuildButtons(QGroupBox* fra, const QFont& normal);

    // The owner, valid while its window lives.
    ProtocolOwner* owner_ = nullptr;
    QPointer<QWidget> ownerWindow_;
    wbcore::ProtocolMode mode_ = wbcore::ProtocolMode::None;
    bool placed_ = false;
    QLabel* lblProtText2_;
    QPushButton* cmdProtokoll_;
    QPushButton* cmdOpenNew_;
    QComboBox* cmbSep_;
};

}  // namespace wb
