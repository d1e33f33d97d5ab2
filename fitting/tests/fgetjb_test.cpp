#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <tuple>

#include "common/exchangelock.h"
#include "common/textfile.h"
#include "fit_test_util.h"
#include "fitting/fitcore.h"

namespace {

using namespace fittest;

Task ReaderTask(int ge) {
    Task t = BaseTask();
    t.ge = ge;
    t.comp[0].code = "AUG";
    t.comp[0].coeff = {14.0, -3500.0};
    t.comp[1].code = "AUG";
    t.comp[1].coeff = {15.0, -4000.0};
    // Block b carries the start value 100 b, so every slot shows its block.
    for (int b = 0; b < 12; ++b) t.blocks[b] = {0, 100.0 * (b + 1), -1e4, 1e4};
    t.points = {{350.0, 100.0, 0.5, 0.6}, {360.0, 120.0, 0.25, 0.3}};
    return t;
}

TEST(Fgetjb, RecordCountAndPointFields) {
    TempFolder dir;
    const Task t = ReaderTask(2);
    const auto records = ToFitRecords(t);
    // 48 block records, model, vapour model, 4 kij, fit type, count, N points,
    // 2 x (7 constants, 8 density values, flag, volume, code, 2 AUG coefficients).
    ASSERT_EQ(records.size(), 96u + t.points.size());
    WriteRecords(dir.path() / "TO_FIT.DAT", records);  // the workbench's spelling
    fitting::FitContext ctx;
    ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
    EXPECT_TRUE(ctx.console.log.empty());
    const auto& d = ctx.dat;
    EXPECT_EQ(d.DataSetPoints[1], 2);
    EXPECT_FLOAT_EQ(d.PointT[1][1], 350.0f);
    EXPECT_FLOAT_EQ(d.PointP[1][1], 1e5f);  // kPa -> Pa
    EXPECT_FLOAT_EQ(d.PointX[1][2][1], 0.5f);
    EXPECT_FLOAT_EQ(d.PointX[1][1][1], 0.5f);
    EXPECT_FLOAT_EQ(d.PointY[1][2][1], 0.6f);
    EXPECT_FLOAT_EQ(d.PointY[1][1][1], 0.4f);
    EXPECT_DOUBLE_EQ(d.PointWeight[1][2], 1.0);
    EXPECT_EQ(d.ObjectiveEntryKind[1], 'i');
    EXPECT_EQ(d.VapPressureCode[2], 1);
    EXPECT_FLOAT_EQ(d.VapPressureCoeff[2][2], -4000.0f);
    EXPECT_FLOAT_EQ(d.PureConst[1][15], 508.1f);
    EXPECT_FLOAT_EQ(d.PureConst[2][12], 1.432f);
    EXPECT_FLOAT_EQ(d.PureConst[1][23], 790.0f);
    EXPECT_DOUBLE_EQ(d.WilsonVolume[2], 40.73 / 1000.0);
    EXPECT_EQ(d.WilsonVolumeMode[1], 1);
    EXPECT_EQ(ctx.set.OptimizerCode, fitting::kOptDirectSearch);
    EXPECT_DOUBLE_EQ(ctx.set.OptimizerReals[1], 1e-10);
    EXPECT_EQ(ctx.set.OptimizerInts[1], 20000);

    // One record fewer is a read failure.
    auto shortRecords = records;
    shortRecords.pop_back();
    WriteRecords(dir.path() / "TO_FIT.DAT", shortRecords);
    fitting::FitContext ctx2;
    EXPECT_EQ(fitting::FGETJB(ctx2, dir.path()), 2);
    ASSERT_EQ(ctx2.console.log.size(), 1u);
    EXPECT_EQ(ctx2.console.log[0],
              "Fehler beim lesen der Datei >TO_FIT.DAT< ! Die Datei endet nach Zeile 97.");
}

TEST(Fgetjb, BlocksGoToTheirSlots) {
    struct Case {
        int ge;
        short paramCount, freeCount;
        int blockOfSlot[13];  // 0: cleared
    };
    const Case cases[] = {
        {2, 9, 9, {0, 1, 4, 2, 5, 7, 8, 3, 6, 9, 10, 11, 12}},
        {4, 12, 12, {0, 1, 4, 7, 2, 5, 8, 3, 6, 9, 10, 11, 12}},  // slots 3, 4, 5 rotated
        {1, 6, 6, {0, 1, 4, 2, 5, 0, 0, 3, 6, 0, 0, 0, 0}},       // Wilson clears 5, 6, 9..12
        {9, 6, 6, {0, 1, 4, 2, 5, 0, 0, 3, 6, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(ReaderTask(c.ge)));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        EXPECT_EQ(ctx.set.GEModelCode, c.ge);
        EXPECT_EQ(ctx.set.ModelParamCount, c.paramCount);
        EXPECT_EQ(ctx.set.FreeParamCount, c.freeCount);
        for (int s = 1; s <= 12; ++s) {
            const int b = c.blockOfSlot[s];
            EXPECT_DOUBLE_EQ(ctx.par.ParamStart[s], 100.0 * b) << "model " << c.ge << " slot " << s;
            EXPECT_DOUBLE_EQ(ctx.par.ParamInitial[s], 100.0 * b);
            EXPECT_EQ(ctx.par.ParamFree[s], b == 0 ? 0 : 1);
        }
    }
}

TEST(Fgetjb, VapourModelCodes) {
    struct Case {
        int fileCode;
        short code;
        double kij;
    };
    const Case cases[] = {{0, 1, 0.25}, {1, 2, 0.0}, {2, 2, 0.25}, {3, 4, 0.25}};
    for (const auto& c : cases) {
        TempFolder dir;
        Task t = ReaderTask(2);
        t.vapour = c.fileCode;
        t.kij[0] = 0.25;
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        EXPECT_EQ(ctx.set.VapourModelCode, c.code) << c.fileCode;
        EXPECT_DOUBLE_EQ(ctx.par.FitBinaryParams[7][1][2], c.kij) << c.fileCode;
    }
}

TEST(Fgetjb, RefusesWhatItCannotHold) {
    // Each refusal names the line and the value.
    const std::string kType = "Unbekannter Anpassungstyp in >to_fit.dat< !";
    const std::string kMany = "Zu viele Messpunkte in >to_fit.dat< (höchstens 100) !";
    struct Case {
        const char* what;
        int fitType;
        int points;
        short status;
        std::string message;
    };
    const Case cases[] = {
        {"fit type 3", 3, 2, 3, kType + " Zeile 55: Wert \"3\" nicht zulässig."},
        {"fit type -1", -1, 2, 3, kType + " Zeile 55: Wert \"-1\" nicht zulässig."},
        {"101 points", 0, 101, 3, kMany + " Zeile 56: Wert \"101\" nicht zulässig."},
        {"100 points", 0, 100, 0, ""},
        {"fit type 2", 2, 2, 0, ""},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Task t = ReaderTask(2);
        t.fitType = c.fitType;
        t.points.assign(static_cast<std::size_t>(c.points), {350.0, 100.0, 0.5, 0.6});
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), c.status) << c.what;
        EXPECT_EQ(ctx.console.log.size(), c.status == 0 ? 0u : 1u) << c.what;
        if (c.status != 0 && !ctx.console.log.empty()) {
            EXPECT_EQ(ctx.console.log[0], c.message) << c.what;
        }
    }
}

// A point count that does not match the points the file holds blames the
// count on line 56, not the record read as a point or as a constant.
TEST(Fgetjb, PointCountThatDoesNotMatchTheFileIsNamed) {
    for (const int stated : {23, 21, 1}) {
        TempFolder dir;
        Task t = ReaderTask(2);
        t.comp[0].code = "WAG";  // ten coefficients: blocks of unequal length
        t.comp[0].coeff.assign(10, 1.0);
        t.points.assign(22, {350.0, 100.0, 0.5, 0.6});
        auto records = ToFitRecords(t);
        ASSERT_EQ(records[55], "22");
        records[55] = std::to_string(stated);
        WriteRecords(dir.path() / "to_fit.dat", records);
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 2) << stated;
        ASSERT_EQ(ctx.console.log.size(), 1u) << stated;
        EXPECT_EQ(ctx.console.log[0],
                  "Fehler beim lesen der Datei >to_fit.dat< ! Zeile 56: Wert \"" +
                      std::to_string(stated) +
                      "\" nicht zulässig. Die Datei enthält 22 Messpunkte.");
    }
}

TEST(Fgetjb, TheNewestSpellingOfTheTaskIsRead) {
    // An old lower-case task beside the workbench's newer "TO_FIT.DAT": the
    // newer one is this fit's task, whichever spelling is older.
    for (const bool upperIsNew : {true, false}) {
        TempFolder dir;
        Task oldTask = ReaderTask(2), newTask = ReaderTask(2);
        oldTask.points = {{340.0, 90.0, 0.4, 0.5}};
        newTask.points = {{350.0, 100.0, 0.5, 0.6}, {360.0, 120.0, 0.25, 0.3}};
        const auto upper = dir.path() / "TO_FIT.DAT", lower = dir.path() / "to_fit.dat";
        WriteRecords(upperIsNew ? upper : lower, ToFitRecords(newTask));
        WriteRecords(upperIsNew ? lower : upper, ToFitRecords(oldTask));
        const auto now = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(upperIsNew ? upper : lower, now);
        std::filesystem::last_write_time(upperIsNew ? lower : upper, now - std::chrono::hours(1));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        EXPECT_EQ(ctx.dat.DataSetPoints[1], 2) << upperIsNew;
        EXPECT_FLOAT_EQ(ctx.dat.PointT[1][1], 350.0f) << upperIsNew;

        // The newer one damaged beside a good older one: the refusal names
        // the file it read.
        auto damaged = ToFitRecords(newTask);
        damaged.pop_back();
        WriteRecords(upperIsNew ? upper : lower, damaged);
        std::filesystem::last_write_time(upperIsNew ? upper : lower, now);
        fitting::FitContext refused;
        EXPECT_EQ(fitting::FGETJB(refused, dir.path()), 2);
        ASSERT_EQ(refused.console.log.size(), 1u);
        EXPECT_EQ(refused.console.log[0], std::string("Fehler beim lesen der Datei ") +
                                              (upperIsNew ? ">TO_FIT.DAT<" : ">to_fit.dat<") +
                                              " ! Die Datei endet nach Zeile 97.");
    }
}

TEST(Fgetjb, VirialCorrectionWithoutCriticalDataIsRefused) {
    // Critical temperature, pressure, density or molar mass 0: no second
    // virial coefficient. Refused for the virial models, for Redlich-Kwong
    // when Tc or pc is missing (its a and b), of no account for the ideal gas.
    for (const int k : {0, 1, 2, 3})
        for (const int vapour : {0, 1, 2, 3}) {
            TempFolder dir;
            Task t = ReaderTask(2);
            t.vapour = vapour;
            double* constants[] = {&t.comp[1].M, &t.comp[1].Tc, &t.comp[1].pc, &t.comp[1].rhoc};
            *constants[k] = 0.0;
            WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(t));
            fitting::FitContext ctx;
            const short status = fitting::FGETJB(ctx, dir.path());
            const bool rkWithoutVolume = vapour == 3 && (k == 0 || k == 3);
            if (vapour == 0 || rkWithoutVolume) {
                EXPECT_EQ(status, 0) << k << " " << vapour;
                continue;
            }
            EXPECT_EQ(status, 2) << k << " " << vapour;
            ASSERT_EQ(ctx.console.log.size(), 1u);
            EXPECT_EQ(ctx.console.log[0],
                      "Realgaskorrektur für Komponente 2 nicht berechenbar: kritische Daten "
                      "fehlen in >TO_FIT.DAT< !");
            fitting::FitContext run;
            EXPECT_EQ(fitting::GRADUX(run, dir.path()), 1);
            EXPECT_TRUE(common::FindFileNoCase(dir.path(), "from_fit.dat").empty());
        }
}

TEST(Fgetjb, MissingFileIsReportedAndNotCreated) {
    TempFolder dir;
    fitting::FitContext ctx;
    EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 1);
    ASSERT_EQ(ctx.console.log.size(), 1u);
    EXPECT_EQ(ctx.console.log[0], "Fehler beim öffnen der Datei >to_fit.dat< !");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1);
    // No result file: only the file through which the run held the folder.
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().filename(), ".gradux.lock");
}

// A second GRADUX in a folder where another run holds the exchange files is
// refused, naming that run; the other run's task and result stay as they
// are. Once that run has ended, the same start runs.
TEST(Fgetjb, SecondRunInTheFolderIsRefusedNamingTheFirst) {
    TempFolder dir;
    WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(ReaderTask(2)));
    WriteRecords(dir.path() / "from_fit.dat", {"the other run's result"});
    {
        common::ExchangeLock other;
        std::string refusal;
        ASSERT_TRUE(other.Take(dir.path(), "GRADUX", refusal)) << refusal;
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1);
        ASSERT_EQ(ctx.console.log.size(), 1u);
        EXPECT_EQ(ctx.console.log[0].rfind("Im Arbeitsordner " + dir.path().string() +
                                               " rechnet gerade GRADUX für eine andere Sitzung "
                                               "(Prozess " +
                                               std::to_string(::getpid()) + ", gestartet ",
                                           0),
                  0u)
            << ctx.console.log[0];
        std::vector<std::string> kept;
        common::ReadTextLines(dir.path() / "from_fit.dat", kept);
        EXPECT_EQ(kept, std::vector<std::string>{"the other run's result"});
    }
    fitting::FitContext ctx;
    fitting::GRADUX(ctx, dir.path());
    EXPECT_TRUE(ctx.console.log.empty() ||
                ctx.console.log[0].find("rechnet gerade") == std::string::npos);
}

TEST(Fgetjb, TasksThatCannotBeEvaluatedAreRefused) {
    // Each is refused with its message, and the program writes no result: a
    // result of an earlier run is gone too.
    // A damaged or refused record is named with its line and its text.
    auto read = [](int line, const std::string& value) {
        return "Fehler beim lesen der Datei >to_fit.dat< ! Zeile " + std::to_string(line) +
               ": Wert \"" + value + "\" nicht zulässig.";
    };
    // A point out of range names its line and the value.
    auto range = [](const std::string& value) {
        return "Messpunkt 2 in >to_fit.dat< unbrauchbar: verlangt sind T > 0, p > 0, x und y von "
               "0 bis 1, alles im Bereich einfach genauer Zahlen ! Zeile 58: Wert \"" +
               value + "\" nicht zulässig.";
    };
    struct Case {
        const char* what;
        std::function<void(Task&)> change;
        std::string message;
    };
    auto point = [](DataPoint p) { return [p](Task& t) { t.points[1] = p; }; };
    const Case cases[] = {
        {"lower-case vapour code of component 2", [](Task& t) { t.comp[1].code = "aug"; },
         read(96, "aug")},
        {"unknown vapour code of component 1", [](Task& t) { t.comp[0].code = "XYZ"; },
         read(76, "XYZ")},
        // A free flag other than -1 (fixed) and 0 (free) would leave its
        // parameter neither fitted nor reported as fixed.
        {"free flag 5 of block 1", [](Task& t) { t.blocks[0].flag = 5; }, read(1, "5")},
        {"free flag 1 of block 12", [](Task& t) { t.blocks[11].flag = 1; }, read(45, "1")},
        {"Wilson-volume flag 2 of component 1", [](Task& t) { t.comp[0].wilsonFlag = 2; },
         read(74, "2")},
        {"gE model 3", [](Task& t) { t.ge = 3; }, read(49, "3")},
        {"gE model 0", [](Task& t) { t.ge = 0; }, read(49, "0")},
        {"vapour model 4", [](Task& t) { t.vapour = 4; }, read(50, "4")},
        {"vapour model -1", [](Task& t) { t.vapour = -1; }, read(50, "-1")},
        {"no measured point", [](Task& t) { t.points.clear(); }, read(56, "0")},
        {"T = 0", point({0.0, 100.0, 0.5, 0.6}), range(".0000000E+00")},
        {"T < 0", point({-5.0, 100.0, 0.5, 0.6}), range("-.5000000E+01")},
        {"p = 0", point({350.0, 0.0, 0.5, 0.6}), range(".0000000E+00")},
        {"p < 0", point({350.0, -1.0, 0.5, 0.6}), range("-.1000000E+01")},
        {"x2 above 1", point({350.0, 100.0, 1.2, 0.6}), range(".1200000E+01")},
        {"x2 below 0", point({350.0, 100.0, -0.1, 0.6}), range("-.1000000E+00")},
        {"y2 above 1", point({350.0, 100.0, 0.5, 1.5}), range(".1500000E+01")},
        {"T beyond the float range", point({1e39, 100.0, 0.5, 0.6}), range(".1000000E+40")},
        {"p beyond the float range in Pa", point({350.0, 1e37, 0.5, 0.6}), range(".1000000E+38")},
        // ".1000000E+301" runs past the 12 columns of its field: cut to
        // ".1000000E+30" it would pass as 1e29 kPa.
        {"p = 1e300 kPa", point({350.0, 1e300, 0.5, 0.6}), range(".1000000E+301")},
        {"free parameter with its lower bound above its upper bound",
         [](Task& t) {
             t.blocks[2] = {0, 7000.0, 9000.0, 5000.0};
         },
         "Untergrenze über Obergrenze bei Parameter 3 in >to_fit.dat< ! Zeile 11: Untergrenze "
         "\".9000000E+04\" über Zeile 12: Obergrenze \".5000000E+04\"."},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        Task t = ReaderTask(2);
        c.change(t);
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 2) << c.what;
        ASSERT_EQ(ctx.console.log.size(), 1u) << c.what;
        EXPECT_EQ(ctx.console.log[0], c.message) << c.what;
        WriteRecords(dir.path() / "FROM_FIT.DAT", {"alt"});
        fitting::FitContext run;
        EXPECT_EQ(fitting::GRADUX(run, dir.path()), 1) << c.what;
        EXPECT_TRUE(common::FindFileNoCase(dir.path(), "from_fit.dat").empty()) << c.what;
    }
    // Damaged records: a bound beyond the range of a real (the upper bound of
    // block 1), letters in the pressure of point 2, a temperature of point 1
    // with a stray character; a point names its line and the field.
    for (const auto& [record, text, message] :
         {std::tuple<std::size_t, const char*, std::string>{3, ".1000000E+999",
                                                            read(4, ".1000000E+999")},
          {57, ".3500000E+03  abc",
           "Messpunkt 2 in >to_fit.dat< nicht lesbar ! Zeile 58: Wert \"abc\" nicht zulässig."},
          {56, ".35x0000E+03  .1000000E+03",
           "Messpunkt 1 in >to_fit.dat< nicht lesbar ! Zeile 57: Wert \".35x0000E+03\" nicht "
           "zulässig."},
          // A point without its y, or with T and p only: nothing is read as 0.
          {57, ".3600000E+03  .1200000E+03  .2500000E+00",
           "Messpunkt 2 in >to_fit.dat< nicht lesbar ! Zeile 58: y fehlt."},
          {57, ".3600000E+03  .1200000E+03",
           "Messpunkt 2 in >to_fit.dat< nicht lesbar ! Zeile 58: x fehlt."},
          {57, ".3600000E+03  .1200000E+03  .2500000E+00  .3000000E+00  x",
           "Messpunkt 2 in >to_fit.dat< nicht lesbar ! Zeile 58: Wert \"x\" nicht zulässig."},
          // Every record of one number holds that number and nothing else.
          {1, "2,5", read(2, "2,5")},
          {1, ".1000000E+03 kPa", read(2, ".1000000E+03 kPa")},
          {1, ".1000000E+03                    x", read(2, ".1000000E+03                    x")},
          {1, "", read(2, "")},
          {0, "-1   5", read(1, "-1   5")},
          {54, "0,1", read(55, "0,1")},
          {55, "2 Punkte", read(56, "2 Punkte")},
          {48, "-", read(49, "-")}}) {
        TempFolder dir;
        auto records = ToFitRecords(ReaderTask(2));
        ASSERT_EQ(records[56].substr(0, 12), ".3500000E+03");  // point 1
        records[record] = text;
        WriteRecords(dir.path() / "to_fit.dat", records);
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 2) << text;
        ASSERT_EQ(ctx.console.log.size(), 1u) << text;
        EXPECT_EQ(ctx.console.log[0], message);
    }
    // Crossed bounds of a fixed parameter are never used.
    {
        TempFolder dir;
        Task t = ReaderTask(2);
        t.blocks[2] = {-1, 7000.0, 9000.0, 5000.0};
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
    }
    // The edges of the ranges are accepted.
    TempFolder dir;
    Task t = ReaderTask(2);
    t.vapour = 3;
    t.points = {{350.0, 100.0, 0.0, 1.0}, {360.0, 120.0, 1.0, 0.0}};
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
    fitting::FitContext ctx;
    EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
}

// A line doubled or left out shifts every value after it: each such file is
// refused, never read with shifted values. A line left over after the last
// value the counts call for is named; blank lines at the end carry nothing.
TEST(Fgetjb, ShiftedLinesAreRefused) {
    const auto records = ToFitRecords(ReaderTask(2));
    for (std::size_t k = 0; k < records.size(); ++k) {
        for (const bool doubled : {true, false}) {
            auto shifted = records;
            if (doubled)
                shifted.insert(shifted.begin() + static_cast<std::ptrdiff_t>(k), records[k]);
            else
                shifted.erase(shifted.begin() + static_cast<std::ptrdiff_t>(k));
            TempFolder dir;
            WriteRecords(dir.path() / "TO_FIT.DAT", shifted);
            fitting::FitContext ctx;
            EXPECT_NE(fitting::FGETJB(ctx, dir.path()), 0)
                << (doubled ? "doubled" : "left out") << " line " << k + 1;
            ASSERT_EQ(ctx.console.log.size(), 1u) << k + 1;
            EXPECT_NE(ctx.console.log[0].find("Zeile"), std::string::npos) << ctx.console.log[0];
        }
    }
    const std::string kRead = "Fehler beim lesen der Datei >TO_FIT.DAT< ! ";
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> change;
        short status;
        std::string message;
    };
    const Case cases[] = {
        {"the first coefficient of component 2 doubled",
         [](auto& r) { r.insert(r.begin() + 96, r[96]); }, 2,
         kRead + "Zeile 99: Wert \"-.4000000E+04\" nach dem Ende der Eingabe."},
        {"a line after the last", [](auto& r) { r.push_back("0"); }, 2,
         kRead + "Zeile 99: Wert \"0\" nach dem Ende der Eingabe."},
        {"the last line left out", [](auto& r) { r.pop_back(); }, 2,
         kRead + "Die Datei endet nach Zeile 97."},
        {"blank lines after the last",
         [](auto& r) {
             r.insert(r.end(), {"", "  "});
         },
         0, ""},
    };
    for (const auto& c : cases) {
        auto changed = records;
        c.change(changed);
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", changed);
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), c.status) << c.what;
        if (c.status == 0) {
            EXPECT_TRUE(ctx.console.log.empty()) << c.what;
        } else {
            ASSERT_EQ(ctx.console.log.size(), 1u) << c.what;
            EXPECT_EQ(ctx.console.log[0], c.message) << c.what;
        }
    }
}

// Every value holds what its field holds: the workbench writes 32-bit reals,
// so a value beyond their range is no value of its; a quantity of a sign
// holds that sign; a free parameter starts within its bounds. Each is refused
// with its line and value before anything is computed.
TEST(Fgetjb, ValuesBeyondTheirFieldsAreRefused) {
    auto refused = [](int line, const std::string& value, const char* why) {
        return "Fehler beim lesen der Datei >TO_FIT.DAT< ! Zeile " + std::to_string(line) +
               ": Wert \"" + value + "\" nicht zulässig (" + why + ").";
    };
    const char* kRange = "außerhalb des Bereichs einfach genauer Zahlen";
    const char* kPositive = "verlangt: größer als 0";
    const char* kNotNegative = "verlangt: nicht negativ";
    struct Case {
        const char* what;
        int ge;
        std::function<void(Task&)> task;
        std::size_t record;  // replaced by text unless text is empty
        const char* text;
        std::string message;  // empty: accepted
    };
    auto none = [](Task&) {};
    const Case cases[] = {
        {"start of a free parameter", 2, none, 1, "1e308", refused(2, "1e308", kRange)},
        {"start of a fixed parameter", 2, [](Task& t) { t.blocks[2].flag = -1; }, 9,
         ".1000000E+309", refused(10, ".1000000E+309", kRange)},
        {"upper bound", 2, none, 3, "-.1000000E+40", refused(4, "-.1000000E+40", kRange)},
        {"vapour k(ij)", 2, none, 50, "1e39", refused(51, "1e39", kRange)},
        {"Antoine B of component 2", 2, none, 97, "1e308", refused(98, "1e308", kRange)},
        {"Wilson volume of component 1", 2, none, 74, "1e308", refused(75, "1e308", kRange)},
        {"critical temperature below 0", 2, none, 59, "-5", refused(60, "-5", kNotNegative)},
        {"UNIQUAC r of 0", 9, none, 83, "0", refused(84, "0", kPositive)},
        {"Wilson's fixed volume of 0", 1, [](Task& t) { t.comp[1].wilsonFlag = -1; }, 94, "0",
         refused(95, "0", kPositive)},
        {"Wagner's Tc of 0", 2,
         [](Task& t) {
             t.comp[1].code = "WAG";
             t.comp[1].coeff = {-7.8, 1.5, -2.8, 3.0, -1.2, 6.0, 0.0, 0.0, 0.0, 8090.0};
         },
         0, "", refused(105, ".0000000E+00", kPositive)},
        {"start above its upper bound", 2,
         [](Task& t) {
             t.blocks[4] = {0, 6000, -5000, 5000};
         },
         0, "",
         "Startwert außerhalb der Grenzen bei Parameter 5 in >TO_FIT.DAT< ! Zeile 18: "
         "Startwert \".6000000E+04\" nicht zwischen Zeile 19: Untergrenze \"-.5000000E+04\" und "
         "Zeile 20: Obergrenze \".5000000E+04\"."},
        // Accepted: the largest 32-bit real, UNIQUAC r of 0 for another
        // model, a fixed or an unused start outside its bounds.
        {"the largest 32-bit real", 2, none, 50, ".3402823E+39", ""},
        {"r of 0 for NRTL", 2, none, 83, "0", ""},
        {"fixed start outside its bounds", 2,
         [](Task& t) {
             t.blocks[4] = {-1, 6000, -5000, 5000};
         },
         0, "", ""},
        {"Wilson's unused third parameter", 1,
         [](Task& t) {
             t.blocks[6] = {0, 6000, -5000, 5000};
         },
         0, "", ""},
    };
    for (const auto& c : cases) {
        Task t = ReaderTask(c.ge);
        c.task(t);
        auto records = ToFitRecords(t);
        if (*c.text) records[c.record] = c.text;
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", records);
        fitting::FitContext ctx;
        EXPECT_EQ(fitting::FGETJB(ctx, dir.path()), c.message.empty() ? 0 : 2) << c.what;
        if (c.message.empty()) {
            EXPECT_TRUE(ctx.console.log.empty()) << c.what << ": " << ctx.console.log.front();
        } else {
            ASSERT_EQ(ctx.console.log.size(), 1u) << c.what;
            EXPECT_EQ(ctx.console.log[0], c.message) << c.what;
        }
    }
}

}  // namespace
