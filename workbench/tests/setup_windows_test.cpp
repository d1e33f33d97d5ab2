// The set-up windows driven through their controls: substance selection,
// model selection with "Modelle OK", the parameter and kij dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <tuple>

#include "common/textfile.h"
#include "platform/mdi/formregistry.h"
#include "platform/testsupport/probe.h"
#include "thermo/state.h"
#include "wbcore/componentload.h"
#include "wbcore/databank.h"
#include "wbcore/tests/test_support.h"
#include "workbench/links/links.h"
#include "workbench/services/appstate.h"
#include "workbench/setup/forms/frmaedit.h"
#include "workbench/setup/forms/frmgeinput.h"
#include "workbench/setup/forms/frmoptions.h"
#include "workbench/setup/forms/frmstoffwahl.h"
#include "workbench/setup/forms/frmvmodell.h"
#include "workbench/setup/forms/setupwidgets.h"
#include "workbench/shell/mdiostrel.h"
#include "workbench/tests/captions_fit.h"
#include "workbench/tests/children.h"
#include "workbench/tests/fixed_pitch.h"
#include "workbench/tests/link_stubs.h"
#include "workbench/tests/probes.h"
#include "workbench/tests/shots.h"
#include "workbench/tests/testdialogs.h"

namespace setup_windows_test {

namespace fs = std::filesystem;
using wb::WS;
using wbcore::Answer;

using wbtest::Child;
using wbtest::Click;

namespace {

const std::string kProgramDir = OSTREL_PROGRAM_DIR;
const std::string kSampleBank = wbtest::SampleBank();

float BoxValueOf(QLineEdit* e) { return static_cast<float>(wb::ReadNumber(e->text())); }
QString NumTextOf(float v) { return wb::PlainText(v); }

// Types text as the keyboard does; a character without a key of its own
// (€, „, –) comes as the text of a key event, as a keyboard layout sends it.
void keyText(QWidget* w, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x100)
            QTest::keyClicks(w, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types text and the key into whatever has the keyboard focus after target
// took it, as the keyboard does.
void typeIntoFocus(QWidget* target, const QString& text, Qt::Key key = Qt::Key_Return,
                   Qt::KeyboardModifiers mod = Qt::NoModifier) {
    QWidget* window = target->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 60000));
    // The focus comes anew, as when the user clicks or tabs into the box.
    if (QWidget* f = QApplication::focusWidget()) f->clearFocus();
    QApplication::processEvents();
    target->setFocus();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    keyText(focus, text);
    QTest::keyClick(focus, key, mod);
}

// Chooses the entry of a combo box as a user click does.
void choose(QComboBox* combo, const QString& text) {
    const int k = combo->findText(text);
    ASSERT_GE(k, 0) << text.toStdString();
    combo->setCurrentIndex(k);
    emit combo->activated(k);
}

// Runs action on the modal dialog that opens during open().
void withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& action) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget* m = QApplication::activeModalWidget();
        ASSERT_NE(m, nullptr);
        action(m);
        ran = true;
    });
    open();
    EXPECT_TRUE(ran);
}

class SetupWindows : public ::testing::Test {
protected:
    void SetUp() override {
        ctx_ = {kProgramDir, work_.str(), false};
        window_ = std::make_unique<wb::mdiOstrel>(ctx_);
        ui_.files.push_back(kSampleBank);
        w().Menu(QStringLiteral("mnuOpenBank"))->trigger();
        ASSERT_EQ(WS().BankLoaded, wbcore::kTrue);
    }
    void TearDown() override { window_.reset(); }

    wb::mdiOstrel& w() { return *window_; }
    QWidget* form(const char* name) { return w().Forms().Form(QString::fromUtf8(name)); }
    // The substance-data editor of substance i as the other windows open it.
    QWidget* SubstanceEditor(int i) {
        wb::Links().setup->ShowSubstanceEditor(i);
        return form("frmAEdit");
    }
    int bankRowOf(const char* utf8Name) {
        for (int i = 1; i <= WS().BankCount; ++i) {
            std::string n = WS().BankName[static_cast<std::size_t>(i)].str();
            if (n.substr(0, n.find_first_of("; ")) == utf8Name) return i - 1;
        }
        return -1;
    }
    // Chooses the substances by list and confirms with "Gemisch OK".
    void chooseByList(const std::vector<const char*>& names) {
        QWidget* sw = form("frmStoffwahl");
        if (!sw) sw = w().Forms().Show(QStringLiteral("frmStoffwahl"));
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
    bool stateEnabled(const char* name) {
        return wb::TestProbe::MenuEnabledByState(w(), QString::fromUtf8(name));
    }

    wbtest::TempDir work_;
    wbtest::ScriptedDialogs ui_;
    wbtest::UiScope scope_{ui_};
    wbcore::StartupContext ctx_;
    std::unique_ptr<wb::mdiOstrel> window_;
};

TEST_F(SetupWindows, ChooseByNameCasSynonymAndSystemNumber) {
    QWidget* sw = form("frmStoffwahl");
    ASSERT_NE(sw, nullptr);
    EXPECT_EQ(sw->windowTitle(),
              QStringLiteral("Wahl der Gemischkomponenten (aus %1 Stoffen)").arg(WS().BankCount));
    auto* list = Child<QListWidget>(sw, "StoffListe");
    auto* chosen = Child<QListWidget>(sw, "lstSelected");
    auto* combo = Child<QComboBox>(sw, "NameCombo");
    auto* sysNo = Child<QLineEdit>(sw, "Text1");
    const int ethanol = bankRowOf("Ethanol"), water = bankRowOf("Wasser");

    struct Way {
        QString ethanolText, waterText;
        bool bySysNo;
    } ways[] = {{QStringLiteral("Ethanol"), QStringLiteral("Wasser"), false},
                {QStringLiteral("64-17-5"), QStringLiteral("7732-18-5"), false},
                {QStringLiteral("Äthyl-Alkohol"), QStringLiteral("water"), false},
                {QString::number(WS().BankSysNo[static_cast<std::size_t>(ethanol + 1)]),
                 QString::number(WS().BankSysNo[static_cast<std::size_t>(water + 1)]), true}};
    int typed = 0;
    for (const Way& way : ways) {
        Click(sw, "cmdLeftAll");
        for (const QString& t : {way.ethanolText, way.waterText}) {
            if (way.bySysNo) {
                sysNo->setFocus();
                sysNo->clear();
                QTest::keyClicks(sysNo, t);
                QTest::keyClick(sysNo, Qt::Key_Return);  // Enter adds
            } else {
                // Return and the keypad's Enter both search.
                const bool keypad = (typed++ % 2) == 1;
                typeIntoFocus(combo, t, keypad ? Qt::Key_Enter : Qt::Key_Return,
                              keypad ? Qt::KeypadModifier : Qt::NoModifier);
                // The search text goes into the history list.
                EXPECT_GE(combo->findText(t), 0) << t.toStdString();
                Click(sw, "cmdRightOne");
            }
        }
        ASSERT_EQ(chosen->count(), 2) << way.ethanolText.toStdString();
        EXPECT_EQ(chosen->item(0)->text().left(6).trimmed().toInt(), ethanol + 1);
        EXPECT_EQ(chosen->item(1)->text().left(6).trimmed().toInt(), water + 1);
        // A chosen substance's bank row keeps only its number.
        EXPECT_EQ(list->item(ethanol)->text(), QString::number(ethanol + 1));
    }
    EXPECT_TRUE(ui_.messages.empty()) << ui_.messages[0].text;
    // Adding it again is refused.
    list->setCurrentRow(ethanol);
    Click(sw, "cmdRightOne");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Hinweis");
    EXPECT_EQ(ui_.messages[0].text, "Dieser Stoff wurde schon gewählt");

    Click(sw, "GemischOK");
    QApplication::processEvents();
    const wbcore::WorkbenchState& ws = WS();
    EXPECT_EQ(ws.thermo.mix.NumComponents, 2);
    EXPECT_EQ(ws.CompBankIndex[1], ethanol + 1);
    EXPECT_EQ(ws.CompBankIndex[2], water + 1);
    EXPECT_EQ(ws.thermo.mix.DataLoadedOK, thermo::kTrue);
    EXPECT_EQ(ws.thermo.models.GEModel, 20);  // modified UNIFAC is offered first
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmStoffwahl")));
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    EXPECT_TRUE(stateEnabled("mnuModell"));
    EXPECT_TRUE(stateEnabled("mnuSaveProject"));
}

// A databank name with an umlaut and the Windows-1252 characters €, „ and –
// (bytes 0x80..0x9F, control characters in Latin-1) shows as it is, and
// typing it finds it.
TEST_F(SetupWindows, Windows1252NamesShowAndAreFound) {
    const fs::path bank = work_.path() / "EURO.Z05";
    wbtest::WriteBank(bank, wbtest::SampleSubstances(), 4);
    std::string bytes = wbtest::ReadAll(bank);
    const std::string ansi = "\xD6l \x80\x96\x84x";
    bytes.replace(2 * wbcore::kBankRecordLength + 52, 40, ansi + std::string(33, ' '));
    std::ofstream(bank, std::ios::binary) << bytes;
    ui_.files.push_back(bank.string());
    w().Menu(QStringLiteral("mnuOpenBank"))->trigger();
    ASSERT_EQ(WS().BankCount, 4);
    QWidget* sw = form("frmStoffwahl");
    ASSERT_NE(sw, nullptr);
    auto* list = Child<QListWidget>(sw, "StoffListe");
    ASSERT_EQ(list->count(), 4);
    const QString name = QStringLiteral("Öl €–„x");
    EXPECT_EQ(list->item(1)->text().trimmed().right(name.size()), name);

    Click(sw, "cmdLeftAll");
    list->setCurrentRow(0);
    typeIntoFocus(Child<QComboBox>(sw, "NameCombo"), name);
    EXPECT_EQ(list->currentRow(), 1);
    Click(sw, "cmdRightOne");
    auto* chosen = Child<QListWidget>(sw, "lstSelected");
    ASSERT_EQ(chosen->count(), 1);
    EXPECT_TRUE(chosen->item(0)->text().contains(name)) << chosen->item(0)->text().toStdString();
    EXPECT_TRUE(ui_.messages.empty());
    wbtest::Shot(sw, QStringLiteral("setup_stoffwahl_windows1252.png"));
}

// The header names the columns of the bank list in the list's own
// fixed-pitch font: "Formel" over the formulas, "Stoffname" over the names.
TEST_F(SetupWindows, StoffwahlHeaderLinesUpWithTheColumns) {
    QWidget* sw = form("frmStoffwahl");
    auto* list = Child<QListWidget>(sw, "StoffListe");
    auto* header = Child<QLabel>(sw, "Label6");
    ASSERT_TRUE(list && header);
    EXPECT_EQ(header->font(), list->font());
    const int row = bankRowOf("Ethanol");
    const QString text = list->item(row)->text();
    const std::string formula = WS().BankFormula[static_cast<std::size_t>(row + 1)].trimmed();
    const std::string name = WS().BankName[static_cast<std::size_t>(row + 1)].trimmed();
    const QString h = header->text();
    EXPECT_TRUE(wbtest::EqualAdvances(list->font(), h + text));
    EXPECT_EQ(text.indexOf(QString::fromUtf8(formula.c_str())),
              h.indexOf(QStringLiteral("Formel")));
    EXPECT_EQ(text.indexOf(QString::fromUtf8(name.c_str())),
              h.indexOf(QStringLiteral("Stoffname")));
    EXPECT_EQ(h.indexOf(QStringLiteral("lfd")), 0);
    // Where the heads and the row's columns start on the window: the same
    // place, give or take the item's text margin.
    sw->show();
    wbtest::Settle(sw);
    const QFontMetricsF m(list->font());
    const qreal headX = header->mapTo(sw, header->contentsRect().topLeft()).x();
    const qreal rowX =
        list->viewport()->mapTo(sw, list->visualItemRect(list->item(row)).topLeft()).x();
    for (const auto& [head, cell] : {std::pair{QStringLiteral("Formel"), formula},
                                     std::pair{QStringLiteral("Stoffname"), name}}) {
        const qreal x = headX + m.horizontalAdvance(h.left(h.indexOf(head)));
        const qreal y =
            rowX + m.horizontalAdvance(text.left(text.indexOf(QString::fromUtf8(cell.c_str()))));
        EXPECT_NEAR(x, y, 4) << head.toStdString();
    }
}

// Two substances sharing a system number: browsing the later one must not
// jump to the first (the look-up runs on typed numbers only).
TEST_F(SetupWindows, BrowsingDoesNotRunTheSystemNumberLookUp) {
    QWidget* sw = form("frmStoffwahl");
    auto* list = Child<QListWidget>(sw, "StoffListe");
    WS().BankSysNo[5] = WS().BankSysNo[3];
    list->setCurrentRow(4);
    EXPECT_EQ(list->currentRow(), 4);
    Click(sw, "cmdRightOne");
    list->setCurrentRow(2);
    Click(sw, "cmdRightOne");
    EXPECT_EQ(Child<QListWidget>(sw, "lstSelected")->count(), 2);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SetupWindows, FewerThanTwoRefusedAndElevenRefused) {
    QWidget* sw = form("frmStoffwahl");
    Click(sw, "GemischOK");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Mindestens 2 Stoffe wählen!");
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmStoffwahl")));
    auto* list = Child<QListWidget>(sw, "StoffListe");
    for (int r = 0; r < 11; ++r) {
        list->setCurrentRow(r);
        Click(sw, "cmdRightOne");
    }
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text, " maximal 10 Komponenten möglich!");
    EXPECT_EQ(Child<QListWidget>(sw, "lstSelected")->count(), 10);

    // An 11th found by CAS number or synonym and refused: the name box shows
    // the substance whose number and CAS number stand beside it.
    auto* name = Child<QComboBox>(sw, "NameCombo");
    const std::pair<const char*, const char*> searches[] = {{"67-66-3", "67-66-3"},
                                                            {"isopropanol", "67-63-0"}};
    for (const auto& [typed, cas] : searches) {
        name->setFocus();
        name->lineEdit()->selectAll();
        QTest::keyClicks(name->lineEdit(), QString::fromUtf8(typed));
        QTest::keyClick(name->lineEdit(), Qt::Key_Return);
        ui_.messages.clear();
        Click(sw, "cmdRightOne");
        ASSERT_EQ(ui_.messages.size(), 1u) << typed;
        const int row = list->currentRow();
        ASSERT_GE(row, 0);
        const auto k = static_cast<std::size_t>(row + 1);
        EXPECT_EQ(Child<QLabel>(sw, "Bez4")->text().trimmed(),
                  QStringLiteral("CAS-RN: ") + QString::fromUtf8(cas));
        EXPECT_EQ(name->currentText(), QString::fromStdString(WS().BankName[k].trimmed())) << typed;
        EXPECT_EQ(Child<QLineEdit>(sw, "Text1")->text(), QString::number(WS().BankSysNo[k]));
        EXPECT_EQ(WS().BankCasNo[k].trimmed(), cas);
    }
}

TEST_F(SetupWindows, NrtlParametersTypedInEveryUnitGoToTheirSlots) {
    chooseByList({"Ethanol", "Wasser"});
    QWidget* vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
    EXPECT_EQ(WS().thermo.models.GEModel, 2);
    withModal([&] { Click(vm, "GEParButton"); },
              [&](QWidget* dlg) {
                  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Parametereingabe:  NRTL-Modell"));
                  for (int unit = 0; unit < 4; ++unit) {
                      Child<QRadioButton>(
                          dlg, QStringLiteral("opt_parEinheit_%1").arg(unit).toUtf8().constData())
                          ->click();
                      EXPECT_EQ(WS().thermo.models.NrtlUnit, unit);
                      for (int b = 1; b <= 9; ++b) {
                          auto* box = Child<QLineEdit>(
                              dlg, QStringLiteral("par_%1").arg(b).toUtf8().constData());
                          // Every box the model reads is on view in every unit.
                          EXPECT_TRUE(box->isVisibleTo(dlg)) << unit << " " << b;
                          box->setFocus();
                          box->selectAll();
                          // A typed comma arrives as a point.
                          QTest::keyClicks(box, QStringLiteral("%1,5").arg(100 * unit + b));
                      }
                      const thermo::BinaryParamTable& bp = WS().thermo.models.BinaryParams;
                      const double base = 100 * unit + 0.5;
                      const double got[10] = {0,           bp(1, 1, 2), bp(2, 1, 2), bp(1, 2, 1),
                                              bp(2, 2, 1), bp(3, 1, 2), bp(4, 1, 2), bp(3, 2, 1),
                                              bp(4, 2, 1), bp(5, 1, 2)};
                      for (int b = 1; b <= 9; ++b)
                          EXPECT_DOUBLE_EQ(got[b], base + b) << unit << " " << b;
                  }
                  // Switching the unit converts nothing.
                  Child<QRadioButton>(dlg, "opt_parEinheit_0")->click();
                  EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(1, 1, 2), 301.5);
                  Click(dlg, "OK_GE");
              });
    EXPECT_EQ(WS().thermo.models.NrtlUnit, 0);
    // "Modelle OK": parameters present, no reminder; every calculation menu.
    Click(vm, "cmdOKModell");
    QApplication::processEvents();
    EXPECT_TRUE(ui_.questions.empty());
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    for (const char* m : {"mnuCalc", "mnuDest", "mnuOptions", "mnuGraph2D", "mnuGraph3D",
                          "mnuThiele", "mnuBatchDist", "calc(3)", "graf(6)", "graf(7)"})
        EXPECT_TRUE(stateEnabled(m)) << m;
    for (const char* m : {"graf(18)", "graf(19)", "graf(20)"}) EXPECT_FALSE(stateEnabled(m)) << m;
    EXPECT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kFalse);
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(SetupWindows, ConceptSwitchAndCancelChangeNothing) {
    chooseByList({"Ethanol", "Wasser"});
    QWidget* vm = form("frmVModell");
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("Wilson"));
    Click(vm, "cmdOKModell");  // reminder: no parameters yet
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, "Erinnerung");
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    WS().thermo.models.BinaryParams(1, 1, 2) = 0.154;
    WS().thermo.models.BinaryParams(2, 2, 1) = 0.888;
    WS().thermo.models.BinaryParams(7, 1, 2) = 0.05;
    // The window opened anew takes these into its snapshot.
    w().Forms().Unload(QStringLiteral("frmVModell"));
    vm = w().Forms().Show(QStringLiteral("frmVModell"));
    const thermo::ModelState before = WS().thermo.models;
    const auto p0 = WS().thermo.mix.P0EquationCode;

    auto* tab = Child<QTabWidget>(vm, "tabModellKonzept");
    tab->setCurrentIndex(1);
    EXPECT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParamsOther(1, 1, 2), 0.154);
    choose(Child<QComboBox>(vm, "cmbCEOS"), QStringLiteral("CEOS Peng / Robinson"));
    choose(Child<QComboBox>(vm, "cmbMixRule"), QStringLiteral("GE-Mischungsregel, p => 0"));
    tab->setCurrentIndex(0);
    choose(Child<QComboBox>(vm, "DampfKombi"), QStringLiteral("Virialgleichung ohne kij"));
    // The kij stay; the virial equation then takes k = 0.
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(7, 1, 2), 0.05);
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("UNIQUAC"));
    Child<QComboBox>(vm, "cmbP0_1")->setCurrentIndex(1);
    emit Child<QComboBox>(vm, "cmbP0_1")->activated(1);
    tab->setCurrentIndex(1);
    Click(vm, "cmdEsc");
    QApplication::processEvents();

    const thermo::ModelState& after = WS().thermo.models;
    EXPECT_EQ(after.PhiPhiConcept, before.PhiPhiConcept);
    EXPECT_EQ(after.GEModel, before.GEModel);
    EXPECT_EQ(after.VapourModel, before.VapourModel);
    EXPECT_EQ(after.EosCode, before.EosCode);
    EXPECT_EQ(after.MixingRuleCode, before.MixingRuleCode);
    EXPECT_TRUE(after.BinaryParams == before.BinaryParams);
    EXPECT_TRUE(after.BinaryParamsOther == before.BinaryParamsOther);
    EXPECT_TRUE(WS().thermo.mix.P0EquationCode == p0);
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
}

TEST_F(SetupWindows, ModelleOkRefusesMissingCriticalData) {
    chooseByList({"Ethanol", "Wasser"});
    QWidget* vm = form("frmVModell");
    Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
    WS().thermo.mix.TcMax = 0;
    Click(vm, "cmdOKModell");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui_.messages[0].text,
              "Ohne T(cr) und/oder p(cr) ist keine Berechnung nach dem phi-Konzept möglich");
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    EXPECT_FALSE(stateEnabled("mnuCalc"));
}

// From a fresh start to "Modelle OK" for ten components, every model of both
// concepts: every pair of the parameter dialog is reachable.
TEST_F(SetupWindows, TenComponentsEveryModelInBothConcepts) {
    chooseByList({"Methanol", "Ethanol", "1-Propanol", "Aceton", "Benzol", "Toluol", "n-Hexan",
                  "n-Heptan", "Cyclohexan", "Wasser"});
    ASSERT_EQ(WS().thermo.mix.NumComponents, 10);
    const QStringList geModels = {QStringLiteral("ideale Mischung"),
                                  QStringLiteral("Modified UNIFAC (Dortmund)"),
                                  QStringLiteral("UNIFAC"),
                                  QStringLiteral("Wilson"),
                                  QStringLiteral("NRTL"),
                                  QStringLiteral("UNIQUAC"),
                                  QStringLiteral("Redlich/Kister")};
    const int codes[] = {0, 20, 21, 1, 2, 9, 4};
    for (int g = 0; g < geModels.size(); ++g)
        for (int v = 0; v < 6; ++v) {
            QWidget* vm = form("frmVModell");
            if (!vm) vm = w().Forms().Show(QStringLiteral("frmVModell"));
            ASSERT_NE(vm, nullptr);
            Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(0);
            auto* combo = Child<QComboBox>(vm, "GEKombi");
            if (combo->findText(geModels[g]) < 0) continue;  // UNIFAC not usable
            choose(combo, geModels[g]);
            choose(Child<QComboBox>(vm, "DampfKombi"),
                   Child<QComboBox>(vm, "DampfKombi")->itemText(v));
            ui_.answers.push_back(Answer::Yes);  // reminder of missing parameters
            WS().thermo.models.WilsonUnit = 0;
            Click(vm, "cmdOKModell");
            QApplication::processEvents();
            ui_.answers.clear();
            EXPECT_EQ(WS().thermo.models.GEModel, codes[g]);
            EXPECT_EQ(WS().thermo.models.VapourModel, v);
            EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")))
                << geModels[g].toStdString() << " " << v;
            EXPECT_TRUE(stateEnabled("mnuCalc"));
            EXPECT_FALSE(stateEnabled("mnuGraph2D"));  // ten components: no binary diagrams
        }
    for (int e = 0; e < 4; ++e)
        for (int r = 0; r < 3; ++r) {
            QWidget* vm = w().Forms().Show(QStringLiteral("frmVModell"));
            Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
            auto* eos = Child<QComboBox>(vm, "cmbCEOS");
            choose(eos, eos->itemText(e));
            auto* rule = Child<QComboBox>(vm, "cmbMixRule");
            choose(rule, rule->itemText(r));
            ui_.answers.push_back(Answer::Yes);
            Click(vm, "cmdOKModell");
            QApplication::processEvents();
            ui_.answers.clear();
            EXPECT_EQ(WS().thermo.models.PhiPhiConcept, thermo::kTrue);
            EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")))
                << e << " " << r;
            EXPECT_TRUE(stateEnabled("graf(18)"));
            EXPECT_FALSE(stateEnabled("calc(3)"));
        }
    // The 45th pair of the parameter dialog addresses components 9 and 10.
    WS().thermo.models.PhiPhiConcept = thermo::kFalse;
    WS().thermo.models.GEModel = common::kNrtl;
    WS().thermo.models.NrtlUnit = 0;
    wb::frmGEInput dlg;
    EXPECT_EQ(dlg.PairCount(), 45);
    EXPECT_EQ(Child<QLabel>(&dlg, "text1")->text(),
              QStringLiteral("(es sind die Parameter für 45 binäre Subsysteme einzugeben)"));
    for (int k = 0; k < 50; ++k) Click(&dlg, "vor_rueck_0");
    EXPECT_EQ(dlg.CurrentPair(), 45);
    auto* box4 = Child<QLineEdit>(&dlg, "par_4");
    box4->setText(QStringLiteral("-7.25"));
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(2, 10, 9), -7.25);

    // Pasting into the focused box: words and numbers beyond the double range
    // are refused, the box keeps showing the stored value; a number with a
    // decimal comma is taken.
    dlg.show();
    box4->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box4);
    const std::pair<const char*, const char*> pastes[] = {{"abc", "-7.25"},   {"12abc", "-7.25"},
                                                          {"1e999", "-7.25"}, {"3,5", "3.5"},
                                                          {"-", "3.5"},       {"-1E+400", "3.5"}};
    for (const auto& [clip, shown] : pastes) {
        box4->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(clip));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box4->text(), QString::fromUtf8(shown)) << clip;
        EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(2, 10, 9), wb::ReadNumber(box4->text()))
            << clip;
    }
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(2, 10, 9), 3.5);
    // Typed, a number beyond the range is refused whole: the value stays.
    box4->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1e999"));
    EXPECT_EQ(box4->text(), QStringLiteral("3.5"));
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(2, 10, 9), 3.5);
}

TEST_F(SetupWindows, KijDialogFindsTheLiteratureValueInEitherOrder) {
    chooseByList({"Methan", "Kohlendioxid"});
    WS().thermo.models.VapourModel = common::kVapourPengRobinson;
    wb::frmKijInput dlg;
    Child<QPushButton>(&dlg, "cmdSuchkij_2")->click();
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().text, "k(ij)-Parameter gefunden und eingetragen");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "k_1")->text(), QStringLiteral(" .0919"));
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(7, 1, 2), 0.0919);
    Child<QLineEdit>(&dlg, "k_4")->setText(QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(8, 2, 1), 2.5);
    EXPECT_FALSE(Child<QPushButton>(&dlg, "vor_rueck_0")->isEnabled());
}

}  // namespace

namespace {

TEST_F(SetupWindows, SubstanceEditorAppliesAndDerivesAgain) {
    chooseByList({"Ethanol", "Wasser"});
    wbcore::WorkbenchState& ws = WS();
    thermo::MixtureData& m = ws.thermo.mix;
    QWidget* ed = SubstanceEditor(1);
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral(" Stoffdaten Ethanol (1)"));
    EXPECT_EQ(Child<QTabWidget>(ed, "SSTab1")->currentIndex(), 0);  // the first editor
    auto box = [&](int n) {
        return Child<QLineEdit>(ed, QStringLiteral("pp_%1").arg(n).toUtf8().constData());
    };
    EXPECT_EQ(box(0)->text(), QStringLiteral("Ethanol"));
    EXPECT_EQ(box(65)->text(), QStringLiteral("64-17-5"));
    EXPECT_EQ(BoxValueOf(box(7)), m.CriticalTemperature[1]);
    EXPECT_EQ(box(43)->text(), QStringLiteral("<>"));  // no high-pressure Antoine set

    const double tcij = m.TcIJ(1, 2);
    box(7)->setText(QStringLiteral("700"));   // Tc above water's
    box(2)->clear();                          // Wilson volume emptied
    box(63)->setText(QStringLiteral("0"));    // explicit zero
    box(10)->setText(QStringLiteral("0,5"));  // pasted with a comma reads 0
    box(10)->setText(QStringLiteral(".65"));
    const int pu[6][2] = {{1, 1}, {2, 15}, {3, 2}, {4, 1}, {5, 1}, {6, 42}};
    for (const auto& [k, v] : pu)
        Child<QLineEdit>(ed, QStringLiteral("pu_%1").arg(k).toUtf8().constData())
            ->setText(QString::number(v));
    for (int k = 7; k <= 14; ++k)
        Child<QLineEdit>(ed, QStringLiteral("pu_%1").arg(k).toUtf8().constData())
            ->setText(QStringLiteral("0"));
    m.BoilingTemperature[1] = 0;
    Click(ed, "OK");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_FLOAT_EQ(m.CriticalTemperature[1], 700);
    EXPECT_DOUBLE_EQ(m.TcMax, 700);
    EXPECT_NE(m.TcIJ(1, 2), tcij);
    EXPECT_FLOAT_EQ(m.AcentricFactor[1], 0.65f);
    EXPECT_FLOAT_EQ(m.ComponentInfo[1].MeltingPoint, thermo::kExplicitZero);
    EXPECT_EQ(box(63)->text(), QStringLiteral(" 0"));
    EXPECT_FLOAT_EQ(m.ComponentInfo[1].WilsonVolumeDb, 0);
    EXPECT_EQ(box(2)->text(), QStringLiteral("<>"));
    EXPECT_EQ(m.WilsonVolKnown, thermo::kFalse);
    // Ethanol at 25 °C: 46.07 kg/kmol / 785 kg/m3 = 58.7 cm3/mol (CRC Handbook).
    EXPECT_NEAR(m.WilsonVolumes[1], 58.7, 0.6);
    // Normal boiling point of ethanol 351.4 K (CRC Handbook).
    EXPECT_NEAR(m.BoilingTemperature[1], 351.4, 0.5);
    EXPECT_EQ(m.ComponentInfo[1].ModUnifacGroups.str(),
              "01042,01015,02001,00000,00000,00000,00000");
    EXPECT_EQ(ws.thermo.models.GEModel, -1);
    EXPECT_FALSE(wb::TestProbe::EditorChanged(*static_cast<wb::frmAEdit*>(ed)));

    // A pasted text that is no number is refused; nothing is stored.
    box(8)->setText(QStringLiteral("abc"));
    Click(ed, "OK");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Eingabefehler");
    EXPECT_NE(m.CriticalPressure[1], thermo::kExplicitZero);
    EXPECT_GT(m.CriticalPressure[1], 6000.0f);
    box(8)->setText(NumTextOf(m.CriticalPressure[1]));

    // Leaving with unapplied edits asks, also after group edits only.
    Click(ed, "OK");
    Child<QLineEdit>(ed, "po_2")->setText(QStringLiteral("77"));
    Click(ed, "esc");
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, "Warnung");
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmAEdit")));
    ui_.answers.push_back(Answer::Yes);
    Child<QTabWidget>(ed, "SSTab1")->setCurrentIndex(3);
    Click(ed, "esc");
    QApplication::processEvents();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmAEdit")));
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    // The next editor opens on the tab the last one showed.
    QWidget* next = SubstanceEditor(2);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->windowTitle(), QStringLiteral(" Stoffdaten Wasser (2)"));
    EXPECT_EQ(Child<QTabWidget>(next, "SSTab1")->currentIndex(), 3);
}

// A value the record cannot hold, or a group row that does not fit its five
// digits, is refused with its field or row named; the boxes keep the user's
// text and nothing is stored.
TEST_F(SetupWindows, SubstanceEditorRefusesWhatTheRecordCannotHold) {
    chooseByList({"Benzol", "Toluol"});
    thermo::MixtureData& m = WS().thermo.mix;
    QWidget* ed = SubstanceEditor(1);
    ASSERT_NE(ed, nullptr);
    auto* tabs = Child<QTabWidget>(ed, "SSTab1");
    const auto openTab = [&](int k) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(k).center());
        ASSERT_EQ(tabs->currentIndex(), k);
    };
    // Replaces the box's text by typing, as the user does.
    const auto retype = [&](QLineEdit* box, const QString& text) {
        typeIntoFocus(box, {}, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        keyText(QApplication::focusWidget(), text);
        EXPECT_EQ(box->text(), text);
    };
    const auto stored = [&] {
        return std::vector<double>{m.CriticalTemperature[1], m.CriticalPressure[1],
                                   m.AcentricFactor[1], double(m.AntoineLowCoeffs[1].TLo),
                                   double(m.LiquidDensityCoeffs[1].THi)};
    };
    // Benzene, Tc = 562.05 K (sample databank).
    ASSERT_FLOAT_EQ(m.CriticalTemperature[1], 562.05f);
    const std::vector<double> before = stored();

    struct Case {
        int tab;
        const char* box;
        const char* typed;
        const char* field;
        const char* range;
    };
    const Case cases[] = {
        {0, "pp_7", "1e50", "\"T(cr) /K\": 1e50", "bis 3.4E+38"},
        {0, "pp_8", "1e40", "\"p(cr) /kPa\": 1e40", "bis 3.4E+38"},
        {0, "pp_10", "1e-50", "\"omega\": 1e-50", "von 1.2E-38"},
        {1, "pp_40", "40000", "\"T(Lo) /K (ANTOINE (low-p))\": 40000", "-32768 bis 32767"},
        {2, "pp_23", "32768", "\"T(Hi) /K (rho(T))\": 32768", "-32768 bis 32767"},
        {0, "pp_7", "-5", "\"T(cr) /K\": -5", "Negativer Wert (erlaubt: 0 oder größer)"},
        {0, "pp_1", "-78.11", "\"Molmasse /kg/kmol\": -78.11", "Negativer Wert"},
        {2, "pp_21", "-0.5", "\"T(cr) /K (rho(T))\": -0.5", "Negativer Wert"},
        {1, "pp_58", "-4900", "\"pcrit/kPa (WAGNER)\": -4900", "Negativer Wert"},
        {1, "pp_40", "-1", "\"T(Lo) /K (ANTOINE (low-p))\": -1", "Negativer Wert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        openTab(c.tab);
        auto* box = Child<QLineEdit>(ed, c.box);
        const QString old = box->text();
        retype(box, QString::fromUtf8(c.typed));
        openTab(0);
        ui_.messages.clear();
        Click(ed, "OK");
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].title, "Eingabefehler");
        const std::string& text = ui_.messages[0].text;
        EXPECT_NE(text.find(c.field), std::string::npos) << text;
        EXPECT_NE(text.find(c.range), std::string::npos) << text;
        EXPECT_NE(text.find("Nichts wurde übernommen."), std::string::npos) << text;
        EXPECT_EQ(stored(), before);
        // The box keeps the text on its tab, ready for correction.
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        retype(box, old.trimmed() == QLatin1String("<>") ? QString() : old.trimmed());
    }
    // The largest limit the record holds is taken.
    openTab(1);
    retype(Child<QLineEdit>(ed, "pp_41"), QStringLiteral("32767"));
    ui_.messages.clear();
    Click(ed, "OK");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(m.AntoineLowCoeffs[1].THi, 32767);
    EXPECT_EQ(stored(), before);

    // Group rows: 40 benzene rings would need the code 40009.
    const std::string mod = m.ComponentInfo[1].ModUnifacGroups.str();
    const std::string orig = m.ComponentInfo[1].UnifacGroups.str();
    ASSERT_EQ(orig, "06009,00000,00000,00000,00000,00000,00000");
    struct GroupCase {
        int tab;
        const char* count;
        const char* countText;
        const char* group;
        const char* groupText;
        const char* focus;
        const char* says;
    };
    const GroupCase groupCases[] = {
        {3, "pu_3", "40", "pu_4", "9", "pu_3",
         "Zeile 2 der Gruppen-Inkrementierung Mod-UNIFAC (40 mal Gruppe #9): Anzahl zu groß"},
        {4, "po_5", "2", "po_6", "1234", "po_6",
         "Zeile 3 der Gruppen-Inkrementierung UNIFAC (2 mal Gruppe #1234): Gruppennummer zu "
         "groß (höchstens 999)"},
        {3, "pu_3", "2.5", "pu_4", "9", "pu_3",
         "Zeile 2 der Gruppen-Inkrementierung Mod-UNIFAC (2.5 mal Gruppe #9): Anzahl muss eine "
         "ganze Zahl sein"},
        {4, "po_5", "1", "po_6", "1.5", "po_6",
         "Zeile 3 der Gruppen-Inkrementierung UNIFAC (1 mal Gruppe #1.5): Gruppennummer muss "
         "eine ganze Zahl sein"},
    };
    for (const GroupCase& c : groupCases) {
        SCOPED_TRACE(c.count);
        openTab(c.tab);
        auto* count = Child<QLineEdit>(ed, c.count);
        auto* group = Child<QLineEdit>(ed, c.group);
        const QString oldCount = count->text(), oldGroup = group->text();
        retype(count, QString::fromUtf8(c.countText));
        retype(group, QString::fromUtf8(c.groupText));
        ui_.messages.clear();
        openTab(0);
        Click(ed, "OK");
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].title, "Eingabefehler");
        EXPECT_NE(ui_.messages[0].text.find(c.says), std::string::npos) << ui_.messages[0].text;
        EXPECT_EQ(m.ComponentInfo[1].ModUnifacGroups.str(), mod);
        EXPECT_EQ(m.ComponentInfo[1].UnifacGroups.str(), orig);
        EXPECT_EQ(tabs->currentIndex(), c.tab);
        EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(ed, c.focus));
        EXPECT_EQ(count->text(), QString::fromUtf8(c.countText));
        EXPECT_EQ(group->text(), QString::fromUtf8(c.groupText));
        retype(count, oldCount.trimmed());
        retype(group, oldGroup.trimmed());
    }
    // Corrected, the row is taken over in its sorted place, and the rows
    // show the order in which they are stored.
    openTab(4);
    retype(Child<QLineEdit>(ed, "po_1"), QStringLiteral("2"));
    retype(Child<QLineEdit>(ed, "po_2"), QStringLiteral("1"));
    retype(Child<QLineEdit>(ed, "po_5"), QStringLiteral("6"));
    retype(Child<QLineEdit>(ed, "po_6"), QStringLiteral("9"));
    ui_.messages.clear();
    Click(ed, "OK");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(m.ComponentInfo[1].UnifacGroups.str(), "06009,02001,00000,00000,00000,00000,00000");
    EXPECT_EQ(m.ComponentInfo[1].ModUnifacGroups.str(), mod);
    QStringList rows;
    for (int k = 1; k <= 6; ++k)
        rows << Child<QLineEdit>(ed, QStringLiteral("po_%1").arg(k).toUtf8().constData())
                    ->text()
                    .trimmed();
    EXPECT_EQ(rows, (QStringList{"6", "9", "2", "1", "0", "0"}));
    EXPECT_FALSE(wb::TestProbe::EditorChanged(*static_cast<wb::frmAEdit*>(ed)));

    // Name, formula and CAS number must fit the databank's code page: the
    // characters it lacks are named, each once.
    openTab(0);
    const std::string name = m.ComponentInfo[1].Name.str();
    const std::tuple<const char*, const char*, const char*> texts[] = {
        {"pp_0", "Метанол Ω€ 甲醇",
         "Im Feld \"Stoffname\" stehen Zeichen, die die Datenbank nicht speichern kann: „М“ "
         "„е“ „т“ „а“ „н“ „о“ „л“ „Ω“ „甲“ „醇“"},
        {"pp_64", "C₆H₆",
         "Im Feld \"Formel\" stehen Zeichen, die die Datenbank nicht "
         "speichern kann: „₆“"},
        {"pp_65", "71‐43‐2",
         "Im Feld \"CAS-RN\" stehen Zeichen, die die Datenbank nicht "
         "speichern kann: „‐“"},
    };
    for (const auto& [box, typed, says] : texts) {
        auto* b = Child<QLineEdit>(ed, box);
        const QString old = b->text();
        retype(b, QString::fromUtf8(typed));
        ui_.messages.clear();
        Click(ed, "OK");
        ASSERT_EQ(ui_.messages.size(), 1u) << box;
        EXPECT_EQ(ui_.messages[0].text, std::string(says) + "\r\nNichts wurde übernommen.");
        EXPECT_EQ(QApplication::focusWidget(), b);
        EXPECT_EQ(m.ComponentInfo[1].Name.str(), name);
        retype(b, old);
    }
    retype(Child<QLineEdit>(ed, "pp_0"), QStringLiteral("Benzol Ä€"));
    ui_.messages.clear();
    Click(ed, "OK");
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(m.ComponentInfo[1].Name.trimmed(), "Benzol Ä€");
}

// Every substance of the sample databank is applied unchanged without a
// word: the checks refuse no stored value.
TEST_F(SetupWindows, SubstanceEditorTakesEverySampleSubstanceAsItIs) {
    std::vector<std::string> names;
    for (int i = 1; i <= WS().BankCount; ++i) {
        const std::string n = WS().BankName[static_cast<std::size_t>(i)].str();
        names.push_back(n.substr(0, n.find_first_of("; ")));
    }
    ASSERT_GE(names.size(), 20u);
    for (std::size_t first = 0; first < names.size(); first += 10) {
        std::vector<const char*> group;
        for (std::size_t k = first; k < std::min(names.size(), first + 10); ++k)
            group.push_back(names[k].c_str());
        if (group.size() < 2) group.insert(group.begin(), names[0].c_str());
        chooseByList(group);
        const thermo::MixtureData& m = WS().thermo.mix;
        ASSERT_EQ(m.NumComponents, static_cast<int>(group.size()));
        for (int i = 1; i <= m.NumComponents; ++i) {
            SCOPED_TRACE(m.ComponentInfo[static_cast<std::size_t>(i)].Name.trimmed());
            const std::string mod =
                m.ComponentInfo[static_cast<std::size_t>(i)].ModUnifacGroups.str();
            const float tc = m.CriticalTemperature[static_cast<std::size_t>(i)];
            QWidget* ed = SubstanceEditor(i);
            ASSERT_NE(ed, nullptr);
            ui_.messages.clear();
            Click(ed, "OK");
            EXPECT_TRUE(ui_.messages.empty())
                << (ui_.messages.empty() ? std::string() : ui_.messages[0].text);
            EXPECT_EQ(m.CriticalTemperature[static_cast<std::size_t>(i)], tc);
            // The same groups, perhaps in another order.
            std::array<short, 8> c0{}, g0{}, c1{}, g1{};
            wbcore::ParseGroupString(mod, c0, g0);
            wbcore::ParseGroupString(
                m.ComponentInfo[static_cast<std::size_t>(i)].ModUnifacGroups.str(), c1, g1);
            std::multiset<std::pair<short, short>> before, after;
            for (int c = 1; c <= 7; ++c) {
                before.insert({c0[c], g0[c]});
                after.insert({c1[c], g1[c]});
            }
            EXPECT_EQ(before, after);
            w().Forms().Unload(QStringLiteral("frmAEdit"));
        }
    }
}

TEST_F(SetupWindows, PrivateDatabankWrittenFromTheEditorReadsBack) {
    chooseByList({"Wasser", "Ethanol", "Aceton"});
    QWidget* ed = SubstanceEditor(2);
    Child<QLineEdit>(ed, "pp_7")->setText(QStringLiteral("515.5"));
    const fs::path file = work_.path() / "MINI.Z05";
    ui_.files.push_back(file.string());
    static_cast<wb::frmAEdit*>(ed)->WriteDataBaseZ05_Click();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 4u * 684u);
    EXPECT_EQ(ui_.fileRequests.back().Title,
              "Speichern eines privaten Datenbank-Files *.Z05 für aktuelles Gemisch");
    wbcore::BankIndex index;
    std::string path = file.string();
    bool failed = true, readError = true;
    wbcore::ReadBankIndex(work_.str(), path, index, failed, readError);
    ASSERT_FALSE(failed);
    ASSERT_FALSE(readError);
    ASSERT_EQ(index.BankCount, 3);
    EXPECT_EQ(index.BankName[2].trimmed().substr(0, 7), "Ethanol");
    EXPECT_EQ(index.BankSysNo[3], 3);
    EXPECT_EQ(index.BankCasNo[1].trimmed(), "7732-18-5");
}

TEST_F(SetupWindows, OptionsApplyInOrderAndKeepDiagramsWhereTheyStayValid) {
    chooseByList({"Ethanol", "Wasser"});
    wbcore::WorkbenchState& ws = WS();
    // An open 2D window, as its link shows it to the options.
    struct OpenDiagram : wbtest::Diagram2DStub {
        bool open = true;
        bool Loaded() const override { return open; }
        void Unload() override { open = false; }
    } graph;
    const wbtest::ScopedLink link(&wb::WindowLinks::graph2d, &graph);
    ws.FixedTemperature = 350;
    ws.DiagramType = thermo::kPxIsotherm;
    {
        wb::frmOptions dlg;
        Child<QRadioButton>(&dlg, "optFuUnit_2")->click();
        Child<QRadioButton>(&dlg, "OptTOut_0")->click();
        auto* slider = Child<QSlider>(&dlg, "Slider1_Punktdichte");
        slider->setValue(100);
        EXPECT_EQ(slider->value(), 200);
        slider->setValue(1250);
        Child<QPushButton>(&dlg, "cmdOK")->click();
    }
    EXPECT_EQ(ws.FuncUnit, 2);
    EXPECT_FLOAT_EQ(ws.FuncUnitFactor, static_cast<float>(1 / (8.31451 * 350)));
    EXPECT_EQ(ws.TOutOffset, 0);
    EXPECT_EQ(ws.CurveSteps, 1250);
    EXPECT_FALSE(graph.open);  // new unit
    // Per R T with another fixed temperature: the diagram divides by the
    // temperature of each value and stays.
    graph.open = true;
    ws.FixedTemperature = 300;
    {
        wb::frmOptions dlg;
        Child<QRadioButton>(&dlg, "optConcUnit_1")->click();
        Child<QPushButton>(&dlg, "cmdOK")->click();  // the question is answered No
    }
    EXPECT_TRUE(graph.open);
    ASSERT_EQ(ui_.questions.size(), 1u);
    EXPECT_EQ(ui_.questions[0].first, "Warnung");
    EXPECT_EQ(ws.CompositionBasis, 0);
    EXPECT_FLOAT_EQ(wbcore::FuncUnitFactorAt(wbcore::kFuncPerRT, 300),
                    static_cast<float>(1 / (8.31451 * 300)));
}

}  // namespace

namespace {

// Pictures of the set-up windows, written when OSTREL_SHOTS is set.
TEST_F(SetupWindows, Screenshots) {
    if (!wbtest::ShotsWanted()) GTEST_SKIP() << "OSTREL_SHOTS not set";
    const QString folder = wbtest::ShotFolder();
    w().resize(1100, 800);
    w().show();
    auto save = [&](QWidget* widget, const char* name) {
        QWidget* frame = widget;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(widget->parentWidget())) frame = sub;
        QApplication::processEvents();
        EXPECT_TRUE(frame->grab().save(folder + "/" + QString::fromUtf8(name) + ".png"));
    };
    QWidget* sw = form("frmStoffwahl");
    auto* list = Child<QListWidget>(sw, "StoffListe");
    for (const char* n : {"Ethanol", "Wasser", "Essigsäure"}) {
        list->setCurrentRow(bankRowOf(n));
        Click(sw, "cmdRightOne");
    }
    typeIntoFocus(Child<QComboBox>(sw, "NameCombo"), QStringLiteral("Äthylalkohol"));
    save(sw, "setup_stoffwahl");
    Click(sw, "cmdLeftAll");
    Click(sw, "cmdLeftAll");
    chooseByList({"Ethanol", "Wasser", "Aceton"});
    QWidget* vm = form("frmVModell");
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
    choose(Child<QComboBox>(vm, "DampfKombi"), QStringLiteral("Virialgleichung mit kij"));
    save(vm, "setup_vmodell_gammaphi");
    Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
    choose(Child<QComboBox>(vm, "cmbMixRule"), QStringLiteral("GE-Mischungsregel, p => 0"));
    save(vm, "setup_vmodell_phiphi");
    Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(0);

    auto& m = WS().thermo.models;
    m.BinaryParams(1, 1, 2) = 1200.5;
    m.BinaryParams(2, 2, 1) = -350;
    m.BinaryParams(3, 2, 1) = 0.3;
    for (int unit : {0, 2}) {
        m.NrtlUnit = unit;
        wb::frmGEInput dlg;
        dlg.show();
        save(&dlg, unit == 0 ? "setup_geinput_nrtl" : "setup_geinput_nrtl_dimless");
    }
    m.GEModel = common::kUniquac;
    {
        wb::frmGEInput dlg;
        dlg.show();
        save(&dlg, "setup_geinput_uniquac");
    }
    m.VapourModel = common::kVapourPengRobinson;
    {
        wb::frmKijInput dlg;
        dlg.show();
        save(&dlg, "setup_kijinput");
    }
    {
        wb::frmOptions dlg;
        dlg.show();
        save(&dlg, "setup_options");
    }
    QWidget* ed = SubstanceEditor(1);
    ed->parentWidget()->resize(ed->parentWidget()->sizeHint());
    auto* tabs = Child<QTabWidget>(ed, "SSTab1");
    for (int t = 0; t < 5; ++t) {
        tabs->setCurrentIndex(t);
        save(ed, QStringLiteral("setup_aedit_tab%1").arg(t).toUtf8().constData());
    }
    save(&w(), "setup_main");
}

}  // namespace

namespace {

// A stored group-contribution model that can no longer be computed selects no
// model and says so; "Modelle OK" then asks for a model.
TEST_F(SetupWindows, UnusableStoredUnifacSelectsNoModel) {
    chooseByList({"Ethanol", "Wasser"});
    w().Forms().Unload(QStringLiteral("frmVModell"));
    WS().thermo.models.GEModel = common::kUnifac;
    WS().thermo.models.ProgramDir = work_.str();  // no parameter files here
    ui_.messages.clear();
    QWidget* vm = w().Forms().Show(QStringLiteral("frmVModell"));
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].title, "WARNUNG");
    EXPECT_EQ(ui_.messages[1].text,
              "UNIFAC ist für dieses Gemisch nicht verfügbar.\r\nBitte ein "
              "Aktivitätskoeffizienten-Modell wählen.");
    auto* ge = Child<QComboBox>(vm, "GEKombi");
    EXPECT_EQ(ge->currentIndex(), -1);
    EXPECT_EQ(ge->count(), 5);
    EXPECT_EQ(WS().thermo.models.GEModel, -1);
    Click(vm, "cmdOKModell");
    EXPECT_EQ(ui_.messages.back().text, "Bitte ein Aktivitätskoeffizienten-Modell wählen.");
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    choose(ge, QStringLiteral("ideale Mischung"));
    Click(vm, "cmdOKModell");
    QApplication::processEvents();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
}

TEST_F(SetupWindows, UniquacWithoutSurfaceParameterFallsBackToTheIdealMixture) {
    chooseByList({"Ethanol", "Wasser"});
    QWidget* vm = form("frmVModell");
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("UNIQUAC"));
    withModal([&] { Click(vm, "GEParButton"); },
              [&](QWidget* dlg) {
                  EXPECT_EQ(dlg->windowTitle(),
                            QStringLiteral("Parametereingabe:  UNIQUAC-Modell"));
                  // R and Q are floats: a larger number is refused when pasted.
                  auto* r = Child<QLineEdit>(dlg, "par_7");
                  const float r1 = WS().thermo.mix.ComponentInfo[1].UniquacR;
                  dlg->activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                  r->setFocus();
                  QApplication::processEvents();
                  ASSERT_EQ(QApplication::focusWidget(), r);
                  r->selectAll();
                  QGuiApplication::clipboard()->setText(QStringLiteral("1e39"));
                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
                  EXPECT_FLOAT_EQ(BoxValueOf(r), r1);
                  EXPECT_FLOAT_EQ(WS().thermo.mix.ComponentInfo[1].UniquacR, r1);
                  // Box 11 is the Q of component 2.
                  Child<QLineEdit>(dlg, "par_11")->setText(QStringLiteral("0"));
                  Child<QLineEdit>(dlg, "par_7")->setText(QStringLiteral("2.1055"));
                  Click(dlg, "OK_GE");
              });
    EXPECT_FLOAT_EQ(WS().thermo.mix.ComponentInfo[2].UniquacQ, 0);
    EXPECT_FLOAT_EQ(WS().thermo.mix.ComponentInfo[1].UniquacR, 2.1055f);
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().text,
              "R-, Q-Daten sind nicht vollständig verfügbar;\r\nUNIQUAC-Berechnung nicht "
              "möglich.\r\nAnderes Modell wählen oder R-, Q-Parameter ergänzen.");
    EXPECT_EQ(WS().thermo.models.GEModel, 0);
    EXPECT_EQ(Child<QComboBox>(vm, "GEKombi")->currentIndex(), 0);
    EXPECT_FALSE(Child<QPushButton>(vm, "GEParButton")->isEnabled());
}

// The kij dialog's OK closes the dialog and nothing else; the binary-parameter
// dialog's OK rebuilds the model window from the state. Without UNIFAC
// parameter files every load of the window warns, which shows each rebuild.
TEST_F(SetupWindows, OnlyTheBinaryParameterDialogRebuildsTheModelWindow) {
    chooseByList({"Ethanol", "Wasser"});
    w().Forms().Unload(QStringLiteral("frmVModell"));
    WS().thermo.models.ProgramDir = work_.str();  // no parameter files here
    ui_.messages.clear();
    QWidget* vm = w().Forms().Show(QStringLiteral("frmVModell"));
    ASSERT_NE(vm, nullptr);
    auto warnings = [&] {
        return std::count_if(ui_.messages.begin(), ui_.messages.end(),
                             [](const auto& m) { return m.title == "WARNUNG"; });
    };
    ASSERT_EQ(warnings(), 1);
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
    choose(Child<QComboBox>(vm, "DampfKombi"), QStringLiteral("Virialgleichung mit kij"));
    ASSERT_TRUE(Child<QPushButton>(vm, "kParButton")->isEnabled());

    withModal([&] { QTest::mouseClick(Child<QPushButton>(vm, "kParButton"), Qt::LeftButton); },
              [&](QWidget* dlg) {
                  EXPECT_EQ(dlg->objectName(), QStringLiteral("frmKijInput"));
                  QTest::mouseClick(Child<QPushButton>(dlg, "OK"), Qt::LeftButton);
              });
    QApplication::processEvents();
    EXPECT_EQ(warnings(), 1) << "the kij dialog's OK loaded the model window again";
    EXPECT_EQ(form("frmVModell"), vm);

    withModal(
        [&] { QTest::mouseClick(Child<QPushButton>(vm, "GEParButton"), Qt::LeftButton); },
        [&](QWidget* dlg) { QTest::mouseClick(Child<QPushButton>(dlg, "OK_GE"), Qt::LeftButton); });
    QApplication::processEvents();
    EXPECT_EQ(warnings(), 2);
    EXPECT_EQ(WS().thermo.models.GEModel, 2);
    EXPECT_TRUE(ui_.unexpected.empty());
}

TEST_F(SetupWindows, EditorViewOnlyFromTheSelectionAndSubstanceArrows) {
    QWidget* sw = form("frmStoffwahl");
    auto* list = Child<QListWidget>(sw, "StoffListe");
    list->setCurrentRow(bankRowOf("Aceton"));
    Click(sw, "cmdRightOne");
    auto* label = sw->findChild<wb::ClickLabel*>(QStringLiteral("Label3_0"));
    ASSERT_NE(label, nullptr);
    emit label->clicked();
    QWidget* ed = form("frmAEdit");
    ASSERT_NE(ed, nullptr);
    EXPECT_TRUE(ed->windowTitle().endsWith(QStringLiteral(" (0)")));
    EXPECT_EQ(Child<QLineEdit>(ed, "pp_0")->text(), QStringLiteral("Aceton"));
    EXPECT_FALSE(Child<QPushButton>(ed, "cmdUp")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(ed, "OK")->isVisibleTo(ed));
    EXPECT_FALSE(static_cast<wb::frmAEdit*>(ed)->ApplySubstanceEdits());
    w().Forms().Unload(QStringLiteral("frmAEdit"));

    chooseByList({"Ethanol", "Wasser"});
    ed = SubstanceEditor(1);
    Click(ed, "cmdDown");
    QApplication::processEvents();
    ed = form("frmAEdit");
    ASSERT_NE(ed, nullptr);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral(" Stoffdaten Wasser (2)"));
    Click(ed, "cmdDown");  // the last one: a beep, nothing else
    QApplication::processEvents();
    EXPECT_EQ(form("frmAEdit"), ed);
    EXPECT_EQ(ed->windowTitle(), QStringLiteral(" Stoffdaten Wasser (2)"));
}

}  // namespace

namespace {

TEST_F(SetupWindows, VanDerWaalsKijLayoutAndLiteratureSearch) {
    chooseByList({"Methan", "Kohlendioxid"});
    QWidget* vm = form("frmVModell");
    Child<QTabWidget>(vm, "tabModellKonzept")->setCurrentIndex(1);
    choose(Child<QComboBox>(vm, "cmbCEOS"), QStringLiteral("CEOS Peng / Robinson"));
    choose(Child<QComboBox>(vm, "cmbMixRule"), QStringLiteral("v.d.Waals-Mischungsregel"));
    EXPECT_EQ(Child<QPushButton>(vm, "cmdEOS_GEPar")->text(),
              QStringLiteral("k(ij)-Parameter suchen/eingeben"));
    WS().thermo.models.GeRuleModelCode = 2;
    WS().thermo.models.NrtlUnit = 0;
    withModal([&] { Click(vm, "cmdEOS_GEPar"); },
              [&](QWidget* dlg) {
                  EXPECT_EQ(dlg->windowTitle(),
                            QStringLiteral(
                                "Parametereingabe: k(ij)-Parameter für v.d.Waals-Mischungsregel"));
                  EXPECT_TRUE(Child<QPushButton>(dlg, "cmdSuchKIJ")->isVisibleTo(dlg));
                  EXPECT_FALSE(Child<QLineEdit>(dlg, "par_4")->isVisibleTo(dlg));
                  Click(dlg, "cmdSuchKIJ");
                  EXPECT_EQ(Child<QLineEdit>(dlg, "par_1")->text(), QStringLiteral(" .0919"));
                  Click(dlg, "OK_GE");
              });
    EXPECT_DOUBLE_EQ(WS().thermo.models.BinaryParams(1, 1, 2), 0.0919);
    EXPECT_EQ(WS().thermo.models.NrtlUnit, 0);
    // A binary in the fugacity concept reaches every diagram menu.
    Click(vm, "cmdOKModell");
    QApplication::processEvents();
    EXPECT_FALSE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    for (const char* m : {"mnuGraph2D", "mnuGraph3D", "mnuThiele", "graf(18)", "mnuCalc"})
        EXPECT_TRUE(stateEnabled(m)) << m;
    for (const char* m : {"graf(6)", "calc(3)", "mnuBatchDist"}) EXPECT_FALSE(stateEnabled(m)) << m;
}

TEST_F(SetupWindows, DimensionlessWilsonWithZeroLambdaStaysOpen) {
    chooseByList({"Ethanol", "Wasser"});
    QWidget* vm = form("frmVModell");
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("Wilson"));
    WS().thermo.models.WilsonUnit = 2;
    WS().thermo.models.BinaryParams(1, 1, 2) = 0.154;  // Lambda(2-1) still 0
    Click(vm, "cmdOKModell");
    ASSERT_FALSE(ui_.messages.empty());
    EXPECT_EQ(ui_.messages.back().title, "WARNUNG");
    EXPECT_EQ(ui_.messages.back().text,
              "Wilson-Parameter LAMBDA = 0 unzulässig\r\n=> Eingabe GE-Parameter");
    QApplication::processEvents();
    EXPECT_TRUE(platform::TestProbe::IsLoaded(w().Forms(), QStringLiteral("frmVModell")));
    EXPECT_FALSE(stateEnabled("mnuCalc"));
    WS().thermo.models.BinaryParams(2, 2, 1) = 0.888;
    Click(vm, "cmdOKModell");
    QApplication::processEvents();
    EXPECT_TRUE(stateEnabled("mnuCalc"));
}

}  // namespace

namespace {

std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const std::string& t : v) s += "\n  " + t;
    return s;
}

}  // namespace

// The model window of three substances and the view-only editor show every
// caption whole, opened at the usual and at a larger font; the model window
// is at least 7392 twips wide.
TEST_F(SetupWindows, CaptionsFitAtALargerFont) {
    w().resize(1400, 950);
    w().show();
    QApplication::processEvents();
    for (const int delta : {0, 4}) {
        wbtest::LargerFont font(delta);
        w().Forms().Unload(QStringLiteral("frmVModell"));
        chooseByList({"Ethanol", "Wasser", "Aceton"});
        QWidget* vm = form("frmVModell");
        ASSERT_NE(vm, nullptr);
        wbtest::Settle(vm);
        wbtest::FrameShot(vm, QStringLiteral("frmVModell_%1").arg(delta));
        EXPECT_EQ(Joined(wbtest::CutCaptions(vm)), "") << "font +" << delta;
        EXPECT_GE(vm->width(), 7392 / 15);
        w().Forms().Unload(QStringLiteral("frmVModell"));

        QWidget* ed = SubstanceEditor(0);
        ASSERT_NE(ed, nullptr);
        wbtest::Settle(ed);
        wbtest::FrameShot(ed, QStringLiteral("frmAEdit_%1").arg(delta));
        EXPECT_EQ(Joined(wbtest::CutCaptions(ed)), "") << "font +" << delta;
        // The view-only status is a line of its own that wraps, not cuts.
        auto* status = ed->findChild<QLabel*>(QStringLiteral("StatusBar3"));
        ASSERT_NE(status, nullptr);
        EXPECT_TRUE(status->text().contains(QStringLiteral("keine Änderung der Daten möglich")));
        w().Forms().Unload(QStringLiteral("frmAEdit"));
        QApplication::processEvents();
    }
}

// The model window fits its texts however it is opened: after the mixture
// choice, through "Modelle", after a parameter dialog rebuilt it, after a
// project load and after another mixture. Each time it has the width and
// layout of its first opening.
TEST_F(SetupWindows, ModelWindowFitsItsTextsEveryTimeItOpens) {
    w().resize(1600, 1000);
    w().show();
    QApplication::processEvents();
    const auto look = [&](const char* how) {
        QWidget* vm = form("frmVModell");
        EXPECT_NE(vm, nullptr) << how;
        if (!vm) return QSize();
        wbtest::Settle(vm);
        wbtest::FrameShot(vm, QStringLiteral("frmVModell_%1").arg(QString::fromUtf8(how)));
        EXPECT_EQ(Joined(wbtest::CutCaptions(vm)), "") << how;
        return wbtest::FrameOf(vm)->size();
    };
    chooseByList({"Ethanol", "Wasser", "Aceton"});
    const QSize first = look("Stoffwahl");
    ASSERT_TRUE(first.isValid());
    const auto again = [&](const char* how) { EXPECT_EQ(look(how), first) << how; };

    w().Forms().Unload(QStringLiteral("frmVModell"));
    QApplication::processEvents();
    w().Menu(QStringLiteral("mnuModell"))->trigger();
    again("Modelle");

    QWidget* vm = form("frmVModell");
    ASSERT_NE(vm, nullptr);
    choose(Child<QComboBox>(vm, "GEKombi"), QStringLiteral("NRTL"));
    withModal(
        [&] { QTest::mouseClick(Child<QPushButton>(vm, "GEParButton"), Qt::LeftButton); },
        [&](QWidget* dlg) { QTest::mouseClick(Child<QPushButton>(dlg, "OK_GE"), Qt::LeftButton); });
    QApplication::processEvents();
    again("Parameter");

    Click(form("frmVModell"), "cmdOKModell");
    QApplication::processEvents();
    const fs::path project = work_.path() / "drei.OSC";
    ui_.files.push_back(project.string());
    ui_.inputs.push_back("drei Stoffe");
    w().Menu(QStringLiteral("mnuSaveProject"))->trigger();
    ASSERT_TRUE(fs::exists(project));
    ui_.openAnswers.push_back(std::make_pair(project.filename().string(), work_.str()));
    w().Menu(QStringLiteral("mnuLoadProject"))->trigger();
    QApplication::processEvents();
    if (!form("frmVModell")) w().Menu(QStringLiteral("mnuModell"))->trigger();
    again("Projekt");

    chooseByList({"Ethanol", "Wasser", "Aceton"});
    again("Gemisch");
}

}  // namespace setup_windows_test
