// The main window driven through its menus with scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>

#include "common/textfile.h"
#include "platform/dialogs/qtdialogs.h"
#include "platform/mdi/busycursor.h"
#include "platform/mdi/menuswitch.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "wbcore/mixtureload.h"
#include "wbcore/projectfile.h"
#include "wbcore/tests/test_support.h"
#include "workbench/chart2d/frmGraph2D.h"
#include "workbench/services/appstate.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/shell/registration.h"
#include "workbench/tests/children.h"
#include "workbench/tests/fixed_pitch.h"
#include "workbench/tests/link_stubs.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"
#include "workbench/tests/whenmodal.h"

namespace mainwindow_test {

namespace fs = std::filesystem;
using wb::WS;
using wbcore::Answer;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;
const std::string kSampleBank = wbtest::SampleBank();

std::vector<std::string> readLines(const fs::path& p) {
    std::vector<std::string> lines;
    common::ReadTextLines(p, lines);
    return lines;
}

// German names (text before ';') of the readable substance table.
std::vector<std::string> sampleNames() {
    std::ifstream in(fs::path(OSTREL_SOURCE_DIR) / "data" / "substances.tsv");
    std::vector<std::string> names;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::size_t start = 0;
        for (int k = 0; k < 3; ++k) {
            const std::size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        names.push_back(cells[2].substr(0, cells[2].find(';')));
    }
    return names;
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = {kProgramDir, work_.str(), false};
        start();
    }
    void TearDown() override { window_.reset(); }

    void start() {
        window_.reset();
        window_ = std::make_unique<wb::mdiOstrel>(ctx_);
    }
    wb::mdiOstrel& w() { return *window_; }
    QAction* menu(const char* name) {
        QAction* a = w().Menu(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    // Opens the sample databank through "Datenbank öffnen / neues Projekt".
    void openSampleBank() {
        ui_.files.push_back(kSampleBank);
        menu("mnuOpenBank")->trigger();
        ASSERT_EQ(WS().BankLoaded, wbcore::kTrue);
    }

    int bankIndexOf(const std::string& name) {
        for (int i = 1; i <= WS().BankCount; ++i) {
            std::string n = WS().BankName[static_cast<std::size_t>(i)].str();
            n = n.substr(0, n.find(';'));
            while (!n.empty() && n.back() == ' ') n.pop_back();
            if (n == name) return i;
        }
        return 0;
    }

    // What the substance selection does on "Gemisch OK" for these substances.
    void chooseMixture(const std::vector<std::string>& names) {
        wbcore::WorkbenchState& ws = WS();
        const int n = static_cast<int>(names.size());
        ws.thermo.mix.NumComponents = n;
        ws.CompBankIndex.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 1; i <= n; ++i) {
            ws.CompBankIndex[static_cast<std::size_t>(i)] = bankIndexOf(names[i - 1]);
            ASSERT_GT(ws.CompBankIndex[static_cast<std::size_t>(i)], 0) << names[i - 1];
        }
        thermo::ReDimComponentArrays(ws.thermo, n);
        ws.thermo.models.GEModel = common::kIdealLiquid;
        const bool ok = wbcore::LoadMixtureFromBank(ws, ui_);
        ASSERT_TRUE(ok);
        w().MixtureAccepted(ok);
    }

    // Saves through "aktuelles Projekt speichern unter ..." with a comment.
    void saveProjectAs(const fs::path& file, const std::string& comment) {
        ui_.files.push_back(file.string());
        ui_.inputs.push_back(comment);
        menu("mnuSaveProject")->trigger();
    }

    struct MenuState {
        bool state, enabled, visible;
        bool operator==(const MenuState&) const = default;
    };
    std::map<std::string, MenuState> menuStates() {
        std::map<std::string, MenuState> out;
        for (const QString& n : wb::TestProbe::MenuNames(w())) {
            QAction* a = w().Menu(n);
            out[n.toStdString()] = {wb::TestProbe::MenuEnabledByState(w(), n), a->isEnabled(),
                                    a->isVisible()};
        }
        return out;
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    wbcore::StartupContext ctx_;
    std::unique_ptr<wb::mdiOstrel> window_;
};

TEST_F(MainWindow, StartUpStateIsTheSessionDefault) {
    const wbcore::WorkbenchState& ws = WS();
    const auto& m = ws.thermo.models;
    // Values of the start-up.
    EXPECT_EQ(ws.ExpPoints.size(), 2u);
    EXPECT_EQ(ws.CompBankIndex.size(), 3u);
    EXPECT_EQ(m.PhiPhiConcept, 0);
    EXPECT_EQ(ws.LastSessionFile, "OSTRELLASTSESSION2.OSC");
    EXPECT_TRUE(wb::Graph2DWindowMemory().TemplateHintPending);
    EXPECT_EQ(ws.BankLoaded, 0);
    EXPECT_EQ(ws.McBatch, -1);
    EXPECT_EQ(ws.thermo.mix.NumComponents, 0);
    EXPECT_EQ(ws.Component1Index, 1);
    EXPECT_EQ(ws.Component2Index, 2);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsotherm);
    EXPECT_EQ(m.VapourModel, 0);
    EXPECT_EQ(m.RedlichKisterUnit, 2);
    EXPECT_EQ(m.WilsonUnit, 2);
    EXPECT_EQ(m.NrtlUnit, 0);
    EXPECT_EQ(m.UniquacUnit, 0);
    EXPECT_EQ(m.MixingRuleCode, 2);
    EXPECT_EQ(m.GeRuleModelCode, 2);
    EXPECT_EQ(m.EosCode, 4);
    EXPECT_DOUBLE_EQ(ws.FixedTemperature, 298.15);
    EXPECT_DOUBLE_EQ(ws.FixedPressure, 0);
    EXPECT_FLOAT_EQ(ws.FixedX2, 0);
    EXPECT_DOUBLE_EQ(ws.TInOffset, 273.15);
    EXPECT_DOUBLE_EQ(ws.TOutOffset, 273.15);
    EXPECT_DOUBLE_EQ(ws.CalcT, 298.15);
    EXPECT_DOUBLE_EQ(ws.CalcP, 101.325);
    EXPECT_DOUBLE_EQ(ws.CalcEtaV, 0);
    EXPECT_EQ(ws.LnGammaPlot, -1);
    EXPECT_EQ(ws.Draw3DTieLines, 0);
    EXPECT_EQ(ws.BatchGraphKind, 0);
    EXPECT_EQ(ws.ListSeparator, ";");
    EXPECT_FLOAT_EQ(ws.FuncUnitFactor, 1);
    EXPECT_EQ(ws.CompositionBasis, 0);
    EXPECT_EQ(m.WilsonVolumeFixed, -1);
    EXPECT_EQ(ws.BatchFractionCount, 5);
    EXPECT_EQ(m.UnifacReinit, -1);
    EXPECT_EQ(ws.CurveSteps, 600);
    EXPECT_EQ(ws.FitNotTDependent, -1);
    // The sample databank is opened from the program folder; the user's own
    // files start in the work folder.
    EXPECT_EQ(ws.BankDir, kProgramDir);
    EXPECT_EQ(ws.ProjectDir, work_.str());
    EXPECT_EQ(ws.XyDirectory, work_.str());
    EXPECT_EQ(ws.Chart2DTemplateDir, work_.str());
    EXPECT_EQ(ws.Chart3DTemplateDir, work_.str());
    EXPECT_EQ(ws.BankFileName, "");
    EXPECT_EQ(platform::BusyDepth(), 0);
    EXPECT_EQ(ws.WorkDir, work_.str());
    // A fresh log name of the day in the work folder.
    EXPECT_EQ(ws.LogFileName.size(), 12u);
    EXPECT_EQ(ws.LogFileName.substr(6), "01.CSV");
    // The UNIFAC files of the program folder: the last of the list wins.
    EXPECT_EQ(m.ModUnifacFile, fs::exists(fs::path(kProgramDir) / "MODUNIF5PLUS.PAR")
                                   ? "MODUNIF5PLUS.PAR"
                                   : m.ModUnifacFile);
    if (fs::exists(fs::path(kProgramDir) / "OUNIF6PLUS.PAR")) {
        EXPECT_EQ(m.UnifacFile, "OUNIF6PLUS.PAR");
    }

    // The same as the defaults set without a window, item for item of a project.
    wbcore::WorkbenchState expected;
    wbcore::InitSessionDefaults(expected, ctx_);
    const wbcore::CalendarDate day{2026, 12, 12};
    EXPECT_EQ(wbcore::ProjectFileLines(ws, "", day), wbcore::ProjectFileLines(expected, "", day));

    // The window: caption, hidden panel, frmPhantom loaded and active.
    EXPECT_EQ(w().windowTitle().toStdString(),
              "Ostrel-6   Phasengleichgewichte Dampf-Flüssigkeit-(Flüssigkeit) und "
              "Mischungsfunktionen");
    EXPECT_FALSE(wb::TestProbe::FirstUserPanel(w())->isVisibleTo(&w()));
    wb::TestProbe::FirstUserButton(w())->click();
    EXPECT_TRUE(wb::TestProbe::FirstUserPanel(w())->isVisibleTo(&w()));
    ASSERT_NE(wb::TestProbe::Phantom(w()), nullptr);
    EXPECT_EQ(wb::TestProbe::Phantom(w())->widget()->windowTitle(), QStringLiteral("Hauptfenster"));
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmPhantom")));
    EXPECT_TRUE(ui_.unexpected.empty());
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MainWindow, MenuTreeCaptionsAndInitialStates) {
    // Top-level menus in order; only " &Daten...", "&Fenster..." and "&Hilfe..." enabled.
    const std::vector<std::pair<std::string, bool>> top = {{" &Daten...", true},
                                                           {"&Stoffwahl", false},
                                                           {"&Modelle", false},
                                                           {"Diagramme-&2D (binär)...", false},
                                                           {"Diagramme-&3D (binär)...", false},
                                                           {"D&estillation...", false},
                                                           {"&Berechungen...", false},
                                                           {"&Optionen", false},
                                                           {"&Fenster...", true},
                                                           {"&Hilfe...", true}};
    const QList<QAction*> bar = w().menuBar()->actions();
    ASSERT_EQ(bar.size(), static_cast<int>(top.size()));
    for (std::size_t i = 0; i < top.size(); ++i) {
        EXPECT_EQ(bar[static_cast<int>(i)]->text().toStdString(), top[i].first);
        EXPECT_EQ(bar[static_cast<int>(i)]->isEnabled(), top[i].second) << top[i].first;
    }

    struct Row {
        const char* name;
        const char* caption;
        bool enabled, visible;
    };
    // Items whose window comes with a later part of the workbench stay
    // disabled ("nothing pretends to work"); the 2D diagram items are built
    // and wait only for their top-level menu.
    const Row rows[] = {
        {"mnuOpenBank", "Datenbank öffnen / neues Projekt", true, true},
        {"mnuLoadLastSession", "letzte Sitzung laden", true, true},
        {"mnuLoadProject", "ein Projekt laden", true, true},
        {"mnuSaveProject", "aktuelles Projekt speichern unter ...", false, true},
        {"mnuStatus", "Status ...", false, true},
        {"mnuKompStatus", "Datenbank/Mischungskomponenten", true, true},
        {"mnuBatchStatus", "T-p-x-Daten", true, true},
        {"mnuExpInput", "exp. T-p-x-Daten  Neueingabe / Laden (*.EX5)", false, true},
        {"mnuExpEdit", "exp. T-p-x-Daten  Sichten / Editieren ", false, true},
        {"mnuEditXY", "XY-Editor (X-Y-Daten laden | eingeben | editieren)", true, true},
        {"mnuFit", "Fitting von kij- bzw. GE-Modell-Param. an exp. Daten", false, true},
        {"mnuKonsTest", "Konsistenztest für experimentelle Daten", false, true},
        {"mnuEdit", "Stoffdaten einsehen/editieren für Stoff ... ", false, true},
        // The editor exists; its menu "mnuEdit" keeps the items out of reach.
        {"mnuSubEdit(1)", "Stoff1", true, true},
        {"mnuSubEdit(10)", "Stoff10", true, true},
        {"mnuOUnif", "UNIFAC Strukturgruppen-Tabelle", true, true},
        {"mnuMUnif", "Mod. UNIFAC Strukturgruppen-Tabelle", true, true},
        {"mnuExit", "Exit", true, true},
        {"graf(0)", "p-x-Diagramm\t(isotherm)", true, true},
        {"graf(7)", "ln(f2/f1)\t(isotherm)", true, true},
        {"graf(10)", "K-Werte\t(isotherm / isobar)", true, true},
        {"graf(12)", "Freie Exzessenthalpie\t(isotherm)", true, true},
        {"graf(13)", "Freie Mischungsenthalpie\t(isotherm)", true, true},
        {"graf(20)", "Dichte rhoL, rhoV vs. T\t(isoster)", true, true},
        {"graf2(0)", "0. Ableitung GE", true, true},
        {"graf1(0)", "0. Ableitung delta(M)g", true, true},
        {"graf2(3)", "2. Ableitung nach x2", true, true},
        {"graf2(4)", "3. Ableitung nach x2", false, false},
        {"graf1(7)", "6. Ableitung nach x2", false, false},
        {"mnu3DSub(0)", "Druck\tp = Fu (x2(L), T)", true, true},
        {"mnu3DSub(8)", "Exzessentropie\tT * sE = Fu(x2(L), T)", true, true},
        {"mnuThiele", "Trennstufen nach Thiele/McCabe (binär)", true, true},
        {"mnuBatchDist", "Batch-Mehrstoff-Destillation", true, true},
        // The calculation windows are built; their menu is what stays disabled.
        {"calc(1)", "T-p-eta(V)-(Dichte)-Berechnungen (Flash)", true, true},
        {"calc(3)", "Aktivitätskoeffizienten, ...", true, true},
        {"mnuAbout", "Über dieses Programm", true, true},
        {"mnuIndex", "Hilfeindex", true, true},
        {"mnuTip", "Tipps zeigen", true, true},
        {"mnuInfo", "Copyright, Kontakt", true, true},
        {"mnuEdit2", "PopUp-menue für Xy-editor", false, false},
        {"mnuCopy2", "Kopieren", true, true},
        {"mnuPaste2", "Einfügen", true, true},
        {"mnuErase2", "Löschen", true, true},
        {"mnuSubDelNull2", "markierte Zelle(n) => 0", true, true},
        {"mnuSubDelLine2", "markierte Zeile(n) entfernen", true, true},
    };
    for (const Row& r : rows) {
        QAction* a = menu(r.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), r.caption) << r.name;
        EXPECT_EQ(a->isEnabled(), r.enabled) << r.name;
        EXPECT_EQ(a->isVisible(), r.visible) << r.name;
    }
    EXPECT_EQ(menu("mnuExit")->shortcut(), QKeySequence(QStringLiteral("Alt+F4")));
    // The diagram menus' conditions and functions stand in a column of their
    // own (after the tab), not lined up with blanks in a proportional font.
    for (const char* m : {"mnuGraph2D", "mnuGraph3D"}) {
        auto* list = w().findChild<QMenu*>(QString::fromUtf8(m));
        ASSERT_NE(list, nullptr) << m;
        for (QAction* a : list->actions()) {
            if (a->isSeparator() || a->menu()) continue;
            const QStringList parts = a->text().split(QLatin1Char('\t'));
            ASSERT_EQ(parts.size(), 2) << a->text().toStdString();
            EXPECT_EQ(parts[0], parts[0].trimmed()) << a->text().toStdString();
            EXPECT_FALSE(parts[0].contains(QStringLiteral("  "))) << a->text().toStdString();
        }
        if (wbtest::ShotsWanted()) {
            list->popup(QPoint(0, 0));
            QApplication::processEvents();
            wbtest::Shot(list, QStringLiteral("%1.png").arg(QString::fromUtf8(m)));
            list->hide();
        }
    }
    // Separators: graf(5), graf(8), graf(11), graf(17) and mnu3DSub(4) are no items.
    for (const char* sep : {"graf(5)", "graf(8)", "graf(11)", "graf(17)", "mnu3DSub(4)"})
        EXPECT_EQ(w().Menu(QString::fromUtf8(sep)), nullptr) << sep;

    // Toolbar: the four buttons with their tool tips; button 7 disabled.
    const std::pair<const char*, const char*> tips[] = {
        {"Toolbar1(2)", " Neues Projekt  "},
        {"Toolbar1(4)", " Letzte Sitzung laden "},
        {"Toolbar1(6)", " ein existierendes Projekt laden "},
        {"Toolbar1(7)", " aktuelles Projekt speichern "}};
    for (const auto& [name, tip] : tips) EXPECT_EQ(menu(name)->toolTip().toStdString(), tip);
    EXPECT_TRUE(menu("Toolbar1(2)")->isEnabled());
    EXPECT_FALSE(menu("Toolbar1(7)")->isEnabled());

    // A window that is built enables its item, as far as the session allows.
    EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(w(), QStringLiteral("mnuEditXY")));
    w().Forms().Register(QStringLiteral("frmManuInput"), platform::FormRegistry::Kind::MdiChild,
                         [](QWidget*) { return new QWidget; });
    w().RefreshMenus();
    EXPECT_TRUE(menu("mnuEditXY")->isEnabled());
    EXPECT_FALSE(menu("mnuExpInput")->isEnabled());

    // The higher derivatives follow the activity model when the window is activated.
    WS().thermo.models.GEModel = common::kUniquac;
    w().MDIForm_Activate();
    EXPECT_TRUE(menu("graf2(4)")->isVisible());
    EXPECT_TRUE(menu("graf1(7)")->isVisible());
    WS().thermo.models.GEModel = common::kModUnifac;
    w().MDIForm_Activate();
    EXPECT_FALSE(menu("graf2(5)")->isVisible());
}

TEST_F(MainWindow, SelectAndLoadBankThenTheSubstanceMenuListsTheMixture) {
    // Cancelling the dialog changes nothing and says nothing.
    ui_.files.push_back(std::nullopt);
    bool BErr = false;
    w().SelectAndLoadBank(BErr);
    EXPECT_TRUE(BErr);
    EXPECT_EQ(WS().BankLoaded, 0);
    EXPECT_TRUE(ui_.messages.empty());

    openSampleBank();
    const auto& req = ui_.fileRequests.back();
    EXPECT_EQ(req.Title, "Datenbank auswählen und laden");
    EXPECT_EQ(req.Filter, "Datenbank (*.Z05)|*.Z05");
    EXPECT_EQ(req.InitialDir, kProgramDir);
    EXPECT_EQ(WS().BankFileName, "OSTRELDB.Z05");
    // The index holds the substances of the sample table in its order.
    const std::vector<std::string> names = sampleNames();
    ASSERT_EQ(WS().BankCount, static_cast<int>(names.size()));
    for (int i = 1; i <= WS().BankCount; ++i) {
        std::string n = WS().BankName[static_cast<std::size_t>(i)].str();
        EXPECT_EQ(n.substr(0, n.find(';')).substr(0, names[i - 1].size()), names[i - 1]);
    }
    // A new project on the bank: status and substance choice by state; no
    // mixture, so nothing to save.
    EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(w(), QStringLiteral("mnuStatus")));
    EXPECT_TRUE(menu("mnuStatus")->isEnabled());
    EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(w(), QStringLiteral("mnuStoff")));
    EXPECT_TRUE(menu("mnuStoff")->isEnabled());
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmStoffwahl")));
    EXPECT_FALSE(menu("mnuSaveProject")->isEnabled());
    EXPECT_FALSE(menu("Toolbar1(7)")->isEnabled());
    EXPECT_EQ(WS().thermo.models.GEModel, -1);

    chooseMixture({"Ethanol", "Wasser", "Aceton"});
    EXPECT_TRUE(menu("mnuEdit")->isEnabled());
    EXPECT_TRUE(menu("mnuSaveProject")->isEnabled());
    EXPECT_TRUE(menu("Toolbar1(7)")->isEnabled());
    const char* expected[] = {"Ethanol", "Wasser", "Aceton"};
    for (int i = 1; i <= 10; ++i) {
        QAction* a = w().Menu(QStringLiteral("mnuSubEdit(%1)").arg(i));
        EXPECT_EQ(a->isVisible(), i <= 3) << i;
        if (i <= 3) {
            EXPECT_EQ(a->text().trimmed().toStdString().rfind(expected[i - 1], 0), 0u);
        }
    }

    // A bank that cannot be used: the warning names both banks; the bank in
    // use stays.
    wbtest::WriteBank(work_.path() / "LEER.Z05", {}, 0);
    ui_.files.push_back((work_.path() / "LEER.Z05").string());
    w().SelectAndLoadBank(BErr);
    EXPECT_TRUE(BErr);
    ASSERT_EQ(ui_.TextsTitled("Warnung").size(), 1u);
    EXPECT_EQ(ui_.TextsTitled("Warnung")[0],
              "Datenbank LEER.Z05 nicht gefunden bzw. leer.\r\nBereits geladene Datenbank "
              "OSTRELDB.Z05 wird weiter verwendet.");
    EXPECT_EQ(WS().BankFileName, "OSTRELDB.Z05");
    EXPECT_EQ(WS().BankCount, static_cast<int>(names.size()));
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The status boxes of the data menu and the information box of the help
// menu, as the menus show them: the databank and the components lined up in
// columns, the measured data, the revision.
TEST_F(MainWindow, StatusAndInformationBoxesFromTheirMenus) {
    openSampleBank();
    const std::string bank = "Datenbank OSTRELDB.Z05\r\nmit " +
                             std::to_string(sampleNames().size()) + " Stoffen\r\n\r\n";
    const auto shown = [&](const char* item) {
        ui_.messages.clear();
        menu(item)->trigger();
        EXPECT_EQ(ui_.messages.size(), 1u) << item;
        return ui_.messages.empty() ? wbtest::ShownMessage{} : ui_.messages.back();
    };
    wbtest::ShownMessage box = shown("mnuKompStatus");
    EXPECT_EQ(box.title, " geladen sind jetzt ... ");
    EXPECT_EQ(box.icon, wbcore::MsgIcon::Information);
    EXPECT_TRUE(box.columns);
    EXPECT_EQ(box.text.rfind(bank + " noch keine Stoffe gewählt ", 0), 0u) << box.text;

    chooseMixture({"Ethanol", "Wasser"});
    box = shown("mnuKompStatus");
    EXPECT_TRUE(box.columns);
    // Formula and CAS number in their fields of 12 characters.
    EXPECT_EQ(box.text.rfind(bank +
                                 "Mischungskomponenten:\r\n"
                                 "1.   C2H6O       64-17-5     Ethanol (#" +
                                 std::to_string(bankIndexOf("Ethanol")) +
                                 ")\r\n"
                                 "2.   H2O         7732-18-5   Wasser (#" +
                                 std::to_string(bankIndexOf("Wasser")) + ")\r\n",
                             0),
              0u)
        << box.text;

    box = shown("mnuBatchStatus");
    EXPECT_EQ(box.title, "Experimentelle Daten");
    EXPECT_EQ(box.icon, wbcore::MsgIcon::Information);
    EXPECT_FALSE(box.columns);
    EXPECT_EQ(box.text, "... noch keine geladen");

    box = shown("mnuInfo");
    EXPECT_EQ(box.title, " Ostrel ");
    EXPECT_EQ(box.icon, wbcore::MsgIcon::Information);
    EXPECT_NE(box.text.find("\r\nRevision 6.2.1\r\n"), std::string::npos) << box.text;
    EXPECT_TRUE(ui_.unexpected.empty());
}

// The status box of ten components as the menu shows it: its lines in a
// fixed-pitch font, each column (number, formula, CAS number, name)
// starting at one place in every line, the box wide enough for them.
TEST_F(MainWindow, ComponentStatusShowsItsColumnsInAFixedPitchFont) {
    openSampleBank();
    chooseMixture({"Wasser", "Methanol", "Ethanol", "1-Propanol", "2-Propanol", "1-Butanol",
                   "Aceton", "2-Butanon", "Essigsäure", "Benzol"});
    platform::QtDialogs qt;
    wb::SetUI(&qt);
    QString text;
    QFont font;
    bool fits = false;
    wbtest::WhenModal([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // As shown: the document's text and the font of its lines.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setHtml(label->text());
        text = doc.toPlainText();
        QTextCursor first(&doc);
        first.movePosition(QTextCursor::NextCharacter);
        font = first.charFormat().font();
        fits = label->width() >= label->sizeHint().width();
        wbtest::Shot(box, QStringLiteral("status_components.png"));
        box->accept();
    });
    menu("mnuKompStatus")->trigger();
    wb::SetUI(&ui_);
    EXPECT_TRUE(fits);
    EXPECT_TRUE(wbtest::EqualAdvances(font, text));
    QStringList rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("(#"))) rows << line;
    ASSERT_EQ(rows.size(), 10);
    const QRegularExpression cas(QStringLiteral("[0-9]+-[0-9]+-[0-9]"));
    const QRegularExpression formula(QStringLiteral(" [A-Z][A-Za-z0-9]*  "));
    for (const QString& r : rows) {
        SCOPED_TRACE(r.toStdString());
        EXPECT_EQ(r.indexOf(QStringLiteral(". ")), rows[0].indexOf(QStringLiteral(". ")));
        EXPECT_EQ(r.indexOf(formula), rows[0].indexOf(formula));
        EXPECT_EQ(r.indexOf(cas), rows[0].indexOf(cas));
        // The name follows the CAS field of 12 characters.
        EXPECT_EQ(r.indexOf(cas) + 12, rows[0].indexOf(cas) + 12);
        EXPECT_NE(r.at(r.indexOf(cas) + 12), QLatin1Char(' '));
    }
}

TEST_F(MainWindow, SaveAndLoadProjectThroughTheMenus) {
    openSampleBank();
    chooseMixture({"Methanol", "Wasser"});
    WS().FixedPressure = 101.325;
    WS().thermo.mix.FeedAmounts[1] = 0.25f;
    const fs::path a = work_.path() / "Projekt A.OSC";
    saveProjectAs(a, "Methanol–Wasser, Test");
    ASSERT_TRUE(fs::exists(a));
    EXPECT_EQ(WS().ProjectFileName, a.string());
    EXPECT_EQ(ui_.fileRequests.back().Title, "Projekt speichern unter ...");
    EXPECT_EQ(ui_.fileRequests.back().Filter, "Ostrel-Projektfile (*.OSC)|*.OSC");
    EXPECT_EQ(ui_.fileRequests.back().DefaultExt, ".OSC");

    // Change the session, then load the project through the open dialog.
    WS().FixedPressure = 55;
    WS().thermo.mix.FeedAmounts[1] = 0;
    ui_.openAnswers.push_back(std::make_pair(a.filename().string(), work_.str()));
    menu("mnuLoadProject")->trigger();
    EXPECT_EQ(ui_.openPatterns.back(), "*.OSC");
    EXPECT_DOUBLE_EQ(WS().FixedPressure, 101.325);
    EXPECT_FLOAT_EQ(WS().thermo.mix.FeedAmounts[1], 0.25f);
    EXPECT_EQ(WS().thermo.mix.DataLoadedOK, wbcore::kTrue);
    ASSERT_EQ(ui_.TextsTitled(" geladen sind jetzt ... ").size(), 1u);
    // The menus of a loaded binary mixture in the gamma-phi concept.
    for (const char* m : {"mnuStoff", "mnuModell", "mnuStatus", "mnuCalc", "mnuOptions", "mnuDest",
                          "mnuExpInput", "mnuEdit", "mnuSaveProject", "Toolbar1(7)", "mnuGraph2D",
                          "mnuGraph3D", "mnuThiele", "mnuBatchDist", "calc(3)"})
        EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(w(), QString::fromUtf8(m))) << m;
    EXPECT_TRUE(menu("mnuCalc")->isEnabled());
    EXPECT_TRUE(menu("mnuGraph2D")->isEnabled());

    // Saved again under another name (through toolbar button 7), the file is the same.
    const fs::path b = work_.path() / "Projekt B.OSC";
    ui_.files.push_back(b.string());
    ui_.inputs.push_back("Methanol–Wasser, Test");
    menu("Toolbar1(7)")->trigger();
    ASSERT_TRUE(fs::exists(b));
    EXPECT_EQ(wbtest::ReadAll(a), wbtest::ReadAll(b));
    // A cancelled save dialog writes nothing.
    ui_.files.push_back(std::nullopt);
    menu("mnuSaveProject")->trigger();
    EXPECT_EQ(WS().ProjectFileName, b.string());

    // A project of three components: no binary diagrams.
    chooseMixture({"Methanol", "Wasser", "Ethanol"});
    const fs::path c = work_.path() / "drei.OSC";
    saveProjectAs(c, "");
    ui_.openAnswers.push_back(std::make_pair(c.filename().string(), work_.str()));
    menu("mnuLoadProject")->trigger();
    EXPECT_EQ(WS().thermo.mix.NumComponents, 3);
    for (const char* m : {"mnuGraph2D", "mnuGraph3D", "mnuThiele"})
        EXPECT_FALSE(wb::TestProbe::MenuEnabledByState(w(), QString::fromUtf8(m))) << m;
    EXPECT_TRUE(wb::TestProbe::MenuEnabledByState(w(), QStringLiteral("mnuCalc")));
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(MainWindow, FailedLoadKeepsTheSessionAndItsMenus) {
    openSampleBank();
    chooseMixture({"Benzol", "Toluol"});
    const fs::path good = work_.path() / "gut.OSC";
    saveProjectAs(good, "gut");
    const std::vector<std::string> goodLines = readLines(good);

    const wbcore::CalendarDate day{2026, 12, 12};
    const auto sessionBefore = wbcore::ProjectFileLines(WS(), "x", day);
    const auto menusBefore = menuStates();
    const std::string projectBefore = WS().ProjectFileName;
    auto expectUnchanged = [&](const char* what) {
        EXPECT_EQ(wbcore::ProjectFileLines(WS(), "x", day), sessionBefore) << what;
        EXPECT_TRUE(menuStates() == menusBefore) << what;
        EXPECT_EQ(WS().ProjectFileName, projectBefore) << what;
        EXPECT_EQ(WS().BankFileName, "OSTRELDB.Z05") << what;
        EXPECT_EQ(WS().thermo.mix.DataLoadedOK, wbcore::kTrue) << what;
    };
    auto load = [&](const std::vector<std::string>& lines, const char* name) {
        const fs::path f = work_.path() / name;
        {
            std::ofstream out(f, std::ios::binary);
            for (const auto& l : lines) out << l << "\r\n";
        }
        ui_.messages.clear();
        ui_.openAnswers.push_back(std::make_pair(std::string(name), work_.str()));
        menu("mnuLoadProject")->trigger();
    };

    // Cut short: the message names the read failure and its line.
    load({goodLines.begin(), goodLines.begin() + 12}, "kurz.OSC");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "FEHLER");
    EXPECT_NE(ui_.messages[0].text.find("Zeile"), std::string::npos) << ui_.messages[0].text;
    expectUnchanged("short file");

    // A substance the databank does not hold: named in the message.
    std::vector<std::string> unknown = goodLines;
    unknown[6] = "999-99-9";
    load(unknown, "fremd.OSC");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find("nicht in aktueller Datenbank enthalten"),
              std::string::npos);
    expectUnchanged("unknown substance");

    // Substances whose data cannot be computed, in a bank of their own: the
    // component loader's message, and the bank in use stays.
    const fs::path bank = work_.path() / "PRIVAT.Z05";
    wbtest::WriteBank(bank,
                      {{"X1", "Stoff ohne Daten", "111-11-1", 1, 10.f},
                       {"X2", "Noch einer", "222-22-2", 2, 20.f}},
                      2);
    std::vector<std::string> noData = goodLines;
    noData[2] = bank.string();
    noData[5] = "111-11-1";
    noData[6] = "222-22-2";
    load(noData, "ohnedaten.OSC");
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages[0].title, "keine Berechnung möglich");
    expectUnchanged("component data");

    // No last session yet: one box that says so.
    ui_.messages.clear();
    menu("mnuLoadLastSession")->trigger();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Hinweis");
    EXPECT_EQ(ui_.messages[0].text.rfind("Es gibt noch keine letzte Sitzung", 0), 0u);
    expectUnchanged("last session");
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(MainWindow, ExitWritesTheLastSessionOnlyWithALoadedMixture) {
    const fs::path last = work_.path() / "OSTRELLASTSESSION2.OSC";
    // A databank but no mixture: an existing last session is not overwritten.
    std::ofstream(last) << "frühere Sitzung\r\n";
    openSampleBank();
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(wb::TestProbe::ExitDone(w()));
    EXPECT_EQ(wbtest::ReadAll(last), "frühere Sitzung\r\n");

    // With a loaded mixture it is written, without a comment question, and
    // loads again as the last session.
    start();
    openSampleBank();
    chooseMixture({"Aceton", "Wasser"});
    WS().FixedTemperature = 333.15;
    EXPECT_TRUE(w().close());
    const std::vector<std::string> lines = readLines(last);
    ASSERT_GT(lines.size(), 8u);
    EXPECT_EQ(lines[2], "OSTRELDB.Z05");
    EXPECT_EQ(lines[4], "2");
    start();
    ui_.messages.clear();
    menu("mnuLoadLastSession")->trigger();
    EXPECT_DOUBLE_EQ(WS().FixedTemperature, 333.15);
    EXPECT_EQ(WS().thermo.mix.NumComponents, 2);
    EXPECT_TRUE(menu("mnuSaveProject")->isEnabled());

    // Measured points typed and not saved: the question comes first; Cancel
    // keeps the program open, No ends it without saving them.
    WS().ExpCount = 1;
    WS().ExpPoints.assign(2, {});
    WS().ExpPoints[1] = {0, 330.f, 80.f, 0.4f, 0.6f};
    WS().ExpUnsaved = wbcore::kTrue;
    ui_.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(w().close());
    EXPECT_FALSE(wb::TestProbe::ExitDone(w()));
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, " Experimentelle Daten noch nicht gespeichert");
    // Yes saves them through the save dialog.
    const fs::path ex5 = work_.path() / "punkte.EX5";
    ui_.answers.push_back(Answer::Yes);
    ui_.files.push_back(ex5.string());
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(fs::exists(ex5));
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(MainWindow, ExitWithProtocolRowsThatCannotBeWrittenAsksFirst) {
    openSampleBank();
    chooseMixture({"Aceton", "Wasser"});
    wbcore::WorkbenchState& ws = WS();
    ws.LogRecordLength = 3 * 2 + 4;
    ws.LogTable.resize(ws.LogRecordLength, 1);
    ws.LogTable(0, 1) = 1;
    ws.LogTable(1, 1) = 298.15f;
    ws.LogRowCount = 1;
    ws.LogFileOpen = wbcore::kTrue;
    ASSERT_FALSE(ws.LogFileName.empty());
    // A folder where the log should go: not writable, also not for root.
    const fs::path log = work_.path() / ws.LogFileName;
    fs::create_directories(log);
    ui_.questions.clear();
    ui_.answers.push_back(Answer::No);
    menu("mnuExit")->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(wb::TestProbe::ExitDone(w()));
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, " Protokoll nicht gespeichert");
    EXPECT_EQ(ui_.defaultNo, std::vector<std::string>{" Protokoll nicht gespeichert"});
    EXPECT_NE(ui_.questions[0].second.find(log.string()), std::string::npos)
        << ui_.questions[0].second;
    EXPECT_NE(ui_.questions[0].second.find("Unter diesem Namen steht ein Ordner"),
              std::string::npos);
    EXPECT_EQ(ws.LogRowCount, 1);

    // The folder gone, the next exit writes the rows.
    fs::remove(log);
    EXPECT_TRUE(w().close());
    EXPECT_TRUE(wb::TestProbe::ExitDone(w()));
    EXPECT_NE(wbtest::ReadAll(log).find("298"), std::string::npos);
    EXPECT_EQ(ui_.questions.size(), 1u);
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(MainWindow, ChildMenusTakeTheMainMenusPlaceUntilThePhantomGetsTheFocus) {
    class Child : public QWidget, public platform::MdiMenuOwner {
    public:
        Child() : menu_(new QMenu(QStringLiteral("&Hauptmenü"), this)) {}
        QList<QMenu*> MdiMenus() const override { return {menu_}; }

    private:
        QMenu* menu_;
    };
    w().show();
    auto* child = new Child;
    QMdiSubWindow* sub = w().Area()->addSubWindow(child);
    sub->show();
    w().Area()->setActiveSubWindow(sub);
    ASSERT_EQ(w().menuBar()->actions().size(), 1);
    EXPECT_EQ(w().menuBar()->actions()[0]->text(), QStringLiteral("&Hauptmenü"));
    w().FocusPhantom();
    ASSERT_GT(w().menuBar()->actions().size(), 1);
    EXPECT_EQ(w().menuBar()->actions()[0]->text(), QStringLiteral(" &Daten..."));
    // Closing the child while its menus stand brings the main menus back too.
    w().Area()->setActiveSubWindow(sub);
    EXPECT_EQ(w().menuBar()->actions().size(), 1);
    delete sub;
    EXPECT_EQ(w().menuBar()->actions()[0]->text(), QStringLiteral(" &Daten..."));
}

TEST_F(MainWindow, WindowRegistryLoadsAndUnloadsSingleInstanceWindows) {
    auto& forms = w().Forms();
    int built = 0;
    forms.Register(QStringLiteral("frmCalcOut"), platform::FormRegistry::Kind::MdiChild,
                   [&built](QWidget*) {
                       ++built;
                       auto* wdg = new QWidget;
                       wdg->setWindowTitle(QStringLiteral("Ergebnis"));
                       return wdg;
                   });
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8("frmCalcOut")));
    QWidget* a = forms.Show(QStringLiteral("frmCalcOut"));
    QWidget* b = forms.Show(QStringLiteral("frmCalcOut"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8("frmCalcOut")));
    // An opening with arguments builds the window with them, and only when
    // none is loaded.
    int builtWith = 0;
    const auto withArguments = [&builtWith](QWidget*) {
        ++builtWith;
        return new QWidget;
    };
    EXPECT_EQ(forms.Show(QStringLiteral("frmCalcOut"), withArguments), a);
    EXPECT_EQ(builtWith, 0);
    ASSERT_TRUE(forms.Unload(QStringLiteral("frmCalcOut")));
    QWidget* c = forms.Show(QStringLiteral("frmCalcOut"), withArguments);
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(builtWith, 1);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(forms.Show(QStringLiteral("frmNieRegistriert"), withArguments), nullptr);
    EXPECT_EQ(builtWith, 1);
    // The calculation menu closes it.
    WS().thermo.mix.NumComponents = 2;
    w().calc_Click(1);
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8("frmCalcOut")));
    EXPECT_EQ(WS().LogRecordLength, 23);
    EXPECT_TRUE(forms.Unload(QStringLiteral("frmNieGeladen")));
}
}  // namespace

namespace {

// Renders the main window off screen: the MDI area in its slate blue, the
// first-user panel in pale yellow below it, captions in the menu bar, and the
// data and 2D menus with their items. With OSTREL_SHOTS set the pictures are
// kept.
TEST_F(MainWindow, RendersOffScreen) {
    openSampleBank();
    chooseMixture({"Ethanol", "Wasser"});
    w().EnableMenusAfterLoad();
    w().resize(1280, 800);
    w().show();
    wb::TestProbe::FirstUserButton(w())->click();
    QApplication::processEvents();
    const QPixmap pix = w().grab();
    const QImage shot = pix.toImage();
    const qreal dpr = pix.devicePixelRatio();
    ASSERT_EQ(shot.size(), QSize(1280, 800) * dpr);
    wbtest::Shot(shot, QStringLiteral("mainwindow.png"));
    auto colourAt = [&](QWidget* on, QPoint p) {
        const QPoint q = on->mapTo(&w(), p) * dpr;
        return QColor(shot.pixel(q)).rgb();
    };

    QWidget* panel = wb::TestProbe::FirstUserPanel(w());
    ASSERT_TRUE(panel->isVisible());
    // Left of the captions, which start 120 twips in.
    EXPECT_EQ(colourAt(panel, QPoint(2, panel->height() / 2)), QColor(0xff, 0xff, 0xe1).rgb());
    QWidget* area = w().Area();
    EXPECT_EQ(colourAt(area, QPoint(area->width() - 10, area->height() - 10)),
              QColor(0x5a, 0x6e, 0x82).rgb());
    // The panel's captions are drawn on it.
    const QRect panelRect(panel->mapTo(&w(), QPoint(0, 0)) * dpr, panel->size() * dpr);
    EXPECT_GT(wbtest::InkPixels(shot.copy(panelRect)), 500);
    // The captions of the menu bar.
    QWidget* bar = w().menuBar();
    const QRect barRect(bar->mapTo(&w(), QPoint(0, 0)) * dpr, bar->size() * dpr);
    EXPECT_GT(wbtest::InkPixels(shot.copy(barRect)), 300);

    // The data menu opened below the menu bar, the 2D menu: one line per item.
    for (const char* name : {"mnuDaten", "mnuGraph2D"}) {
        SCOPED_TRACE(name);
        QMenu* m = w().Menu(QString::fromUtf8(name))->menu();
        m->popup(w().mapToGlobal(QPoint(0, bar->height())));
        QApplication::processEvents();
        ASSERT_TRUE(m->isVisible());
        const QImage picture = m->grab().toImage();
        int items = 0;
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator()) ++items;
        EXPECT_GT(items, 5);
        EXPECT_GE(picture.height(), items * m->fontMetrics().height() * dpr);
        EXPECT_GT(wbtest::InkPixels(picture), items * 50);
        wbtest::Shot(picture, QStringLiteral("menu_%1.png").arg(QString::fromUtf8(name)));
        m->hide();
    }
}

}  // namespace

namespace {

// The condition dialog answering as the user would, and the diagram windows
// noting what they are asked to show.
struct AnsweringConditions : wb::ConditionsLink {
    wb::ConditionsAnswer answer = wb::ConditionsAnswer::DrawNow;
    int asked = 0;
    std::vector<bool> forDistillation;
    wb::ConditionsAnswer ShowConditions(QWidget*, bool distillation) override {
        ++asked;
        forDistillation.push_back(distillation);
        return answer;
    }
};
struct Noting2D : wbtest::Diagram2DStub {
    std::vector<int> shown;
    std::vector<bool> drawnAtOnce, forDistillation;
    void ShowDiagram(int type, bool drawNow, bool distillation) override {
        shown.push_back(type);
        drawnAtOnce.push_back(drawNow);
        forDistillation.push_back(distillation);
    }
};
struct Noting3D : wb::Diagram3DLink {
    int shown = -1;
    bool fail = false;
    void ShowDiagram3D() override {
        if (fail) throw std::runtime_error("Speicher für die Fläche erschöpft");
        shown = WS().Diagram3DType;
    }
};

TEST_F(MainWindow, DiagramMenusRunTheConditionDialogAndTheDriver) {
    AnsweringConditions conditions;
    Noting2D graph2d;
    Noting3D graph3d;
    wb::ConditionsAnswer& answer = conditions.answer;
    std::vector<int>& shown2D = graph2d.shown;
    int& shown3D = graph3d.shown;
    bool& fail3D = graph3d.fail;
    wb::Links().conditions = &conditions;
    wb::Links().graph2d = &graph2d;
    wb::Links().graph3d = &graph3d;
    w().RefreshMenus();
    for (const char* m : {"mnuGraph2D", "mnuGraph3D"})
        w().SetMenuEnabled(QString::fromUtf8(m), true);
    EXPECT_TRUE(menu("graf(0)")->isEnabled());
    EXPECT_TRUE(menu("mnu3DSub(5)")->isEnabled());
    // Condition dialog, 2D driver and the McCabe-Thiele dialog are all there.
    EXPECT_TRUE(menu("mnuThiele")->isEnabled());

    WS().thermo.models.GEModel = common::kWilson;
    menu("graf(2)")->trigger();
    ASSERT_EQ(shown2D.size(), 1u);
    EXPECT_EQ(shown2D[0], thermo::kTxIsobar);
    EXPECT_TRUE(graph2d.drawnAtOnce[0]);
    EXPECT_EQ(WS().DiagramMode, wbcore::kIsobar);
    // ln(f2/f1) with the ideal mixture: refused after the dialog.
    WS().thermo.models.GEModel = common::kIdealLiquid;
    menu("graf(7)")->trigger();
    EXPECT_EQ(shown2D.size(), 1u);
    ASSERT_EQ(ui_.TextsTitled("keine Ausführung").size(), 1u);
    // A cancelled dialog opens nothing but keeps the new type.
    answer = wb::ConditionsAnswer::Cancelled;
    menu("graf2(3)")->trigger();
    EXPECT_EQ(shown2D.size(), 1u);
    EXPECT_EQ(WS().DiagramType, thermo::kExcessGibbs + 2);
    // "zum Diagramm": the window opens without drawing.
    answer = wb::ConditionsAnswer::ToDiagram;
    menu("graf1(0)")->trigger();
    EXPECT_EQ(shown2D.back(), thermo::kMixingGibbs);
    EXPECT_FALSE(graph2d.drawnAtOnce.back());
    EXPECT_EQ(conditions.asked, 4);
    // The diagram menus ask for a diagram, the McCabe-Thiele menu for a distillation.
    EXPECT_EQ(conditions.forDistillation, std::vector<bool>(4, false));
    EXPECT_EQ(graph2d.forDistillation, std::vector<bool>(shown2D.size(), false));
    answer = wb::ConditionsAnswer::Cancelled;
    menu("mnuThiele")->trigger();
    ASSERT_EQ(conditions.asked, 5);
    EXPECT_TRUE(conditions.forDistillation.back());
    EXPECT_EQ(graph2d.forDistillation.size(), shown2D.size());

    menu("mnu3DSub(6)")->trigger();
    EXPECT_EQ(shown3D, thermo::k3DMixingGibbs);
    fail3D = true;
    menu("mnu3DSub(0)")->trigger();
    ASSERT_EQ(ui_.TextsTitled("Ausführung nicht möglich").size(), 1u);
    // The fixed text first, then the cause of the failure.
    const std::string text3D = ui_.TextsTitled("Ausführung nicht möglich")[0];
    EXPECT_EQ(text3D.rfind("Das 3D-Graphikmodul", 0), 0u);
    EXPECT_NE(text3D.find("(s. unsere Website).\r\n\r\nUrsache: Speicher für die Fläche erschöpft"),
              std::string::npos)
        << text3D;
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(MainWindow, DataMenuRulesAndToolbarClosingTheWorkWindows) {
    for (const char* f : {"frmFitting", "frmGraph2D", "frmVModell", "frmCalcOut"})
        w().Forms().Register(QString::fromUtf8(f), platform::FormRegistry::Kind::MdiChild,
                             [](QWidget*) { return new QWidget; });
    w().RefreshMenus();
    wbcore::WorkbenchState& ws = WS();
    ws.thermo.mix.NumComponents = 2;
    ws.ExpPoints.assign(6, {});
    struct Case {
        int points;
        wbcore::Flag phiPhi;
        bool fit, kons, edit;
    };
    const Case cases[] = {{5, wbcore::kFalse, true, true, true},
                          {4, wbcore::kFalse, false, false, true},
                          {5, wbcore::kTrue, true, false, true},
                          {0, wbcore::kFalse, false, false, false}};
    for (const Case& c : cases) {
        ws.ExpCount = c.points;
        ws.thermo.models.PhiPhiConcept = c.phiPhi;
        w().mnuDaten_Click();
        EXPECT_EQ(menu("mnuFit")->isEnabled(), c.fit) << c.points;
        EXPECT_EQ(menu("mnuKonsTest")->isEnabled(), c.kons) << c.points;
        EXPECT_EQ(wb::TestProbe::MenuEnabledByState(w(), QStringLiteral("mnuExpEdit")), c.edit)
            << c.points;
    }
    // Every toolbar button closes the work windows, even when its action is cancelled.
    for (const char* f : {"frmGraph2D", "frmVModell", "frmCalcOut"})
        w().Forms().Show(QString::fromUtf8(f));
    ui_.files.push_back(std::nullopt);
    menu("Toolbar1(2)")->trigger();
    for (const char* f : {"frmGraph2D", "frmVModell", "frmCalcOut"})
        EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QString::fromUtf8(f))) << f;
    EXPECT_EQ(ui_.fileRequests.back().Title, "Datenbank auswählen und laden");

    // Batch distillation refuses the Redlich-Kister model without changing the state.
    ws.thermo.models.GEModel = common::kRedlichKister;
    ws.DiagramMode = wbcore::kIsotherm;
    w().mnuBatchDist_Click();
    EXPECT_EQ(ui_.TextsTitled("Ausführung nicht möglich").size(), 1u);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsotherm);
    EXPECT_TRUE(ui_.unexpected.empty());
}

}  // namespace

namespace {

// A session on a copy of the databank in the work folder is loaded again
// after a restart; a project on the sample databank loads after another
// databank was opened, also as a file of an older version (name only) in a
// folder of its own. No save dialog offers or takes the program folder.
TEST_F(MainWindow, ProjectsFindTheirDatabankTheNextDay) {
    const fs::path copy = work_.path() / "bankcopy.Z05";
    fs::copy_file(kSampleBank, copy);
    ui_.files.push_back(copy.string());
    menu("mnuOpenBank")->trigger();
    chooseMixture({"Ethanol", "Wasser"});
    EXPECT_TRUE(w().close());

    start();  // the next day
    ui_.messages.clear();
    menu("mnuLoadLastSession")->trigger();
    EXPECT_EQ(WS().thermo.mix.NumComponents, 2);
    EXPECT_EQ(WS().BankPath, copy.string());
    ASSERT_EQ(ui_.messages.size(), 1u) << ui_.messages[0].text;
    EXPECT_EQ(ui_.messages[0].title, " geladen sind jetzt ... ");

    // A project on the sample databank, saved in the work folder: the save
    // dialog starts there; the program folder is refused.
    openSampleBank();
    chooseMixture({"Aceton", "Wasser"});
    ui_.messages.clear();
    const fs::path refused = fs::path(kProgramDir) / "p.OSC";
    ui_.files.push_back(refused.string());
    menu("mnuSaveProject")->trigger();
    EXPECT_EQ(ui_.fileRequests.back().InitialDir, work_.str());
    EXPECT_FALSE(fs::exists(refused));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text.rfind("In den Programmordner", 0), 0u) << ui_.messages[0].text;
    const fs::path project = work_.path() / "p.OSC";
    saveProjectAs(project, "Aceton-Wasser");
    ASSERT_TRUE(fs::exists(project));

    // Another databank in use, then the project: its own bank comes back.
    ui_.files.push_back(copy.string());
    menu("mnuOpenBank")->trigger();
    ASSERT_EQ(WS().BankPath, copy.string());
    ui_.messages.clear();
    ui_.openAnswers.push_back(std::make_pair(project.filename().string(), work_.str()));
    menu("mnuLoadProject")->trigger();
    EXPECT_EQ(WS().BankPath, kSampleBank);
    EXPECT_EQ(ui_.TextsTitled("Hinweis").size(), 0u);

    // The same project as an older version wrote it, in a folder of its own.
    std::vector<std::string> lines = readLines(project);
    lines.pop_back();
    const fs::path old = work_.path() / "alt" / "alt.OSC";
    fs::create_directories(old.parent_path());
    ASSERT_TRUE(common::WriteFileAtomic(old, common::JoinCrlf(lines)));
    ui_.files.push_back(copy.string());
    menu("mnuOpenBank")->trigger();
    ui_.messages.clear();
    ui_.openAnswers.push_back(std::make_pair(std::string("alt.OSC"), old.parent_path().string()));
    menu("mnuLoadProject")->trigger();
    EXPECT_EQ(WS().BankPath, kSampleBank);
    EXPECT_EQ(WS().thermo.mix.NumComponents, 2);
    EXPECT_EQ(ui_.TextsTitled("Hinweis").size(), 0u);
    EXPECT_TRUE(ui_.unexpected.empty());
}

// A project comment is kept whole, however long: typed, or loaded with a
// project and saved under a new name. One longer than the input box shows is
// saved unchanged when the user says so, told its length; else its start is
// offered for editing.
TEST_F(MainWindow, ALongProjectCommentIsKeptWhole) {
    openSampleBank();
    chooseMixture({"Aceton", "Wasser"});
    const fs::path typed = work_.path() / "k.OSC";
    ui_.files.push_back(typed.string());
    ui_.inputs.push_back(std::string(5000, 'x'));
    ui_.messages.clear();
    menu("mnuSaveProject")->trigger();
    EXPECT_TRUE(ui_.messages.empty());
    std::vector<std::string> lines = readLines(typed);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1], std::string(5000, 'x'));

    // A comment of 1 MB, as a project loaded through the preview brings it.
    const std::string longComment = std::string(1 << 20, 'K');
    WS().ProjectComment = longComment;
    for (const bool keep : {true, false}) {
        const fs::path copy = work_.path() / (keep ? "ganz.OSC" : "gekuerzt.OSC");
        ui_.files.push_back(copy.string());
        ui_.answers.push_back(keep ? wbcore::Answer::Yes : wbcore::Answer::No);
        if (!keep) ui_.inputs.push_back(std::string(4096, 'K') + " bearbeitet");
        ui_.questions.clear();
        menu("mnuSaveProject")->trigger();
        ASSERT_EQ(ui_.questions.size(), 1u) << keep;
        EXPECT_EQ(ui_.questions[0].second,
                  "Der Kommentar hat 1048576 Zeichen, mehr als das Eingabefeld zeigt.\r\n"
                  "<Ja> = den ganzen Kommentar unverändert speichern\r\n"
                  "<Nein> = die ersten 4096 Zeichen bearbeiten; der Rest entfällt");
        lines = readLines(copy);
        ASSERT_GT(lines.size(), 2u);
        EXPECT_EQ(lines[1], keep ? longComment : std::string(4096, 'K') + " bearbeitet") << keep;
        WS().ProjectComment = longComment;
    }
    EXPECT_TRUE(ui_.inputs.empty());
    EXPECT_TRUE(ui_.answers.empty());
    EXPECT_TRUE(ui_.unexpected.empty());
}

// A hard link in the work folder to a file of the program folder is that
// file: a project saved onto it is refused and the program's file keeps its
// bytes, while another databank is open.
TEST_F(MainWindow, AHardLinkOfAProgramFileIsNotWritten) {
    wbtest::TempDir prog;
    const fs::path progBank = prog.path() / "OSTRELDB.Z05";
    fs::copy_file(kSampleBank, progBank);
    ctx_.ProgramDir = prog.str();
    start();
    const fs::path other = work_.path() / "bankcopy.Z05";
    fs::copy_file(kSampleBank, other);
    ui_.files.push_back(other.string());
    menu("mnuOpenBank")->trigger();
    ASSERT_EQ(WS().BankPath, other.string());
    chooseMixture({"Aceton", "Wasser"});
    const fs::path link = work_.path() / "hl.OSC";
    fs::create_hard_link(progBank, link);
    ui_.messages.clear();
    saveProjectAs(link, "Aceton-Wasser");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui_.messages[0].text,
              "Die Datei " + link.string() + " ist dieselbe Datei wie " + progBank.string() +
                  " im Programmordner (ein harter Link) und wird nicht überschrieben.\r\n"
                  "Bitte einen anderen Dateinamen wählen.");
    EXPECT_EQ(fs::file_size(progBank), fs::file_size(kSampleBank));
    EXPECT_TRUE(WS().ProjectFileName.empty()) << WS().ProjectFileName;
    // A plain file of the same name is saved.
    fs::remove(link);
    ui_.messages.clear();
    saveProjectAs(link, "Aceton-Wasser");
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    EXPECT_EQ(WS().ProjectFileName, link.string());
    EXPECT_EQ(fs::file_size(progBank), fs::file_size(kSampleBank));
    EXPECT_TRUE(ui_.unexpected.empty());
}

}  // namespace

namespace {

// "exp. T-p-x-Daten Neueingabe" while the editor holds unsaved points: the
// points are offered for saving first; a cancel keeps them, else the editor
// starts afresh on the cleared points.
TEST_F(MainWindow, NewExpInputAsksAboutUnsavedPoints) {
    openSampleBank();
    chooseMixture({"Ethanol", "Wasser"});
    menu("mnuExpInput")->trigger();
    QWidget* editor = w().Forms().Form(QStringLiteral("frmTpxEdit"));
    ASSERT_NE(editor, nullptr);
    for (const auto& [box, text] :
         {std::pair{"y0", "25"}, {"y1", "100"}, {"y2", "0.3"}, {"y3", "0.4"}}) {
        auto* e = editor->findChild<QLineEdit*>(QString::fromUtf8(box));
        ASSERT_NE(e, nullptr) << box;
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
        QTest::keyClick(e, Qt::Key_Return);
    }
    ASSERT_EQ(WS().ExpCount, 1);

    ui_.answers = {Answer::Cancel};
    menu("mnuExpInput")->trigger();
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].second, "Speichern?");
    EXPECT_EQ(WS().ExpCount, 1);
    EXPECT_EQ(w().Forms().Form(QStringLiteral("frmTpxEdit")), editor);

    ui_.answers = {Answer::No};
    menu("mnuExpInput")->trigger();
    EXPECT_EQ(ui_.questions.size(), 2u);
    EXPECT_EQ(WS().ExpCount, 0);
    QWidget* fresh = w().Forms().Form(QStringLiteral("frmTpxEdit"));
    ASSERT_NE(fresh, nullptr);
    auto* grid = fresh->findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("leere Liste"));
    EXPECT_TRUE(ui_.unexpected.empty());
}

}  // namespace

}  // namespace mainwindow_test
