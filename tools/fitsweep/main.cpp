// Fit sweep of GRADUX, each case a "TO_FIT.DAT" as the workbench writes it,
// run by the program in a folder of its own:
//  - fits: four binary systems of the sample databank (NRTL, Wilson,
//    UNIQUAC) with noise-free data made from known parameters, by every fit
//    type (T-p-x, T-p-x-y, T-x-y) and vapour model (ideal gas, virial
//    equation, Redlich-Kwong), three parameters (a12, its
//    temperature coefficient, a21) from four starts. A fit reaches its truth,
//    ends with a warning (exit code 2: the objective still falls, or a
//    parameter on a bound), or is wrong without a word;
//  - damaged structure: every line of a task doubled or left out, and a line
//    after the last;
//  - values beyond their fields: every real of a task (but the points, which
//    have their own check) as 1E+308 or beyond the 32-bit range, and every
//    free parameter started outside its bounds;
//  - the evaluation limit: fits of six temperature coefficients (NRTL,
//    Wilson) and of twelve Redlich-Kister coefficients on noisy data, whose
//    search may stop at the limit of 20000 evaluations. One stopped there
//    that ends without a warning must be a minimum: an independent
//    least-squares search from its result finds no lower objective;
//  - starts across the bounds: the fits above from the corners, edges and
//    middle of their bounds; a fit whose start gives every point a value (a
//    dew liquid for T-x-y) ends with a result;
//  - dew roots: T-x-y points whose dew equations have several roots (trial
//    parameters that let the liquid split), held parameters; the objective
//    term must be that of the lowest-pressure root of an independent scan of
//    all roots.
// Prints the counts; ends with 1 when a fit is wrong without a warning, a
// fit type the program does not have is accepted, a damaged task or one
// with a value beyond its field gives a result, a search stopped at its limit
// ends without a warning where it has not reached a minimum, a start with a
// value at every point gives no result, or a dew point is not the lowest root.
//
//   fitsweep [--program PATH] [--keep DIR] [--only PART] [--list]
//
// --program runs another GRADUX; --keep keeps the folders of the faults;
// --only runs one part (fits, structure, beyond, limit, starts, dewroots);
// --list prints every run's exit code and result values.
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "../usage.h"
#include "common/textfile.h"
#include "fitting/tests/fit_reference.h"

namespace {

namespace fs = std::filesystem;
using namespace fittest;

constexpr const char* kUsage =
    "usage: fitsweep [--program PATH] [--keep DIR] [--only PART] [--list]\n"
    "  Fits of every fit type from several starts, damaged tasks, values beyond\n"
    "  their fields, searches at the evaluation limit, starts across the bounds and\n"
    "  dew points with several roots, each run by GRADUX (default: the one of the\n"
    "  build) on its file. PART: fits, structure, beyond, limit, starts, dewroots.\n";

struct Run {
    int exit = -1;
    std::vector<double> values;  // of the result file, empty without one
    std::string output;
};

struct Sweep {
    fs::path program = fs::path(OSTREL_PROGRAM_DIR) / "gradux";
    fs::path keep;
    fs::path root;
    bool list = false;
    int folders = 0;
    int faults = 0;

    Run Start(const std::vector<std::string>& records, const std::string& what, bool fault) {
        const fs::path dir = root / std::to_string(++folders);
        fs::create_directories(dir);
        WriteRecords(dir / "TO_FIT.DAT", records);
        const std::string cmd =
            "cd '" + dir.string() + "' && '" + program.string() + "' < /dev/null > out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        Run r;
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::vector<std::string> lines;
        if (common::ReadTextLines(common::FindFileNoCase(dir, "from_fit.dat"), lines))
            for (const auto& l : lines) r.values.push_back(std::strtod(l.c_str(), nullptr));
        common::ReadTextLines(dir / "out.txt", lines);
        for (const auto& l : lines) r.output += l + "\n";
        if (list) {
            std::printf("  %s: Rückgabewert %d;", what.c_str(), r.exit);
            for (const double v : r.values) std::printf(" %.7g", v);
            std::printf("\n");
        }
        (void)fault;
        return r;
    }

    void Fault(const std::string& what, const Run& r, const fs::path& dir) {
        ++faults;
        std::printf("  FEHLER %s (Rückgabewert %d)\n%s", what.c_str(), r.exit, r.output.c_str());
        if (!keep.empty()) {
            fs::create_directories(keep);
            fs::copy(dir, keep / dir.filename(), fs::copy_options::recursive);
        }
    }
    fs::path Last() const { return root / std::to_string(folders); }
};

// Fits of every system, fit type and vapour model from four starts.
void Fits(Sweep& sw) {
    int total = 0, atTruth = 0, warned = 0, silent = 0, none = 0;
    for (const auto& c : kFitSystems) {
        const double starts[4][3] = {{0.0, 0.0, 0.0},
                                     {500.0, 0.0, 500.0},
                                     {-500.0, 2.0, 1500.0},
                                     {0.5 * c.a12, 0.5 * c.b12, 0.5 * c.a21}};
        for (int type = 0; type < 3; ++type)
            for (int vapour : {0, 1, 3})
                for (const auto& s : starts) {
                    char what[160];
                    std::snprintf(what, sizeof what,
                                  "%s, Anpassungstyp %d, Dampfphase %d, Start %g / %g / %g", c.name,
                                  type, vapour, s[0], s[1], s[2]);
                    const Run r =
                        sw.Start(ToFitRecords(SystemTask(c, s, type, vapour)), what, false);
                    ++total;
                    const bool result = r.values.size() >= 22;
                    const bool truth = result && std::fabs(r.values[0] - c.a12) <= 0.05 &&
                                       std::fabs(r.values[1] - c.b12) <= 1e-3 &&
                                       std::fabs(r.values[3] - c.a21) <= 0.05;
                    if (!result) {
                        ++none;
                        sw.Fault(std::string(what) + ": ohne Ergebnis", r, sw.Last());
                    } else if (r.exit == 2) {
                        ++warned;
                        std::printf("  Warnung %s: %.7g / %.7g / %.7g, Zielfunktion %.4g\n%s", what,
                                    r.values[0], r.values[1], r.values[3], r.values[21],
                                    r.output.c_str());
                    } else if (truth) {
                        ++atTruth;
                    } else {
                        ++silent;
                        char got[120];
                        std::snprintf(got, sizeof got, ": %.7g / %.7g / %.7g, Zielfunktion %.4g",
                                      r.values[0], r.values[1], r.values[3], r.values[21]);
                        sw.Fault(std::string(what) + got + " ohne Warnung", r, sw.Last());
                    }
                }
    }
    // A fit type the program does not have.
    const double s0[3] = {0.0, 0.0, 0.0};
    const Run r = sw.Start(ToFitRecords(SystemTask(kFitSystems[0], s0, 3)), "fit type 3", true);
    const bool refused = r.values.empty();
    if (!refused) sw.Fault("Anpassungstyp 3 angenommen", r, sw.Last());
    std::printf(
        "Anpassungen: %d, am Ziel %d, mit Warnung %d, falsch ohne Warnung %d, ohne Ergebnis %d; "
        "Anpassungstyp 3 %s\n",
        total, atTruth, warned, silent, none, refused ? "abgelehnt" : "angenommen");
}

// Every line doubled or left out, and one line after the last.
void Structure(Sweep& sw) {
    const double s0[3] = {0.0, 0.0, 0.0};
    const auto records = ToFitRecords(SystemTask(kFitSystems[0], s0, 2));
    int variants = 0, accepted = 0;
    auto check = [&](std::vector<std::string> changed, const std::string& what) {
        ++variants;
        const Run r = sw.Start(changed, what, true);
        if (!r.values.empty()) {
            ++accepted;
            sw.Fault(what + " angenommen", r, sw.Last());
        }
    };
    for (std::size_t k = 0; k < records.size(); ++k) {
        auto doubled = records;
        doubled.insert(doubled.begin() + static_cast<std::ptrdiff_t>(k), records[k]);
        check(doubled, "Zeile " + std::to_string(k + 1) + " verdoppelt");
        auto missing = records;
        missing.erase(missing.begin() + static_cast<std::ptrdiff_t>(k));
        check(missing, "Zeile " + std::to_string(k + 1) + " fehlt");
    }
    auto extra = records;
    extra.push_back(records.back());
    check(extra, "eine Zeile nach der letzten");
    std::printf("Beschädigte Dateien: %d, angenommen %d\n", variants, accepted);
}

// Every real beyond its field; every free parameter started outside its
// bounds.
void Beyond(Sweep& sw) {
    const double s0[3] = {0.0, 0.0, 0.0};
    const Task task = SystemTask(kFitSystems[0], s0, 2);
    const auto records = ToFitRecords(task);
    const std::size_t firstPoint = 56, points = task.points.size();
    int variants = 0, accepted = 0;
    auto check = [&](std::size_t k, const std::string& text) {
        auto changed = records;
        changed[k] = text;
        ++variants;
        const std::string what = "Zeile " + std::to_string(k + 1) + " = " + text;
        const Run r = sw.Start(changed, what, true);
        if (!r.values.empty()) {
            ++accepted;
            sw.Fault(what + " angenommen", r, sw.Last());
        }
    };
    for (std::size_t k = 0; k < records.size(); ++k) {
        if (k >= firstPoint && k < firstPoint + points) continue;
        const std::string& rec = records[k];
        // The reals: the pattern ".0000000E+00" with or without a sign.
        if (rec.find('E') == std::string::npos || rec.find(' ') != std::string::npos) continue;
        for (const char* text : {"1e308", ".1000000E+40", "-.1000000E+40"}) check(k, text);
    }
    for (int b = 0; b < 12; ++b) {
        if (task.blocks[b].flag != 0) continue;
        const auto start = static_cast<std::size_t>(4 * b + 1);
        check(start, VbReal(task.blocks[b].upper + 1.0));
        check(start, VbReal(task.blocks[b].lower - 1.0));
    }
    std::printf("Werte jenseits ihrer Felder: %d, angenommen %d\n", variants, accepted);
}

// ---- Tasks of all twelve parameter blocks and an independent least-squares
// search over them --------------------------------------------------------------

// A fit of the parameter blocks marked free, started at start (the others
// held at their truth). The data: bubble points of the liquids x2s at the
// temperatures Ts made with the blocks truth of the model dataGe (file
// model codes), ideal vapour, the pressures scattered by noise (relative,
// a fixed sequence); the fitted model is ge.
struct BlockFit {
    const char* name;
    FitSystem system;  // substances; its model makes the data
    int ge;            // the model fitted
    std::array<double, 12> truth, start, lower, upper;
    std::array<bool, 12> free;
    std::vector<double> Ts;
    double noise;
};

Task BlockTask(const BlockFit& b, int fitType) {
    Task t;
    t.comp[0] = ComponentOf(b.system.s1);
    t.comp[1] = ComponentOf(b.system.s2);
    t.ge = b.system.ge;
    t.fitType = fitType;
    for (int k = 0; k < 12; ++k)
        t.blocks[k] = {b.free[k] ? 0 : -1, b.free[k] ? b.start[k] : b.truth[k], b.lower[k],
                       b.upper[k]};
    const Independent truth{b.system, t, 0.0, 0.0, 0.0, 0, &b.truth};
    std::mt19937 scatter(1234);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (double T : b.Ts) {
        const double Ts = static_cast<float>(T);
        for (double x2 : {0.1, 0.25, 0.4, 0.55, 0.7, 0.85}) {
            double y[2], P = truth.Bubble(1.0 - x2, x2, Ts, 1e5, y);
            P *= 1.0 + b.noise * u(scatter);
            t.points.push_back({Ts, P / 1000.0, x2, y[1]});
        }
    }
    t.ge = b.ge;
    return t;
}

// Solves A d = g (n unknowns) by Gaussian elimination with pivoting; false
// where A is singular.
bool Solve(std::vector<std::vector<double>> A, std::vector<double> g, std::vector<double>& d) {
    const std::size_t n = g.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t piv = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(A[r][c]) > std::fabs(A[piv][c])) piv = r;
        if (!(std::fabs(A[piv][c]) > 0.0)) return false;
        std::swap(A[piv], A[c]);
        std::swap(g[piv], g[c]);
        for (std::size_t r = c + 1; r < n; ++r) {
            const double f = A[r][c] / A[c][c];
            for (std::size_t k = c; k < n; ++k) A[r][k] -= f * A[c][k];
            g[r] -= f * g[c];
        }
    }
    d.assign(n, 0.0);
    for (std::size_t c = n; c-- > 0;) {
        double v = g[c];
        for (std::size_t k = c + 1; k < n; ++k) v -= A[c][k] * d[k];
        d[c] = v / A[c][c];
    }
    return std::all_of(d.begin(), d.end(), [](double v) { return std::isfinite(v); });
}

// The objective of the task at the blocks p by the independent terms, with
// its deviations in r.
double IndependentObjective(const BlockFit& b, const Task& t, const std::array<double, 12>& p,
                            std::vector<double>& r) {
    FitSystem fitted = b.system;
    fitted.ge = t.ge;
    const Independent model{fitted, t, 0.0, 0.0, 0.0, t.vapour, &p};
    r.clear();
    for (const DataPoint& pt : t.points) model.Deviations(t.fitType, pt, r);
    double f = 0.0;
    for (const double v : r) f += v * v;
    return std::isfinite(f) ? f : INFINITY;
}

// The least objective a Levenberg-Marquardt search of the free blocks finds
// from p, independently of the program.
double IndependentLeastSquares(const BlockFit& b, const Task& t, std::array<double, 12> p) {
    std::vector<int> idx;
    for (int k = 0; k < 12; ++k)
        if (b.free[k]) idx.push_back(k);
    const std::size_t n = idx.size();
    std::vector<double> r, rp, rm;
    double f = IndependentObjective(b, t, p, r);
    double lambda = 1e-3;
    for (int it = 0; it < 60 && lambda < 1e12; ++it) {
        const std::size_t m = r.size();
        std::vector<std::vector<double>> J(m, std::vector<double>(n));
        for (std::size_t a = 0; a < n; ++a) {
            const int k = idx[a];
            const double h = 1e-6 * std::max(std::fabs(p[k]), 1e-2);
            auto up = p, down = p;
            up[k] += h;
            down[k] -= h;
            IndependentObjective(b, t, up, rp);
            IndependentObjective(b, t, down, rm);
            for (std::size_t i = 0; i < m && i < rp.size() && i < rm.size(); ++i)
                J[i][a] = (rp[i] - rm[i]) / (2.0 * h);
        }
        std::vector<std::vector<double>> A(n, std::vector<double>(n, 0.0));
        std::vector<double> g(n, 0.0);
        for (std::size_t i = 0; i < m; ++i)
            for (std::size_t a = 0; a < n; ++a) {
                g[a] -= J[i][a] * r[i];
                for (std::size_t c = 0; c < n; ++c) A[a][c] += J[i][a] * J[i][c];
            }
        bool moved = false;
        while (!moved && lambda < 1e12) {
            auto M = A;
            for (std::size_t a = 0; a < n; ++a) M[a][a] += lambda * std::max(A[a][a], 1e-30);
            std::vector<double> d;
            if (Solve(M, g, d)) {
                auto q = p;
                for (std::size_t a = 0; a < n; ++a)
                    q[idx[a]] = std::clamp(q[idx[a]] + d[a], b.lower[idx[a]], b.upper[idx[a]]);
                std::vector<double> rq;
                const double fq = IndependentObjective(b, t, q, rq);
                if (fq < f) {
                    moved = true;
                    p = q;
                    f = fq;
                    r = rq;
                    lambda = std::max(lambda / 10.0, 1e-12);
                    continue;
                }
            }
            lambda *= 10.0;
        }
    }
    return f;
}

// Fits whose search may stop at the evaluation limit. One that ends there
// without a warning must be at a minimum: the independent search from its
// result lowers the objective by no more than the data's rounding can.
void Limit(Sweep& sw) {
    const std::array<double, 12> nrtlLow = {-5000, -50, -1, -5000, -50, -1, 0.05, -1, -1, 0, 0, 0};
    const std::array<double, 12> nrtlHigh = {5000, 50, 1, 5000, 50, 1, 1, 1, 1, 0, 0, 0};
    const std::array<bool, 12> sixFree = {true, true, true, true, true, true};
    const std::array<double, 12> zero{};
    const FitSystem& mw = kFitSystems[0];
    const FitSystem& am = kFitSystems[1];
    const FitSystem& bt = kFitSystems[2];
    std::vector<double> wide, amT, btT;
    for (int k = 0; k < 6; ++k) {
        wide.push_back(303.15 + 12.0 * k);
        amT.push_back(300.0 + 10.0 * k);
        btT.push_back(330.0 + 12.0 * k);
    }
    const std::array<double, 12> mwTruth = {150, 1.5, 0.01, 450, -1.0, 0.005, 0.3};
    const std::array<double, 12> amTruth = {-55, 1.5, 0.01, 670, -1.0, 0.005, 0.3};
    const std::array<double, 12> btTruth = {250, -1.0, 0.004, -40, 0.5, -0.002};
    auto half = [](std::array<double, 12> a) {
        for (int k = 0; k < 6; ++k) a[k] *= 0.5;
        return a;
    };
    std::array<double, 12> rkLow, rkHigh;
    for (int k = 0; k < 12; ++k) {
        rkLow[k] = k % 3 == 1 ? -50000.0 : -500.0;
        rkHigh[k] = -rkLow[k];
    }
    std::array<bool, 12> allFree;
    allFree.fill(true);
    std::vector<BlockFit> fits;
    for (const auto& start : {zero, half(mwTruth)})
        fits.push_back({"NRTL Methanol-Wasser, 6 Koeffizienten", mw, 2, mwTruth,
                        [&] {
                            auto s = start;
                            s[6] = 0.3;
                            return s;
                        }(),
                        nrtlLow, nrtlHigh, sixFree, wide, 0.0});
    for (const auto& start : {zero, half(amTruth)})
        fits.push_back({"NRTL Aceton-Methanol, 6 Koeffizienten", am, 2, amTruth,
                        [&] {
                            auto s = start;
                            s[6] = 0.3;
                            return s;
                        }(),
                        nrtlLow, nrtlHigh, sixFree, amT, 0.0});
    for (const auto& start : {zero, half(btTruth)})
        fits.push_back({"Wilson 2-Butanon-Toluol, 6 Koeffizienten", bt, 1, btTruth, start, nrtlLow,
                        nrtlHigh, sixFree, btT, 0.0});
    for (double noise : {1e-3, 1e-2})
        fits.push_back({noise < 5e-3 ? "Redlich-Kister Methanol-Wasser, 12 Koeffizienten, "
                                       "Streuung 0,1 %"
                                     : "Redlich-Kister Methanol-Wasser, 12 Koeffizienten, "
                                       "Streuung 1 %",
                        mw, 4, mwTruth, zero, rkLow, rkHigh, allFree, wide, noise});
    int total = 0, atLimit = 0, warned = 0, confirmed = 0, wrong = 0;
    for (const BlockFit& b : fits)
        for (int type : {0, 1, 2}) {
            const Task t = BlockTask(b, type);
            char what[200];
            std::snprintf(what, sizeof what, "%s, Anpassungstyp %d, Start %s", b.name, type,
                          b.start[0] == 0.0 ? "0" : "halbe Wahrheit");
            const Run r = sw.Start(ToFitRecords(t), what, false);
            ++total;
            if (r.values.size() < 24) {
                sw.Fault(std::string(what) + ": ohne Ergebnis", r, sw.Last());
                continue;
            }
            const int count = static_cast<int>(r.values[20]);
            if (count < 20000) continue;
            ++atLimit;
            const bool flagged = r.values[22] == 1.0;
            // Record n of the result carries block n's final value.
            std::array<double, 12> p{};
            for (int k = 0; k < 12; ++k) p[k] = r.values[static_cast<std::size_t>(k)];
            const double reported = r.values[21];
            const double reachable = IndependentLeastSquares(b, t, p);
            const double eps = std::numeric_limits<float>::epsilon();
            const double m = static_cast<double>(t.points.size());
            const double significant =
                std::max(1e-6 * reported, 2.0 * eps * std::sqrt(m * reported) + m * eps * eps);
            const bool minimum = !(reported - reachable > significant);
            std::printf(
                "  %s: %d Auswertungen, Rückgabewert %d, kein Minimum %d, Zielfunktion "
                "%.7g, unabhängig erreichbar %.7g\n",
                what, count, r.exit, flagged ? 1 : 0, reported, reachable);
            if (r.exit == 2 && flagged) {
                ++warned;
            } else if (minimum) {
                ++confirmed;
            } else {
                ++wrong;
                sw.Fault(std::string(what) + ": an der Grenze ohne Warnung, kein Minimum", r,
                         sw.Last());
            }
        }
    std::printf(
        "Auswertungsgrenze: Anpassungen %d, an der Grenze %d (mit Warnung %d, ohne Warnung als "
        "Minimum bestätigt %d, ohne Warnung kein Minimum %d)\n",
        total, atLimit, warned, confirmed, wrong);
}

// Whether every point of the task has a value with the parameters a12, b12,
// a21 of system c: a dew liquid within ln gamma 70 for T-x-y, a bubble point
// of the measured liquid within it for the others.
bool EveryPointHasAValue(const FitSystem& c, const Task& t, const double (&s)[3]) {
    const Independent ref{c, t, AsWritten(s[0]), AsWritten(s[1]), AsWritten(s[2]), t.vapour};
    for (const DataPoint& p : t.points) {
        const Independent::Held h = Independent::AsHeld(p);
        double x2 = h.x2;
        if (t.fitType == 2) {
            const auto roots = ref.DewRoots(h.T, h.Pexp, h.y1, h.y2);
            if (roots.empty()) return false;
            auto lowest = std::min_element(roots.begin(), roots.end(),
                                           [](const auto& a, const auto& b) { return a.P < b.P; });
            if (!(lowest->P > 0.0)) return false;
            x2 = lowest->x2;
        }
        double g1 = 0.0, g2 = 0.0, y[2];
        ref.Gamma(x2, h.T, g1, g2);
        if (!(std::log(g1) <= 70.0 && std::log(g2) <= 70.0)) return false;
        if (t.fitType != 2 && !(ref.Bubble(h.x1, h.x2, h.T, h.Pexp, y) > 0.0)) return false;
    }
    return true;
}

// Every system, fit type and vapour model from the corners, edges and middle
// of the bounds of a12, b12 and a21.
void Starts(Sweep& sw) {
    int total = 0, results = 0, none = 0, noneWithValues = 0;
    for (const auto& c : kFitSystems)
        for (int type = 0; type < 3; ++type)
            for (int vapour : {0, 1, 3})
                for (double a12 : {-5000.0, 0.0, 5000.0})
                    for (double b12 : {-50.0, 0.0, 50.0})
                        for (double a21 : {-5000.0, 0.0, 5000.0}) {
                            const double s[3] = {a12, b12, a21};
                            const Task t = SystemTask(c, s, type, vapour);
                            char what[160];
                            std::snprintf(what, sizeof what,
                                          "%s, Anpassungstyp %d, Dampfphase %d, Start %g / %g / %g",
                                          c.name, type, vapour, a12, b12, a21);
                            const Run r = sw.Start(ToFitRecords(t), what, false);
                            ++total;
                            if (r.values.size() >= 22) {
                                ++results;
                                continue;
                            }
                            ++none;
                            if (EveryPointHasAValue(c, t, s)) {
                                ++noneWithValues;
                                sw.Fault(std::string(what) +
                                             ": ohne Ergebnis, obwohl jeder Punkt am Start einen "
                                             "Wert hat",
                                         r, sw.Last());
                            } else {
                                std::printf("  %s: ohne Ergebnis, ein Punkt ohne Wert am Start\n",
                                            what);
                            }
                        }
    std::printf(
        "Starts über die Grenzen: %d, mit Ergebnis %d, ohne Ergebnis %d (davon jeder Punkt mit "
        "Wert am Start %d)\n",
        total, results, none, noneWithValues);
}

// T-x-y points whose dew equations have several roots, the parameters held:
// GRADUX's term must be that of the lowest-pressure root.
void DewRoots(Sweep& sw) {
    const FitSystem ethanolWater{"NRTL Ethanol-Wasser", 2, kEthanol, kWater, -50.0, 0.0, 700.0, 0.3,
                                 {330.0, 343.15, 355.0}};
    const FitSystem systems[] = {kFitSystems[0], kFitSystems[1], kFitSystems[3], ethanolWater};
    std::mt19937 draw(4711);
    int cases = 0, lowest = 0, other = 0, ties = 0, none = 0;
    for (const FitSystem& c : systems)
        for (int vapour : {0, 1, 3}) {
            const double s0[3] = {c.a12, c.b12, c.a21};
            const Task data = SystemTask(c, s0, 2, vapour);
            int found = 0;
            for (int set = 0; set < 400 && found < 40; ++set) {
                FitSystem trial = c;
                if (c.ge == 9) {
                    trial.a12 = std::uniform_real_distribution<double>(-300.0, 700.0)(draw);
                    trial.a21 = std::uniform_real_distribution<double>(-300.0, 900.0)(draw);
                } else {
                    trial.a12 = std::uniform_real_distribution<double>(-300.0, 700.0)(draw);
                    trial.a21 = std::uniform_real_distribution<double>(500.0, 2200.0)(draw);
                    trial.alpha = std::uniform_real_distribution<double>(0.15, 0.47)(draw);
                }
                trial.b12 = 0.0;
                trial.a12 = AsWritten(trial.a12);
                trial.a21 = AsWritten(trial.a21);
                trial.alpha = AsWritten(trial.alpha);
                const Independent ref{trial, data, trial.a12, 0.0, trial.a21, vapour};
                for (const DataPoint& p : data.points) {
                    const Independent::Held h = Independent::AsHeld(p);
                    const auto roots = ref.DewRoots(h.T, h.Pexp, h.y1, h.y2);
                    if (roots.size() < 2) continue;
                    ++found;
                    ++cases;
                    Task one = data;
                    one.points = {p};
                    for (auto& b : one.blocks) b.flag = -1;
                    one.blocks[0].start = trial.a12;
                    one.blocks[1].start = 0.0;
                    one.blocks[3].start = trial.a21;
                    if (c.ge == 2) one.blocks[6].start = trial.alpha;
                    char what[200];
                    std::snprintf(what, sizeof what,
                                  "%s, Dampfphase %d, %.7g / %.7g / %.7g, T %.2f K, y2 %.7g: %zu "
                                  "Wurzeln",
                                  c.name, vapour, trial.a12, trial.a21, trial.alpha, h.T, h.y2,
                                  roots.size());
                    const Run r = sw.Start(ToFitRecords(one), what, false);
                    if (r.values.size() < 22) {
                        ++none;
                        sw.Fault(std::string(what) + ": ohne Ergebnis", r, sw.Last());
                        continue;
                    }
                    auto term = [&](double P) { return std::pow((P - h.Pexp) / h.Pexp, 2); };
                    std::size_t chosen = 0, best = 0;
                    for (std::size_t k = 0; k < roots.size(); ++k) {
                        if (std::fabs(term(roots[k].P) - r.values[21]) <
                            std::fabs(term(roots[chosen].P) - r.values[21]))
                            chosen = k;
                        if (roots[k].P < roots[best].P) best = k;
                    }
                    if (chosen == best) {
                        ++lowest;
                    } else if (std::fabs(roots[chosen].P - roots[best].P) <= 1e-8 * roots[best].P ||
                               std::fabs(term(roots[chosen].P) - term(roots[best].P)) <=
                                   1e-6 * term(roots[best].P)) {
                        ++ties;
                    } else {
                        ++other;
                        char got[160];
                        std::snprintf(got, sizeof got,
                                      ": Term %.7g der Wurzel x2 %.6f (%.3f Pa), die niedrigste "
                                      "x2 %.6f (%.3f Pa) hat %.7g",
                                      r.values[21], roots[chosen].x2, roots[chosen].P,
                                      roots[best].x2, roots[best].P, term(roots[best].P));
                        sw.Fault(std::string(what) + got, r, sw.Last());
                    }
                }
            }
        }
    std::printf(
        "Taupunkte mit mehreren Wurzeln: %d, niedrigster Druck %d, gleichwertige Wurzel %d, andere "
        "Wurzel %d, ohne Ergebnis %d\n",
        cases, lowest, ties, other, none);
}

}  // namespace

int main(int argc, char** argv) {
    tools::UsageOnRequest(argc, argv, kUsage);
    Sweep sw;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--program") == 0 && value)
            sw.program = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0 && value)
            sw.keep = argv[++i];
        else if (std::strcmp(argv[i], "--only") == 0 && value)
            only = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0)
            sw.list = true;
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    const struct {
        const char* name;
        void (*run)(Sweep&);
    } parts[] = {{"fits", Fits},   {"structure", Structure}, {"beyond", Beyond},
                 {"limit", Limit}, {"starts", Starts},       {"dewroots", DewRoots}};
    if (!only.empty() && std::none_of(std::begin(parts), std::end(parts),
                                      [&](const auto& p) { return only == p.name; }))
        tools::RefuseArguments(("unknown part: " + only).c_str(), kUsage);
    if (!fs::exists(sw.program)) {
        std::fprintf(stderr, "GRADUX not found: %s\n", sw.program.string().c_str());
        return 2;
    }
    char pattern[] = "/tmp/fitsweep-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    sw.root = pattern;
    for (const auto& p : parts)
        if (only.empty() || only == p.name) p.run(sw);
    std::error_code ec;
    fs::remove_all(sw.root, ec);
    return sw.faults == 0 ? 0 : 1;
}
