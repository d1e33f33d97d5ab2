// Windows of one mixture and the session's changes: every path that changes
// the databank, the mixture or the project closes or rebuilds the windows
// that show the old one. Driven through the menus and buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/textfile.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "wbcore/tests/test_support.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/children.h"
#include "workbench/tests/testdialogs.h"

namespace session_windows_test {

namespace fs = std::filesystem;
using wb::WS;
using wbcore::Answer;

using wbtest::Child;
using wbtest::Click;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;
const std::string kSampleBank = wbtest::SampleBank();

void choose(QComboBox* combo, const QString& text) {
    ASSERT_NE(combo, nullptr);
    const int k = combo->findText(text);
    ASSERT_GE(k, 0) << text.toStdString();
    combo->setCurrentIndex(k);
    emit combo->activated(k);
}

// Acts on the next modal window as a user would, once it is shown.
class OnModal {
public:
    explicit OnModal(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* m = QApplication::activeModalWidget();
            if (!m || !m->isVisible()) return;
            timer_.stop();
            done_ = true;
            act_(m);
        });
        timer_.start();
    }
    bool done() const { return done_; }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
    bool done_ = false;
};

// The condition dialog answered with a pressure and its lower button.
OnModal Condition(const char* pressure) {
    const QString p = QString::fromUtf8(pressure);
    return OnModal([p](QWidget* dlg) {
        ASSERT_EQ(dlg->objectName(), QStringLiteral("frmTpxInput"));
        auto* box = dlg->findChild<QLineEdit*>(QStringLiteral("txtpT"));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, p);
        dlg->findChild<QPushButton*>(QStringLiteral("cmdOKAndDraw"))->click();
    });
}

std::string name(int i) {
    std::string n = WS().thermo.mix.ComponentInfo[static_cast<std::size_t>(i)].Name.str();
    while (!n.empty() && n.back() == ' ') n.pop_back();
    return n;
}

class SessionWindows : public ::testing::Test {
public:
    void SetUp() override {
        window_ = std::make_unique<wb::mdiOstrel>(
            wbcore::StartupContext{kProgramDir, work_.str(), false});
        w().resize(1400, 950);
        w().show();
        openBank();
    }
    void TearDown() override {
        window_.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    wb::mdiOstrel& w() { return *window_; }
    QWidget* form(const char* n) { return w().Forms().Form(QString::fromUtf8(n)); }
    QAction* menu(const char* n) {
        QAction* a = w().Menu(QString::fromUtf8(n));
        EXPECT_NE(a, nullptr) << n;
        return a;
    }
    void trigger(const char* n) {
        QAction* a = menu(n);
        ASSERT_TRUE(a && a->isEnabled()) << n;
        a->trigger();
        QApplication::processEvents();
    }

    // "Datenbank öffnen / neues Projekt" with the sample databank.
    void openBank() {
        ui_.files.push_back(kSampleBank);
        trigger("mnuOpenBank");
        ASSERT_EQ(WS().BankLoaded, wbcore::kTrue);
    }
    int bankRowOf(const char* utf8Name) {
        for (int i = 1; i <= WS().BankCount; ++i) {
            std::string n = WS().BankName[static_cast<std::size_t>(i)].str();
            if (n.substr(0, n.find_first_of("; ")) == utf8Name) return i - 1;
        }
        return -1;
    }
    // The substances chosen in the open selection window, then "Gemisch OK".
    void chooseByList(const std::vector<const char*>& names) {
        QWidget* sw = form("frmStoffwahl");
        if (!sw) {
            trigger("mnuStoff");
            sw = form("frmStoffwahl");
        }
        ASSERT_NE(sw, nullptr);
        auto* list = Child<QListWidget>(sw, "StoffListe");
        Click(sw, "cmdLeftAll");
        for (const char* n : names) {
            const int row = bankRowOf(n);
            ASSERT_GE(row, 0) << n;
            list->setCurrentRow(row);
            Click(sw, "cmdRightOne");
        }
        Click(sw, "GemischOK");
        QApplication::processEvents();
    }
    void saveProjectAs(const fs::path& file) {
        ui_.files.push_back(file.string());
        ui_.inputs.push_back("Test");
        trigger("mnuSaveProject");
        ASSERT_TRUE(fs::exists(file));
    }
    void loadProject(const fs::path& file) {
        ui_.openAnswers.push_back(
            std::make_pair(file.filename().string(), file.parent_path().string()));
        trigger("mnuLoadProject");
    }
    // A gamma-phi NRTL project of ethanol + water, chosen in the windows.
    fs::path nrtlProject() {
        chooseByList({"Ethanol", "Wasser"});
        QWidget* vm = form("frmVModell");
        EXPECT_NE(vm, nullptr);
        Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(0);
        choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
        WS().thermo.models.BinaryParams(1, 1, 2) = -0.178;
        WS().thermo.models.BinaryParams(2, 2, 1) = 1.963;
        Click(vm, "cmdOKModell");
        QApplication::processEvents();
        const fs::path p = work_.path() / "nrtl.OSC";
        saveProjectAs(p);
        return p;
    }
    // A phi-phi Peng-Robinson project of benzene + toluene with a vdW kij.
    fs::path prProject() {
        chooseByList({"Benzol", "Toluol"});
        QWidget* vm = form("frmVModell");
        EXPECT_NE(vm, nullptr);
        Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
        choose(Child<QComboBox>(vm, "cmbCEOS"), QStringLiteral("CEOS Peng / Robinson"));
        WS().thermo.models.BinaryParams(7, 1, 2) = 0.012;
        WS().thermo.models.BinaryParams(7, 2, 1) = 0.012;
        Click(vm, "cmdOKModell");
        QApplication::processEvents();
        EXPECT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
        const fs::path p = work_.path() / "pr.OSC";
        saveProjectAs(p);
        return p;
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    std::unique_ptr<wb::mdiOstrel> window_;
};

// The substance-data editor of benzene stays open while another mixture comes
// by a menu path; it must be gone, so that "Übernehmen von Änderungen" can
// never write benzene into the new mixture.
TEST_F(SessionWindows, SubstanceEditorNeverOutlivesItsMixture) {
    struct Path {
        const char* what;
        std::function<void(SessionWindows&)> change;
    };
    const fs::path ethanolWater = [&] {
        chooseByList({"Ethanol", "Wasser"});
        const fs::path p = work_.path() / "ew.OSC";
        saveProjectAs(p);
        return p;
    }();
    fs::copy_file(ethanolWater, work_.path() / "OSTRELLASTSESSION2.OSC");
    const std::vector<Path> paths = {
        {"Datenbank öffnen / neues Projekt",
         [](SessionWindows& t) {
             t.openBank();
             t.chooseByList({"Ethanol", "Wasser"});
         }},
        {"Stoffwahl, Gemisch OK",
         [](SessionWindows& t) {
             t.chooseByList({"Ethanol", "Wasser"});
         }},
        {"letzte Sitzung laden", [](SessionWindows& t) { t.trigger("mnuLoadLastSession"); }},
        {"ein Projekt laden", [&](SessionWindows& t) { t.loadProject(ethanolWater); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        chooseByList({"Benzol", "Toluol"});
        ASSERT_EQ(name(1), "Benzol");
        trigger("mnuSubEdit(1)");
        QPointer<QWidget> editor = form("frmAEdit");
        ASSERT_NE(editor, nullptr);
        // An edit not yet applied.
        Child<QLineEdit>(editor, "pp_7")->setText(QStringLiteral("600"));
        p.change(*this);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(name(1), "Ethanol");
        const float tc = WS().thermo.mix.CriticalTemperature[1];
        EXPECT_TRUE(editor.isNull());
        if (editor) Click(editor, "OK");
        EXPECT_EQ(name(1), "Ethanol");
        EXPECT_FLOAT_EQ(WS().thermo.mix.CriticalTemperature[1], tc);
        EXPECT_TRUE(ui_.unexpected.empty());
        if (editor) w().Forms().Unload(QStringLiteral("frmAEdit"));
    }
}

// A project of the other concept loaded through "ein Projekt laden" rebuilds
// the model window: it shows phi-phi, and "Modelle OK" keeps phi-phi.
TEST_F(SessionWindows, ModelWindowRebuiltForALoadedProject) {
    const fs::path pr = prProject();
    const fs::path nrtl = nrtlProject();
    loadProject(nrtl);
    QWidget* vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(Child<QTabWidget>(vm, "tabModellKonzept")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(vm, "GEKombi")->currentText(), QStringLiteral("NRTL"));

    loadProject(pr);
    ASSERT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
    vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(Child<QTabWidget>(vm, "tabModellKonzept")->currentIndex(), 1);
    EXPECT_EQ(Child<QComboBox>(vm, "cmbCEOS")->currentText(),
              QStringLiteral("CEOS Peng / Robinson"));
    ui_.answers.push_back(Answer::Yes);  // a reminder, should one come
    Click(vm, "cmdOKModell");
    QApplication::processEvents();
    EXPECT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(7, 1, 2), 0.012);
}

// After a new "Gemisch OK" the model window starts from the new mixture: no
// model chosen, and "Abbrechen" keeps it so.
TEST_F(SessionWindows, ModelWindowRebuiltForANewMixture) {
    nrtlProject();
    trigger("mnuModell");
    QWidget* vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    EXPECT_EQ(Child<QComboBox>(vm, "GEKombi")->currentText(), QStringLiteral("NRTL"));
    chooseByList({"Benzol", "Toluol"});
    vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    EXPECT_NE(Child<QComboBox>(vm, "GEKombi")->currentText(), QStringLiteral("NRTL"));
    Click(vm, "cmdEsc");
    QApplication::processEvents();
    EXPECT_EQ(WS().thermo.models.GEModel, -1);
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(1, 1, 2), 0);
    EXPECT_EQ(name(1), "Benzol");
}

// A substance renamed in the substance-data editor and applied: the
// "Stoffdaten" menu and the editor's title name it so, and the mixture holds
// it.
TEST_F(SessionWindows, RenamedSubstanceInTheMenu) {
    chooseByList({"Benzol", "Toluol"});
    trigger("mnuSubEdit(2)");
    QWidget* editor = form("frmAEdit");
    ASSERT_NE(editor, nullptr);
    Child<QLineEdit>(editor, "pp_0")->setText(QStringLiteral("Toluol (eigene Daten)"));
    Click(editor, "OK");
    QApplication::processEvents();
    EXPECT_EQ(name(2), "Toluol (eigene Daten)");
    EXPECT_EQ(menu("mnuSubEdit(2)")->text().trimmed(), QStringLiteral("Toluol (eigene Daten)"));
    EXPECT_EQ(menu("mnuSubEdit(1)")->text().trimmed(), QStringLiteral("Benzol"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral(" Stoffdaten Toluol (eigene Daten) (2)"));
    EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
}

// A short walk: ethanol + water, a T-x diagram, each dialog reachable from it
// opened and closed, then another project loaded. No window of the first
// mixture remains and nothing of it reaches the second project.
TEST_F(SessionWindows, WalkThroughTheWindowsThenAnotherProject) {
    // The second project, saved before the walk.
    chooseByList({"Benzol", "Toluol"});
    QWidget* vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("ideale Mischung"));
    Click(vm, "cmdOKModell");
    const fs::path second = work_.path() / "benzol-toluol.OSC";
    saveProjectAs(second);
    const std::string secondBytes = wbtest::ReadAll(second);

    nrtlProject();
    QApplication::processEvents();
    auto loaded = [&](const char* n) {
        return platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8(n));
    };
    auto settle = [] {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    // T-x diagram at 101.325 kPa.
    {
        OnModal answer = Condition("101.325");
        trigger("graf(2)");
        EXPECT_TRUE(answer.done());
    }
    QWidget* g = form("frmGraph2D");
    ASSERT_NE(g, nullptr);

    // Each dialog reachable from the diagram, opened (by a menu item, after
    // the condition dialog where it asks for one, or by a button of the
    // diagram) and closed again by its own button or its window frame.
    struct Step {
        const char* what;
        const char* menuItem;      // nullptr: the diagram's button opener
        const char* opener;        // a button of the diagram
        bool condition;            // the condition dialog comes first
        const char* formName;
        const char* closeButton;   // nullptr: closed by its window frame
        bool diagramBeside;        // the diagram is open beside the dialog
        bool diagramAfter;         // and still open once it has closed
    };
    const Step steps[] = {
        {"point calculator", nullptr, "cmdGraphCalc", false, "frmGraphCalc", "cmdCloseGraphCalc",
         false, true},
        {"X-Y editor", "mnuEditXY", nullptr, false, "frmManuInput", "cmdEsc", false, false},
        {"flash input", "calc(1)", nullptr, false, "frmCalcInput", "cmdCancel", false, false},
        {"McCabe-Thiele beside the diagram", "mnuThiele", nullptr, true, "frmThieleMcCabe",
         nullptr, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.menuItem == nullptr) {
            Click(form("frmGraph2D"), step.opener);
        } else if (step.condition) {
            OnModal answer = Condition("101.325");
            trigger(step.menuItem);
            EXPECT_TRUE(answer.done());
        } else {
            trigger(step.menuItem);
        }
        settle();
        QWidget* opened = form(step.formName);
        ASSERT_NE(opened, nullptr);
        if (step.diagramBeside) {
            EXPECT_TRUE(loaded("frmGraph2D"));
        }
        if (step.closeButton != nullptr)
            Click(opened, step.closeButton);
        else if (auto* sub = qobject_cast<QMdiSubWindow*>(opened->parentWidget()))
            sub->close();
        else
            opened->close();
        settle();
        EXPECT_FALSE(loaded(step.formName));
        if (step.diagramAfter) {
            EXPECT_TRUE(loaded("frmGraph2D"));
        }
    }

    // Fitting, once measured points are in the session: cancelled.
    {
        wbcore::WorkbenchState& ws = WS();
        ws.ExpPoints.assign(1, {});
        for (int k = 1; k <= 6; ++k)
            ws.ExpPoints.push_back({0, 343.15f, static_cast<float>(30 + 5 * k),
                                    static_cast<float>(0.15 * k), static_cast<float>(0.1 * k)});
        ws.ExpCount = 6;
        ws.ExpUnsaved = wbcore::kFalse;
        // Opening the data menu enables the fitting item.
        QMenu* daten = menu("mnuDaten")->menu();
        daten->popup(QPoint(0, 0));
        QApplication::processEvents();
        daten->hide();
        OnModal cancel([](QWidget* dlg) {
            ASSERT_EQ(dlg->objectName(), QStringLiteral("frmFitting"));
            dlg->findChild<QPushButton*>(QStringLiteral("cmdEsc"))->click();
        });
        trigger("mnuFit");
        EXPECT_TRUE(cancel.done());
        settle();
        EXPECT_FALSE(loaded("frmFitting"));
    }

    // Batch distillation: condition, the dialog, closed by its button.
    {
        OnModal answer = Condition("101.325");
        trigger("mnuBatchDist");
        EXPECT_TRUE(answer.done());
    }
    settle();
    QWidget* batch = form("frmBatchDist");
    ASSERT_NE(batch, nullptr);
    Click(batch, "cmdClose");
    settle();
    EXPECT_FALSE(loaded("frmBatchDist"));

    // Windows of the first mixture left open: the flash input, a diagram, the
    // substance editor, the X-Y editor.
    trigger("calc(1)");
    {
        OnModal answer = Condition("101.325");
        trigger("graf(2)");
        EXPECT_TRUE(answer.done());
    }
    trigger("mnuSubEdit(1)");
    trigger("mnuEditXY");
    ASSERT_TRUE(loaded("frmGraph2D"));
    ASSERT_TRUE(loaded("frmCalcInput"));
    ASSERT_TRUE(loaded("frmAEdit"));
    QPointer<QWidget> oldModels = form("frmVModell");

    loadProject(second);
    settle();
    EXPECT_EQ(name(1), "Benzol");
    EXPECT_EQ(name(2), "Toluol");
    // What remains is the model window built for the new project and the X-Y
    // editor, whose points belong to no mixture.
    for (const QString& n : w().Forms().LoadedNames()) {
        SCOPED_TRACE(n.toStdString());
        EXPECT_TRUE(n == "frmPhantom" || n == "frmVModell" || n == "frmTip" || n == "frmManuInput");
    }
    QWidget* models = form("frmVModell");
    ASSERT_NE(models, nullptr);
    EXPECT_TRUE(oldModels.isNull() || oldModels != models);
    EXPECT_EQ(Child<QComboBox>(models, "GEKombi")->currentText(),
              QStringLiteral("ideale Mischung"));
    for (QMdiSubWindow* sub : w().Area()->subWindowList())
        EXPECT_FALSE(sub->windowTitle().contains(QStringLiteral("Ethanol")))
            << sub->windowTitle().toStdString();

    // The second project is as it was saved: on disk and saved again.
    EXPECT_EQ(wbtest::ReadAll(second), secondBytes);
    const fs::path again = work_.path() / "wieder.OSC";
    saveProjectAs(again);
    EXPECT_EQ(wbtest::ReadAll(again), secondBytes);
    EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
}

// The windows that show a computed picture of the session's models: the 3D
// window, the McCabe-Thiele dialog with its x-y diagram, and the point
// calculator of a 2D diagram.
const char* const kPictures[] = {"frmGraph3D", "frmGraph2D", "frmThieleMcCabe", "frmGraphCalc"};

class PictureWindows : public SessionWindows {
public:
    void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // "Modelle" (opened when it is not), a gE model or phi-phi with an
    // equation of state, then "Modelle OK".
    void confirmModels(const char* geModel, const char* eos = nullptr) {
        if (!form("frmVModell")) trigger("mnuModell");
        QWidget* vm = form("frmVModell");
        ASSERT_NE(vm, nullptr);
        if (eos) {
            Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
            choose(Child<QComboBox>(vm, "cmbCEOS"), QString::fromUtf8(eos));
        } else {
            Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(0);
            choose(Child<QComboBox>(vm, "GEKombi"), QString::fromUtf8(geModel));
        }
        ui_.answers.push_back(Answer::Yes);  // a parameter reminder, should one come
        Click(vm, "cmdOKModell");
        settle();
    }
    // Ethanol + water with NRTL parameters, through the two windows.
    void ethanolWaterNrtl() {
        chooseByList({"Ethanol", "Wasser"});
        QWidget* vm = form("frmVModell");
        ASSERT_NE(vm, nullptr);
        Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(0);
        choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
        WS().thermo.models.BinaryParams(1, 1, 2) = -0.178;
        WS().thermo.models.BinaryParams(2, 2, 1) = 1.963;
        Click(vm, "cmdOKModell");
        settle();
        ASSERT_FALSE(form("frmVModell"));
    }
    // McCabe-Thiele at 101.325 kPa with its x-y diagram, or a T-x diagram
    // with its point calculator beside the 3D pressure surface.
    void openMcCabe() {
        OnModal answer = Condition("101.325");
        trigger("mnuThiele");
        ASSERT_TRUE(answer.done());
        settle();
        ASSERT_NE(form("frmThieleMcCabe"), nullptr);
        ASSERT_NE(form("frmGraph2D"), nullptr);
    }
    void openDiagramAndCalculator() {
        OnModal answer = Condition("101.325");
        trigger("graf(2)");
        ASSERT_TRUE(answer.done());
        settle();
        QWidget* g = form("frmGraph2D");
        ASSERT_NE(g, nullptr);
        Click(g, "cmdGraphCalc");
        settle();
        ASSERT_NE(form("frmGraphCalc"), nullptr);
        trigger("mnu3DSub(0)");
        ASSERT_NE(form("frmGraph3D"), nullptr);
    }
    // "Stoffdaten" of ethanol, T(cr) typed, then "Übernehmen von Änderungen"
    // (the editor stays) and "Schließen", or "Schließen" alone and "Trotzdem
    // schließen?" yes.
    void editEthanolTc(bool apply) {
        trigger("mnuSubEdit(1)");
        QWidget* editor = form("frmAEdit");
        ASSERT_NE(editor, nullptr);
        Child<QLineEdit>(editor, "pp_7")->setText(QStringLiteral("514"));
        if (apply) {
            Click(editor, "OK");
            settle();
            ASSERT_EQ(form("frmAEdit"), editor);
        } else {
            ui_.answers.push_back(Answer::Yes);
        }
        Click(editor, "esc");
        settle();
    }
    std::vector<std::string> openPictures() {
        std::vector<std::string> open;
        for (const char* n : kPictures)
            if (platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8(n)))
                open.emplace_back(n);
        return open;
    }
};

// Every order of a change of mixture and of model, as a user makes it in the
// menus: no window keeps a picture computed with the models before it.
// "Abbrechen" in "Modelle" changes nothing, and the pictures stay.
TEST_F(PictureWindows, PicturesCloseOnEveryChangeOfMixtureOrModel) {
    struct Change {
        const char* what;
        std::function<void(PictureWindows&)> make;
        bool closes;
    };
    const std::vector<Change> changes = {
        {"Modelle: UNIFAC, Modelle OK", [](PictureWindows& t) { t.confirmModels("UNIFAC"); }, true},
        {"Modelle: Wilson, Modelle OK", [](PictureWindows& t) { t.confirmModels("Wilson"); }, true},
        {"Modelle: phi-phi Peng-Robinson, Modelle OK",
         [](PictureWindows& t) { t.confirmModels(nullptr, "CEOS Peng / Robinson"); }, true},
        {"Stoffwahl: Aceton dazu, Gemisch OK, Modelle OK",
         [](PictureWindows& t) {
             t.chooseByList({"Ethanol", "Wasser", "Aceton"});
             t.confirmModels("UNIFAC");
         },
         true},
        {"Stoffwahl: dieselben Stoffe umgestellt, Gemisch OK",
         [](PictureWindows& t) {
             t.chooseByList({"Wasser", "Ethanol"});
         },
         true},
        {"Modelle geöffnet und UNIFAC gewählt, dann Stoffwahl, Gemisch OK, Modelle OK",
         [](PictureWindows& t) {
             t.trigger("mnuModell");
             QWidget* vm = t.form("frmVModell");
             ASSERT_NE(vm, nullptr);
             choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("UNIFAC"));
             t.chooseByList({"Ethanol", "Wasser"});
             t.confirmModels("Modified UNIFAC (Dortmund)");
         },
         true},
        {"Stoffdaten Ethanol: T(cr) geändert, Übernehmen von Änderungen",
         [](PictureWindows& t) { t.editEthanolTc(true); }, true},
        {"Stoffdaten Ethanol: T(cr) geändert, Schließen ohne Übernehmen",
         [](PictureWindows& t) { t.editEthanolTc(false); }, false},
        {"Modelle: UNIFAC gewählt, Abbrechen",
         [](PictureWindows& t) {
             t.trigger("mnuModell");
             QWidget* vm = t.form("frmVModell");
             ASSERT_NE(vm, nullptr);
             choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("UNIFAC"));
             Click(vm, "cmdEsc");
             t.settle();
         },
         false},
    };
    for (const Change& c : changes) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(std::string(c.what) +
                         (round == 0 ? ", McCabe-Thiele" : ", T-x-Diagramm, Calc und 3D"));
            ethanolWaterNrtl();
            if (round == 0)
                openMcCabe();
            else
                openDiagramAndCalculator();
            const std::vector<std::string> before = openPictures();
            ASSERT_EQ(before.size(), round == 0 ? 2u : 3u);
            c.make(*this);
            settle();
            EXPECT_EQ(openPictures(), c.closes ? std::vector<std::string>{} : before);
            // What stays open is closed for the next change.
            for (const char* n : kPictures) w().Forms().Unload(QString::fromUtf8(n));
            if (form("frmVModell")) Click(form("frmVModell"), "cmdEsc");
            settle();
        }
    }
    EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
}

// The measured-data editor stays open while "Modelle" switches the concept:
// its "Konsistenztest" (a gamma-phi test) shows exactly under gamma-phi.
TEST_F(PictureWindows, ConsistencyTestButtonFollowsTheConcept) {
    chooseByList({"Benzol", "Toluol"});
    confirmModels(nullptr, "CEOS Peng / Robinson");
    ASSERT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
    trigger("mnuExpInput");
    QWidget* editor = form("frmTpxEdit");
    ASSERT_NE(editor, nullptr);
    auto* test = Child<QPushButton>(editor, "cmdKonsTest");
    EXPECT_FALSE(test->isVisibleTo(editor));
    struct Step {
        const char* geModel;
        const char* eos;
        bool shown;
    };
    for (const Step& s :
         {Step{"ideale Mischung", nullptr, true}, Step{nullptr, "CEOS Peng / Robinson", false},
          Step{"UNIFAC", nullptr, true}, Step{"ideale Mischung", nullptr, true}}) {
        SCOPED_TRACE(s.eos ? s.eos : s.geModel);
        confirmModels(s.geModel, s.eos);
        ASSERT_EQ(form("frmTpxEdit"), editor);
        EXPECT_EQ(test->isVisibleTo(editor), s.shown);
    }
    EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
}

// Benzene + toluene, ideal, "Aktivitätskoeffizienten ..." at 350 K with a
// row taken; then ethanol + methanol by "Stoffwahl" and "Gemisch OK", which
// closes the result window and writes the row. Its log names the mixture
// the row was computed with: benzene (C6H6, 78.11 g/mol) and toluene (C7H8,
// 92.14 g/mol), and p0(1) is benzene's at 350 K (Antoine 6.90565,
// 1211.033, 220.790 in mmHg and °C: 686.9 mmHg = 91.6 kPa). A row of the new
// mixture goes to a log of its own, with methanol's p0(2) (8.08097, 1582.271,
// 239.726: 161.4 kPa).
TEST_F(PictureWindows, ActivityRowKeepsTheMixtureItWasComputedWith) {
    const auto activityRow = [&] {
        trigger("calc(3)");
        QWidget* in = form("frmCalcInput");
        ASSERT_NE(in, nullptr);
        for (const char* box : {"txtCInput(1)", "txtCInput(2)"}) {
            auto* e = Child<QLineEdit>(in, box);
            e->setFocus();
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("1"));
        }
        Click(in, "optTUnit(0)");
        auto* t = Child<QLineEdit>(in, "txtT");
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, QStringLiteral("350"));
        Click(in, "cmdWeiter");
        settle();
        ASSERT_NE(form("frmCalcOut"), nullptr);
        Click(form("frmCalcOut"), "cmdProtokoll");
    };
    chooseByList({"Benzol", "Toluol"});
    confirmModels("ideale Mischung");
    ASSERT_NO_FATAL_FAILURE(activityRow());
    const std::string first = WS().LogFileName;
    chooseByList({"Ethanol", "Methanol"});
    confirmModels("ideale Mischung");
    settle();
    ASSERT_NO_FATAL_FAILURE(activityRow());
    EXPECT_TRUE(w().close());
    const std::string second = WS().LogFileName;
    ASSERT_NE(first, second);

    struct Log {
        const std::string& file;
        const char *name1, *name2;
        double mass1, mass2;
        std::size_t p0Column;  // 9 p0(1), 10 p0(2)
        double p0;
    };
    const double mmHg = 101.325 / 760;
    const double benzene = std::pow(10.0, 6.90565 - 1211.033 / (350 - 273.15 + 220.790)) * mmHg;
    // Methanol: Antoine 8.08097, 1582.271, 239.726 (mmHg, °C).
    const double methanol = std::pow(10.0, 8.08097 - 1582.271 / (350 - 273.15 + 239.726)) * mmHg;
    for (const Log& log : {Log{first, "Benzol", "Toluol", 78.11, 92.14, 9, benzene},
                           Log{second, "Ethanol", "Methanol", 46.07, 32.04, 10, methanol}}) {
        SCOPED_TRACE(log.file);
        std::vector<std::string> lines;
        ASSERT_TRUE(common::ReadTextLines(work_.path() / log.file, lines));
        ASSERT_EQ(lines.size(), 11u);
        const auto substance = [&](int i, const char* name, double mass) {
            const std::string& line = lines[static_cast<std::size_t>(5 + i)];
            EXPECT_EQ(line.rfind(std::to_string(i) + ";" + name + " ", 0), 0u) << line;
            EXPECT_NEAR(std::stod(line.substr(line.rfind(';') + 1)), mass, 0.01) << line;
        };
        substance(1, log.name1, log.mass1);
        substance(2, log.name2, log.mass2);
        EXPECT_EQ(lines[9].rfind("Line#;gE-model;T;gE/RT; del(M)g/RT;xL(1);xL(2);f(1);f(2);p0(1)"),
                  0u);
        std::vector<std::string> row(1);
        for (char c : lines[10]) {
            if (c == ';')
                row.emplace_back();
            else
                row.back() += c;
        }
        ASSERT_EQ(row.size(), 12u) << lines[10];
        EXPECT_EQ(row[2], "350");
        EXPECT_NEAR(std::stod(row[log.p0Column]), log.p0, 0.01 * log.p0) << lines[10];
    }
    EXPECT_TRUE(ui_.unexpected.empty()) << ui_.unexpected.front();
}

}  // namespace

}  // namespace session_windows_test
