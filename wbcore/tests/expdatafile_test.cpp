#include "wbcore/expdatafile.h"

#include <gtest/gtest.h>

#include "common/textfile.h"
#include "test_support.h"
#include "wbcore/workbench_state.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::ReadLines;
using wbtest::TempDir;

namespace {

// A binary mixture with the given components (CAS, name).
WorkbenchState mixture(const TempDir& dir, const char* cas1, const char* name1, const char* cas2,
                       const char* name2) {
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    ws.thermo.mix.NumComponents = 2;
    ws.thermo.mix.ComponentInfo[1].CasNo = cas1;
    ws.thermo.mix.ComponentInfo[1].Name = name1;
    ws.thermo.mix.ComponentInfo[2].CasNo = cas2;
    ws.thermo.mix.ComponentInfo[2].Name = name2;
    return ws;
}

void setPoints(WorkbenchState& ws, const std::vector<ExpPointRec>& pts) {
    ws.ExpPoints.assign(1, {});
    ws.ExpPoints.insert(ws.ExpPoints.end(), pts.begin(), pts.end());
    ws.ExpCount = static_cast<int>(pts.size());
}

void save(WorkbenchState& ws, const std::filesystem::path& file) {
    FakeDialogs ui;
    ui.savePath = file.string();
    bool failed = true;
    SaveExpData(ws, failed, ui);
    ASSERT_FALSE(failed);
}

void load(WorkbenchState& ws, const std::filesystem::path& file, bool append, FakeDialogs& ui,
          bool& loaded) {
    ui.openName = file.filename().string();
    ui.openDir = file.parent_path().string();
    std::string name;
    bool cancelled = true;
    LoadExpData(ws, append, loaded, name, cancelled, ui);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(name, file.filename().string());
}

}  // namespace

TEST(ExpData, FileLayoutAndRoundTrip) {
    TempDir dir;
    WorkbenchState ws = mixture(dir, "64-17-5", "  Ethanol, absolut", "7732-18-5", "Wasser");
    ws.ExpComment1 = "Messung bei 1 atm";
    ws.ExpComment2 = "";
    setPoints(ws, {{0, 298.15f, 101.325f, 0.5f, 0.6f}, {-1, 351.4f, 1e-5f, 0.0f, 1.0f}});
    const auto file = dir.path() / "EW.EX5";
    FakeDialogs ui;
    ui.savePath = file.string();
    bool failed = true;
    SaveExpData(ws, failed, ui);
    ASSERT_FALSE(failed);
    EXPECT_EQ(ui.lastSave.Title, "Experimentelle Daten speichern unter ...");
    EXPECT_EQ(ui.lastSave.Filter, "Datenfile (*.EX5)|*.EX5");
    EXPECT_EQ(ws.ExpFileName, file.string());
    const auto lines = ReadLines(file);
    const std::vector<std::string> expected = {
        "1, 64-17-5     , \"Ethanol, absolut\"",
        "2, 7732-18-5   , \"Wasser\"",
        "Messung bei 1 atm",
        "",
        "T/K, p/kPa, x2(L), x2(V)",
        "2",
        "298.15,101.325,0.5,0.6",
        "351.4,1E-05,0,1",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(wbtest::ReadAll(file).find("\r\n"), lines[0].size());

    WorkbenchState back = mixture(dir, "64-17-5", "Ethanol, absolut", "7732-18-5", "Wasser");
    bool loaded = false;
    load(back, file, false, ui, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(back.ExpCount, 2);
    EXPECT_EQ(back.ExpCaption, "(1) Ethanol, absolut   (2) Wasser");
    EXPECT_EQ(back.ExpComment1, "Messung bei 1 atm");
    EXPECT_EQ(back.ExpFileName, "EW.EX5");
    EXPECT_EQ(back.ExpPoints[2].T, 351.4f);
    EXPECT_EQ(back.ExpPoints[2].P, 1e-5f);
    EXPECT_EQ(back.ExpPoints[2].X2V, 1.0f);
    EXPECT_EQ(back.ExpPoints[2].Active, 0);  // every point read is active
    EXPECT_EQ(ui.openPattern, "*.EX5");
    EXPECT_EQ(ui.openTitle, "T-p-x(L)-x(V)-Datenfile");
}

TEST(ExpData, ReversedComponentOrder) {
    TempDir dir;
    WorkbenchState ab = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(ab, {{0, 300, 10, 0.25f, 0.75f}});
    const auto file = dir.path() / "AB.EX5";
    save(ab, file);

    for (const bool yes : {true, false}) {
        WorkbenchState ba = mixture(dir, "7732-18-5", "Wasser", "64-17-5", "Ethanol");
        FakeDialogs ui;
        ui.answers = {yes};
        bool loaded = false;
        load(ba, file, false, ui, loaded);
        ASSERT_TRUE(loaded);
        ASSERT_EQ(ui.questions.size(), 1u);
        EXPECT_EQ(ui.questions[0].substr(0, 50),
                  "Die Indizierung der beiden Stoffe in diesem Datenf");
        EXPECT_EQ(ba.ExpCount, 1);
        if (yes) {
            EXPECT_FLOAT_EQ(ba.ExpPoints[1].X2L, 0.75f);
            EXPECT_FLOAT_EQ(ba.ExpPoints[1].X2V, 0.25f);
            EXPECT_EQ(ba.ExpCaption, "(1) Wasser   (2) Ethanol");
        } else {
            EXPECT_FLOAT_EQ(ba.ExpPoints[1].X2L, 0.25f);
            EXPECT_EQ(ba.ExpCaption, "(1) Ethanol   (2) Wasser");
        }
    }
}

TEST(ExpData, OtherSubstancesAskFirst) {
    TempDir dir;
    WorkbenchState ab = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(ab, {{0, 300, 10, 0.25f, 0.75f}});
    const auto file = dir.path() / "AB.EX5";
    save(ab, file);

    WorkbenchState other = mixture(dir, "67-64-1", "Aceton", "7732-18-5", "Wasser");
    setPoints(other, {{0, 1, 2, 0.1f, 0.2f}, {0, 1, 2, 0.1f, 0.2f}});
    FakeDialogs ui;
    ui.answers = {false};
    bool loaded = true;
    load(other, file, false, ui, loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_EQ(ui.questions[0],
              "Die Stoffe dieses Datenfiles sind nicht identisch mit den gegenwärtig gewählten "
              "Stoffen\r\n\r\nTrotzdem weiter?");
    EXPECT_EQ(other.ExpCount, 0);  // cleared before the question
    EXPECT_EQ(other.ExpFileName, "AB.EX5");

    ui.answers = {true};
    load(other, file, false, ui, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(other.ExpCount, 1);
    EXPECT_FLOAT_EQ(other.ExpPoints[1].X2L, 0.25f);  // no re-indexing
}

// A CAS number that only occurs inside one of the file's numbers, or an empty
// one, is another substance.
TEST(ExpData, PartialOrEmptyCasIsAnotherSubstance) {
    TempDir dir;
    WorkbenchState ab = mixture(dir, "164-17-5", "Stoff A", "7732-18-5", "Wasser");
    setPoints(ab, {{0, 300, 10, 0.25f, 0.75f}});
    const auto file = dir.path() / "AB.EX5";
    save(ab, file);
    for (const char* cas : {"64-17-5", "32-18-5", ""}) {
        WorkbenchState other = mixture(dir, cas, "Ethanol", "7732-18-5", "Wasser");
        FakeDialogs ui;
        ui.answers = {false};
        bool loaded = true;
        load(other, file, false, ui, loaded);
        EXPECT_FALSE(loaded) << cas;
        EXPECT_EQ(ui.questions.size(), 1u) << cas;
    }
}

TEST(ExpData, AppendKeepsFirstCommentsAndZeroPointsLoad) {
    TempDir dir;
    WorkbenchState ws = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    ws.ExpComment1 = "erste";
    setPoints(ws, {{0, 300, 10, 0.25f, 0.75f}});
    const auto one = dir.path() / "ONE.EX5";
    save(ws, one);
    ws.ExpComment1 = "zweite";
    setPoints(ws, {});
    const auto none = dir.path() / "NONE.EX5";
    save(ws, none);

    WorkbenchState back = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    FakeDialogs ui;
    bool loaded = false;
    load(back, one, false, ui, loaded);
    load(back, one, true, ui, loaded);
    EXPECT_EQ(ui.openTitle, "Daten aus gewähltem File anfügen");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(back.ExpCount, 2);
    EXPECT_EQ(back.ExpPoints.size(), 3u);
    load(back, none, true, ui, loaded);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(back.ExpCount, 2);
    EXPECT_EQ(back.ExpComment1, "erste");
}

TEST(ExpData, ReadFailuresLeaveTheCount) {
    TempDir dir;
    WorkbenchState ws = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(ws, {{0, 300, 10, 0.25f, 0.75f}, {0, 310, 11, 0.5f, 0.8f}});
    const auto file = dir.path() / "OK.EX5";
    save(ws, file);
    const auto good = ReadLines(file);
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> edit;
        std::string text;
    };
    const Case cases[] = {
        {"point missing", [](auto& L) { L.pop_back(); }, "Einlesen hinter Dateiende (Zeile 8)"},
        {"not a number", [](auto& L) { L[7] = "310,x,0.5,0.8"; }, "Typen unverträglich (Zeile 8)"},
        {"negative count", [](auto& L) { L[5] = "-2"; }, "Ungültige Punktzahl -2 (Zeile 6)"},
        {"no count", [](auto& L) { L.resize(5); }, "Einlesen hinter Dateiende (Zeile 6)"},
    };
    for (const Case& c : cases) {
        auto lines = good;
        c.edit(lines);
        const auto bad = dir.path() / "BAD.EX5";
        ASSERT_TRUE(common::WriteFileAtomic(bad, common::JoinCrlf(lines)));
        WorkbenchState target = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
        setPoints(target, {{0, 1, 2, 0.1f, 0.2f}});
        FakeDialogs ui;
        bool loaded = true;
        load(target, bad, true, ui, loaded);
        EXPECT_FALSE(loaded) << c.what;
        EXPECT_EQ(target.ExpCount, 1) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].title, "FEHLER") << c.what;
        EXPECT_EQ(ui.messages[0].text, c.text + "\r\nin Datei " + bad.string()) << c.what;
    }
}

// Without append as well: a file that fails part-way replaces nothing.
TEST(ExpData, FailedLoadKeepsThePointsInMemory) {
    TempDir dir;
    WorkbenchState ws = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(ws, {{0, 300, 10, 0.25f, 0.75f}});
    const auto file = dir.path() / "ONE.EX5";
    save(ws, file);
    auto lines = ReadLines(file);
    lines[5] = "5";  // announces 5 points, holds 1
    const auto bad = dir.path() / "SHORT.EX5";
    ASSERT_TRUE(common::WriteFileAtomic(bad, common::JoinCrlf(lines)));

    WorkbenchState session = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(session, {{0, 1, 2, 0.1f, 0.2f}, {-1, 3, 4, 0.3f, 0.4f}, {0, 5, 6, 0.5f, 0.6f}});
    session.ExpFileName = "SESSION.EX5";
    session.ExpCaption = "(1) Ethanol   (2) Wasser";
    session.ExpComment1 = "bisher";
    FakeDialogs ui;
    bool loaded = true;
    load(session, bad, false, ui, loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Einlesen hinter Dateiende (Zeile 8)\r\nin Datei " + bad.string());
    ASSERT_EQ(session.ExpCount, 3);
    ASSERT_EQ(session.ExpPoints.size(), 4u);
    EXPECT_EQ(session.ExpPoints[2].Active, -1);
    EXPECT_EQ(session.ExpPoints[3].T, 5.0f);
    EXPECT_EQ(session.ExpFileName, "SESSION.EX5");
    EXPECT_EQ(session.ExpComment1, "bisher");

    // A missing file as well.
    load(session, dir.path() / "NONE.EX5", false, ui, loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(session.ExpCount, 3);
    EXPECT_EQ(session.ExpFileName, "SESSION.EX5");
}

TEST(ExpData, CancelledDialogsAndFailedWrite) {
    TempDir dir;
    WorkbenchState ws = mixture(dir, "64-17-5", "Ethanol", "7732-18-5", "Wasser");
    setPoints(ws, {{0, 300, 10, 0.25f, 0.75f}});
    FakeDialogs ui;
    ui.saveOk = false;
    bool failed = false;
    SaveExpData(ws, failed, ui);
    EXPECT_TRUE(failed);
    EXPECT_TRUE(ui.messages.empty());
    // A failed write is reported and counts as failed.
    ui.saveOk = true;
    ui.savePath = (dir.path() / "no" / "such" / "X.EX5").string();
    SaveExpData(ws, failed, ui);
    EXPECT_TRUE(failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "FEHLER");
    ui.messages.clear();
    ui.openOk = false;
    bool loaded = true, cancelled = false;
    std::string name;
    LoadExpData(ws, false, loaded, name, cancelled, ui);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ws.ExpCount, 1);
    EXPECT_TRUE(ui.messages.empty());
}
