#pragma once
// mdiOstrel, the MDI main window of the workbench: toolbar, menu tree, the
// first-user panel, frmPhantom, and the session flow of the menus. The state
// is wb::WS(), the dialogs wb::UI().
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/mdi/formregistry.h"
#include "wbcore/workbench_state.h"
#include "workbench/links/links.h"

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QToolBar;

namespace platform {
class MdiMenuSwitch;
}

namespace wb {

class mdiOstrel : public QMainWindow, public MainLink {
    Q_OBJECT
    friend struct TestProbe;

public:
    // Builds the window and runs the start-up (MDIForm_Load) with ctx.
    explicit mdiOstrel(const wbcore::StartupContext& ctx, QWidget* parent = nullptr);
    ~mdiOstrel() override;

    // A menu item, top-level menu or toolbar button by its name: "mnuOpenBank",
    // "graf(6)", "graf2(3)", "mnuSubEdit(4)", "Toolbar1(7)".
    QAction* Menu(const QString& name) const;
    QMenu* XyPopupMenu() const override { return mnuEdit2_; }
    QMdiArea* Area() const override { return area_; }
    platform::FormRegistry& Forms() { return forms_; }
    // Keeps what the form catalogue offers the windows (the links, what one
    // window leaves to the next) while the main window lives.
    template <class T>
    T& Keep(std::unique_ptr<T> offer) {
        T& kept = *offer;
        kept_.push_back(std::shared_ptr<void>(std::move(offer)));
        return kept;
    }

    // The enabled state the session gives an item. The item can be used only
    // when the window it opens exists as well; otherwise it stays disabled.
    void SetMenuEnabled(const QString& name, bool enabled);
    void SetMenuVisible(const QString& name, bool visible);
    // Re-evaluates the items after windows were registered in Forms().
    void RefreshMenus();

    // Commands of the main window that other windows call.
    void SelectAndLoadBank(bool& BErr);
    void FillSubstanceMenu();
    void ShowOUnifacTable();
    void ShowMUnifacTable();
    void ShowUnifacTable(bool modified) override {
        modified ? ShowMUnifacTable() : ShowOUnifacTable();
    }
    void ConsistencyTest() override { mnuKonsTest_Click(); }
    void FocusMain() override { FocusPhantom(); }
    void ShowFracText(const QString& text) override;
    void UnloadFracText() override { forms_.Unload(QStringLiteral("frmFracText")); }
    void UnloadLater(QWidget* window) override;
    // frmPhantom gets the focus, which brings the main menus back.
    void FocusPhantom();
    // The substance selection's menu step: a mixture with its data loaded
    // (or not), and the refusal of fewer than two substances.
    void MixtureAccepted(bool dataLoadedOK) override;
    void MixtureRefused() override;
    void ModelsAccepted(bool complete) override;
    // The menus after a project or the last session was loaded.
    void EnableMenusAfterLoad();

public slots:
    void MDIForm_Activate();
    void showDerivativeItems();
    void cmdErstnutzer_Click();
    void mnuDaten_Click();
    void mnuOpenBank_Click();
    void mnuLoadLastSession_Click();
    void mnuLoadProject_Click();
    void mnuSaveProject_Click();
    void mnuKompStatus_Click();
    void mnuBatchStatus_Click();
    void mnuExpInput_Click();
    void mnuExpEdit_Click();
    void mnuEditXY_Click();
    void mnuFit_Click();
    void mnuKonsTest_Click();
    void mnuSubEdit_Click(int Index);
    void mnuOUnif_Click() { ShowOUnifacTable(); }
    void mnuMUnif_Click() { ShowMUnifacTable(); }
    void mnuExit_Click();
    void mnuStoff_Click();
    void mnuModell_Click();
    void mnuOptions_Click();
    void graf_Click(int Index);
    void graf1_Click(int Index);
    void graf2_Click(int Index);
    void mnu3DSub_Click(int Index);
    void mnuThiele_Click();
    void placeMcCabeBesideItsDiagram();
    void mnuBatchDist_Click();
    void calc_Click(int Index);
    void mnuAbout_Click();
    void mnuIndex_Click();
    void mnuTip_Click();
    void mnuInfo_Click();
    void Toolbar1_ButtonClick(int Index);
    void mnuCopy2_Click();
    void mnuPaste2_Click();
    void mnuSubDelNull2_Click();
    void mnuSubDelLine2_Click();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void MDIForm_Load(const wbcore::StartupContext& ctx);
    void MDIForm_Resize();
    void buildToolbar();
    void buildFirstUserPanel();
    void buildMenus();
    void BuildDataMenu();
    void BuildDiagram2DMenu();
    void BuildDiagram3DMenu();
    void BuildDistillationAndCalcMenus();
    void BuildXyEditorPopup();
    // A top-level item of the menu bar that opens the window form.
    QAction* addTopItem(const char* name, const char* caption, const char* form);
    void onClick(QAction* a, void (mdiOstrel::*slot)());
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                     const QStringList& needs = {});
    QMenu* addMenu(QMenu* parent, const QString& name, const QString& caption);
    void fillWindowMenu();
    void enablePointItems();
    void enableMixtureItems();
    bool available(const QString& name) const;
    void applyEnabled(const QString& name);
    void unload(std::initializer_list<const char*> names);
    void afterProjectLoad();
    // The 2D window of DiagramType, after the condition dialog's answer (for
    // the McCabe-Thiele distillation when distillation).
    void showDiagram2D(ConditionsAnswer answer, bool distillation);
    // The condition dialog (of a distillation when distillation); Cancelled
    // when no link is installed.
    ConditionsAnswer askConditions(bool distillation);
    bool runExit();
    // Offers measured points not yet saved for saving; false when the user
    // cancels or the save fails.
    bool offerUnsavedExpData();

    QMdiArea* area_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QPushButton* cmdErstnutzer_ = nullptr;
    QFrame* picture1_ = nullptr;
    QList<QLabel*> labels_;
    QMdiSubWindow* phantom_ = nullptr;
    QMenu* mnuEdit2_ = nullptr;
    QMenu* mnuWindow_ = nullptr;
    platform::MdiMenuSwitch* menuSwitch_ = nullptr;
    platform::FormRegistry forms_;
    std::vector<std::shared_ptr<void>> kept_;
    QHash<QString, QAction*> actions_;
    QHash<QString, QStringList> needs_;
    QHash<QString, bool> stateEnabled_;
    QStringList menuOrder_;
    bool exitDone_ = false;
};

// Registers the windows of the workbench that can be built (called by the
// main window at start-up).
void RegisterWorkbenchForms(platform::FormRegistry& forms, mdiOstrel& main);

}  // namespace wb
