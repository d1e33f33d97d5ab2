// Protocol rows: appending, writing the CSV log of both layouts, the
// clipboard text, and what happens when the file cannot be written.
#include "workbench/calcdialogs/protocol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "common/testsupport/tempfolder.h"
#include "wbcore/resultlog.h"

namespace fs = std::filesystem;

namespace {

const wbcore::CalendarDate kDay{2026, 12, 12, 18, 5, 0};

using Dir = testsupport::TempFolder;

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

wbcore::WorkbenchState Session(const Dir& dir, int kind, int n = 2) {
    wbcore::WorkbenchState ws;
    ws.WorkDir = dir.path().string();
    ws.thermo.mix.NumComponents = n;
    ws.thermo.mix.ComponentInfo.resize(static_cast<std::size_t>(n) + 1);
    ws.thermo.mix.MolarMass.assign(static_cast<std::size_t>(n) + 1, 50.0f);
    ws.ListSeparator = ";";
    ws.LogRecordLength = kind == 1 ? 7 * n + 9 : 3 * n + 4;
    ws.LogTable.resize(ws.LogRecordLength, 1);
    ws.LogFileName = wbcore::MakeLogFileName(ws, kDay);
    return ws;
}

// A result row of the session's record length.
std::vector<float> Record(const wbcore::WorkbenchState& ws, float base) {
    std::vector<float> row(static_cast<std::size_t>(ws.LogRecordLength) + 1, 0.0f);
    for (int c = 1; c <= ws.LogRecordLength; ++c) row[c] = base + 0.5f * c;
    return row;
}

std::vector<std::string> Cells(const std::string& line, char sep) {
    std::vector<std::string> out(1);
    for (char ch : line) {
        if (ch == sep)
            out.emplace_back();
        else
            out.back() += ch;
    }
    return out;
}

}  // namespace

TEST(Protocol, RowsAreNumberedWrittenAndCopied) {
    for (int kind : {1, 2}) {
        Dir dir;
        wbcore::WorkbenchState ws = Session(dir, kind);
        EXPECT_EQ(ws.LogFileName, "26121201.CSV");
        for (int k = 1; k <= 3; ++k) {
            ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, static_cast<float>(10 * k)), kDay));
        }
        EXPECT_EQ(ws.LogRowCount, 3);
        EXPECT_EQ(ws.LogFileOpen, wbcore::kTrue);
        for (int r = 1; r <= 3; ++r) EXPECT_EQ(ws.LogTable(0, r), static_cast<float>(r));
        EXPECT_EQ(ws.LogTable(1, 2), 20.5f);

        std::string clip;
        ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip));
        const std::string file = Read(dir.path() / "26121201.CSV");
        // Header row and three rows of 7n + 9 (or 3n + 4) values after the number.
        const std::size_t head = file.find("Line#;");
        ASSERT_NE(head, std::string::npos);
        std::vector<std::string> lines;
        std::stringstream in(file.substr(head));
        for (std::string l; std::getline(in, l);) lines.push_back(l.substr(0, l.size() - 1));
        ASSERT_EQ(lines.size(), 4u);
        const std::size_t cols = kind == 1 ? 7 * 2 + 9 + 1 : 3 * 2 + 4 + 1;
        for (const std::string& l : lines) EXPECT_EQ(Cells(l, ';').size(), cols + 1) << l;
        EXPECT_EQ(Cells(lines[3], ';')[0], "3");
        EXPECT_EQ(Cells(lines[3], ';')[1], "30.5");
        // The clipboard holds the same log with tabs.
        EXPECT_NE(clip.find("Line#\t"), std::string::npos);
        EXPECT_NE(clip.find("\r\n3\t30.5\t"), std::string::npos);
        // A new name of the day, an empty table.
        EXPECT_EQ(ws.LogFileName, "26121202.CSV");
        EXPECT_EQ(ws.LogFileOpen, wbcore::kFalse);
        EXPECT_EQ(ws.LogRowCount, 0);
        // Nothing collected: nothing happens.
        ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip));
        EXPECT_TRUE(clip.empty());
        EXPECT_FALSE(fs::exists(dir.path() / "26121202.CSV"));
    }
}

TEST(Protocol, CommaSeparatorKeepsDecimalPoints) {
    Dir dir;
    wbcore::WorkbenchState ws = Session(dir, 2);
    ws.DecimalComma = wbcore::kTrue;
    ws.ListSeparator = ",";
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 1), kDay));
    std::string clip;
    ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip));
    const std::string file = Read(dir.path() / "26121201.CSV");
    EXPECT_NE(file.find("\r\n1,1.5,2,2.5,3,3.5,4,4.5,5,5.5,6,\r\n"), std::string::npos);
    // The clipboard with tabs keeps the locale's comma.
    EXPECT_NE(clip.find("\r\n1\t1,5\t2\t2,5\t"), std::string::npos);
}

// A failed write keeps rows, name and the open state; a row of another
// length writes the pending rows first and is refused when that fails.
TEST(Protocol, WriteFailureKeepsRowsAndName) {
    Dir dir;
    wbcore::WorkbenchState ws = Session(dir, 1);
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 1), kDay));
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 2), kDay));
    fs::create_directories(dir.path() / "26121201.CSV");  // the name is taken by a folder
    std::string clip = "old";
    EXPECT_FALSE(wbcalc::CloseLogFile(ws, kDay, clip));
    EXPECT_TRUE(clip.empty());
    EXPECT_EQ(ws.LogRowCount, 2);
    EXPECT_EQ(ws.LogFileName, "26121201.CSV");
    EXPECT_EQ(ws.LogFileOpen, wbcore::kTrue);
    EXPECT_EQ(ws.LogTable(1, 2), 2.5f);

    // Three components now: the table cannot take the longer row.
    ws.thermo.mix.NumComponents = 3;
    ws.thermo.mix.ComponentInfo.resize(4);
    ws.thermo.mix.MolarMass.assign(4, 50.0f);
    ws.LogRecordLength = 7 * 3 + 9;
    const std::vector<float> longer = Record(ws, 5);
    EXPECT_FALSE(wbcalc::AppendLogRow(ws, longer, kDay));
    EXPECT_EQ(ws.LogRowCount, 2);
    EXPECT_EQ(ws.LogTable.upper1(), 23);
    EXPECT_EQ(ws.LogRecordLength, 30);

    fs::remove(dir.path() / "26121201.CSV");
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, longer, kDay));
    // The two old rows went to their own log; the new one starts a table.
    EXPECT_TRUE(fs::exists(dir.path() / "26121201.CSV"));
    EXPECT_EQ(ws.LogFileName, "26121202.CSV");
    EXPECT_EQ(ws.LogRowCount, 1);
    EXPECT_EQ(ws.LogTable.upper1(), 30);
    EXPECT_EQ(ws.LogTable(30, 1), 20.0f);
}

// With ";" as separator every ";" of the copied log is a tab, those of the
// legend and the substance head too; the file keeps them.
TEST(Protocol, ClipboardHasTabsForEverySemicolon) {
    for (int kind : {1, 2}) {
        Dir dir;
        wbcore::WorkbenchState ws = Session(dir, kind);
        ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 1), kDay));
        std::string clip, written;
        ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip, nullptr, &written));
        EXPECT_EQ(written, "26121201.CSV");
        EXPECT_EQ(clip.find(';'), std::string::npos) << clip;
        EXPECT_NE(clip.find("\r\nGE-Model: 0 = Ideal mixture\t 1 = Wilson   2 = NRTL"),
                  std::string::npos);
        EXPECT_NE(clip.find(kind == 1 ? "\r\n No.\tSubstance\t Mol. Mass\r\n"
                                      : "\r\nNo.\tSubstance\tMol. Mass\r\n"),
                  std::string::npos)
            << clip;
        const std::string file = Read(dir.path() / written);
        EXPECT_NE(file.find("mixture; 1 = Wilson"), std::string::npos);
    }
}

// Another workbench wrote a log of the same name meanwhile: the rows go to
// the next free name, which the caller is given; the other log stays.
TEST(Protocol, LogNameTakenMeanwhileGivesWay) {
    Dir dir;
    wbcore::WorkbenchState ws = Session(dir, 2);
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 1), kDay));
    { std::ofstream(dir.path() / "26121201.CSV", std::ios::binary) << "andere Sitzung\r\n"; }
    std::string clip, written;
    ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip, nullptr, &written));
    EXPECT_EQ(written, "26121202.CSV");
    EXPECT_EQ(Read(dir.path() / "26121201.CSV"), "andere Sitzung\r\n");
    EXPECT_NE(Read(dir.path() / "26121202.CSV").find("\r\n1;1.5;2;"), std::string::npos);
    EXPECT_EQ(ws.LogFileName, "26121203.CSV");
}

TEST(Protocol, SeparatorItems) {
    EXPECT_EQ(wbcalc::SeparatorItem(";"), 0);
    EXPECT_EQ(wbcalc::SeparatorItem(","), 1);
    EXPECT_EQ(wbcalc::SeparatorItem("\t"), 2);
    EXPECT_EQ(wbcalc::SeparatorItem("|"), 0);
    EXPECT_EQ(wbcalc::SeparatorOfItem(2), "\t");
    EXPECT_EQ(wbcalc::SeparatorOfItem(0), ";");
}

// The calculation menu changed the kind while flash rows were pending (their
// write had failed): the first row of the new kind writes them first, with
// the flash layout's header.
TEST(Protocol, PendingRowsKeepTheirLayout) {
    Dir dir;
    wbcore::WorkbenchState ws = Session(dir, 1);
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 1), kDay));
    ws.LogRecordLength = 3 * 2 + 4;  // as the menu leaves it
    ASSERT_TRUE(wbcalc::AppendLogRow(ws, Record(ws, 7), kDay));
    const std::string flash = Read(dir.path() / "26121201.CSV");
    EXPECT_NE(flash.find("\r\nLine#;Concept;GE-model;"), std::string::npos);
    EXPECT_NE(flash.find("\r\n1;1.5;2;2.5;"), std::string::npos);
    EXPECT_EQ(ws.LogFileName, "26121202.CSV");
    EXPECT_EQ(ws.LogRowCount, 1);
    EXPECT_EQ(ws.LogTable.upper1(), 10);
    std::string clip;
    ASSERT_TRUE(wbcalc::CloseLogFile(ws, kDay, clip));
    const std::string activity = Read(dir.path() / "26121202.CSV");
    EXPECT_NE(activity.find("\r\nLine#;gE-model;T;"), std::string::npos);
    EXPECT_NE(activity.find("\r\n1;7.5;8;8.5;"), std::string::npos);
}
