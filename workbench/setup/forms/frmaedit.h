#pragma once
// frmAEdit (" Stoffdaten editieren"): the pure-substance data of one
// component, changed in the workbench state only; the data of all components
// can be saved as a private databank. Index 0 (the browse slot) only shows.
#include <QWidget>
#include <array>
#include <map>

#include "workbench/services/appstate.h"

class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace thermo {
struct ComponentInfoRec;
}

namespace wb {

class ClickLabel;

// What one editor leaves to the next: the tab it showed when it closed.
struct SubstanceEditorMemory {
    int Tab = 0;
};

class frmAEdit : public QWidget, public SessionBound {
    Q_OBJECT
    friend struct TestProbe;

public:
    bool ClosesOn(SessionChange change) override;
    // The editor of substance index of the mixture; 0: the substance the
    // selection list shows, for viewing only. It opens on memory's tab and
    // leaves its own there when it closes.
    frmAEdit(int index, SubstanceEditorMemory& memory, QWidget* parent = nullptr);

    QLineEdit* Box(int n) const;

public slots:
    // False when a box holds no number (nothing is applied then).
    bool ApplySubstanceEdits();
    void cmdCorrelateAUGUST_Click();
    void esc_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void WriteDataBaseZ05_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QGridLayout* BuildNameRow();
    QTabWidget* BuildTabs();
    void BuildEquationHead(QGridLayout* page);
    std::map<QString, QGridLayout*> BuildEquationFrames(const std::array<QGridLayout*, 5>& pages);
    void BuildValueBoxes(const std::array<QGridLayout*, 5>& pages,
                         const std::map<QString, QGridLayout*>& frameGrids);
    void BuildCorrelateAugust(QGridLayout* frame);
    void BuildTabHelp(QGridLayout* vapourPage, QGridLayout* densityPage);
    void BuildGroupFrame(QGridLayout* page, bool mod);
    QHBoxLayout* BuildButtonRow();
    ClickLabel* BuildDatabankLink();
    QLabel* BuildStatusLine();
    void Form_Load();
    // " Stoffdaten <name> (<index>)" from the mixture's name of the substance.
    void ShowTitle();
    // The group rows of both UNIFAC variants from the component's strings.
    void ShowGroupRows(const thermo::ComponentInfoRec& ci);
    void changeSubstance(int index);

    int index_ = 0;
    // The substance asked for (the arrows at either end keep the end); the
    // model window comes back on closing when it is not 0.
    int requested_ = 0;
    SubstanceEditorMemory& memory_;
    bool viewOnly_ = false;
    bool editorChanged_ = false;
    bool leaving_ = false;  // closing without the question
    std::map<int, QLineEdit*> pp_;
    std::array<QLineEdit*, 15> pu_{};
    std::array<QLineEdit*, 15> po_{};
    QTabWidget* SSTab1_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* lblGleichung_ = nullptr;
    std::map<QString, QGroupBox*> frames_;
    QGroupBox* Frame2_ = nullptr;
    QPushButton* cmdUp_ = nullptr;
    QPushButton* cmdDown_ = nullptr;
    QLabel* Label56_ = nullptr;
    ClickLabel* WriteDataBaseZ05_ = nullptr;
    QLabel* StatusBar3_ = nullptr;
};

}  // namespace wb
