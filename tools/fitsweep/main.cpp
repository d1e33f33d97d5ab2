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
//    all roots;
//  - bounds: fits of Redlich-Kister, NRTL, Wilson and UNIQUAC with bounds at
//    and across their optimum, T-p-x and T-x-y data, from several starts;
//    independent searches within the bounds from each result (Levenberg-
//    Marquardt, Nelder-Mead) count the fits that end with exit code 0 above
//    what they reach, and the bounds they hold a parameter on, with the
//    objective falling beyond, that the program did not report.
// Prints the counts; ends with 1 when a fit is wrong without a warning, a
// fit type the program does not have is accepted, a damaged task or one
// with a value beyond its field gives a result, a search stopped at its limit
// ends without a warning where it has not reached a minimum, a start with a
// value at every point gives no result, a dew point is not the lowest root,
// a fit ends with exit code 0 above what the independent searches reach, or
// a bound they hold a parameter on is not reported.
//
//   fitsweep [--program PATH] [--keep DIR] [--only PART] [--list] [--jobs N]
//
// --program runs another GRADUX; --keep keeps the folders of the faults;
// --only runs one part (fits, structure, beyond, limit, starts, dewroots,
// bounds);
// --list prints every run's exit code and result values; --jobs sets how
// many fits the part bounds runs side by side (3).
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../usage.h"
#include "common/textfile.h"
#include "fitting/tests/fit_reference.h"

namespace {

namespace fs = std::filesystem;
using namespace fittest;

constexpr const char* kUsage =
    "usage: fitsweep [--program PATH] [--keep DIR] [--only PART] [--list] [--jobs N]\n"
    "  Fits of every fit type from several starts, damaged tasks, values beyond\n"
    "  their fields, searches at the evaluation limit, starts across the bounds and\n"
    "  dew points with several roots, each run by GRADUX (default: the one of the\n"
    "  build) on its file. PART: fits, structure, beyond, limit, starts, dewroots,\n"
    "  bounds.\n";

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
    int jobs = 3;  // fits run side by side where a part runs several
    int folders = 0;
    int faults = 0;

    Run Start(const std::vector<std::string>& records, const std::string& what, bool fault) {
        (void)fault;
        return StartIn(root / std::to_string(++folders), records, what);
    }

    // A run in the folder dir, which no other run uses.
    Run StartIn(const fs::path& dir, const std::vector<std::string>& records,
                const std::string& what) const {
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

// Fits whose search may stop at the evaluation limit. One that ends there
// without a warning must be at a minimum: the independent search from its
// result lowers the objective by no more than the data's rounding can.
void Limit(Sweep& sw) {
    const std::vector<BlockFit> fits = LimitFits();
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
            const bool minimum =
                !(reported - reachable > SignificantFall(reported, t.points.size()));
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
// a21 of system c (its alpha): a dew liquid within ln gamma 70 for T-x-y, a
// bubble point of the measured liquid within it for the others.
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
// of the bounds of its three free parameters: a12, b12 and a21, and for NRTL
// also a12, a21 and alpha.
void Starts(Sweep& sw) {
    const FitSystem ethanolWater{
        "NRTL Ethanol-Wasser",  2, kEthanol, kWater, -50.0, 0.0, 700.0, 0.3,
        {323.15, 343.15, 355.0}};
    struct Family {
        FitSystem system;
        bool alpha;  // a12, a21 and alpha free (else a12, b12, a21)
    };
    std::vector<Family> families;
    for (const auto& c : kFitSystems) families.push_back({c, false});
    for (const auto& c : {kFitSystems[0], kFitSystems[1], ethanolWater})
        families.push_back({c, true});
    int total = 0, results = 0, none = 0, noneWithValues = 0;
    // A fit without a result is a fault where every point had a value at
    // its start.
    auto judge = [&](const FitSystem& c, const Task& t, const double(&s)[3], const char* what) {
        const Run r = sw.Start(ToFitRecords(t), what, false);
        ++total;
        if (r.values.size() >= 22) {
            ++results;
            return;
        }
        ++none;
        if (EveryPointHasAValue(c, t, s)) {
            ++noneWithValues;
            sw.Fault(
                std::string(what) + ": ohne Ergebnis, obwohl jeder Punkt am Start einen Wert hat",
                r, sw.Last());
        } else {
            std::printf("  %s: ohne Ergebnis, ein Punkt ohne Wert am Start\n", what);
        }
    };
    for (const Family& f : families)
        for (int type = 0; type < 3; ++type)
            for (int vapour : {0, 1, 3})
                for (int i = 0; i < 27; ++i) {
                    // The lower bound, the middle or the upper bound of each.
                    const int corner[3] = {i % 3, i / 3 % 3, i / 9};
                    const double ends[3][3] = {
                        {-5000.0, 0.0, 5000.0}, {-50.0, 0.0, 50.0}, {-5000.0, 0.0, 5000.0}};
                    const double alphas[3] = {0.05, 0.5, 1.0};
                    FitSystem c = f.system;
                    double s[3] = {ends[0][corner[0]], ends[1][corner[1]], ends[2][corner[2]]};
                    if (f.alpha) {
                        c.b12 = 0.0;
                        s[1] = 0.0;
                        s[2] = ends[2][corner[1]];
                        c.alpha = alphas[corner[2]];
                    }
                    Task t = SystemTask(f.system, s, type, vapour);
                    if (f.alpha) {
                        t.blocks[1] = {-1, 0.0, -50.0, 50.0};
                        t.blocks[6] = {0, c.alpha, 0.05, 1.0};
                    }
                    char what[200];
                    const int at =
                        std::snprintf(what, sizeof what,
                                      "%s, Anpassungstyp %d, Dampfphase %d, Start %g / %g / %g",
                                      c.name, type, vapour, s[0], s[1], s[2]);
                    if (f.alpha)
                        std::snprintf(what + at, sizeof what - static_cast<std::size_t>(at),
                                      ", alpha %g", c.alpha);
                    judge(c, t, s, what);
                }
    // The measured ethanol-water points, a12, a21 and alpha free: a21 and
    // alpha in fine steps, for the thin band where Raoult's start of a dew
    // liquid lies beyond x2 = 1 and ln gamma there beyond 70.
    const FitSystem measured = [&] {
        FitSystem c = ethanolWater;
        c.name = "NRTL Ethanol-Wasser (gemessen)";
        return c;
    }();
    for (int type = 0; type < 3; ++type)
        for (int j = 0; j <= 20; ++j)
            for (int k = 1; k <= 10; ++k) {
                const double s[3] = {-150.0, 0.0, 250.0 * j};
                FitSystem c = measured;
                c.alpha = 0.1 * k;
                Task t = EthanolWaterTask(s[0], s[2], c.alpha, false);
                t.fitType = type;
                t.points = EthanolWaterPoints();
                char what[200];
                std::snprintf(what, sizeof what, "%s, Anpassungstyp %d, Start %g / %g, alpha %g",
                              c.name, type, s[0], s[2], c.alpha);
                judge(c, t, s, what);
            }
    std::printf(
        "Starts über die Grenzen: %d, mit Ergebnis %d, ohne Ergebnis %d (davon jeder Punkt mit "
        "Wert am Start %d)\n",
        total, results, none, noneWithValues);
}

// T-x-y points whose dew equations have several roots (trial parameters that
// let the liquid split), the parameters held: GRADUX's term must be that of
// the lowest-pressure root of an independent scan of all roots. The vapours
// at each temperature: a grid of y2, and both sides of each y2 where the
// lowest root passes from one basin of liquids to the other, so that the two
// nearly tie.
void DewRoots(Sweep& sw) {
    const FitSystem ethanolWater{"NRTL Ethanol-Wasser", 2, kEthanol, kWater, -50.0, 0.0, 700.0, 0.3,
                                 {330.0, 343.15, 355.0}};
    const FitSystem systems[] = {kFitSystems[0], kFitSystems[1], kFitSystems[3], ethanolWater};
    std::mt19937 draw(4711);
    int cases = 0, lowest = 0, other = 0, ties = 0, none = 0;
    using Roots = std::vector<Independent::Root>;
    auto lowestOf = [](const Roots& roots) {
        return *std::min_element(roots.begin(), roots.end(),
                                 [](const auto& a, const auto& b) { return a.P < b.P; });
    };
    // GRADUX on the one point p with the trial parameters held.
    auto check = [&](const FitSystem& c, const FitSystem& trial, const Task& data, int vapour,
                     const DataPoint& p, const Roots& roots) {
        ++cases;
        const Independent::Held h = Independent::AsHeld(p);
        Task one = data;
        one.points = {p};
        for (auto& b : one.blocks) b.flag = -1;
        one.blocks[0].start = trial.a12;
        one.blocks[1].start = 0.0;
        one.blocks[3].start = trial.a21;
        if (c.ge == 2) one.blocks[6].start = trial.alpha;
        char what[200];
        std::snprintf(what, sizeof what,
                      "%s, Dampfphase %d, %.7g / %.7g / %.7g, T %.2f K, y2 %.7g: %zu Wurzeln",
                      c.name, vapour, trial.a12, trial.a21, trial.alpha, h.T, h.y2, roots.size());
        const Run r = sw.Start(ToFitRecords(one), what, false);
        if (r.values.size() < 22) {
            ++none;
            sw.Fault(std::string(what) + ": ohne Ergebnis", r, sw.Last());
            return;
        }
        auto term = [&](double P) { return std::pow((P - h.Pexp) / h.Pexp, 2); };
        std::size_t chosen = 0;
        for (std::size_t k = 0; k < roots.size(); ++k)
            if (std::fabs(term(roots[k].P) - r.values[21]) <
                std::fabs(term(roots[chosen].P) - r.values[21]))
                chosen = k;
        const Independent::Root best = lowestOf(roots);
        if (roots[chosen].x2 == best.x2) {
            ++lowest;
        } else if (std::fabs(roots[chosen].P - best.P) <= 1e-8 * best.P ||
                   std::fabs(term(roots[chosen].P) - term(best.P)) <= 1e-6 * term(best.P)) {
            ++ties;
        } else {
            ++other;
            char got[160];
            std::snprintf(got, sizeof got,
                          ": Term %.7g der Wurzel x2 %.6f (%.3f Pa), die niedrigste x2 %.6f (%.3f "
                          "Pa) hat %.7g",
                          r.values[21], roots[chosen].x2, roots[chosen].P, best.x2, best.P,
                          term(best.P));
            sw.Fault(std::string(what) + got, r, sw.Last());
        }
    };
    for (const FitSystem& c : systems)
        for (int vapour : {0, 1, 3}) {
            const double s0[3] = {c.a12, c.b12, c.a21};
            const Task data = SystemTask(c, s0, 2, vapour);
            const int first = cases;
            for (int set = 0; set < 200 && cases - first < 60; ++set) {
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
                // The temperatures with the measured pressure of the liquid x2 0.5.
                for (int k = 0; k < 3; ++k) {
                    const DataPoint at = data.points[static_cast<std::size_t>(5 + 11 * k)];
                    auto point = [&](double y2) { return DataPoint{at.T, at.p, 0.5, y2}; };
                    auto rootsAt = [&](double y2) {
                        const Independent::Held h = Independent::AsHeld(point(y2));
                        return ref.DewRoots(h.T, h.Pexp, h.y1, h.y2);
                    };
                    double before = -1.0;
                    Roots was;
                    for (int j = 1; j <= 49; ++j) {
                        const double y2 = AsWritten(0.02 * j);
                        const Roots roots = rootsAt(y2);
                        if (roots.size() < 2) {
                            before = -1.0;
                            continue;
                        }
                        check(c, trial, data, vapour, point(y2), roots);
                        // Where the lowest root changes its basin, both sides
                        // of the change.
                        if (before > 0.0 &&
                            std::fabs(lowestOf(roots).x2 - lowestOf(was).x2) > 0.1) {
                            double lo = before, hi = y2;
                            for (int it = 0; it < 40; ++it) {
                                const double mid = 0.5 * (lo + hi);
                                const Roots m = rootsAt(mid);
                                const bool likeLo =
                                    m.size() >= 2 &&
                                    std::fabs(lowestOf(m).x2 - lowestOf(was).x2) <= 0.1;
                                (likeLo ? lo : hi) = mid;
                            }
                            for (const double d : {-1e-3, -1e-5, 1e-5, 1e-3}) {
                                const double y = AsWritten(0.5 * (lo + hi) * (1.0 + d));
                                const Roots side = rootsAt(y);
                                if (side.size() >= 2) check(c, trial, data, vapour, point(y), side);
                            }
                        }
                        before = y2;
                        was = roots;
                    }
                }
            }
        }
    std::printf(
        "Taupunkte mit mehreren Wurzeln: %d, niedrigster Druck %d, gleichwertige Wurzel %d, andere "
        "Wurzel %d, ohne Ergebnis %d\n",
        cases, lowest, ties, other, none);
}

// Fits with bounds at and across their optimum, and dew-point fits, from
// ten starts each (three for T-p-x), for Redlich-Kister, NRTL, Wilson and
// UNIQUAC on data scattered by 1 %. Each result is checked by independent searches within
// the bounds from it (Levenberg-Marquardt and Nelder-Mead): a fit that ends
// with exit code 0 must lie no higher than they reach, and a parameter that
// they hold on a bound, with the objective falling beyond it, must be
// reported on that bound.
void Bounds(Sweep& sw) {
    FitSystem ethanolWaterRk{
        "Redlich-Kister Ethanol-Wasser", 4, kEthanol, kWater, 0, 0, 0, 0, {323.15, 348.15, 0}};
    struct Family {
        const char* name;
        FitSystem system;
        std::array<double, 12> truth;
        std::array<bool, 12> free;
        double wide;   // bounds of the free blocks: -wide .. wide
        double scale;  // spread of the starts and size of the shifted bounds
    };
    const std::array<double, 12> rkTruth = {-0.8, 700.0, 0, 0.25, 0, 0, 0.1};
    const Family families[] = {
        {"Redlich-Kister Ethanol-Wasser",
         ethanolWaterRk,
         rkTruth,
         {true, false, false, true, false, false, true},
         50.0,
         2.0},
        {"NRTL Methanol-Wasser",
         kFitSystems[0],
         {150.0, 0, 0, 450.0, 0, 0, 0.3},
         {true, false, false, true},
         5000.0,
         300.0},
        {"Wilson 2-Butanon-Toluol",
         kFitSystems[2],
         {250.0, 0, 0, -40.0},
         {true, false, false, true},
         5000.0,
         300.0},
        {"UNIQUAC Ethanol-Wasser",
         kFitSystems[3],
         {-60.0, 0, 0, 300.0},
         {true, false, false, true},
         5000.0,
         300.0},
    };
    // The bounds of the first free block: wide, 0 as either bound, across
    // its optimum from above and below (one-sided), exactly at its truth, a
    // negative lower bound, and a narrow pair around it.
    struct Bounding {
        const char* name;
        double lower, upper;  // in units of scale from the truth; nan: wide
    };
    const double wide = NAN;
    const Bounding boundings[] = {{"weit", wide, wide},
                                  {"Untergrenze 0", -INFINITY, wide},
                                  {"Obergrenze 0", wide, -INFINITY},
                                  {"Untergrenze über dem Optimum", 0.5, wide},
                                  {"Obergrenze unter dem Optimum", wide, -0.5},
                                  {"Untergrenze an der Wahrheit", 0.0, wide},
                                  {"Untergrenze -20", INFINITY, wide},
                                  {"eng", -0.1, 0.1}};
    std::mt19937 draw(90);
    struct Job {
        BlockFit b;
        Task t;
        double scale;
        std::string what;
    };
    std::vector<Job> jobs;
    for (const Family& fam : families)
        for (const Bounding& bd : boundings)
            for (int type : {0, 2}) {
                BlockFit b{fam.name,  fam.system, fam.system.ge,
                           fam.truth, {},         {},
                           {},        fam.free,   {fam.system.T[0], fam.system.T[1]},
                           0.01};
                if (fam.system.ge != 4) b.Ts.push_back(fam.system.T[2]);
                for (int k = 0; k < 12; ++k) {
                    b.lower[k] = fam.free[k] ? -fam.wide : fam.truth[k];
                    b.upper[k] = fam.free[k] ? fam.wide : fam.truth[k];
                }
                const int k0 = 0;
                const double t0 = fam.truth[k0];
                auto place = [&](double v, double wideValue) {
                    if (std::isnan(v)) return wideValue;
                    if (v == -INFINITY) return 0.0;
                    if (v == INFINITY) return -20.0;
                    return AsWritten(t0 + v * fam.scale);
                };
                b.lower[k0] = place(bd.lower, -fam.wide);
                b.upper[k0] = place(bd.upper, fam.wide);
                if (!(b.lower[k0] < b.upper[k0])) continue;
                // Ten starts of a dew-point fit, three of the others.
                for (int s = 0; s < (type == 2 ? 10 : 3); ++s) {
                    b.start = b.truth;
                    for (int k = 0; k < 12; ++k) {
                        if (!fam.free[k]) continue;
                        const double lo = std::max(b.lower[k], fam.truth[k] - fam.scale);
                        const double hi = std::min(b.upper[k], fam.truth[k] + fam.scale);
                        b.start[k] =
                            AsWritten(lo < hi ? std::uniform_real_distribution<double>(lo, hi)(draw)
                                              : b.lower[k]);
                    }
                    char what[240];
                    std::snprintf(what, sizeof what, "%s, %s, Anpassungstyp %d, Start %g / %g / %g",
                                  fam.name, bd.name, type, b.start[0], b.start[3], b.start[6]);
                    jobs.push_back({b, BlockTask(b, type), fam.scale, what});
                }
            }
    // Fits side by side, each in its own folder.
    int total = 0, results = 0, none = 0, exit0 = 0, exit0Above = 0, activeUnreported = 0;
    std::mutex lock;
    std::atomic<std::size_t> next{0};
    const int first = sw.folders;
    sw.folders += static_cast<int>(jobs.size());
    auto work = [&] {
        for (std::size_t j; (j = next++) < jobs.size();) {
            const BlockFit& b = jobs[j].b;
            const Task& t = jobs[j].t;
            const std::string& what = jobs[j].what;
            const fs::path dir = sw.root / std::to_string(first + 1 + static_cast<int>(j));
            const Run r = sw.StartIn(dir, ToFitRecords(t), what);
            if (r.values.size() < 24) {
                const std::lock_guard<std::mutex> hold(lock);
                ++total;
                ++none;
                continue;
            }
            std::array<double, 12> p{};
            for (int k = 0; k < 12; ++k) p[k] = r.values[static_cast<std::size_t>(k)];
            const double reported = r.values[21];
            std::array<double, 12> lm{}, nm = p, step{};
            for (int k = 0; k < 12; ++k)
                step[k] = 1e-3 * std::max(std::fabs(p[k]), 0.01 * jobs[j].scale);
            const double fLm = IndependentLeastSquares(b, t, p, &lm);
            const double fNm = IndependentNelderMead(b, t, nm, step, 250);
            const double lowest = std::min(fLm, fNm);
            const std::array<double, 12>& end = fLm <= fNm ? lm : nm;
            std::vector<int> listed;
            const auto count = static_cast<std::size_t>(r.values[23]);
            for (std::size_t e = 0; e < count && 24 + e < r.values.size(); ++e)
                listed.push_back(static_cast<int>(r.values[24 + e]));
            // A bound the independent searches hold a block on, with the
            // objective falling beyond it.
            std::vector<double> dev;
            const double fEnd = IndependentObjective(b, t, end, dev);
            // Only where they stayed near the result: a bound met elsewhere
            // belongs to another minimum.
            bool near = true;
            for (int k = 0; k < 12; ++k)
                if (b.free[k] && std::fabs(end[k] - p[k]) > 1e-3 * (b.upper[k] - b.lower[k]))
                    near = false;
            std::string unreported;
            for (int k = 0; k < 12 && near; ++k) {
                if (!b.free[k]) continue;
                for (const int side : {-1, 1}) {
                    const double bound = side < 0 ? b.lower[k] : b.upper[k];
                    if (end[k] != bound) continue;
                    auto beyond = end;
                    beyond[k] += side * 1e-6 * (b.upper[k] - b.lower[k]);
                    if (!(IndependentObjective(b, t, beyond, dev) < fEnd)) continue;
                    const int block = side * (k + 1);
                    if (std::find(listed.begin(), listed.end(), block) == listed.end())
                        unreported += " " + std::to_string(block);
                }
            }
            const bool above = reported - lowest > SignificantFall(reported, t.points.size());
            const std::lock_guard<std::mutex> hold(lock);
            ++total;
            ++results;
            if (r.exit == 0) ++exit0;
            if (r.exit == 0 && above) {
                ++exit0Above;
                char got[200];
                std::snprintf(got, sizeof got,
                              ": Rückgabewert 0 bei %.7g, unabhängig erreichbar %.7g", reported,
                              lowest);
                sw.Fault(what + got, r, dir);
            }
            if (!unreported.empty()) {
                ++activeUnreported;
                sw.Fault(what + ": Grenze nicht gemeldet (Block" + unreported + ")", r, dir);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int k = 0; k < std::max(sw.jobs, 1); ++k) threads.emplace_back(work);
    for (auto& th : threads) th.join();
    std::printf(
        "Grenzen und Taupunkte: Anpassungen %d, mit Ergebnis %d, ohne Ergebnis %d; Rückgabewert 0 "
        "%d, davon über einem unabhängig erreichbaren Minimum %d; wirksame Grenzen nicht gemeldet "
        "%d\n",
        total, results, none, exit0, exit0Above, activeUnreported);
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
        else if (std::strcmp(argv[i], "--jobs") == 0 && value)
            sw.jobs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--list") == 0)
            sw.list = true;
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    const struct {
        const char* name;
        void (*run)(Sweep&);
    } parts[] = {{"fits", Fits},     {"structure", Structure}, {"beyond", Beyond}, {"limit", Limit},
                 {"starts", Starts}, {"dewroots", DewRoots},   {"bounds", Bounds}};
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
