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
//    free parameter started outside its bounds.
// Prints the counts; ends with 1 when a fit is wrong without a warning, a
// fit type the program does not have is accepted, or a damaged task or one
// with a value beyond its field gives a result.
//
//   fitsweep [--program PATH] [--keep DIR]
//
// --program runs another GRADUX; --keep keeps the folders of the faults.
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../usage.h"
#include "common/textfile.h"
#include "fitting/tests/fit_reference.h"

namespace {

namespace fs = std::filesystem;
using namespace fittest;

constexpr const char* kUsage =
    "usage: fitsweep [--program PATH] [--keep DIR]\n"
    "  Fits of every fit type from several starts, damaged tasks and values beyond\n"
    "  their fields, each run by GRADUX (default: the one of the build) on its file.\n";

struct Run {
    int exit = -1;
    std::vector<double> values;  // of the result file, empty without one
    std::string output;
};

struct Sweep {
    fs::path program = fs::path(OSTREL_PROGRAM_DIR) / "gradux";
    fs::path keep;
    fs::path root;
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
        (void)what;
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

}  // namespace

int main(int argc, char** argv) {
    tools::UsageOnRequest(argc, argv, kUsage);
    Sweep sw;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (std::strcmp(argv[i], "--program") == 0 && value)
            sw.program = argv[++i];
        else if (std::strcmp(argv[i], "--keep") == 0 && value)
            sw.keep = argv[++i];
        else
            tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    if (!fs::exists(sw.program)) {
        std::fprintf(stderr, "GRADUX not found: %s\n", sw.program.string().c_str());
        return 2;
    }
    char pattern[] = "/tmp/fitsweep-XXXXXX";
    if (!::mkdtemp(pattern)) return 2;
    sw.root = pattern;
    Fits(sw);
    Structure(sw);
    Beyond(sw);
    std::error_code ec;
    fs::remove_all(sw.root, ec);
    return sw.faults == 0 ? 0 : 1;
}
