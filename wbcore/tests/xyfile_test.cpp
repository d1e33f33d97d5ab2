#include "wbcore/xyfile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"
#include "wbcore/pointedit.h"

using namespace wbcore;
using wbtest::ReadAll;
using wbtest::TempDir;

namespace {

class XyDialogs : public wbtest::FakeDialogs {
public:
    bool openFileOk = true;
    std::string openPath;
    FileDialogRequest lastOpen;
    bool OpenFileDialog(const FileDialogRequest& r, std::string& path) override {
        lastOpen = r;
        if (!openFileOk) return false;
        path = openPath;
        return true;
    }
};

std::vector<CurvePointRec> list(std::initializer_list<CurvePointRec> pts) {
    std::vector<CurvePointRec> v(1);
    v.insert(v.end(), pts);
    return v;
}

CurvePointRec pt(float x, float y, float z = 0) { return {y, x, z}; }

void writeRaw(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace

TEST(XyFile, WritesActivePointsWithTheExchangePattern) {
    TempDir dir;
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), true});  // German locale
    const auto pts = list({pt(1.5f, 2), pt(-0.25f, 1000), pt(7, 8, -1)});
    ws.XyPointCount = 3;
    XyDialogs ui;
    ui.savePath = (dir.path() / "a.XY").string();
    bool cancelled = true;
    ASSERT_TRUE(WriteXyFile(ws, "Test", pts, cancelled, ui));
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(ReadAll(dir.path() / "a.XY"),
              "Test\r\n.1500000E+01;.2000000E+01\r\n-.2500000E+00;.1000000E+04\r\n");
    EXPECT_EQ(ui.lastSave.Title, "(Kurven)punkte speichern unter ...");
    EXPECT_EQ(ui.lastSave.Filter, "x-y-Daten (*.XY)|*.XY");
    EXPECT_EQ(ws.XyFileName, ui.savePath);
    EXPECT_EQ(ws.XyDirectory, dir.str() + "/");
}

TEST(XyFile, RoundTripWithEachSeparator) {
    for (const std::string sep : {";", ",", "\t"}) {
        TempDir dir;
        WorkbenchState ws;
        InitSessionDefaults(ws, {dir.str(), dir.str(), false});
        ws.ListSeparator = sep;
        const auto pts = list({pt(300, 0.1f), pt(350.5f, -2.5E-7f, -1), pt(0, 12345.67f)});
        ws.XyPointCount = 3;
        XyDialogs ui;
        ui.savePath = ui.openPath = (dir.path() / "r.xy").string();
        bool cancelled = false;
        ASSERT_TRUE(WriteXyFile(ws, "Kommentar äö", pts, cancelled, ui));
        EXPECT_EQ(DetectXySeparator(std::filesystem::path(ui.savePath)), sep);

        std::string comment, title;
        std::vector<CurvePointRec> back;
        ReadXyFile(ws, comment, back, title, cancelled, ui);
        ASSERT_FALSE(cancelled);
        EXPECT_EQ(title, "r.xy");
        EXPECT_EQ(comment, "Kommentar äö");
        ASSERT_EQ(ws.XyPointCount, 2) << "the inactive point is not saved";
        ASSERT_EQ(back.size(), 3u);
        EXPECT_FLOAT_EQ(back[1].X, 300);
        EXPECT_FLOAT_EQ(back[1].Y, 0.1f);
        EXPECT_FLOAT_EQ(back[2].X, 0);
        EXPECT_FLOAT_EQ(back[2].Y, 12345.67f);
        EXPECT_EQ(back[2].Z, 0);
    }
}

TEST(XyFile, SeparatorOfTheSecondLine) {
    struct Case {
        const char* line;
        const char* sep;
    } cases[] = {{"1,5;2,5", ";"},     {"1.5 2.5", " "},   {"1.5, 2.5", ","},
                 {"1.5;2.5;3.5", ";"}, {"1.5\t2.5", "\t"}, {"1.5", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(DetectXySeparator(std::string(c.line)), c.sep) << c.line;
        std::string comment;
        std::vector<CurvePointRec> pts;
        const int bad = ParseXyLines({"head", c.line}, comment, pts);
        if (!*c.sep) {
            // A line without a separator holds no pair: line 2 is named.
            EXPECT_EQ(bad, 2);
            continue;
        }
        EXPECT_EQ(bad, 0) << c.line;
        ASSERT_EQ(pts.size(), 2u) << c.line;
        EXPECT_FLOAT_EQ(pts[1].X, 1.5f) << c.line;
        EXPECT_FLOAT_EQ(pts[1].Y, 2.5f) << c.line;
    }
}

TEST(XyFile, DamagedFilesAreRefusedNamingTheLine) {
    // Each file has a good point in line 2; the damage is in the line named.
    struct Case {
        std::string text;
        int line;
    } cases[] = {{"c\r\n1;2\r\nabc;4\r\n", 3},
                 {"c\r\n1;2\r\n3;1.5e+0q\r\n", 3},
                 {"c\r\n1;2\r\nnan;4\r\n", 3},
                 {"c\r\n1;2\r\n3;inf\r\n", 3},
                 {"c\r\n1;2\r\n1e999;4\r\n", 3},
                 {"c\r\n1;2\r\n3;\r\n", 3},
                 {"c\r\n1;2\r\n5;6\r\n3", 4},  // last line without a separator
                 {"c\r\n1;2\r\n3;4\x01\x7f\xff\r\n", 3},
                 {std::string("c\r\n1;2\r\n\0\x89PNG;\x1a\r\n", 17), 3},
                 {"c\r\n1 2\r\n3 4 5\r\n7\r\n", 4}};
    for (const Case& c : cases) {
        TempDir dir;
        const auto file = dir.path() / "d.XY";
        writeRaw(file, c.text);
        WorkbenchState ws;
        InitSessionDefaults(ws, {dir.str(), dir.str(), false});
        ws.XyPointCount = 1;
        ws.XyFileName = "old.XY";
        XyDialogs ui;
        ui.openPath = file.string();
        std::string comment = "keep", title;
        auto pts = list({pt(9, 8)});
        bool cancelled = false;
        ReadXyFile(ws, comment, pts, title, cancelled, ui);
        EXPECT_TRUE(cancelled) << c.text;
        EXPECT_EQ(comment, "keep");
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_FLOAT_EQ(pts[1].X, 9);
        EXPECT_EQ(ws.XyPointCount, 1);
        EXPECT_EQ(ws.XyFileName, "old.XY");
        ASSERT_EQ(ui.messages.size(), 1u) << c.text;
        EXPECT_EQ(ui.messages[0].title, "FEHLER");
        EXPECT_EQ(ui.messages[0].text, "Die Datei " + file.string() +
                                           " wurde nicht geladen: Zeile " + std::to_string(c.line) +
                                           " enthält kein Zahlenpaar x, y.")
            << c.text;
    }
}

TEST(XyFile, LineEndsAndFileEnds) {
    TempDir dir;
    struct Case {
        std::string text;
        int points;
    } cases[] = {{"c\r\n1;2\r\n3;4\r\n", 2},
                 {"c\n1;2\n3;4", 2},
                 {"c\r1;2\r3;4\r", 2},
                 {"c\r\n", 0},
                 {"c", 0},
                 {"c\r\n1;2\r\n\r\n3;4\r\n\r\n", 2}};
    for (const Case& c : cases) {
        const auto file = dir.path() / "e.XY";
        writeRaw(file, c.text);
        WorkbenchState ws;
        InitSessionDefaults(ws, {dir.str(), dir.str(), false});
        XyDialogs ui;
        ui.openPath = file.string();
        std::string comment, title;
        std::vector<CurvePointRec> pts;
        bool cancelled = true;
        ReadXyFile(ws, comment, pts, title, cancelled, ui);
        ASSERT_FALSE(cancelled);
        EXPECT_EQ(comment, "c");
        EXPECT_EQ(ws.XyPointCount, c.points) << c.text;
        if (c.points == 2) {
            EXPECT_FLOAT_EQ(pts[2].X, 3);
            EXPECT_FLOAT_EQ(pts[2].Y, 4);
        }
    }
}

TEST(XyFile, CancelledOrUnreadableOpenChangesNothing) {
    TempDir dir;
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    ws.XyPointCount = 5;
    ws.XyFileName = "old.XY";
    XyDialogs ui;
    ui.openFileOk = false;
    std::string comment = "keep", title;
    auto pts = list({pt(1, 2)});
    bool cancelled = false;
    ReadXyFile(ws, comment, pts, title, cancelled, ui);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ws.XyPointCount, 5);
    EXPECT_EQ(ws.XyFileName, "old.XY");
    EXPECT_EQ(comment, "keep");
    EXPECT_EQ(ui.lastOpen.Title, "(Kurven)punkte vom File laden");

    ui.openFileOk = true;
    ui.openPath = (dir.path() / "missing.XY").string();
    ReadXyFile(ws, comment, pts, title, cancelled, ui);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(ws.XyPointCount, 5);
    EXPECT_EQ(pts.size(), 2u);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "FEHLER");
}

TEST(XyFile, CancelledSaveWritesNothing) {
    TempDir dir;
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    ws.XyPointCount = 1;
    XyDialogs ui;
    ui.saveOk = false;
    bool cancelled = false;
    EXPECT_FALSE(WriteXyFile(ws, "", list({pt(1, 2)}), cancelled, ui));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(ws.XyFileName.empty());
}

TEST(PointEdit, BoxUnits) {
    EXPECT_DOUBLE_EQ(ExpInputToStored(ExpQuantity::T, 0, 25), 298.15);
    EXPECT_DOUBLE_EQ(ExpInputToStored(ExpQuantity::T, 1, 25), 25);
    EXPECT_DOUBLE_EQ(ExpInputToStored(ExpQuantity::P, 1, 1), 101.325);
    EXPECT_DOUBLE_EQ(ExpInputToStored(ExpQuantity::P, 2, 760), 101.325);
    EXPECT_DOUBLE_EQ(ExpInputToStored(ExpQuantity::X, 0, 0.3), 0.7);
    EXPECT_DOUBLE_EQ(ExpStoredToInput(ExpQuantity::T, 0, 298.1234), 24.973);
    EXPECT_NEAR(ExpStoredToInput(ExpQuantity::P, 2, 101.325), 760, 1e-4);
}

TEST(PointEdit, SortsAreStableAndCarryTheFlag) {
    WorkbenchState ws;
    ws.ExpPoints = {
        {}, {0, 350, 1, .1f, 0}, {-1, 300, 2, .2f, 0}, {0, 300, 3, .3f, 0}, {-1, 320, 4, .4f, 0}};
    ws.ExpCount = 4;
    SortExpPoints(ws, "T");
    const float T[] = {300, 300, 320, 350}, P[] = {2, 3, 4, 1};
    const short A[] = {-1, 0, -1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ws.ExpPoints[i + 1].T, T[i]);
        EXPECT_EQ(ws.ExpPoints[i + 1].P, P[i]);
        EXPECT_EQ(ws.ExpPoints[i + 1].Active, A[i]);
    }
    auto xy = list({pt(3, 1), pt(1, 2, -1), pt(2, 3), pt(1, 4)});
    SortXyPoints(xy, 4, false);
    EXPECT_EQ(xy[1].Y, 2);
    EXPECT_EQ(xy[1].Z, -1);
    EXPECT_EQ(xy[2].Y, 4);
    EXPECT_EQ(xy[4].X, 3);
}

TEST(PointEdit, ManipulationsCheckEveryPointFirst) {
    struct Case {
        int choice;
        double W;
        std::vector<CurvePointRec> in;
        bool ok;
        std::vector<float> outY;
    } cases[] = {
        {1, 1, {pt(1, 2.718281828f), pt(2, 0)}, false, {2.718281828f, 0}},
        {4, 1, {pt(1, 4), pt(2, 0)}, false, {4, 0}},
        {0, 1, {pt(1, 0), pt(2, 100)}, false, {0, 100}},  // e^100 beyond 32 bits
        {0, 1, {pt(1, 0), pt(2, 1, -1)}, true, {1, 2.7182817f}},
        {2, 1, {pt(1, 4), pt(2, -3)}, true, {4, -3}},
        {3, 0.5, {pt(1, 4), pt(2, -3)}, true, {4.5f, -2.5f}},
        {2, 1e30, {pt(1, 1e10f)}, false, {1e10f}},
        {4, 1, {pt(1, 4), pt(2, -0.5f)}, true, {0.25f, -2}},
    };
    for (const Case& c : cases) {
        auto v = list({});
        v.insert(v.end(), c.in.begin(), c.in.end());
        std::string error;
        EXPECT_EQ(ManipulateXyPoints(v, static_cast<int>(c.in.size()), c.choice, c.W, error), c.ok)
            << c.choice;
        EXPECT_EQ(error.empty(), c.ok);
        for (std::size_t i = 0; i < c.outY.size(); ++i)
            EXPECT_FLOAT_EQ(v[i + 1].Y, c.outY[i]) << c.choice;
    }
    auto v = list({pt(0.25f, 3, -1)});
    std::string error;
    ASSERT_TRUE(ManipulateXyPoints(v, 1, 5, 0, error));
    EXPECT_FLOAT_EQ(v[1].X, 0.75f);
    EXPECT_FLOAT_EQ(v[1].Y, 3);
    EXPECT_EQ(v[1].Z, -1);
}

TEST(PointEdit, DrawRangeOfManualPoints) {
    auto range = [](std::vector<CurvePointRec> pts) {
        std::vector<CurvePointRec> buf;
        pts.insert(pts.begin(), CurvePointRec{});
        FillActivePointSet(pts, static_cast<int>(pts.size()) - 1, buf);
        return ManualPointRange(buf);
    };
    auto w = range({pt(300, 0.1f), pt(350, 0.5f), pt(400, 0.9f), pt(1000, 50, -1)});
    EXPECT_NEAR(w.XMin, 295, 1e-4);
    EXPECT_NEAR(w.XMax, 405, 1e-4);
    EXPECT_NEAR(w.YMin, 0.06, 1e-6);
    EXPECT_NEAR(w.YMax, 0.94, 1e-6);
    w = range({pt(1, 2), pt(2, 2)});
    EXPECT_NEAR(w.YMin, 1.9, 1e-6);
    EXPECT_NEAR(w.YMax, 2.1, 1e-6);
    w = range({pt(1, -2), pt(2, -2)});
    EXPECT_NEAR(w.YMin, -2.1, 1e-6);
    EXPECT_NEAR(w.YMax, -1.9, 1e-6);
    w = range({pt(1, 0), pt(2, 0)});
    EXPECT_EQ(w.YMin, -1);
    EXPECT_EQ(w.YMax, 1);
    w = range({pt(300, 1), pt(300, 2)});  // all x equal: the y rule
    EXPECT_NEAR(w.XMin, 285, 1e-4);
    EXPECT_NEAR(w.XMax, 315, 1e-4);

    std::vector<CurvePointRec> buf;
    FillActivePointSet(list({pt(1, 2, -1)}), 1, buf);
    EXPECT_EQ(buf[0].X, 0);
    EXPECT_EQ(buf.size(), 2u);
}
