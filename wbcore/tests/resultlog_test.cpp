#include "wbcore/resultlog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/textfile.h"
#include "test_support.h"
#include "wbcore/batchexchange.h"
#include "wbcore/session.h"
#include "wbcore/workbench_state.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::TempDir;
using wbtest::Touch;

namespace {

const CalendarDate kDay{2026, 12, 10, 14, 3, 9};

WorkbenchState logSession(const TempDir& dir, int calcKind) {
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    auto& mix = ws.thermo.mix;
    mix.NumComponents = 2;
    mix.ComponentInfo[1].Name = "Ethanol";
    mix.ComponentInfo[2].Name = "Wasser";
    mix.MolarMass[1] = 46.0684f;
    mix.MolarMass[2] = 18.0153f;
    ws.LogRecordLength = calcKind == 1 ? 7 * 2 + 9 : 3 * 2 + 4;
    ws.LogRowCount = 2;
    ws.LogTable.resize(ws.LogRecordLength, 2);
    for (int row = 1; row <= 2; ++row) {
        ws.LogTable(0, row) = static_cast<float>(row);
        for (int c = 1; c <= ws.LogRecordLength; ++c) ws.LogTable(c, row) = 0.5f * c + row;
    }
    ws.LogTable(1, 2) = 298.15f;
    ws.LogFileName = "26121001.CSV";
    ws.LogFileOpen = -1;
    return ws;
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out(1);
    for (char c : s) {
        if (c == sep)
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}  // namespace

TEST(ResultLog, FileNamesOfTheDay) {
    TempDir dir;
    WorkbenchState ws;
    ws.WorkDir = dir.str();
    EXPECT_EQ(MakeLogFileName(ws, kDay), "26121001.CSV");
    Touch(dir.path() / "26121001.CSV");
    Touch(dir.path() / "26121002.csv");  // found without regard to case
    EXPECT_EQ(MakeLogFileName(ws, kDay), "26121003.CSV");
    for (int k = 3; k <= 9; ++k) Touch(dir.path() / ("2612100" + std::to_string(k) + ".CSV"));
    EXPECT_EQ(MakeLogFileName(ws, kDay), "26121010.CSV");
    EXPECT_EQ(MakeLogFileName(ws, {2009, 1, 5}), "09010501.CSV");
    // All 99 taken: no name instead of an endless search.
    for (int k = 10; k <= 99; ++k) Touch(dir.path() / ("261210" + std::to_string(k) + ".CSV"));
    EXPECT_EQ(MakeLogFileName(ws, kDay), "");
    // A missing work folder holds no logs yet.
    ws.WorkDir = (dir.path() / "neu").string();
    EXPECT_EQ(MakeLogFileName(ws, kDay), "26121001.CSV");
}

namespace {

// Log files 01..last of day d in dir.
void fillDay(const TempDir& dir, const CalendarDate& d, int last) {
    char name[48];  // room for any int, so the compiler sees no truncation
    for (int k = 1; k <= last; ++k) {
        std::snprintf(name, sizeof name, "%02d%02d%02d%02d.CSV", d.Year % 100, d.Month, d.Day, k);
        Touch(dir.path() / name);
    }
}

std::size_t fileCount(const TempDir& dir) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++n;
    return n;
}

}  // namespace

TEST(ResultLog, NoFreeNameOfTheDayIsReportedAndNothingIsWritten) {
    TempDir dir;
    FakeDialogs ui;
    WorkbenchState ws;
    ws.WorkDir = dir.str();
    // The last name of the day is still free: no message.
    fillDay(dir, kDay, 98);
    EXPECT_EQ(MakeLogFileName(ws, kDay, &ui), "26121099.CSV");
    EXPECT_TRUE(ui.messages.empty());
    // All 99 taken: no name, and the user is told so, once per request.
    fillDay(dir, kDay, 99);
    EXPECT_EQ(MakeLogFileName(ws, kDay, &ui), "");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ui.messages[0].text,
              "Für heute gibt es schon 99 Protokolldateien (26121001.CSV bis 26121099.CSV) im "
              "Arbeitsordner " +
                  dir.str() +
                  ".\r\nEs wird nichts protokolliert, bis eine davon entfernt oder umbenannt "
                  "ist.");
    EXPECT_EQ(MakeLogFileName(ws, kDay), "");  // without dialogs: silent
    EXPECT_EQ(ui.messages.size(), 1u);

    // Start-up on such a day: the message comes, the session has no log name,
    // and neither writing the log nor ending the session creates a file.
    TempDir full;
    const CalendarDate today = Now();
    fillDay(full, today, 99);
    FakeDialogs startUi;
    WorkbenchState s = logSession(full, 1);
    InitSessionDefaults(s, {full.str(), full.str(), false}, &startUi);
    const CalendarDate after = Now();
    if (after.Day != today.Day) GTEST_SKIP() << "the day changed during the test";
    EXPECT_EQ(s.LogFileName, "");
    ASSERT_EQ(startUi.messages.size(), 1u);
    EXPECT_EQ(startUi.messages[0].text, NoFreeLogNameText(s, today));
    s.LogRecordLength = 7 * 2 + 9;
    s.LogRowCount = 1;
    s.LogTable.resize(s.LogRecordLength, 1);
    s.LogFileOpen = -1;
    EXPECT_FALSE(WriteLogCsv(s, today));
    std::string logError;
    EXPECT_FALSE(ExitSession(s, startUi, logError));
    EXPECT_FALSE(logError.empty());
    EXPECT_EQ(fileCount(full), 99u);
}

// Two workbenches started the same day in one folder chose the same log
// name: the second log is written under the next free name, and the first
// stays as it was. Names taken in another case or by a link are passed over.
TEST(ResultLog, TwoWorkbenchesInOneFolderKeepBothLogs) {
    TempDir dir;
    namespace fs = std::filesystem;
    std::string error;
    WorkbenchState a = logSession(dir, 1), b = logSession(dir, 2);
    ASSERT_TRUE(WriteLogCsv(a, kDay, error)) << error;
    EXPECT_EQ(a.LogFileName, "26121001.CSV");
    const std::string first = wbtest::ReadAll(dir.path() / "26121001.CSV");
    ASSERT_TRUE(WriteLogCsv(b, kDay, error)) << error;
    EXPECT_EQ(b.LogFileName, "26121002.CSV");
    EXPECT_EQ(wbtest::ReadAll(dir.path() / "26121001.CSV"), first);
    EXPECT_NE(wbtest::ReadAll(dir.path() / "26121002.CSV").find("\r\nLine#;gE-model;T;"),
              std::string::npos);

    Touch(dir.path() / "26121003.csv");
    fs::create_symlink("nirgends", dir.path() / "26121004.CSV");
    WorkbenchState c = logSession(dir, 1);
    c.LogFileName = "26121002.CSV";
    ASSERT_TRUE(WriteLogCsv(c, kDay, error)) << error;
    EXPECT_EQ(c.LogFileName, "26121005.CSV");
    EXPECT_FALSE(fs::exists(dir.path() / "nirgends"));

    // At the end of a session the user learns the name written.
    FakeDialogs ui;
    WorkbenchState d = logSession(dir, 1);
    std::string logError;
    ASSERT_TRUE(ExitSession(d, ui, logError)) << logError;
    // The name of the day the session ends.
    EXPECT_NE(d.LogFileName, "26121001.CSV");
    EXPECT_GT(fs::file_size(dir.path() / d.LogFileName), 0u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(ui.messages[0].text,
              "Die Protokolldatei 26121001.CSV gibt es inzwischen schon (aus einer anderen "
              "Sitzung im selben Ordner).\r\nDas Protokoll wurde als " +
                  d.LogFileName + " gespeichert.");
    EXPECT_EQ(wbtest::ReadAll(dir.path() / "26121001.CSV"), first);

    // A name with a folder keeps its folder.
    fs::create_directories(dir.path() / "sub");
    Touch(dir.path() / "sub" / "26121001.CSV");
    const std::string touched = wbtest::ReadAll(dir.path() / "sub" / "26121001.CSV");
    WorkbenchState e = logSession(dir, 1);
    e.LogFileName = (dir.path() / "sub" / "26121001.CSV").string();
    ASSERT_TRUE(WriteLogCsv(e, kDay, error)) << error;
    EXPECT_EQ(e.LogFileName, (dir.path() / "sub" / "26121002.CSV").string());
    EXPECT_EQ(wbtest::ReadAll(dir.path() / "sub" / "26121001.CSV"), touched);
}

TEST(ResultLog, ColumnNames) {
    const auto flash = LogColumnNames(1, 2);
    ASSERT_EQ(flash.size(), 24u);  // 7 n + 10
    EXPECT_EQ(flash[0], "Line#");
    EXPECT_EQ(flash[9], "rho(V)");
    EXPECT_EQ(flash[10], "p0(1)");
    EXPECT_EQ(flash[11], "p0(2)");
    EXPECT_EQ(flash[23], "f(2)");
    const auto act = LogColumnNames(2, 3);
    ASSERT_EQ(act.size(), 14u);  // 3 n + 5
    EXPECT_EQ(act[4], " del(M)g/RT");
    EXPECT_EQ(act[5], "xL(1)");
    EXPECT_EQ(act[13], "p0(3)");
}

// The layout of the log: its rows' width for the mixture they were taken
// with, else the row length the calculation menu set for the session's.
TEST(ResultLog, LogKindFollowsTheRowsWidth) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 1);  // two rows of 23 values, 7 n + 9
    ws.LogMix = MixtureOfSession(ws);
    EXPECT_EQ(CalcLogKind(ws), 1);
    ws.thermo.mix.NumComponents = 3;  // another mixture since: the rows keep theirs
    EXPECT_EQ(CalcLogKind(ws), 1);
    ws.LogRowCount = 0;
    EXPECT_EQ(CalcLogKind(ws), 0);  // 23 fits neither 7 * 3 + 9 nor 3 * 3 + 4
    ws.LogRecordLength = 13;
    EXPECT_EQ(CalcLogKind(ws), 2);
    EXPECT_EQ(LogKindOfWidth(0, 2), 0);
    EXPECT_EQ(LogKindOfWidth(10, 2), 2);
}

TEST(ResultLog, FlashLogLayout) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 1);
    ws.ListSeparator = ",";
    ASSERT_TRUE(WriteLogCsv(ws, kDay));
    const auto file = dir.path() / "26121001.CSV";
    std::vector<std::string> L;
    ASSERT_TRUE(common::ReadTextLines(file, L));
    ASSERT_EQ(L.size(), 16u);
    EXPECT_EQ(L[0], "Phase Equilibria Ostrel - protocol from 12-10-2026, 14:03:09");
    EXPECT_EQ(L[1], "");
    EXPECT_EQ(L[3], "activity coefficients [f(i)] = 1");
    EXPECT_EQ(L[5],
              "GE-Model: 0 = Ideal mixture; 1 = Wilson   2 = NRTL   4 = Redlich-Kister   9 = "
              "UNIQUAC   20 = Modif.UNIFAC (Do)   21 = UNIFAC");
    EXPECT_EQ(L[8], "");
    EXPECT_EQ(L[9], " No.,Substance, Mol. Mass");
    EXPECT_EQ(L[10], "1,Ethanol                                 ,46.0684");
    EXPECT_EQ(L[11], "2,Wasser                                  ,18.0153");
    EXPECT_EQ(L[12], "");
    const auto names = split(L[13], ',');
    ASSERT_EQ(names.size(), 25u);  // 24 names, each followed by the separator
    EXPECT_EQ(names[24], "");
    EXPECT_EQ(names[5], "T");
    const auto row2 = split(L[15], ',');
    ASSERT_EQ(row2.size(), 25u);
    EXPECT_EQ(row2[0], "2");
    EXPECT_EQ(row2[1], "298.15");
    EXPECT_EQ(row2[23], "13.5");
    EXPECT_NE(wbtest::ReadAll(file).find("\r\n"), std::string::npos);
}

TEST(ResultLog, ActivityLogWithDecimalComma) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 2);
    ws.DecimalComma = -1;
    const auto L = LogCsvLines(ws, kDay);
    ASSERT_EQ(L.size(), 12u);
    EXPECT_EQ(L[2], "Units: [T] = K  [p] = kPa  [gE/RT] = 1   [del(M)g/RT] = 1");
    EXPECT_EQ(L[4], "");
    EXPECT_EQ(L[5], "No.;Substance;Mol. Mass");
    EXPECT_EQ(L[6], "1;Ethanol                                 ;46,0684");
    EXPECT_EQ(L[9], "Line#;gE-model;T;gE/RT; del(M)g/RT;xL(1);xL(2);f(1);f(2);p0(1);p0(2);");
    EXPECT_EQ(L[11], "2;298,15;3;3,5;4;4,5;5;5,5;6;6,5;7;");
}

// With "," as separator a decimal comma would split the numbers: the file
// then writes points; ";" and a tab keep the locale's comma.
TEST(ResultLog, CommaSeparatorWritesDecimalPoints) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 2);
    ws.DecimalComma = -1;
    ws.ListSeparator = ",";
    auto L = LogCsvLines(ws, kDay);
    ASSERT_EQ(L.size(), 12u);
    EXPECT_EQ(L[6], "1,Ethanol                                 ,46.0684");
    EXPECT_EQ(L[11], "2,298.15,3,3.5,4,4.5,5,5.5,6,6.5,7,");
    L = LogCsvLines(ws, kDay, "\t");
    EXPECT_EQ(L[11], "2\t298,15\t3\t3,5\t4\t4,5\t5\t5,5\t6\t6,5\t7\t");
}

TEST(ResultLog, FailedWriteKeepsRowsPending) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 1);
    ws.WorkDir = (dir.path() / "blocked").string();
    Touch(ws.WorkDir);  // a file where the work folder should be
    std::string error;
    EXPECT_FALSE(WriteLogCsv(ws, kDay, error));
    EXPECT_EQ(error,
              "Die Datei " + (dir.path() / "blocked" / ws.LogFileName).string() +
                  " konnte nicht geschrieben werden:\r\nEin Teil des Pfades ist kein Ordner.");
    EXPECT_EQ(ws.LogFileOpen, -1);
    EXPECT_EQ(ws.LogRowCount, 2);
    // A session that found no free name of the day: refused, with the
    // reason, while all are taken, the rows kept; written under the first
    // name freed since.
    ws.LogFileName.clear();
    ws.WorkDir = dir.str();
    fillDay(dir, kDay, 99);
    EXPECT_FALSE(WriteLogCsv(ws, kDay, error));
    EXPECT_EQ(error, NoFreeLogNameText(ws, kDay));
    EXPECT_EQ(ws.LogFileName, "");
    EXPECT_EQ(ws.LogRowCount, 2);
    std::filesystem::remove(dir.path() / "26121042.CSV");
    EXPECT_TRUE(WriteLogCsv(ws, kDay, error)) << error;
    EXPECT_EQ(ws.LogFileName, "26121042.CSV");
    EXPECT_GT(std::filesystem::file_size(dir.path() / "26121042.CSV"), 0u);
}

TEST(Session, ExitWritesLastSessionAndPendingLog) {
    TempDir dir;
    FakeDialogs ui;
    std::string logError;
    // No databank opened: no last session; the empty log file goes.
    {
        WorkbenchState ws = logSession(dir, 1);
        ws.LogFileOpen = 0;
        std::ofstream(dir.path() / "26121001.csv").close();
        EXPECT_TRUE(ExitSession(ws, ui, logError));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "26121001.csv"));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "OSTRELLASTSESSION2.OSC"));
    }
    // A databank but no loaded mixture: the last session is not overwritten.
    {
        WorkbenchState ws = logSession(dir, 1);
        ws.LogFileOpen = 0;
        ws.BankFileName = "TEST.Z05";
        EXPECT_TRUE(ExitSession(ws, ui, logError));
        EXPECT_FALSE(std::filesystem::exists(dir.path() / "OSTRELLASTSESSION2.OSC"));
    }
    // Rows pending: written first, so the log stays; a loaded mixture: last session.
    {
        WorkbenchState ws = logSession(dir, 1);
        ws.BankFileName = "TEST.Z05";
        ws.thermo.mix.DataLoadedOK = kTrue;
        EXPECT_TRUE(ExitSession(ws, ui, logError));
        EXPECT_GT(std::filesystem::file_size(dir.path() / "26121001.CSV"), 0u);
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "OSTRELLASTSESSION2.OSC"));
        EXPECT_EQ(ui.inputCalls, 0);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The calculation log and the distillation protocol each keep a name of
// their own: a name is chosen anew when it is not chosen yet, when a file
// has taken it meanwhile, or when the other protocol's pending rows go there.
TEST(ResultLog, EachProtocolKeepsItsOwnName) {
    TempDir dir;
    WorkbenchState ws = logSession(dir, 2);
    const CalendarDate today = Now();
    auto ofDay = [&](int k) {
        char name[32];
        std::snprintf(name, sizeof name, "%02d%02d%02d%02d.CSV", today.Year % 100, today.Month,
                      today.Day, k);
        return std::string(name);
    };
    Touch(dir.path() / ofDay(3));
    struct Case {
        std::string name, except, expected;
    };
    const Case cases[] = {
        {"", "", ofDay(1)},              // none chosen yet: the first free one
        {"", ofDay(1), ofDay(2)},        // not the other protocol's
        {ofDay(1), ofDay(1), ofDay(2)},  // the other protocol's rows go there
        {ofDay(2), ofDay(1), ofDay(2)},  // free and not the other's: kept
        {ofDay(3), "", ofDay(1)},        // taken by a file meanwhile
        {ofDay(3), ofDay(1), ofDay(2)},
    };
    for (const Case& c : cases) {
        FakeDialogs ui;
        std::string name = c.name;
        EXPECT_TRUE(EnsureLogFileName(ws, name, ui, c.except)) << c.name << " / " << c.except;
        EXPECT_EQ(name, c.expected) << c.name << " / " << c.except;
        EXPECT_TRUE(ui.messages.empty());
    }
    if (Now().Day != today.Day) GTEST_SKIP() << "the day changed during the test";
    // The calculation log steps aside for the distillation protocol's rows.
    ws.LogFileName = ofDay(1);
    ws.DistLog.Count = 1;
    ws.DistLog.FileName = ofDay(1);
    FakeDialogs ui;
    EXPECT_TRUE(EnsureLogFileName(ws, ui));
    EXPECT_EQ(ws.LogFileName, ofDay(2));
}

// The end of the program writes both protocols' pending rows, each in its
// own file and layout.
TEST(Session, ExitWritesBothProtocolsInTheirLayouts) {
    TempDir dir;
    FakeDialogs ui;
    WorkbenchState ws = logSession(dir, 2);
    DistProtocolLog& dist = ws.DistLog;
    std::vector<float> row = {0, 3, 9, 0.5f, 0.5f, 0.0487f, 0.9513f, 0.95f, 0.05f, 108.39f, 81.11f};
    TakeProtocolRow(ws, dist, ProtocolMode::McCabeThiele, {row, ws.TOutOffset});
    dist.FileName = "26121002.CSV";
    std::string logError;
    EXPECT_TRUE(ExitSession(ws, ui, logError)) << logError;
    std::vector<std::string> calc, mccabe;
    ASSERT_TRUE(common::ReadTextLines(dir.path() / "26121001.CSV", calc));
    ASSERT_TRUE(common::ReadTextLines(dir.path() / "26121002.CSV", mccabe));
    EXPECT_EQ(calc[calc.size() - 3].rfind("Line#;gE-model;T;", 0), 0u);
    EXPECT_EQ(mccabe[1], "Thiele-McCabe method");
    EXPECT_EQ(mccabe.back(), "1;3;9;0.5;0.5;0.0487;0.9513;0.95;0.05;108.39;81.11;");
    EXPECT_EQ(dist.Count, 0);

    // A protocol that cannot be written says so, and its rows stay.
    TakeProtocolRow(ws, dist, ProtocolMode::McCabeThiele, {row, ws.TOutOffset});
    dist.FileName = "26121003.CSV";
    std::filesystem::create_directories(dir.path() / dist.FileName);
    ws.LogFileOpen = 0;
    EXPECT_FALSE(ExitSession(ws, ui, logError));
    EXPECT_NE(logError.find("26121003.CSV"), std::string::npos) << logError;
    EXPECT_EQ(dist.Count, 1);
}
