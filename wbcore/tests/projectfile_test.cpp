#include "wbcore/projectfile.h"

#include <gtest/gtest.h>

#include "common/testsupport/bindmount.h"
#include "common/textfile.h"
#include "test_support.h"
#include "wbcore/databank.h"
#include "wbcore/resultlog.h"
#include "wbcore/workbench_state.h"
#include "wbcore/workfolder.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::ReadLines;
using wbtest::TempDir;

namespace {

// A session on the sample bank in dir with the first n substances.
WorkbenchState makeSession(const TempDir& dir, int n, const std::string& bankName = "TEST.Z05") {
    wbtest::WriteBank(dir.path() / bankName, wbtest::SampleSubstances(), 4);
    WorkbenchState ws;
    // The bank lies in the program folder; projects go to the work folder.
    std::filesystem::create_directories(dir.path() / "work");
    InitSessionDefaults(ws, {dir.str(), (dir.path() / "work").string(), false});
    std::string path = bankName;
    bool failed = false, readError = false;
    OpenBankIndex(ws, path, failed, readError);
    EXPECT_FALSE(failed || readError);
    ws.BankFileName = bankName;
    auto& mix = ws.thermo.mix;
    auto& m = ws.thermo.models;
    mix.NumComponents = n;
    thermo::ReDimComponentArrays(ws.thermo, n);
    ws.CompBankIndex.assign(n + 1, 0);
    const char* codes[] = {"", "WAG", "FRO", "ALP", "AUG"};
    for (int i = 1; i <= n; ++i) {
        ws.CompBankIndex[i] = i;
        mix.ComponentInfo[i].CasNo = ws.BankCasNo[i].str();
        mix.ComponentInfo[i].Name = ws.BankName[i].trimmed().substr(0, 7);
        mix.FeedAmounts[i] = 0.25f * i + 1e-4f;
        mix.P0EquationCode[i] = codes[i];
    }
    ws.FixedTemperature = 351.4433333333333;
    ws.FixedPressure = 101.325;
    ws.FixedX2 = 0.3333333f;
    ws.CalcT = 300.15;
    ws.CalcP = 1.5e-5;
    ws.CalcEtaV = 0.45;
    ws.LogRecordLength = 3 * n + 4;  // the calculation log of the activity coefficients
    ws.CalcGivenPair = 1;
    ws.FeedUnit = wbcore::kFeedKg;
    ws.McBatch = 0;
    ws.TInOffset = 0;
    ws.TOutOffset = 273.15;
    ws.CompositionBasis = wbcore::kMassFractions;
    ws.FuncUnit = wbcore::kFuncPerRT;
    ws.CurveSteps = 1200;
    ws.BatchRefluxRatio = 2.5f;
    ws.BatchPressureDrop = 0.1f;
    ws.BatchStageCount = 12;
    ws.BatchFractionCount = 3;
    ws.BatchTimeSteps = 400;
    ws.BatchTolerance = 1e-6f;
    ws.BatchMaxIterations = 250;
    ws.BatchResiduePercent = 15;
    ws.BatchDuration = 4.75f;
    m.PhiPhiConcept = 0;
    m.GEModel = common::kNrtl;
    m.NrtlUnit = 3;
    m.VapourModel = common::kVirialWithKij;
    m.EosCode = thermo::kEosPR;
    m.MixingRuleCode = thermo::kMixGeZero;
    ws.LnGammaPlot = 0;
    ws.Draw3DTieLines = -1;
    for (int k = 1; k <= 12; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (i != j) m.BinaryParams(k, i, j) = -1234.56789012345 * k + 0.1 * i - 1e-3 * j;
    m.BinaryParamsOther(1, 1, 2) = 99;  // not part of a project
    return ws;
}

void expectSameProject(const WorkbenchState& a, const WorkbenchState& b) {
    const int n = a.thermo.mix.NumComponents;
    ASSERT_EQ(b.thermo.mix.NumComponents, n);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(b.CompBankIndex[i], a.CompBankIndex[i]);
        EXPECT_EQ(b.thermo.mix.FeedAmounts[i], a.thermo.mix.FeedAmounts[i]);
        EXPECT_EQ(b.thermo.mix.P0EquationCode[i], a.thermo.mix.P0EquationCode[i]);
    }
    // 64-bit reals come back to 15 significant digits.
    EXPECT_NEAR(b.FixedTemperature, a.FixedTemperature, 1e-14 * a.FixedTemperature);
    EXPECT_EQ(b.FixedPressure, a.FixedPressure);
    EXPECT_EQ(b.FixedX2, a.FixedX2);
    EXPECT_EQ(b.CalcT, a.CalcT);
    EXPECT_EQ(b.CalcP, a.CalcP);
    EXPECT_EQ(b.CalcEtaV, a.CalcEtaV);
    EXPECT_EQ(CalcLogKind(b), CalcLogKind(a));
    EXPECT_EQ(b.CalcGivenPair, a.CalcGivenPair);
    EXPECT_EQ(b.FeedUnit, a.FeedUnit);
    EXPECT_EQ(b.McBatch, a.McBatch);
    EXPECT_EQ(b.TInOffset, a.TInOffset);
    EXPECT_EQ(b.TOutOffset, a.TOutOffset);
    EXPECT_EQ(b.CompositionBasis, a.CompositionBasis);
    EXPECT_EQ(b.FuncUnit, a.FuncUnit);
    EXPECT_EQ(b.CurveSteps, a.CurveSteps);
    EXPECT_EQ(b.BatchRefluxRatio, a.BatchRefluxRatio);
    EXPECT_EQ(b.BatchPressureDrop, a.BatchPressureDrop);
    EXPECT_EQ(b.BatchStageCount, a.BatchStageCount);
    EXPECT_EQ(b.BatchFractionCount, a.BatchFractionCount);
    EXPECT_EQ(b.BatchTimeSteps, a.BatchTimeSteps);
    EXPECT_EQ(b.BatchTolerance, a.BatchTolerance);
    EXPECT_EQ(b.BatchMaxIterations, a.BatchMaxIterations);
    EXPECT_EQ(b.BatchResiduePercent, a.BatchResiduePercent);
    EXPECT_EQ(b.BatchDuration, a.BatchDuration);
    const auto& ma = a.thermo.models;
    const auto& mb = b.thermo.models;
    EXPECT_EQ(mb.PhiPhiConcept, ma.PhiPhiConcept);
    EXPECT_EQ(mb.VapourModel, ma.VapourModel);
    EXPECT_EQ(mb.EosCode, ma.EosCode);
    EXPECT_EQ(mb.MixingRuleCode, ma.MixingRuleCode);
    EXPECT_EQ(b.LnGammaPlot, a.LnGammaPlot);
    EXPECT_EQ(b.Draw3DTieLines, a.Draw3DTieLines);
    for (int k = 1; k <= 12; ++k)
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                if (i != j) {
                    // 15 significant digits
                    EXPECT_NEAR(mb.BinaryParams(k, i, j), ma.BinaryParams(k, i, j),
                                1e-14 * std::abs(ma.BinaryParams(k, i, j)));
                }
}

}  // namespace

TEST(ProjectFile, RoundTripTwoAndThreeComponents) {
    // The table's lines (73 for a binary, 125 for a ternary) and the
    // databank's full path after them.
    for (const auto& [n, expectedLines] : {std::pair{2, 74}, std::pair{3, 126}}) {
        TempDir dir;
        WorkbenchState ws = makeSession(dir, n);
        ws.ProjectComment = "alter Kommentar";
        FakeDialogs ui;
        ui.inputAnswer = "Ethanol-Wasser, Prüfung 3";  // UTF-8 from the window
        const auto file = (dir.path() / "work" / "PROJ.OSC");
        ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui, {2026, 12, 10, 8, 5, 0}));
        EXPECT_EQ(ui.inputCalls, 1);
        EXPECT_EQ(ui.inputDefault, "alter Kommentar");
        EXPECT_EQ(ws.ProjectComment, "Ethanol-Wasser, Prüfung 3");  // UTF-8 in the state
        const auto lines = ReadLines(file);
        ASSERT_EQ(static_cast<int>(lines.size()), expectedLines);
        EXPECT_EQ(lines[0], "10.12.2026");
        EXPECT_EQ(lines[1],
                  "Ethanol-Wasser, Pr\xFC"
                  "fung 3");  // Windows-1252 in the file
        EXPECT_EQ(lines[2], "TEST.Z05");
        EXPECT_EQ(lines[5], "64-17-5     ");  // 12 characters, blanks kept
        EXPECT_EQ(lines[5 + n].size(), 40u);
        // The kind of the calculation log, kept by the file (line 12 + 3n).
        EXPECT_EQ(lines[11 + 3 * n], "2");
        EXPECT_EQ(lines.back(), (dir.path() / "TEST.Z05").string());
        const std::string raw = wbtest::ReadAll(file);
        EXPECT_EQ(raw.substr(0, 12), "10.12.2026\r\n");
        EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");

        WorkbenchState back;
        InitSessionDefaults(back, {dir.str(), (dir.path() / "work").string(), false});
        bool ok = false;
        LoadProjectFile(back, file.string(), ok, ui);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(ui.messages.empty());
        expectSameProject(ws, back);
        EXPECT_EQ(back.BankFileName, (dir.path() / "TEST.Z05").string());
        EXPECT_EQ(back.BankCount, 4);
        EXPECT_EQ(back.thermo.models.GEModel, 2);
        EXPECT_EQ(back.thermo.models.NrtlUnit, 3);
        EXPECT_EQ(back.thermo.models.BinaryParamsOther(1, 1, 2), 0);
        // The comment is not read back by the loader.
        EXPECT_TRUE(back.ProjectComment.empty());
    }
}

// Every value the session holds is written so that it loads again: at the
// end of the double range 15 digits would round beyond it.
TEST(ProjectFile, ValuesAtTheEndOfTheDoubleRangeLoadAgain) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    ws.FixedTemperature = 1.7976931348623157E+308;
    ws.FixedPressure = -1.7976931348623157E+308;
    ws.CalcT = 4.9406564584124654E-324;  // smallest denormal
    ws.thermo.models.BinaryParams(1, 1, 2) = 1.7976931348623155E+308;
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "EDGE.OSC");
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui, {2026, 12, 10, 8, 5, 0}));
    const auto lines = ReadLines(file);
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines[11], "1.7976931348623157E+308");  // after date to feed amounts
    EXPECT_EQ(lines[12], "-1.7976931348623157E+308");

    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), (dir.path() / "work").string(), false});
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui);
    ASSERT_TRUE(ok) << (ui.messages.empty() ? "" : ui.messages[0].text);
    EXPECT_EQ(back.FixedTemperature, 1.7976931348623157E+308);
    EXPECT_EQ(back.FixedPressure, -1.7976931348623157E+308);
    EXPECT_GT(back.CalcT, 0.0);
    EXPECT_EQ(back.thermo.models.BinaryParams(1, 1, 2), 1.7976931348623155E+308);
    // Ordinary values keep their 15-digit form.
    EXPECT_EQ(lines[15], "1.5E-05");
}

TEST(ProjectFile, LastSessionAsksNothingAndLiesInTheWorkFolder) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    ws.ProjectComment = "bleibt";
    FakeDialogs ui;
    ASSERT_TRUE(SaveProjectFile(ws, ws.LastSessionFile, ui));
    EXPECT_EQ(ui.inputCalls, 0);
    const auto file = dir.path() / "work" / "OSTRELLASTSESSION2.OSC";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(ReadLines(file)[1], "");
    EXPECT_EQ(ws.ProjectComment, "bleibt");

    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), (dir.path() / "work").string(), false});
    bool ok = false;
    LoadProjectFile(back, back.LastSessionFile, ok, ui);
    ASSERT_TRUE(ok);
    expectSameProject(ws, back);
}

TEST(ProjectFile, CancelledCommentAndBankNameWithComma) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2, "Bank, privat.Z05");
    ws.BankFileName = (dir.path() / "Bank, privat.Z05").string();  // as after a project load
    FakeDialogs ui;
    ui.inputCancel = true;
    ws.ProjectComment = "weg";
    const auto file = (dir.path() / "work" / "P.OSC");
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui));
    EXPECT_EQ(ws.ProjectComment, "");
    EXPECT_EQ(ws.BankFileName, "Bank, privat.Z05");  // shortened to its name
    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), dir.str(), false});
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.BankFileName, (dir.path() / "Bank, privat.Z05").string());
}

TEST(ProjectFile, PhiPhiRestoresGeRuleModelAndKeepsGEModel) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    ws.thermo.models.PhiPhiConcept = -1;
    ws.thermo.models.GeRuleModelCode = 9;
    ws.thermo.models.UniquacUnit = 1;
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "PHI.OSC");
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui));
    EXPECT_EQ(ReadLines(file)[29 + 6], "9");  // line 30+3n
    EXPECT_EQ(ReadLines(file)[30 + 6], "1");
    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), dir.str(), false});
    back.thermo.models.GEModel = common::kUnifac;
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.thermo.models.PhiPhiConcept, -1);
    EXPECT_EQ(back.thermo.models.GeRuleModelCode, 9);
    EXPECT_EQ(back.thermo.models.UniquacUnit, 1);
    EXPECT_EQ(back.thermo.models.GEModel, 21);
}

TEST(ProjectFile, ReaderAcceptsLfLineEnds) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "LF.OSC");
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui));
    std::string raw = wbtest::ReadAll(file);
    std::erase(raw, '\r');
    ASSERT_TRUE(common::WriteFileAtomic(file, raw));
    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), dir.str(), false});
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui);
    ASSERT_TRUE(ok);
    expectSameProject(ws, back);
}

// A failed load leaves the session as it was; each failure has its message.
std::string RepeatedText(const std::string& s, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) out += s;
    return out;
}

TEST(ProjectFile, FailedLoadsLeaveTheSessionUntouched) {
    TempDir dir;
    const WorkbenchState saved = makeSession(dir, 2);
    FakeDialogs saveUi;
    const auto good = (dir.path() / "work" / "GOOD.OSC");
    {
        WorkbenchState tmp = saved;
        ASSERT_TRUE(SaveProjectFile(tmp, good.string(), saveUi));
    }
    const auto goodLines = ReadLines(good);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> edit;
        const char* title;
        std::string text;
    };
    const Case cases[] = {
        {"missing substance", [](auto& L) { L[6] = "99-99-9     "; }, "Ausführung nicht möglich",
         "Stoff 2 (Wasser, CAS 99-99-9) nicht in aktueller Datenbank enthalten\r\n"},
        {"no components",
         [](auto& L) {
             L[4] = "0";
             L.resize(41);
         },
         "Ausführung nicht möglich", "ungültiges Projektfile"},
        {"truncated", [](auto& L) { L.resize(L.size() - 2); }, "FEHLER",
         "Einlesen hinter Dateiende (Zeile 73)"},
        {"not a number", [](auto& L) { L[11] = "abc"; }, "FEHLER",
         "Typen unverträglich (Zeile 12)"},
        {"overflow", [](auto& L) { L[25] = "40000"; }, "FEHLER", "Überlauf (Zeile 26)"},
        {"databank line of 1 MB", [](auto& L) { L[2] = std::string(1 << 20, 'B') + ".Z05"; },
         "Ausführung nicht möglich",
         "ungültiges Projektfile: Zeile 3 ist zu lang (1048580 Zeichen, höchstens 4096): „" +
             std::string(39, 'B') + "…“"},
        {"long name", [](auto& L) { L[8] = "W" + std::string(4096, '\xE4'); },
         "Ausführung nicht möglich",
         "ungültiges Projektfile: Zeile 9 ist zu lang (4097 Zeichen, höchstens 4096): „W" +
             RepeatedText("ä", 38) + "…“"},
    };
    for (const Case& c : cases) {
        auto lines = goodLines;
        c.edit(lines);
        const auto file = (dir.path() / "work" / "BAD.OSC");
        ASSERT_TRUE(common::WriteFileAtomic(file, common::JoinCrlf(lines)));

        // The session in use: another mixture on the same bank.
        WorkbenchState ws = makeSession(dir, 3);
        ws.FixedTemperature = 400;
        const auto bankFile = ws.BankFile;
        FakeDialogs ui;
        bool ok = true;
        LoadProjectFile(ws, file.string(), ok, ui);
        EXPECT_FALSE(ok) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].title, c.title) << c.what;
        // Read failures and an invalid file name the file.
        const bool namesFile = std::string(c.what) != "missing substance";
        EXPECT_EQ(ui.messages[0].text,
                  namesFile ? c.text + "\r\nin Datei " + file.string() : c.text)
            << c.what;
        EXPECT_EQ(ws.thermo.mix.NumComponents, 3) << c.what;
        EXPECT_EQ(ws.CompBankIndex.size(), 4u) << c.what;
        EXPECT_EQ(ws.FixedTemperature, 400) << c.what;
        EXPECT_EQ(ws.thermo.mix.P0EquationCode[3].str(), "ALP") << c.what;
        EXPECT_EQ(ws.BankFile, bankFile) << c.what;
    }
}

// A last session hard-linked to a file of the program folder is not written
// (a save onto the link would write that file in place); the user is told.
TEST(ProjectFile, LastSessionLinkedIntoTheProgramFolderIsNotWritten) {
    namespace fs = std::filesystem;
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    const fs::path work = dir.path() / "work";
    fs::create_directories(work);
    const fs::path programFile = dir.path() / "MODUNIF4B.PAR";
    { std::ofstream(programFile) << "Parameter"; }
    fs::create_hard_link(programFile, work / ws.LastSessionFile);
    FakeDialogs ui;
    EXPECT_FALSE(SaveProjectFile(ws, ws.LastSessionFile, ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Fehler beim Abspeichern der Sitzungs-Datei");
    // At exit no other name can be chosen: none is asked for.
    EXPECT_EQ(ui.messages[0].text,
              "Die Sitzung wird nicht als letzte Sitzung gespeichert.\r\nDie Datei " +
                  (work / ws.LastSessionFile).string() + " ist dieselbe Datei wie " +
                  programFile.string() +
                  " im Programmordner (ein harter Link) und wird nicht überschrieben.");
    EXPECT_EQ(wbtest::ReadAll(programFile), "Parameter");
    // Without the link the last session is written.
    fs::remove(work / ws.LastSessionFile);
    EXPECT_TRUE(SaveProjectFile(ws, ws.LastSessionFile, ui));
    EXPECT_GT(fs::file_size(work / ws.LastSessionFile), 100u);
}

// The work folder is the program folder mounted elsewhere (mount --bind
// <program folder> <work folder>): the last session is not written there, and
// the message says so and why; it names no folder to choose, for there is
// none at exit, but how another work folder is chosen. A save dialog there
// offers no work folder either.
TEST(ProjectFile, LastSessionInAWorkFolderThatIsTheProgramFolderMounted) {
    namespace fs = std::filesystem;
    TempDir dir, mounted;
    WorkbenchState ws = makeSession(dir, 2);
    ws.WorkDir = mounted.str();
    const fs::path last = mounted.path() / ws.LastSessionFile;
    const auto check = [&]() -> std::string {
        std::string failed;
        FakeDialogs ui;
        if (SaveProjectFile(ws, ws.LastSessionFile, ui)) failed += "written\n";
        const std::string expected =
            "Die Sitzung wird nicht als letzte Sitzung gespeichert.\r\nIn den Programmordner " +
            dir.str() + " wird nicht geschrieben:\r\n" + last.string() +
            "\r\nDer Arbeitsordner ist ein Ordner des Programmordners; einen anderen "
            "Arbeitsordner wählt beim nächsten Start die Umgebungsvariable OSTREL_WORKDIR.";
        if (ui.messages.size() != 1 || ui.messages[0].text != expected ||
            ui.messages[0].title != "Fehler beim Abspeichern der Sitzungs-Datei")
            failed +=
                ui.messages.empty() ? std::string("no message\n") : ui.messages[0].text + "\n";
        if (fs::exists(dir.path() / ws.LastSessionFile)) failed += "in the program folder\n";
        ui.messages.clear();
        ui.saveOk = true;
        ui.savePath = (mounted.path() / "P.OSC").string();
        std::string path;
        if (ChooseSavePath(ws, ui, {}, path)) failed += "P.OSC chosen\n";
        if (ui.messages.size() != 1 ||
            ui.messages[0].text != "In den Programmordner " + dir.str() +
                                       " wird nicht geschrieben:\r\n" + ui.savePath +
                                       "\r\nBitte einen anderen Ordner wählen.")
            failed +=
                ui.messages.empty() ? std::string("no message\n") : ui.messages[0].text + "\n";
        return failed;
    };
    std::string failures;
    if (testsupport::RunWithBindMounts({{dir.path(), mounted.path()}}, check, failures) ==
        testsupport::MountRun::NotPermitted)
        GTEST_SKIP() << "this process may not mount";
    EXPECT_EQ(failures, "");
    EXPECT_FALSE(fs::exists(dir.path() / ws.LastSessionFile));
}

// A work folder of its own: a save dialog that refuses the program folder
// offers it.
TEST(ProjectFile, SaveIntoTheProgramFolderOffersTheWorkFolder) {
    TempDir dir, work;
    WorkbenchState ws = makeSession(dir, 2);
    ws.WorkDir = work.str();
    FakeDialogs ui;
    ui.saveOk = true;
    ui.savePath = (dir.path() / "P.OSC").string();
    std::string path;
    EXPECT_FALSE(ChooseSavePath(ws, ui, {}, path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "In den Programmordner " + dir.str() +
                                       " wird nicht geschrieben:\r\n" + ui.savePath +
                                       "\r\nBitte einen anderen Ordner wählen, z. B. den "
                                       "Arbeitsordner " +
                                       work.str() + ".");
}

TEST(ProjectFile, MissingProjectBank) {
    TempDir dir;
    WorkbenchState proj = makeSession(dir, 2, "GONE.Z05");
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "P.OSC");
    ASSERT_TRUE(SaveProjectFile(proj, file.string(), ui));
    std::filesystem::remove(dir.path() / "GONE.Z05");

    // Without a databank in use the project cannot be loaded.
    WorkbenchState fresh;
    InitSessionDefaults(fresh, {dir.str(), dir.str(), false});
    bool ok = true;
    LoadProjectFile(fresh, file.string(), ok, ui);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui.messages[0].text, "Projekt-Datenbank GONE.Z05 nicht gefunden");
    EXPECT_EQ(fresh.thermo.mix.NumComponents, 0);

    // With one in use, its substances are looked up there.
    ui.messages.clear();
    TempDir other;
    WorkbenchState ws = makeSession(other, 3, "OTHER.Z05");
    LoadProjectFile(ws, file.string(), ok, ui);
    EXPECT_TRUE(ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Hinweis");
    EXPECT_EQ(ui.messages[0].text,
              "Projekt-Datenbank GONE.Z05 nicht gefunden bzw. leer.\r\nDie aktuelle Bank "
              "OTHER.Z05 wird weiter verwendet.");
    EXPECT_EQ(ws.BankFileName, "OTHER.Z05");
    EXPECT_EQ(ws.thermo.mix.NumComponents, 2);
    EXPECT_EQ(ws.CompBankIndex[2], 2);
}

// A long comment is no fault; a long databank name that is not found is
// named shortened, so the message stays readable.
TEST(ProjectFile, LongCommentLoadsAndLongNamesAreShortened) {
    TempDir dir;
    WorkbenchState proj = makeSession(dir, 2);
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "P.OSC");
    ASSERT_TRUE(SaveProjectFile(proj, file.string(), ui));
    auto lines = ReadLines(file);
    lines[1] = std::string(100000, 'k');
    ASSERT_TRUE(common::WriteFileAtomic(file, common::JoinCrlf(lines)));
    WorkbenchState ws = makeSession(dir, 3);
    bool ok = false;
    LoadProjectFile(ws, file.string(), ok, ui);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ui.messages.empty());

    const std::string longName = std::string(300, 'N') + ".Z05";
    lines[2] = longName;
    lines.back() = "";
    ASSERT_TRUE(common::WriteFileAtomic(file, common::JoinCrlf(lines)));
    WorkbenchState fresh;
    InitSessionDefaults(fresh, {dir.str(), dir.str(), false});
    LoadProjectFile(fresh, file.string(), ok, ui);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Projekt-Datenbank " + std::string(79, 'N') + "… nicht gefunden");
}

TEST(ProjectFile, MixtureLoaderDecidesTheCommit) {
    TempDir dir;
    WorkbenchState proj = makeSession(dir, 2);
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "P.OSC");
    ASSERT_TRUE(SaveProjectFile(proj, file.string(), ui));

    WorkbenchState ws = makeSession(dir, 3);
    int calls = 0;
    int seenN = 0;
    bool ok = true;
    LoadProjectFile(ws, file.string(), ok, ui, [&](WorkbenchState& s) {
        ++calls;
        seenN = s.thermo.mix.NumComponents;
        s.thermo.mix.MolarMass[1] = 1;  // a loader writes the arrays
        return false;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenN, 2);
    EXPECT_EQ(ws.thermo.mix.NumComponents, 3);
    EXPECT_EQ(ws.thermo.mix.MolarMass.size(), 4u);

    LoadProjectFile(ws, file.string(), ok, ui, [](WorkbenchState&) { return true; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ws.thermo.mix.NumComponents, 2);
}

TEST(ProjectFile, OpenProjectFlow) {
    TempDir dir;
    WorkbenchState proj = makeSession(dir, 2);
    FakeDialogs ui;
    ASSERT_TRUE(SaveProjectFile(proj, (dir.path() / "work" / "P.OSC").string(), ui));
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    ui.openOk = false;
    bool ok = true;
    OpenProject(ws, ok, ui);
    EXPECT_TRUE(ok);  // unchanged on cancel
    EXPECT_EQ(ui.openPattern, "*.OSC");
    EXPECT_EQ(ui.openTitle, "Projekt laden");
    ui.openOk = true;
    ui.openName = "P.OSC";
    ui.openDir = (dir.path() / "work").string();
    ok = false;
    OpenProject(ws, ok, ui);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ws.ProjectFileName, (dir.path() / "work" / "P.OSC").string());
    EXPECT_EQ(ws.ProjectDir, (dir.path() / "work").string());
}

TEST(ProjectFile, FailedWriteIsReported) {
    TempDir dir;
    WorkbenchState ws = makeSession(dir, 2);
    FakeDialogs ui;
    EXPECT_FALSE(SaveProjectFile(ws, (dir.path() / "no" / "such" / "P.OSC").string(), ui));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Fehler beim Abspeichern der Sitzungs-Datei");
    EXPECT_FALSE(ui.messages[0].text.empty());
    // A target that cannot be replaced stays as it was.
    std::filesystem::create_directories(dir.path() / "work" / "P.OSC" / "inhalt");
    EXPECT_FALSE(SaveProjectFile(ws, (dir.path() / "work" / "P.OSC").string(), ui));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "work" / "P.OSC" / "inhalt"));
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "work"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST(ProjectFile, FileTitleOf) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"C:\\Daten\\OSTRELDB.Z05", "OSTRELDB.Z05"},
                          {"/home/u/banks/OSTRELDB.Z05", "OSTRELDB.Z05"},
                          {"OSTRELDB.Z05", "OSTRELDB.Z05"},
                          {"dir/", ""},
                          {"", ""}};
    for (const Case& c : cases) {
        std::string p = c.in;
        EXPECT_EQ(FileTitleOf(p), c.out);
        EXPECT_EQ(p, c.out);
    }
}

// A project finds its databank where it is: at its stored path, else by name
// in the project's folder, the work folder or the program folder, whatever
// databank was opened last. Files of older versions carry the name only.
TEST(ProjectFile, DatabankFoundByPathThenByNameInTheUsualFolders) {
    TempDir prog, work, elsewhere, projects;
    wbtest::WriteBank(prog.path() / "OSTRELDB.Z05", wbtest::SampleSubstances(), 4);
    wbtest::WriteBank(work.path() / "bankcopy.Z05", wbtest::SampleSubstances(), 4);
    wbtest::WriteBank(elsewhere.path() / "OTHER.Z05", wbtest::SampleSubstances(), 4);
    const WorkbenchState base = [&] {
        WorkbenchState ws;
        InitSessionDefaults(ws, {prog.str(), work.str(), false});
        return ws;
    }();
    // Day one: a session on the copy in the work folder, saved as the last session.
    auto sessionOn = [&](const std::filesystem::path& bank) {
        WorkbenchState ws = base;
        FakeDialogs ui;
        EXPECT_FALSE(OpenChosenBank(ws, bank.string(), ui));
        ws.thermo.mix.NumComponents = 2;
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.CompBankIndex = {0, 1, 2};
        for (int i = 1; i <= 2; ++i) ws.thermo.mix.ComponentInfo[i].CasNo = ws.BankCasNo[i].str();
        return ws;
    };
    {
        WorkbenchState day1 = sessionOn(work.path() / "bankcopy.Z05");
        FakeDialogs ui;
        ASSERT_TRUE(SaveProjectFile(day1, day1.LastSessionFile, ui));
        const auto lines = ReadLines(work.path() / "OSTRELLASTSESSION2.OSC");
        EXPECT_EQ(lines[2], "bankcopy.Z05");  // line 3: the name, as before
        EXPECT_EQ(lines.back(), (work.path() / "bankcopy.Z05").string());
    }
    // Day two: a fresh start (bank folder = program folder), last session.
    {
        WorkbenchState day2 = base;
        FakeDialogs ui;
        bool ok = false;
        LoadLastSession(day2, ok, ui);
        ASSERT_TRUE(ok) << (ui.messages.empty() ? "" : ui.messages[0].text);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(day2.BankPath, (work.path() / "bankcopy.Z05").string());
        EXPECT_EQ(day2.BankDir, work.str() + "/");
        EXPECT_EQ(day2.CompBankIndex[2], 2);
    }

    // Projects written by older versions (no path line) and projects whose
    // bank has moved since: the name is looked for in the project's folder,
    // the work folder and the program folder, after another bank was opened.
    struct Case {
        const char* what;
        std::filesystem::path bank;  // bank of the saved session
        bool dropPath;               // older file without the path line
        std::filesystem::path moveTo;
        std::filesystem::path expected;
    };
    wbtest::WriteBank(elsewhere.path() / "moved.Z05", wbtest::SampleSubstances(), 4);
    const Case cases[] = {
        {"old file, bank in the program folder",
         prog.path() / "OSTRELDB.Z05",
         true,
         {},
         prog.path() / "OSTRELDB.Z05"},
        {"old file, bank in the work folder",
         work.path() / "bankcopy.Z05",
         true,
         {},
         work.path() / "bankcopy.Z05"},
        {"new file, bank elsewhere",
         elsewhere.path() / "OTHER.Z05",
         false,
         {},
         elsewhere.path() / "OTHER.Z05"},
        {"bank moved beside the project", elsewhere.path() / "moved.Z05", false,
         projects.path() / "moved.Z05", projects.path() / "moved.Z05"},
    };
    for (const Case& c : cases) {
        WorkbenchState s = sessionOn(c.bank);
        FakeDialogs ui;
        const auto file = projects.path() / "P.OSC";
        ASSERT_TRUE(SaveProjectFile(s, file.string(), ui)) << c.what;
        if (c.dropPath) {
            auto lines = ReadLines(file);
            lines.pop_back();
            ASSERT_TRUE(common::WriteFileAtomic(file, common::JoinCrlf(lines)));
        }
        if (!c.moveTo.empty()) std::filesystem::rename(c.bank, c.moveTo);
        // Another bank is in use when the project is loaded.
        WorkbenchState ws = sessionOn(elsewhere.path() / "OTHER.Z05");
        bool ok = false;
        LoadProjectFile(ws, file.string(), ok, ui);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_TRUE(ui.messages.empty()) << c.what << ": " << ui.messages[0].text;
        EXPECT_EQ(ws.BankPath, c.expected.string()) << c.what;
    }
}

// A project's databank that is there but holds no databank: said so, once.
TEST(ProjectFile, ProjectBankThatIsNoDatabank) {
    TempDir dir;
    WorkbenchState proj = makeSession(dir, 2, "PRIV.Z05");
    FakeDialogs ui;
    const auto file = (dir.path() / "work" / "P.OSC");
    ASSERT_TRUE(SaveProjectFile(proj, file.string(), ui));
    std::ofstream(dir.path() / "PRIV.Z05", std::ios::trunc) << "kein Datenbankinhalt\r\n";

    WorkbenchState fresh;
    InitSessionDefaults(fresh, {dir.str(), dir.str(), false});
    bool ok = true;
    LoadProjectFile(fresh, file.string(), ok, ui);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Projekt-Datenbank: Die Datei " +
                                       (dir.path() / "PRIV.Z05").string() +
                                       " ist keine Datenbank (*.Z05)");
}

// "letzte Sitzung laden" before any session was saved says there is none.
TEST(ProjectFile, NoLastSessionYet) {
    TempDir dir;
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), (dir.path() / "work").string(), false});
    FakeDialogs ui;
    bool ok = true;
    LoadLastSession(ws, ok, ui);
    EXPECT_FALSE(ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Hinweis");
    EXPECT_EQ(ui.messages[0].text.rfind("Es gibt noch keine letzte Sitzung", 0), 0u)
        << ui.messages[0].text;
}
