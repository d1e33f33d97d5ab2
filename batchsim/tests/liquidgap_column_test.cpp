// A seven-component column in which every liquid splits: ethyl acetate,
// carbon tetrachloride, n-hexane, ethanol, water, n-decane and 1-propanol,
// UNIFAC, four stages, reflux 0.016, as the batch window writes it from the
// sample databank. The one-liquid column model has no solution there that
// means anything. Checked here on its own: the groups read from the file,
// the parameters from the parameter file, UNIFAC written out, and the
// tangent-plane distance over a grid of trial liquids.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch_test_util.h"
#include "batchsim/equilibrium.h"
#include "eq_test_util.h"
#include "unifac_textbook.h"

namespace {

using namespace batchtest;
using batchsim::BatchContext;
using batchsim::ScriptedScreen;

const fs::path kColumnFile = fs::path(OSTREL_SOURCE_DIR) / "batchsim" / "tests" / "data" /
                             "water_alkanes_alcohols_unifac.dat";

std::vector<std::string> FileLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// The group lists of the file: n from its first line, the n lines
// "count,entry,..." (entry = number * 1000 + subgroup) that follow the
// component blocks.
std::vector<std::map<int, int>> GroupsOfTheFile(const std::vector<std::string>& lines) {
    const int n = std::stoi(lines.at(0));
    std::vector<std::map<int, int>> groups;
    for (std::size_t k = 16; k < lines.size() && static_cast<int>(groups.size()) < n; ++k) {
        if (lines[k].find(',') == std::string::npos) continue;
        std::stringstream fields(lines[k]);
        std::string f;
        std::getline(fields, f, ',');
        std::map<int, int> g;
        while (std::getline(fields, f, ',')) g[std::stoi(f) % 1000] += std::stoi(f) / 1000;
        groups.push_back(g);
    }
    return groups;
}

// The UNIFAC parameter file read by blanks: interaction records "m n a_mn b c
// a_nm b c", then subgroup records "k name R Q main-group ...".
void ReadParameters(const fs::path& file, BatchContext& ctx) {
    auto& u = ctx.uni;
    const std::vector<std::string> lines = FileLines(file);
    std::size_t at = 0;
    const int interactions = std::stoi(lines.at(at++));
    for (int r = 0; r < interactions; ++r) {
        std::stringstream s(lines.at(at++));
        int m = 0, k = 0;
        double a[6] = {};
        s >> m >> k >> a[0] >> a[1] >> a[2] >> a[3] >> a[4] >> a[5];
        u.GroupInteractionA[m][k] = a[0];
        u.GroupInteractionA[k][m] = a[3];
    }
    const int subgroups = std::stoi(lines.at(at++));
    for (int r = 0; r < subgroups; ++r) {
        std::stringstream s(lines.at(at++));
        int k = 0, main = 0;
        std::string name;
        double R = 0, Q = 0;
        s >> k >> name >> R >> Q >> main;
        u.SubgroupR[k] = R;
        u.SubgroupQ[k] = Q;
        u.SubgroupMainGroup[k] = static_cast<std::int16_t>(main);
    }
}

// The liquids of the first time step of the one-liquid answer the column got
// at tolerance 1e-4 from the relaxation run (mean balance error 9.2e-4,
// beneath its test of 1e-3) before the program checked its liquids:
// temperature (degC) and mole fractions, from the still to the head.
struct Liquid {
    double t;
    std::vector<double> x;
};
const Liquid kFirstStep[] = {
    {65.55115971,
     {0.139866053578, 0.0619172967639, 0.0944094085111, 0.216345418531, 0.237110246965,
      0.081790643211, 0.168560932439}},
    {66.28414176,
     {0.0321102063925, 0.00278881812922, 0.0039836982756, 0.160559254942, 0.713113126437,
      0.000738722636042, 0.0867061731877}},
    {66.10595292,
     {0.0518229963934, 0.0071379661366, 0.0100323988928, 0.203721126586, 0.597640673134,
      0.00303904590936, 0.126605792948}},
    {66.0416212,
     {0.0626992523164, 0.0104468242758, 0.0146355772324, 0.220163663919, 0.541610584744,
      0.00543655802351, 0.145007539489}},
    {65.67742991,
     {0.0736477478044, 0.0142730006308, 0.0200070883018, 0.231732122328, 0.49666392821,
      0.00855340480949, 0.155122707915}},
    {55.44336825,
     {0.140725401312, 0.117665791867, 0.298779069078, 0.151425589983, 0.229879634467,
      0.0102366563271, 0.0512878569656}},
};

// The least tangent-plane distance of liquid x at T (K) over the trial
// liquids of a grid of step 1/10 in the mole fractions, each then followed
// by successive substitution (w_i = x_i gamma_i(x) / gamma_i(w), normalised)
// from the ten best.
double LeastTangentPlaneDistance(const BatchContext& tables,
                                 const std::vector<std::map<int, int>>& groups, double T,
                                 const std::vector<double>& x, std::vector<double>& at) {
    const std::size_t n = x.size();
    const std::vector<double> lnx = eqtest::TextbookLnGamma(tables, false, T, groups, x);
    std::vector<double> d(n);
    for (std::size_t i = 0; i < n; ++i) d[i] = std::log(x[i]) + lnx[i];
    const auto tpd = [&](const std::vector<double>& w) {
        const std::vector<double> lnw = eqtest::TextbookLnGamma(tables, false, T, groups, w);
        double s = 0.0;
        for (std::size_t i = 0; i < n; ++i) s += w[i] * (std::log(w[i]) + lnw[i] - d[i]);
        return s;
    };
    // Grid points k_i / 10 with sum k_i = 10, zeros as 1e-4.
    std::vector<std::pair<double, std::vector<double>>> found;
    std::vector<int> k(n, 0);
    const std::function<void(std::size_t, int)> grid = [&](std::size_t i, int left) {
        if (i + 1 == n) {
            k[i] = left;
            std::vector<double> w(n);
            double s = 0.0;
            for (std::size_t j = 0; j < n; ++j) s += w[j] = std::max(k[j] / 10.0, 1e-4);
            for (double& v : w) v /= s;
            found.emplace_back(tpd(w), w);
            return;
        }
        for (int v = 0; v <= left; ++v) {
            k[i] = v;
            grid(i + 1, left - v);
        }
    };
    grid(0, 10);
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    double least = found.front().first;
    at = found.front().second;
    for (std::size_t s = 0; s < 10 && s < found.size(); ++s) {
        std::vector<double> w = found[s].second;
        for (int it = 0; it < 200; ++it) {
            const std::vector<double> lnw = eqtest::TextbookLnGamma(tables, false, T, groups, w);
            double sum = 0.0;
            for (std::size_t i = 0; i < n; ++i) sum += w[i] = std::exp(d[i] - lnw[i]);
            for (double& v : w) v /= sum;
            const double value = tpd(w);
            if (value < least) {
                least = value;
                at = w;
            }
        }
    }
    return least;
}

TEST(LiquidGapColumn, EveryLiquidOfTheOneLiquidAnswerSplits) {
    const std::vector<std::string> lines = FileLines(kColumnFile);
    ASSERT_EQ(lines.size(), 646u);
    const std::vector<std::map<int, int>> groups = GroupsOfTheFile(lines);
    // Ethyl acetate, CCl4, n-hexane, ethanol, water, n-decane, 1-propanol.
    const std::vector<std::map<int, int>> expected = {
        {{1, 1}, {2, 1}, {21, 1}}, {{52, 1}}, {{1, 2}, {2, 4}},
        {{1, 1}, {2, 1}, {14, 1}}, {{16, 1}}, {{1, 2}, {2, 8}},
        {{1, 1}, {2, 2}, {14, 1}}};
    ASSERT_EQ(groups, expected);
    BatchContext tables;
    ReadParameters(eqtest::BatchDataDir() / "ounif1.par", tables);
    // Water with CH2 in the published table (Hansen et al. 1991): 300 and 1318 K.
    ASSERT_EQ(tables.uni.GroupInteractionA[1][7], 1318.0);
    ASSERT_EQ(tables.uni.GroupInteractionA[7][1], 300.0);

    // The program's own test, with its UNIFAC from its tables, agrees.
    BatchContext program;
    eqtest::LoadShipped(program, "ounif1.par");
    program.mod.ComponentCount = 7;
    program.mod.GeModelCode = batchsim::kBatchUnifac;
    for (int i = 1; i <= 7; ++i) {
        auto& g = program.comp.ComponentGroups[i];
        g[0] = static_cast<int>(groups[i - 1].size());
        int m = 1;
        for (auto [sub, count] : groups[i - 1]) g[m++] = count * 1000 + sub;
    }
    int position = 1;
    for (const Liquid& liquid : kFirstStep) {
        std::vector<double> trial;
        const double least =
            LeastTangentPlaneDistance(tables, groups, liquid.t + 273.15, liquid.x, trial);
        // Far below 0: the liquid lies inside the gap, not on its edge.
        EXPECT_LT(least, -1e-3) << "position " << position;
        batchsim::ComponentArray x{};
        for (int i = 1; i <= 7; ++i) x[i] = liquid.x[static_cast<std::size_t>(i - 1)];
        EXPECT_TRUE(batchsim::LiquidSplits(program, liquid.t, x)) << "position " << position;
        ++position;
    }
}

// The program says so at every tolerance: whether a step met the tolerance
// or not, the run ends without a result in the first step, naming a
// position whose liquid splits. As the file comes, at 1e-4, the relaxation
// run meets its test in the first step.
TEST(LiquidGapColumn, RunEndsWithoutResultAtEveryTolerance) {
    const std::vector<std::string> original = FileLines(kColumnFile);
    ASSERT_EQ(original[14], ".1000000E-03");
    const std::string split =
        ": die Flüssigkeit an Position 1 zerfällt in zwei flüssige Phasen, das Kolonnenmodell "
        "rechnet mit einer flüssigen Phase";
    for (const char* tolerance : {".1000000E-03", ".1000000E-04", ".1000000E-07"}) {
        TempFolder dir;
        std::vector<std::string> lines = original;
        lines[14] = tolerance;
        WriteRecords(dir.path() / "TO_BATCH.DAT", lines);
        ScriptedScreen screen;
        screen.attended = false;
        auto ctx = MakeContext(dir.path(), screen);
        EXPECT_EQ(batchsim::OSTRELBATCH(*ctx), 1) << tolerance;
        EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat")) << tolerance;
        ASSERT_FALSE(screen.boxes.empty()) << tolerance;
        const std::string& text = screen.boxes.back().text;
        EXPECT_EQ(text.rfind("Rechnung ohne Ergebnis beendet: Zeitschritt 1", 0), 0u) << text;
        ASSERT_GT(text.size(), split.size());
        EXPECT_EQ(text.substr(text.size() - split.size()), split) << text;
    }
}

// The program as the window starts it, on the file, without a display: the
// console says why and no result is left.
TEST(LiquidGapColumn, ProgramOnTheFileSaysTheLiquidSplits) {
    const fs::path exe = fs::path(OSTREL_PROGRAM_DIR) / "ostrelbatch";
    ASSERT_TRUE(fs::exists(exe));
    TempFolder dir;
    fs::copy_file(kColumnFile, dir.path() / "TO_BATCH.DAT");
    const std::string cmd = "cd '" + dir.path().string() + "' && OSTREL_CONSOLE=headless '" +
                            exe.string() + "' 2> console.txt > /dev/null";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(fs::exists(dir.path() / "from_batch.dat"));
    std::ifstream in(dir.path() / "console.txt", std::ios::binary);
    const std::string console((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_NE(console.find("[OK] Rechnung ohne Ergebnis beendet: Zeitschritt 1: die Flüssigkeit an "
                           "Position 1 zerfällt in zwei flüssige Phasen, das Kolonnenmodell "
                           "rechnet mit einer flüssigen Phase"),
              std::string::npos)
        << console;
}

}  // namespace
