#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "common/tests/filesizelimit.h"
#include "common/testsupport/bindmount.h"
#include "common/testsupport/nrtl.h"
#include "common/textfile.h"
#include "fit_test_util.h"
#include "fitting/fitcore.h"

namespace {

using namespace fittest;

// 20 points between 330 and 350 K over the whole composition range.
void AddSyntheticPoints(Task& t, const GammaFn& gamma) {
    for (int k = 0; k < 20; ++k) {
        const double x2 = 0.03 + 0.94 * k / 19.0, x1 = 1 - x2;
        const double T = 330.0 + 20.0 * ((k * 7) % 20) / 19.0;
        double g1 = 0, g2 = 0;
        gamma(x1, T, g1, g2);
        const double p1 = x1 * g1 * Antoine(t.comp[0], T), p2 = x2 * g2 * Antoine(t.comp[1], T);
        t.points.push_back({T, p1 + p2, x2, p2 / (p1 + p2)});
    }
}

struct FitCase {
    const char* name;
    int ge;
    double A12, A21;
};

Task ModelTask(const FitCase& c) {
    Task t = BaseTask();
    t.ge = c.ge;
    t.blocks[0] = {0, 100.0, -2000.0, 5000.0};  // parameter 1-2, a
    t.blocks[3] = {0, 100.0, -2000.0, 5000.0};  // parameter 2-1, a
    const auto& a = t.comp[0];
    const auto& b = t.comp[1];
    if (c.ge == 2) {
        t.blocks[6] = {-1, 0.3, 0.0, 1.0};  // alpha, fixed
        AddSyntheticPoints(t, Nrtl(c.A12, c.A21, 0.3));
    } else if (c.ge == 1) {
        t.comp[0].wilsonFlag = t.comp[1].wilsonFlag = -1;  // fixed Wilson volumes
        AddSyntheticPoints(t, Wilson(c.A12, c.A21, a.wilsonVolume, b.wilsonVolume));
    } else {
        // r and q pass through 32-bit reals in the program.
        auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
        AddSyntheticPoints(t, Uniquac(c.A12, c.A21, f(a.r), f(a.q), f(b.r), f(b.q)));
    }
    return t;
}

TEST(FitEndToEnd, RecoversSyntheticParameters) {
    const FitCase cases[] = {
        {"NRTL", 2, 300.0, 150.0},
        {"Wilson", 1, 450.0, -80.0},
        {"UNIQUAC", 9, 250.0, -60.0},
    };
    for (const auto& c : cases) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(ModelTask(c)));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::GRADUX(ctx, dir.path()), 0) << c.name;
        const auto r = ReadResultValues(dir.path());
        // 22 values, then: no fall left, no parameter on a bound.
        ASSERT_EQ(r.size(), 24u) << c.name;
        EXPECT_EQ(r[22], 0.0) << c.name;
        EXPECT_EQ(r[23], 0.0) << c.name;
        EXPECT_NEAR(r[0], c.A12, 0.01 * std::fabs(c.A12)) << c.name;
        EXPECT_NEAR(r[3], c.A21, 0.01 * std::fabs(c.A21)) << c.name;
        EXPECT_LT(r[21], 1e-8) << c.name;
        EXPECT_GT(r[20], 0.0) << c.name;
        EXPECT_LT(r[20], 20000.0) << c.name;
        if (c.ge == 2) {
            EXPECT_NEAR(r[6], 0.3, 1e-7);  // fixed alpha written as read
        }
        for (int k = 12; k < 20; ++k) EXPECT_EQ(r[k], 0.0);
        EXPECT_TRUE(ctx.console.log.empty()) << c.name << ": " << ctx.console.log.front();
    }
}

TEST(FitEndToEnd, PublishedIsothermalDataSet) {
    // Methyl ethyl ketone (1) / toluene (2) at 50 °C: Smith, Van Ness and
    // Abbott, Introduction to Chemical Engineering Thermodynamics, Table 12.1,
    // with their Margules parameters A12 = 0.372, A21 = 0.198, i.e. the
    // Redlich-Kister A = (A12 + A21)/2 = 0.285, B = (A21 - A12)/2 = -0.087.
    const double P[] = {12.30, 15.51, 18.61, 21.63, 24.01, 25.92,
                        27.96, 30.12, 31.75, 34.15, 36.09};
    const double x1[] = {0.0,    0.0895, 0.1981, 0.3193, 0.4232, 0.5119,
                         0.6096, 0.7135, 0.7934, 0.9102, 1.0};
    const double y1[] = {0.0,    0.2716, 0.4565, 0.5934, 0.6815, 0.7440,
                         0.8050, 0.8639, 0.9048, 0.9590, 1.0};
    auto task = [&](int flag, double A, double B) {
        Task t = BaseTask();
        t.ge = 4;
        // At one temperature ln p = c1 reproduces the measured pure pressures.
        t.comp[0].code = "AUG";
        t.comp[0].coeff = {std::log(36.09), 0.0};
        t.comp[1].code = "AUG";
        t.comp[1].coeff = {std::log(12.30), 0.0};
        t.blocks[0] = {flag, A, -5.0, 5.0};
        t.blocks[3] = {flag, B, -5.0, 5.0};
        for (int k = 0; k < 11; ++k) t.points.push_back({323.15, P[k], 1 - x1[k], 1 - y1[k]});
        return t;
    };
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(task(-1, 0.285, -0.087)));
    fitting::FitContext pub;
    ASSERT_EQ(fitting::GRADUX(pub, dir.path()), 0);
    const auto published = ReadResultValues(dir.path());
    ASSERT_EQ(published.size(), 24u);
    EXPECT_EQ(published[20], 1.0);  // all fixed: one evaluation, its true value

    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(task(0, 0.0, 0.0)));
    fitting::FitContext fit;
    ASSERT_EQ(fitting::GRADUX(fit, dir.path()), 0);
    const auto fitted = ReadResultValues(dir.path());
    ASSERT_EQ(fitted.size(), 24u);
    EXPECT_LE(fitted[21], published[21]);
    EXPECT_NEAR(fitted[0], 0.285, 0.03);
    EXPECT_NEAR(fitted[3], -0.087, 0.03);
}

TEST(FitEndToEnd, EveryOptimizerIsReachable) {
    const FitCase nrtl{"NRTL", 2, 300.0, 150.0};
    for (short code = fitting::kOptRosenbrock; code <= fitting::kOptGlobal; ++code) {
        TempFolder dir;
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(ModelTask(nrtl)));
        fitting::FitContext ctx;
        ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
        ctx.set.OptimizerCode = code;
        // Settings that make each search do real work.
        ctx.set.OptimizerReals[2] = 0.05;  // OPTROS step
        ctx.set.OptimizerInts[2] = 20;     // batch of OPTSTO, OPTSGR
        for (int k = 11; k <= 20; ++k) ctx.set.OptimizerReals[k] = 0.05;
        ctx.set.OptimizerReals[3] = 0.1;  // OPTNEL edge
        ctx.set.OptimizerReals[4] = 1.0;  // reflection
        ctx.set.OptimizerReals[5] = 0.5;  // contraction
        ctx.set.OptimizerReals[6] = 2.0;  // expansion
        ctx.set.OptimizerInts[4] = -100;  // OPTGLO: minimise, final search
        ctx.set.OptimizerInts[5] = 20;
        ctx.set.OptimizerInts[6] = 3;
        ctx.set.OptimizerInts[7] = 3;
        // Objective at the start (100 K, 100 K) for comparison.
        fitting::FitContext start = ctx;
        start.par.ParamFree = {};
        start.set.OptimizerCode = fitting::kOptDirectSearch;
        const auto r0 = fitting::RunFit(start, dir.path());
        ASSERT_TRUE(r0.ok);
        const double f0 = start.set.ObjectiveValue();

        const auto r = fitting::RunFit(ctx, dir.path());
        ASSERT_TRUE(r.ok) << "code " << code;
        const double f = ctx.set.ObjectiveValue();
        EXPECT_LT(f, 1e-3 * f0) << "code " << code;
        // The searches that end at the minimum say nothing more; the random
        // search with quasi-gradients and Levenberg-Marquardt stop where a
        // step along the gradient still lowers the objective, and say so.
        if (code == fitting::kOptRandomQuasiGradient || code == fitting::kOptLevenbergMarquardt) {
            EXPECT_TRUE(r.stillFalls) << "code " << code;
            EXPECT_NE(ctx.console.log.back().find("Noch kein Minimum der Zielfunktion erreicht"),
                      std::string::npos)
                << "code " << code;
        } else if (code != fitting::kOptRandom) {
            EXPECT_FALSE(r.stillFalls) << "code " << code;
        }
        if (code == fitting::kOptRosenbrock || code == fitting::kOptDirectSearch ||
            code == fitting::kOptNelderMead || code == fitting::kOptLevenbergMarquardt ||
            code == fitting::kOptGlobal) {
            EXPECT_NEAR(r.table[1][1][2], 300.0, 3.0) << "code " << code;
            EXPECT_NEAR(r.table[2][2][1], 150.0, 1.5) << "code " << code;
            EXPECT_LT(f, 1e-8) << "code " << code;
        }
        // The reported objective is that of the parameters written.
        fitting::FitContext check = start;
        check.par.ParamInitial[1] = r.table[1][1][2];
        check.par.ParamInitial[2] = r.table[2][2][1];
        ASSERT_TRUE(fitting::RunFit(check, dir.path()).ok);
        EXPECT_NEAR(check.set.ObjectiveValue(), f, 1e-12 + 1e-9 * f) << "code " << code;
        if (code == fitting::kOptGlobal) {
            EXPECT_TRUE(fs::exists(dir.path() / "gradux.prt"));
        }
    }
}

TEST(FitEndToEnd, AllFixedGivesTheTrueObjective) {
    Task t = ModelTask({"NRTL", 2, 300.0, 150.0});
    t.blocks[0].flag = t.blocks[3].flag = -1;
    t.blocks[0].start = 300.0;
    t.blocks[3].start = 150.0;
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
    fitting::FitContext ctx;
    ASSERT_EQ(fitting::GRADUX(ctx, dir.path()), 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir.path() / "from_fit.dat", lines));
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], " 0.3000000E+03");
    EXPECT_EQ(lines[3], " 0.1500000E+03");
    EXPECT_EQ(lines[20], "     1");  // not the reader's preset 2087
    EXPECT_LT(std::strtod(lines[21].c_str(), nullptr), 1e-10);
    EXPECT_EQ(lines[22], "     0");
    EXPECT_EQ(lines[23], "     0");
}

TEST(FitEndToEnd, PenaltySizedObjectiveFailsTheFitAndNamesThePoint) {
    // A measured pressure of 1E-12 kPa against some 10 kPa calculated: a
    // relative deviation of 1E+13, a squared term near 1E+26 at any parameter.
    Task t = ModelTask({"NRTL", 2, 300.0, 150.0});
    const std::size_t bad = 2;
    t.points[bad].p = 1e-12;
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
    fitting::FitContext ctx;
    EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "from_fit.dat"));
    ASSERT_FALSE(ctx.console.log.empty());
    char expected[160];
    std::snprintf(expected, sizeof expected,
                  "Anpassung fehlgeschlagen: Messpunkt %zu nicht berechenbar "
                  "(T = %.2f K, p = %.3f kPa)",
                  bad + 1, static_cast<double>(static_cast<float>(t.points[bad].T)), 0.0);
    EXPECT_EQ(ctx.console.log.back(), expected);
}

TEST(FitEndToEnd, PointThatNeverEvaluatesFailsTheFitAndNamesIt) {
    // Wagner vapour pressure of component 2 with Tc = tc: points above tc have
    // no vapour pressure at any parameter. Such a point costs the penalty in
    // every fit type; a best objective that still carries it is no fit.
    struct Case {
        const char* what;
        int fitType;
        double tc;
    };
    const Case cases[] = {
        {"T-p-x-y, every point above Tc", 1, 300.0}, {"T-x-y, every point above Tc", 2, 300.0},
        {"T-p-x, some points above Tc", 0, 345.0},   {"T-p-x-y, some points above Tc", 1, 345.0},
        {"T-x-y, some points above Tc", 2, 345.0},
    };
    for (const auto& c : cases) {
        Task t = ModelTask({"NRTL", 2, 300.0, 150.0});
        t.fitType = c.fitType;
        t.comp[1].code = "WAG";
        t.comp[1].coeff = {-7.76451, 1.45838, -2.77580, 3.0, -1.23303, 6.0, 0.0, 0.0, c.tc, 8090.0};
        std::size_t first = 0;
        while (first < t.points.size() && static_cast<float>(t.points[first].T) <= c.tc) ++first;
        ASSERT_LT(first, t.points.size());
        TempFolder dir;
        WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
        std::ostringstream out;
        fitting::FitContext ctx;
        ctx.console.out = &out;
        EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1) << c.what;
        EXPECT_FALSE(fs::exists(dir.path() / "from_fit.dat")) << c.what;
        char expected[160];
        std::snprintf(
            expected, sizeof expected,
            "Anpassung fehlgeschlagen: Messpunkt %zu nicht berechenbar "
            "(T = %.2f K, p = %.3f kPa)",
            first + 1, static_cast<double>(static_cast<float>(t.points[first].T)),
            static_cast<double>(static_cast<float>(t.points[first].p) * 1000.0f) / 1000.0);
        ASSERT_FALSE(ctx.console.log.empty()) << c.what;
        EXPECT_EQ(ctx.console.log.back(), expected) << c.what;
        // Repeated per point and evaluation, each text reaches the output once
        // and once more with its count.
        const std::string text = out.str();
        EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 10) << c.what << "\n" << text;
        EXPECT_NE(text.find(" Temperatur ist grösser Tc für Wagner !! (insgesamt "),
                  std::string::npos)
            << c.what;
    }
}

TEST(FitEndToEnd, FailedWriteIsReportedAsSuch) {
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0})));
    // A folder of that name: the file can be written but not put in its place.
    fs::create_directories(dir.path() / "from_fit.dat" / "x");
    fitting::FitContext ctx;
    EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1);
    ASSERT_FALSE(ctx.console.log.empty());
    EXPECT_EQ(ctx.console.log.back(),
              "Fehler beim Schreiben von >from_fit.dat< !\n Unter diesem Namen steht ein Ordner");
    EXPECT_TRUE(fs::is_directory(dir.path() / "from_fit.dat"));
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
}

TEST(FitEndToEnd, FullDiskLeavesNoResult) {
    // The result of an earlier run is removed when the run starts, so a run
    // that cannot write its own leaves none that looks like it.
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0})));
    {
        std::ofstream old(dir.path() / "from_fit.dat", std::ios::binary);
        old << "alt\r\n";
    }
    fitting::FitContext ctx;
    {
        common::testing::FileSizeLimit limit(64);
        EXPECT_EQ(fitting::GRADUX(ctx, dir.path()), 1);
    }
    ASSERT_FALSE(ctx.console.log.empty());
    EXPECT_EQ(ctx.console.log.back(), "Fehler beim Schreiben von >from_fit.dat< !\n Datei zu groß");
    EXPECT_FALSE(fs::exists(dir.path() / "from_fit.dat"));
}

TEST(FitEndToEnd, LevenbergMarquardtNeedsEnoughResiduals) {
    Task t = ModelTask({"NRTL", 2, 300.0, 150.0});
    t.points.resize(1);
    TempFolder dir;
    WriteRecords(dir.path() / "to_fit.dat", ToFitRecords(t));
    fitting::FitContext ctx;
    ASSERT_EQ(fitting::FGETJB(ctx, dir.path()), 0);
    ctx.set.OptimizerCode = fitting::kOptLevenbergMarquardt;
    EXPECT_FALSE(fitting::RunFit(ctx, dir.path()).ok);
    EXPECT_EQ(ctx.console.log.back(), "Zu wenige Messpunkte für Levenberg-Marquardt");
    EXPECT_DOUBLE_EQ(fitting::DPMPAR(1), 1e-15);
    EXPECT_DOUBLE_EQ(std::sqrt(fitting::DPMPAR(1)), 3.1622776601683795e-08);
}

TEST(FitEndToEnd, ProgramAsProcess) {
    const fs::path program = fs::path(OSTREL_PROGRAM_DIR) / "gradux";
    ASSERT_TRUE(fs::exists(program));
    TempFolder dir;
    WriteRecords(dir.path() / "TO_FIT.DAT", ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0})));
    const std::string cmd =
        "cd '" + dir.path().string() + "' && '" + program.string() + "' < /dev/null > out.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(common::ReadTextLines(dir.path() / "from_fit.dat", lines));
    EXPECT_EQ(lines.size(), 24u);

    // Without an input file: a message, exit code 1, no result, no waiting.
    TempFolder empty;
    const std::string cmd2 = "cd '" + empty.path().string() + "' && '" + program.string() +
                             "' < /dev/null > out.txt 2>&1";
    EXPECT_NE(std::system(cmd2.c_str()), 0);
    EXPECT_FALSE(fs::exists(empty.path() / "from_fit.dat"));
    std::vector<std::string> out;
    ASSERT_TRUE(common::ReadTextLines(empty.path() / "out.txt", out));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], " Fehler beim öffnen der Datei >to_fit.dat< !");
}

// A run killed while it wrote its result leaves the temporary file of the
// write; the next start removes it, but never the file of a writer that
// still runs (here this test process) nor another file of the pattern.
TEST(FitEndToEnd, TemporaryFileOfAKilledRunIsRemovedAtStart) {
    const fs::path program = fs::path(OSTREL_PROGRAM_DIR) / "gradux";
    ASSERT_TRUE(fs::exists(program));
    for (const bool readable : {true, false}) {
        TempFolder dir;
        if (readable)
            WriteRecords(dir.path() / "TO_FIT.DAT",
                         ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0})));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            std::ofstream(common::AtomicTempPath(dir.path() / "from_fit.dat"), std::ios::binary)
                << "   0.1234";
            ::kill(::getpid(), SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string own = common::AtomicTempPath(dir.path() / "from_fit.dat").string();
        const std::string ownPid = std::to_string(::getpid());
        const std::string killed =
            own.substr(0, own.rfind(ownPid)) + std::to_string(child) + ".tmp";
        ASSERT_TRUE(fs::exists(killed));
        const fs::path running = common::AtomicTempPath(dir.path() / "from_fit.dat");
        // The killed run's temporary of another file: not this program's
        // (a written result then removes it too, once older than a grace).
        fs::path other = killed;
        other.replace_filename(".to_fit" + other.filename().string().substr(9));
        std::ofstream(running, std::ios::binary) << "x";
        std::ofstream(other, std::ios::binary) << "x";

        const std::string cmd = "cd '" + dir.path().string() + "' && '" + program.string() +
                                "' < /dev/null > out.txt 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()) == 0, readable);
        EXPECT_FALSE(fs::exists(killed)) << readable;
        EXPECT_TRUE(fs::exists(running)) << readable;
        if (!readable) {
            EXPECT_TRUE(fs::exists(other));
        }
        EXPECT_EQ(fs::exists(dir.path() / "from_fit.dat"), readable);
    }
}

// Runs GRADUX from programDir in dir as a user does; its standard output
// goes to out.txt. The exit code, or -1.
int RunGradux(const fs::path& programDir, const fs::path& dir) {
    const std::string cmd = "cd '" + dir.string() + "' && '" + (programDir / "gradux").string() +
                            "' < /dev/null > out.txt 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A point line that lacks its y is refused with its line: the fit does not
// run on y = 0, and no result is written.
TEST(FitEndToEnd, PointWithoutItsVapourFractionIsRefused) {
    TempFolder dir;
    auto records = ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0}));
    ASSERT_EQ(records[55], "20");
    records[60] = records[60].substr(0, 42);  // point 5 with T, p and x only
    WriteRecords(dir.path() / "TO_FIT.DAT", records);
    EXPECT_NE(RunGradux(OSTREL_PROGRAM_DIR, dir.path()), 0);
    EXPECT_EQ(ReadText(dir.path() / "out.txt"),
              " Messpunkt 5 in >TO_FIT.DAT< nicht lesbar ! Zeile 61: y fehlt.\n");
    EXPECT_TRUE(common::FindFileNoCase(dir.path(), "from_fit.dat").empty());
}

// The program's own folder is only read: a result name that leads into it,
// through a symbolic or a hard link, leaves the file there as it was; the
// result is a file of the work folder. GRADUX runs from a copy of itself.
TEST(FitEndToEnd, ResultIsNeverWrittenIntoTheProgramFolder) {
    TempFolder prog;
    fs::create_directories(prog.path() / "help");
    fs::copy_file(fs::path(OSTREL_PROGRAM_DIR) / "gradux", prog.path() / "gradux");
    const fs::path page = prog.path() / "help" / "17000.htm";
    const fs::path params = prog.path() / "MODUNIF4B.PAR";
    WriteRecords(page, {"Hilfe"});
    WriteRecords(params, {"Parameter"});
    const auto task = ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0}));
    for (const bool hard : {false, true}) {
        TempFolder dir;
        WriteRecords(dir.path() / "TO_FIT.DAT", task);
        if (hard)
            fs::create_hard_link(page, dir.path() / "from_fit.dat");
        else
            fs::create_symlink(params, dir.path() / "FROM_FIT.DAT");
        EXPECT_EQ(RunGradux(prog.path(), dir.path()), 0) << hard;
        const fs::path result = common::FindFileNoCase(dir.path(), "from_fit.dat");
        EXPECT_FALSE(fs::is_symlink(result)) << hard;
        EXPECT_EQ(fs::hard_link_count(result), 1u) << hard;
        EXPECT_EQ(ReadText(page), "Hilfe\r\n");
        EXPECT_EQ(ReadText(params), "Parameter\r\n");
    }
    // The work folder is a folder of the program folder reached by a link:
    // a work folder the user placed in the program folder is written.
    fs::create_directory_symlink(prog.path() / "help", prog.path() / "hilfe");
    WriteRecords(prog.path() / "help" / "TO_FIT.DAT", task);
    EXPECT_EQ(RunGradux(prog.path(), prog.path() / "hilfe"), 0);
    EXPECT_EQ(ReadText(page), "Hilfe\r\n");
    EXPECT_EQ(ReadText(params), "Parameter\r\n");
    EXPECT_TRUE(fs::exists(prog.path() / "help" / "from_fit.dat"));
}

// GRADUX run in the program folder's help reached through a bind mount
// (mount --bind <program folder>/help <work>/h) writes no result into the
// help and says why; the help holds what it held.
TEST(FitEndToEnd, ResultIsNeverWrittenIntoTheProgramFolderThroughAMount) {
    TempFolder prog, work;
    fs::create_directories(prog.path() / "help");
    fs::create_directories(work.path() / "h");
    fs::copy_file(fs::path(OSTREL_PROGRAM_DIR) / "gradux", prog.path() / "gradux");
    WriteRecords(prog.path() / "help" / "17000.htm", {"Hilfe"});
    WriteRecords(prog.path() / "help" / "TO_FIT.DAT",
                 ToFitRecords(ModelTask({"NRTL", 2, 300.0, 150.0})));
    const fs::path said = work.path() / "out.txt";
    const auto check = [&]() -> std::string {
        const std::string cmd = "cd '" + (work.path() / "h").string() + "' && '" +
                                (prog.path() / "gradux").string() + "' < /dev/null > '" +
                                said.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? std::string()
                                                             : "GRADUX ended without a failure\n";
    };
    std::string failures;
    if (testsupport::RunWithBindMounts({{prog.path() / "help", work.path() / "h"}}, check,
                                       failures) == testsupport::MountRun::NotPermitted)
        GTEST_SKIP() << "this process may not mount";
    EXPECT_EQ(failures, "");
    std::vector<std::string> help;
    for (const auto& e : fs::directory_iterator(prog.path() / "help"))
        help.push_back(e.path().filename().string());
    std::sort(help.begin(), help.end());
    EXPECT_EQ(help, (std::vector<std::string>{"17000.htm", "TO_FIT.DAT"}));
    EXPECT_EQ(ReadText(prog.path() / "help" / "17000.htm"), "Hilfe\r\n");
    EXPECT_NE(ReadText(said).find((prog.path() / "help" / "from_fit.dat").string()),
              std::string::npos)
        << ReadText(said);
}

}  // namespace
