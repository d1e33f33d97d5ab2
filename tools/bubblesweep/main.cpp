// Sweep of the batch simulator's phase-equilibrium routines over the mixtures
// of the "TO_BATCH.DAT" files under a folder (as `batchsweep --keep DIR
// --program /bin/true` writes them for random columns without running them):
//
//   bubblesweep DIR
//
// For each mixture and a set of random liquid compositions (some with traces
// down to 1e-300 and exact zeros) and stage pressures of the column:
//  - AKT at every 10 K from 250 to 550 K: how often it has no value;
//  - the bubble point by an independent bracketing solve (a scan of ln sum y
//    over 1/T from 60 to 2000 K, then bisection), and SIEDE from the
//    window's estimate and from poor starts (-300, 0, 150, 1000, 3000 K):
//    how often SIEDE finds no bubble point where one exists, and the largest
//    difference from the bracketed one.
// Ends with 1 when AKT has no value at one of those temperatures or SIEDE
// finds no bubble point where one exists.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../usage.h"
#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"

namespace {

namespace fs = std::filesystem;
using namespace batchsim;

// ln sum y at T (K) of the work liquid, with the routines SIEDE calls but
// without its iteration; false where a routine has no value.
bool LnSumY(BatchContext& ctx, double T, double& L) {
    auto& ph = ctx.ph;
    const int n = ctx.mod.ComponentCount;
    ph.WorkTemperatureK = T;
    ph.WorkTemperatureC = T - kT0;
    if (ctx.mod.GeModelCode == 1) {
        for (int i = 1; i <= n; ++i) ph.WorkActivityCoefficient[i] = 1.0;
    } else if (AKT(ctx) != 0) {
        return false;
    }
    DAMPFDR(ctx);
    // The vapour correction at the vapour of the last evaluation, repeated
    // until that vapour settles.
    for (int pass = 0; pass < (ctx.mod.VapourModelCode == batchsim::kBatchIdealGas ? 1 : 30);
         ++pass) {
        if (ctx.mod.VapourModelCode == batchsim::kBatchIdealGas) {
            for (int i = 1; i <= n; ++i) ph.WorkFugacityCoeff[i] = 1.0;
        } else {
            double sy = 0.0;
            for (int i = 1; i <= n; ++i) sy += ph.WorkVapourComposition[i];
            if (!(sy > 0.0)) return false;
            for (int i = 1; i <= n; ++i) ph.WorkVapourComposition[i] /= sy;
            if (EPF(ctx) != 0) return false;
        }
        double S = 0.0;
        for (int i = 1; i <= n; ++i) {
            ph.WorkVapourComposition[i] = ph.WorkLiquidComposition[i] * ph.WorkVapourPressure[i] *
                                          ph.WorkActivityCoefficient[i] / ph.WorkPressure /
                                          ph.WorkFugacityCoeff[i];
            S += ph.WorkVapourComposition[i];
        }
        if (!(S > 0.0) || !std::isfinite(S)) return false;
        L = std::log(S);
    }
    return true;
}

// The lowest bubble point between 60 and 2000 K by a scan in 1/T and
// bisection; 0 when ln sum y does not pass through zero there.
double BracketedBubblePoint(BatchContext& ctx) {
    const ComponentArray y0 = ctx.ph.WorkVapourComposition;
    double uPrev = 0.0, lPrev = 0.0;
    bool have = false;
    for (double u = 1.0 / 60.0; u > 1.0 / 2000.0; u *= 0.98) {
        ctx.ph.WorkVapourComposition = y0;
        double L;
        if (!LnSumY(ctx, 1.0 / u, L)) {
            have = false;
            continue;
        }
        if (have && lPrev < 0.0 && L >= 0.0) {
            double a = uPrev, b = u, Lm = 1.0;  // L(a) < 0 <= L(b)
            bool ok = true;
            for (int k = 0; k < 80 && ok; ++k) {
                const double m = 0.5 * (a + b);
                ctx.ph.WorkVapourComposition = y0;
                ok = LnSumY(ctx, 1.0 / m, Lm);
                (Lm < 0.0 ? a : b) = m;
            }
            // A jump of ln sum y (a pole of a correlation) is no bubble point.
            if (ok && std::fabs(Lm) <= 1e-5) return 2.0 / (a + b);
        }
        uPrev = u;
        lPrev = L;
        have = true;
    }
    return 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: bubblesweep DIR (a folder of batchsweep --keep)\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    if (argc != 2) tools::RefuseArguments("one folder expected", kUsage);
    std::error_code ec;
    if (!fs::is_directory(argv[1], ec))
        tools::RefuseArguments((std::string("not a folder: ") + argv[1]).c_str(), kUsage);
    std::vector<fs::path> files;
    if (fs::exists(fs::path(argv[1]) / "TO_BATCH.DAT"))
        files.push_back(fs::path(argv[1]) / "TO_BATCH.DAT");
    else
        for (const auto& e : fs::recursive_directory_iterator(argv[1]))
            if (e.path().filename() == "TO_BATCH.DAT" &&
                e.path().parent_path().filename().string().back() == 'a')
                files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::mt19937_64 rng(6100);
    auto uni = [&rng](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    long aktCalls = 0, aktFailures = 0, cases = 0, withBubble = 0, siedeCalls = 0, notFound = 0;
    long noReference = 0;
    double worst = 0.0;
    std::string worstCase;
    for (const fs::path& file : files) {
        // The liquids of a file depend on its folder's name only.
        rng.seed(std::hash<std::string>{}(file.parent_path().filename().string()));
        BatchContext ctx;
        ctx.workDir = file.parent_path();
        ctx.programDir = OSTREL_PROGRAM_DIR;
        std::string message(80, ' ');
        NBEG2(ctx, message);
        if (TRIMLEN(ctx, message) != 0) continue;
        const int n = ctx.mod.ComponentCount;
        for (int c = 0; c < 6; ++c) {
            ComponentArray x{};
            double s = 0.0;
            for (int i = 1; i <= n; ++i) {
                const int kind = static_cast<int>(uni(0.0, 6.0));
                x[i] = kind == 0            ? std::pow(10.0, -uni(1.0, 300.0))
                       : kind == 1 && c > 2 ? 0.0
                                            : uni(0.05, 1.0);
                s += x[i];
            }
            if (!(s > 0.0)) continue;
            for (int i = 1; i <= n; ++i) x[i] /= s;
            auto& ph = ctx.ph;
            ph.WorkLiquidComposition = x;
            for (double T = 250.0; T <= 550.0; T += 10.0) {
                ph.WorkTemperatureC = T - kT0;
                ++aktCalls;
                if (ctx.mod.GeModelCode != 1 && AKT(ctx) != 0) ++aktFailures;
            }
            ph.WorkPressure = 101.325 + (c % 3) * uni(0.0, 300.0);
            ph.WorkVapourComposition = x;
            ++cases;
            const double Tb = BracketedBubblePoint(ctx);
            if (!(Tb > 0.0)) {
                ++noReference;
                continue;
            }
            ++withBubble;
            for (double start :
                 {ctx.set.HeadTemperatureEstimate + kT0, -300.0, 0.0, 150.0, 1000.0, 3000.0}) {
                ph.WorkLiquidComposition = x;
                ph.WorkVapourComposition = x;
                ph.WorkTemperatureK = start;
                ph.WorkTemperatureC = start - kT0;
                ++siedeCalls;
                const std::int16_t st = SIEDE(ctx);
                const double d = std::fabs(ph.WorkTemperatureK - Tb);
                // Two bubble points (a liquid model with a miscibility gap)
                // may both be right: only a failure or a sum y off counts.
                double sy = 0.0;
                for (int i = 1; i <= n; ++i) sy += ph.WorkVapourComposition[i];
                if (st != 0 || !(std::fabs(std::log(sy)) <= 1.1e-5)) {
                    ++notFound;
                    std::printf("not found (status %d) from %g K, bracketed %.3f K: %s\n", st,
                                start, Tb, file.parent_path().string().c_str());
                } else if (d > 0.01) {
                    std::printf("%.3f K from %g K, bracketed %.3f K: %s\n", ph.WorkTemperatureK,
                                start, Tb, file.parent_path().string().c_str());
                }
                if (st == 0 && d > worst) {
                    worst = d;
                    worstCase = file.parent_path().string();
                }
            }
        }
    }
    std::printf("files %zu, AKT calls %ld without a value %ld\n", files.size(), aktCalls,
                aktFailures);
    std::printf("liquids %ld, with a bubble point between 60 and 2000 K %ld, without %ld\n", cases,
                withBubble, noReference);
    std::printf("SIEDE calls %ld, no bubble point found %ld, largest difference %.3g K (%s)\n",
                siedeCalls, notFound, worst, worstCase.c_str());
    return aktFailures + notFound > 0 ? 1 : 0;
}
