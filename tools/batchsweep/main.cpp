// Column sweep of the batch distillation simulator: random columns drawn from
// the sample databank and the ranges the batch window accepts (1-100 stages,
// 1-10 components, every liquid model the simulator has and every vapour
// code, reflux 0.01-1e6, charges 0.001-10,000 kmol, pressure drops up to
// 3 kPa per stage; substances boiling below 250 K left out), each written as the window writes
// "TO_BATCH.DAT" at its defaults and run by OSTRELBATCH without a display; then the same column at
// tolerance 1e-8. Beyond the window's settings, as only a written file reaches
// them (--extremes 0 leaves them out): a sixth of the columns emptied to
// nothing (residue 0) and a sixth to 0.1 %, an eighth of them pure components
// (which must stay pure at every position), and a quarter at tolerances 1e-5
// to 1e-8. Reports the runs without a result, the worst component balance
// against the component's own charge, the worst difference from the 1e-8
// solution and the runs' processor times (a run's limit is in wall-clock
// time). Runs that end without a result because a liquid splits into two
// liquid phases ("two liquids") are counted apart. Ends with 1 when a run
// has no result for another reason, is stopped, or a pure component is not
// pure everywhere.
//
//   batchsweep [--count N] [--first K] [--seed S] [--jobs J] [--program PATH]
//              [--keep DIR] [--column "n=..;..."] [--limit SECONDS] [--reference 0]
//              [--extremes 0] [--tolerances 1e-5,1e-8] [--damage 0] [--models 1,2]
//              [--energies -1200,7500]
//
// --columns FILE runs the columns of a file, one a line as for --column (the
// first field of the form "mix=..." on the line).
// --reference 0 leaves out the runs at the reference tolerances (for reruns of
// columns that ended without a result); --tolerances 1e-5,1e-8 runs every
// column at each of them besides its own (default 1e-8, the first the one its
// run is compared with), and counts the columns that end without a result at
// a tolerance while their run at the window's has one (apart: those that end
// so because a liquid splits), and the processor time of the runs that end
// without a result at each of them.
// --models 1,2 draws only these liquid models (the workbench's codes); the
// columns then differ from those drawn without it. --energies -1200,7500
// draws the interaction energies from that range (J/mol; default -400 to
// 1800), and the NRTL alpha from 0.2, 0.3 and 0.47 (default 0.3).
// --damage 0 leaves out the damaged files: each column's file with a line
// doubled, a line left out, a line added at the end, the component count one
// less, and values beyond their fields (pressure and reflux 1e308, tolerance
// 1 and 1e300, 101 fractions, unit code 4, a group count 0 or empty in a
// group-contribution block); each
// must be refused before any computing, naming its line (and for the values
// the line and value), with no result.
// A run still going after --limit seconds (default 900) is stopped and
// counted apart from the runs that ended without a result.
//
// --column runs one column given as key=value pairs (mix=7,2,3 by databank
// number, ge, vapour, stages, reflux, charge=20,20,20, drop, residue,
// iterations, tolerance, steps) instead of random ones.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../quietdialogs.h"
#include "../usage.h"
#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "wbcore/batchexchange.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "wbcore/workbench_state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using QuietDialogs = tools::QuietDialogs;

struct Column {
    std::vector<int> bank;  // databank positions
    int ge = 0, vapour = 0, stages = 10, steps = 100, iterations = 500;
    double reflux = 1, drop = 0, tolerance = 1e-4, duration = 10, residuePercent = 1;
    std::vector<double> charge;
    // Range of the drawn interaction energies, J/mol; a range of one's own
    // also draws the NRTL alpha from 0.2, 0.3 and 0.47.
    double energyLow = -400.0, energyHigh = 1800.0;
    bool DefaultEnergies() const { return energyLow == -400.0 && energyHigh == 1800.0; }
    std::string Describe() const {
        std::ostringstream s;
        s << "mix=";
        for (std::size_t i = 0; i < bank.size(); ++i) s << (i ? "," : "") << bank[i];
        s << ";ge=" << ge << ";vapour=" << vapour << ";stages=" << stages << ";reflux=" << reflux
          << ";drop=" << drop << ";residue=" << residuePercent << ";charge=";
        for (std::size_t i = 0; i < charge.size(); ++i) s << (i ? "," : "") << charge[i];
        if (iterations != 500) s << ";iterations=" << iterations;
        if (tolerance != 1e-4) s << ";tolerance=" << tolerance;
        if (steps != 100) s << ";steps=" << steps;
        if (!DefaultEnergies()) s << ";energies=" << energyLow << "," << energyHigh;
        return s.str();
    }
};

std::vector<double> Numbers(const std::string& text) {
    std::vector<double> v;
    std::stringstream ss(text);
    std::string f;
    while (std::getline(ss, f, ',')) v.push_back(std::stod(f));
    return v;
}

Column ParseColumn(const std::string& text) {
    Column c;
    std::stringstream ss(text);
    std::string kv;
    while (std::getline(ss, kv, ';')) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos) continue;
        const std::string k = kv.substr(0, eq), v = kv.substr(eq + 1);
        if (k == "mix")
            for (double d : Numbers(v)) c.bank.push_back(static_cast<int>(d));
        else if (k == "charge")
            c.charge = Numbers(v);
        else if (k == "ge")
            c.ge = std::stoi(v);
        else if (k == "vapour")
            c.vapour = std::stoi(v);
        else if (k == "stages")
            c.stages = std::stoi(v);
        else if (k == "reflux")
            c.reflux = std::stod(v);
        else if (k == "drop")
            c.drop = std::stod(v);
        else if (k == "residue")
            c.residuePercent = std::stod(v);
        else if (k == "iterations")
            c.iterations = std::stoi(v);
        else if (k == "tolerance")
            c.tolerance = std::stod(v);
        else if (k == "steps")
            c.steps = std::stoi(v);
        else if (k == "duration")
            c.duration = std::stod(v);
        else if (k == "energies" && Numbers(v).size() == 2)
            c.energyLow = Numbers(v)[0], c.energyHigh = Numbers(v)[1];
    }
    return c;
}

class Bank {
public:
    explicit Bank(const fs::path& folder) : folder_(folder) {
        wbcore::InitSessionDefaults(ws_, {OSTREL_PROGRAM_DIR, folder.string(), false});
        const fs::path bank = fs::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05";
        fs::copy_file(bank, folder / "OSTRELDB.Z05", fs::copy_options::overwrite_existing);
        ws_.BankDir = folder.string();
        std::string path = "OSTRELDB.Z05";
        bool failed = false, readError = false;
        wbcore::OpenBankIndex(ws_, path, failed, readError);
        ok_ = !failed && !readError;
        ws_.BankFileName = "OSTRELDB.Z05";
    }
    bool ok() const { return ok_; }
    int count() const { return ws_.BankCount; }

    // The window's "TO_BATCH.DAT" of the column; false when the mixture
    // cannot be loaded or written (a UNIFAC component without groups).
    bool Write(const Column& c, const fs::path& file, std::string& why) {
        const int n = static_cast<int>(c.bank.size());
        ws_.thermo.mix.NumComponents = n;
        thermo::ReDimComponentArrays(ws_.thermo, n);
        ws_.CompBankIndex.assign(static_cast<std::size_t>(n) + 1, 0);
        for (int i = 1; i <= n; ++i) ws_.CompBankIndex[i] = c.bank[static_cast<std::size_t>(i - 1)];
        QuietDialogs ui;
        if (!wbcore::LoadMixtureFromBank(ws_, ui)) {
            why = "mixture not loaded: " + ui.last;
            return false;
        }
        auto& md = ws_.thermo.models;
        md.GEModel = c.ge;
        md.VapourModel = c.vapour;
        md.WilsonUnit = md.NrtlUnit = md.UniquacUnit = 0;  // J/mol
        md.BinaryParams.resize(n);
        // Moderate interaction energies, as a fit of a real mixture gives.
        std::mt19937_64 rng(static_cast<std::uint64_t>(c.bank[0]) * 7919u + n);
        std::uniform_real_distribution<double> energy(c.energyLow, c.energyHigh);
        const double alphas[] = {0.2, 0.3, 0.47};
        // Per pair i < j the file's records 1 and 4 are A_ij and A_ji, record 7
        // the NRTL alpha: slots (1, i, j), (2, j, i) and (3, j, i).
        const double scale = c.ge == common::kUniquac ? 0.5 : 1.0;
        for (int i = 1; i < n; ++i)
            for (int j = i + 1; j <= n; ++j) {
                md.BinaryParams(1, i, j) = scale * energy(rng);
                md.BinaryParams(2, j, i) = scale * energy(rng);
                if (c.ge == common::kNrtl)
                    md.BinaryParams(3, j, i) =
                        c.DefaultEnergies() ? 0.3
                                            : alphas[std::uniform_int_distribution<int>(0, 2)(rng)];
            }
        auto& mix = ws_.thermo.mix;
        mix.FeedAmounts.assign(static_cast<std::size_t>(n) + 1, 0.0f);
        for (int i = 1; i <= n; ++i)
            mix.FeedAmounts[i] = static_cast<float>(c.charge[static_cast<std::size_t>(i - 1)]);
        ws_.FixedPressure = 101.325f;
        ws_.BatchStageCount = c.stages;
        ws_.BatchRefluxRatio = static_cast<float>(c.reflux);
        ws_.BatchPressureDrop = static_cast<float>(c.drop);
        // The window keeps whole percents from 1 on; a residue below that is
        // written into the file's residue record afterwards.
        const bool wholePercent = c.residuePercent >= 1.0;
        ws_.BatchResiduePercent = wholePercent ? static_cast<int>(c.residuePercent) : 1;
        ws_.BatchFractionCount = 5;
        ws_.BatchTimeSteps = c.steps;
        ws_.BatchDuration = static_cast<float>(c.duration);
        ws_.BatchMaxIterations = static_cast<float>(c.iterations);
        ws_.BatchTolerance = static_cast<float>(c.tolerance);
        wbcore::BatchWindowVars vars;
        wbcore::BatchTemperatureEstimates(ws_, vars);
        std::string text;
        if (!wbcore::BatchInputText(ws_, vars, text, why)) return false;
        if (!wholePercent) {
            // Record 14: the residue in kmol, of the charge as the window sums it.
            double sum = 0.0;
            for (int i = 1; i <= n; ++i) sum += mix.FeedAmounts[i];
            std::size_t at = 0;
            for (int k = 0; k < 13; ++k) at = text.find('\n', at) + 1;
            const std::size_t end = text.find('\r', at);
            text.replace(at, end - at,
                         common::ExchangeReal(static_cast<float>(c.residuePercent / 100.0 * sum)));
        }
        std::ofstream(file, std::ios::binary) << text;
        return true;
    }

    // Normal boiling point of component b, K (0 when not known).
    double BoilingPoint(int b) {
        Column c;
        c.bank = {b};
        c.charge = {1.0};
        std::string why;
        if (!Write(c, folder_ / "probe.dat", why)) return 0.0;
        return ws_.thermo.mix.BoilingTemperature[1];
    }

    // Whether component b has groups of the model (20 modified, 21 original).
    bool HasGroups(int b, int ge) {
        Column c;
        c.bank = {b};
        c.ge = ge;
        c.charge = {1.0};
        std::string why;
        return Write(c, folder_ / "probe.dat", why);
    }

private:
    fs::path folder_;
    wbcore::WorkbenchState ws_;
    bool ok_ = false;
};

Column Draw(std::uint64_t seed, Bank& bank, bool extremes, const std::vector<int>& only,
            const std::vector<double>& energies) {
    std::mt19937_64 rng(seed);
    auto uni = [&rng](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(rng);
    };
    auto logUni = [&](double a, double b) { return std::exp(uni(std::log(a), std::log(b))); };
    auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    Column c;
    if (energies.size() == 2) c.energyLow = energies[0], c.energyHigh = energies[1];
    const int models[] = {common::kIdealLiquid, common::kWilson,    common::kNrtl,
                          common::kUniquac,     common::kModUnifac, common::kUnifac};
    c.ge = only.empty()
               ? models[pick(0, 5)]
               : only[static_cast<std::size_t>(pick(0, static_cast<int>(only.size()) - 1))];
    c.vapour = pick(0, 2);
    const int n = pick(1, 10);
    while (static_cast<int>(c.bank.size()) < n) {
        const int b = pick(1, bank.count());
        if (std::find(c.bank.begin(), c.bank.end(), b) != c.bank.end()) continue;
        if ((c.ge == common::kModUnifac || c.ge == common::kUnifac) && !bank.HasGroups(b, c.ge))
            continue;
        // Permanent gases (normal boiling point below 250 K) are left out:
        // at the head pressure they are no liquid in a still.
        if (!(bank.BoilingPoint(b) >= 250.0)) continue;
        c.bank.push_back(b);
    }
    c.stages = std::clamp(static_cast<int>(std::lround(logUni(1.0, 100.0))), 1, 100);
    c.reflux = logUni(0.01, 1e6);
    const double total = logUni(1e-3, 1e4);
    std::vector<double> w(static_cast<std::size_t>(n));
    double sw = 0.0;
    for (double& v : w) sw += (v = pick(0, 3) == 0 ? logUni(1e-3, 1.0) : uni(0.2, 1.0));
    for (double v : w) c.charge.push_back(total * v / sw);
    c.drop = pick(0, 1) == 0 ? 0.0 : uni(0.0, 3.0);
    c.residuePercent = pick(0, 2) == 0 ? pick(1, 60) : 1;
    if (!extremes) return c;
    // Drawn apart, so that the columns above stay those of earlier sweeps.
    std::mt19937_64 more(seed ^ 0x9e3779b97f4a7c15u);
    const auto pickMore = [&more](int a, int b) {
        return std::uniform_int_distribution<int>(a, b)(more);
    };
    const int residue = pickMore(0, 5);
    if (residue == 0) c.residuePercent = 0.0;
    if (residue == 1) c.residuePercent = 0.1;
    if (pickMore(0, 7) == 0) {
        double sum = 0.0;
        for (double v : c.charge) sum += v;
        c.bank.resize(1);
        c.charge = {sum};
    }
    if (pickMore(0, 3) == 0) c.tolerance = std::pow(10.0, -pickMore(5, 8));
    return c;
}

// A damaged copy of a column's file: what was done and what the refusal must
// name (empty: only that a line is named).
struct Damage {
    std::string what;
    std::vector<std::string> expect;
};

// The file's lines (without their CRLF).
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    return text;
}

// The damaged variants of a file of n components (group lines after the
// component blocks when the model has them), chosen with rng.
std::vector<std::pair<Damage, std::string>> Damaged(const std::string& text, int n, int ge,
                                                    std::mt19937_64& rng) {
    std::vector<std::pair<Damage, std::string>> out;
    const std::vector<std::string> lines = FileLines(text);
    const int count = static_cast<int>(lines.size());
    auto pick = [&rng](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    auto add = [&out](const std::string& what, std::vector<std::string> expect,
                      const std::vector<std::string>& l) {
        out.push_back({{what, std::move(expect)}, JoinLines(l)});
    };
    auto line = [](int k) { return "Zeile " + std::to_string(k); };
    {
        std::vector<std::string> l = lines;
        const int k = pick(1, count);
        l.insert(l.begin() + k, l[static_cast<std::size_t>(k - 1)]);
        add("line " + std::to_string(k) + " doubled", {}, l);
    }
    {
        std::vector<std::string> l = lines;
        const int k = pick(1, count);
        l.erase(l.begin() + (k - 1));
        add("line " + std::to_string(k) + " left out", {}, l);
    }
    {
        std::vector<std::string> l = lines;
        l.push_back(" 1");
        add("a line added at the end", {line(count + 1) + ": Wert \"1\" nach dem Ende"}, l);
    }
    if (n > 1) {
        std::vector<std::string> l = lines;
        l[0] = " " + std::to_string(n - 1);
        add("line 1 one component less", {}, l);
    }
    const struct {
        int line;
        const char* value;
    } values[] = {{5, "1e308"},  {8, "1e308"}, {15, ".1000000E+01"},
                  {15, "1e300"}, {9, "101"},   {3, "4"}};
    for (const auto& v : values) {
        std::vector<std::string> l = lines;
        l[static_cast<std::size_t>(v.line - 1)] = v.value;
        add(std::string(v.value) + " on line " + std::to_string(v.line),
            {line(v.line) + " (", "Wert \"" + std::string(v.value) + "\""}, l);
    }
    if (ge == common::kModUnifac || ge == common::kUnifac) {
        // The first group line follows the 16 header lines and the
        // component blocks: the line after the last component's
        // vapour-pressure coefficients. Found as the first line with a comma
        // after line 16 (the writer joins the entries with commas).
        int g = 0;
        for (int k = 16; k < count && g == 0; ++k)
            if (lines[static_cast<std::size_t>(k)].find(',') != std::string::npos) g = k + 1;
        if (g > 0) {
            for (const char* v : {"0", ""}) {
                std::vector<std::string> l = lines;
                l[static_cast<std::size_t>(g - 1)] = v;
                add(std::string("group count \"") + v + "\" on line " + std::to_string(g),
                    {line(g) + " (UNIFAC-Gruppen der Komponente 1): Wert \"" + v + "\""}, l);
            }
        }
    }
    return out;
}

struct RunOutcome {
    int code = -1;
    double seconds = 0;  // processor time (user and system): the same on a busy machine
    double wall = 0;
    bool result = false;
    std::vector<std::vector<double>> profile;  // fractions of each line: xD, mean xD, xB
    std::vector<double> reported;              // kmol per component: fractions + residue
    std::string last;                          // last line of the console
    bool stopped = false;                      // still running at the time limit
};

// What OSTRELBATCH says of a run that ends without a result because a liquid
// lies in a miscibility gap.
constexpr const char* kTwoLiquids = "zerfällt in zwei flüssige Phasen";

// A number of the result file: E or D exponent, or a three-digit exponent
// written without its letter ("0.369790-100").
double Num(const std::string& text) {
    std::string t;
    for (char ch : text) {
        if (ch == 'D' || ch == 'd') ch = 'E';
        if ((ch == '-' || ch == '+') && !t.empty() &&
            std::isdigit(static_cast<unsigned char>(t.back())))
            t += 'E';
        if (ch != ' ') t += ch;
    }
    return common::LeadingNumber(t);
}

void ReadResult(const fs::path& dir, int n, RunOutcome& r) {
    std::vector<std::string> lines;
    const fs::path file = common::FindFileNoCase(dir, "from_batch.dat");
    if (file.empty() || !common::ReadTextLines(file, lines)) return;
    r.result = true;
    const auto t = std::find(lines.begin(), lines.end(), "$T");
    for (auto it = t == lines.end() ? t : t + 2; it != lines.end() && !it->empty(); ++it) {
        std::vector<double> v;
        std::stringstream ss(*it);
        std::string f;
        while (std::getline(ss, f, ',')) v.push_back(Num(f));
        if (static_cast<int>(v.size()) < 2 + 3 * n) break;
        r.profile.emplace_back(v.begin() + 2, v.begin() + 2 + 3 * n);
    }
    r.reported.assign(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k + static_cast<std::size_t>(n) < lines.size(); ++k) {
        std::size_t at = lines[k].find("Stoffmenge =");
        std::size_t width = 12;
        if (at == std::string::npos) {
            at = lines[k].find("Blaseninhalt =");
            width = 14;
        }
        if (at == std::string::npos) continue;
        const double amount = Num(lines[k].substr(at + width, 14));
        for (int i = 0; i < n; ++i) {
            const std::string& l = lines[k + 1 + static_cast<std::size_t>(i)];
            r.reported[static_cast<std::size_t>(i)] += amount * Num(l.substr(l.rfind('=') + 1));
        }
    }
}

struct Job {
    pid_t pid = 0;
    std::chrono::steady_clock::time_point start;
    bool stopped = false;
};

// Starts OSTRELBATCH in dir without a display; its console goes to dir/console.txt.
pid_t Start(const std::string& program, const fs::path& dir) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string log = (dir / "console.txt").string();
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string s = *e;
        if (s.rfind("DISPLAY=", 0) == 0 || s.rfind("WAYLAND_DISPLAY=", 0) == 0 ||
            s.rfind("OSTREL_CONSOLE=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("OSTREL_CONSOLE=headless");
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv, envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

// The last message box of the console (why a run ended, or why its file was
// refused), else its last line.
std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last, box;
    while (std::getline(in, line)) {
        last = line;
        if (line.rfind("[", 0) == 0 && line.find("] ") != std::string::npos) box = line;
    }
    return box.empty() ? last : box;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 2000, first = 0, jobs = 3, limitSeconds = 900;
    std::uint64_t seed = 52;
    bool reference = true, extremes = true, damage = true;
    std::vector<double> tolerances = {1e-8};
    std::vector<int> models;
    std::vector<double> energies;
    std::string listFile;
    std::string program = std::string(OSTREL_PROGRAM_DIR) + "/ostrelbatch", keep, only;
    static const char kUsage[] =
        "usage: batchsweep [--count N] [--first K] [--seed S] [--jobs J] [--program PATH]\n"
        "                  [--keep DIR] [--column \"mix=..;...\"] [--columns FILE]\n"
        "                  [--limit SECONDS] [--reference 0] [--extremes 0]\n"
        "                  [--tolerances 1e-5,1e-8] [--damage 0] [--models 1,2]\n"
        "                  [--energies -1200,7500]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    static const char* const kKeys[] = {"--count",   "--first",     "--seed",     "--jobs",
                                        "--limit",   "--program",   "--keep",     "--column",
                                        "--columns", "--reference", "--extremes", "--tolerances",
                                        "--damage",  "--models",    "--energies"};
    for (int a = 1; a < argc; a += 2) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) {
                return std::strcmp(k, argv[a]) == 0;
            }) == std::end(kKeys))
            tools::RefuseArguments((std::string("unknown argument: ") + argv[a]).c_str(), kUsage);
        if (a + 1 >= argc)
            tools::RefuseArguments((std::string(argv[a]) + " needs a value").c_str(), kUsage);
    }
    for (int a = 1; a + 1 < argc; a += 2) {
        const std::string k = argv[a], v = argv[a + 1];
        if (k == "--count") count = std::stoi(v);
        if (k == "--first") first = std::stoi(v);
        if (k == "--seed") seed = std::stoull(v);
        if (k == "--jobs") jobs = std::clamp(std::stoi(v), 1, 64);
        if (k == "--limit") limitSeconds = std::max(1, std::stoi(v));
        if (k == "--program") program = v;
        if (k == "--keep") keep = v;
        if (k == "--column") only = v;
        if (k == "--columns") listFile = v;
        if (k == "--reference") reference = v != "0";
        if (k == "--extremes") extremes = v != "0";
        if (k == "--tolerances") tolerances = Numbers(v);
        if (k == "--damage") damage = v != "0";
        if (k == "--energies") energies = Numbers(v);
        if (k == "--models")
            for (double m : Numbers(v)) models.push_back(static_cast<int>(m));
    }
    if (tolerances.empty()) tools::RefuseArguments("--tolerances needs a value", kUsage);
    const fs::path root =
        keep.empty() ? fs::temp_directory_path() / ("batchsweep_" + std::to_string(::getpid()))
                     : fs::path(keep);
    fs::create_directories(root);
    Bank bank(root);
    if (!bank.ok()) {
        std::fprintf(stderr, "sample databank not readable\n");
        return 2;
    }

    // Columns and their runs (a: the window's tolerance; b, c, ...: the
    // reference tolerances), and the damaged files (d0, d1, ...).
    const int runs = 1 + (reference ? static_cast<int>(tolerances.size()) : 0);
    struct Entry {
        int index;
        Column col;
        std::vector<RunOutcome> run;
        std::vector<Damage> damages;
        std::vector<RunOutcome> damaged;
    };
    std::vector<Entry> entries;
    if (!only.empty()) {
        entries.push_back({0, ParseColumn(only), {}, {}, {}});
    } else if (!listFile.empty()) {
        std::ifstream list(listFile);
        std::string line, field;
        for (int k = 0; std::getline(list, line); ++k) {
            std::istringstream fields(line);
            while (fields >> field)
                if (field.rfind("mix=", 0) == 0) {
                    entries.push_back({k, ParseColumn(field), {}, {}, {}});
                    break;
                }
        }
    } else {
        for (int k = first; k < first + count; ++k)
            entries.push_back(
                {k, Draw(seed * 1000003u + k, bank, extremes, models, energies), {}, {}, {}});
    }
    for (Entry& e : entries) e.run.resize(static_cast<std::size_t>(runs));
    // which: a run (0 .. runs - 1) or a damaged file (runs + d).
    struct Task {
        std::size_t entry;
        int which;
    };
    const auto dirOf = [&](const Entry& e, int which) {
        return root / (std::to_string(e.index) +
                       (which < runs ? std::string(1, static_cast<char>('a' + which))
                                     : "d" + std::to_string(which - runs)));
    };
    std::vector<Task> tasks;
    for (std::size_t e = 0; e < entries.size(); ++e) {
        for (int w = 0; w < runs; ++w) {
            Column c = entries[e].col;
            if (w > 0) c.tolerance = tolerances[static_cast<std::size_t>(w - 1)];
            const fs::path dir = dirOf(entries[e], w);
            fs::create_directories(dir);
            std::string why;
            if (!bank.Write(c, dir / "TO_BATCH.DAT", why)) {
                entries[e].run[static_cast<std::size_t>(w)].last = "not written: " + why;
                continue;
            }
            tasks.push_back({e, w});
            if (w != 0 || !damage) continue;
            std::ifstream in(dir / "TO_BATCH.DAT", std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
            std::mt19937_64 rng(seed * 7u + static_cast<std::uint64_t>(entries[e].index));
            const auto variants =
                Damaged(text, static_cast<int>(entries[e].col.bank.size()), entries[e].col.ge, rng);
            for (const auto& [d, file] : variants) {
                const int which = runs + static_cast<int>(entries[e].damages.size());
                entries[e].damages.push_back(d);
                const fs::path ddir = dirOf(entries[e], which);
                fs::create_directories(ddir);
                std::ofstream(ddir / "TO_BATCH.DAT", std::ios::binary) << file;
                tasks.push_back({e, which});
            }
            entries[e].damaged.resize(entries[e].damages.size());
        }
    }

    std::vector<int> pending(entries.size(), 0);
    for (const Task& t : tasks) ++pending[t.entry];
    std::map<pid_t, std::pair<Task, Job>> running;
    std::size_t next = 0;
    const auto limit = std::chrono::seconds(limitSeconds);
    while (next < tasks.size() || !running.empty()) {
        while (next < tasks.size() && static_cast<int>(running.size()) < jobs) {
            const Task t = tasks[next++];
            Job j;
            j.start = std::chrono::steady_clock::now();
            j.pid = Start(program, dirOf(entries[t.entry], t.which));
            if (j.pid > 0) running[j.pid] = {t, j};
        }
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(-1, &status, WNOHANG, &usage);
        if (done <= 0) {
            const auto now = std::chrono::steady_clock::now();
            for (auto& [pid, tj] : running)
                if (now - tj.second.start > limit && !tj.second.stopped) {
                    kill(pid, SIGKILL);
                    tj.second.stopped = true;
                }
            usleep(2000);
            continue;
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        const auto [t, j] = it->second;
        running.erase(it);
        Entry& e = entries[t.entry];
        RunOutcome& r = t.which < runs ? e.run[static_cast<std::size_t>(t.which)]
                                       : e.damaged[static_cast<std::size_t>(t.which - runs)];
        r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - j.start).count();
        r.seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.stopped = j.stopped;
        const fs::path dir = dirOf(e, t.which);
        ReadResult(dir, static_cast<int>(e.col.bank.size()), r);
        r.last = LastLine(dir / "console.txt");
        if (--pending[t.entry] == 0) {
            std::fprintf(stderr, "done %d code %d %.2f s %s\n", e.index, e.run[0].code,
                         e.run[0].seconds, e.col.Describe().c_str());
            if (keep.empty()) {
                for (int w = 0; w < runs + static_cast<int>(e.damages.size()); ++w)
                    fs::remove_all(dirOf(e, w));
            }
        }
    }

    // Figures.
    int noResult = 0, twoLiquids = 0, stopped = 0, noReference = 0, compared = 0, notPure = 0;
    // Columns beyond the window's settings, and how many of them ended without a result.
    struct Kind {
        const char* name;
        bool (*is)(const Column&);
        int columns = 0, without = 0;
    };
    Kind kinds[] = {
        {"residue 0", [](const Column& c) { return c.residuePercent == 0.0; }},
        {"residue 0.1 %", [](const Column& c) { return c.residuePercent == 0.1; }},
        {"pure component", [](const Column& c) { return c.bank.size() == 1; }},
        {"tolerance below 1e-4", [](const Column& c) { return c.tolerance < 1e-4; }},
    };
    double worstBalance = 0, worstDiff = 0, slowest = 0, totalTime = 0;
    std::string worstBalanceColumn, worstDiffColumn, slowestColumn;
    std::vector<double> times;
    // Per reference tolerance: the columns with a result at the window's
    // tolerance that have none there.
    std::vector<int> lostAt(tolerances.size(), 0), lostSplitting(tolerances.size(), 0);
    // Per reference tolerance: the runs without a result (a split liquid
    // aside), the slowest of them and how many took more than 10 s.
    std::vector<int> withoutAt(tolerances.size(), 0), slowWithoutAt(tolerances.size(), 0);
    std::vector<double> slowestWithoutAt(tolerances.size(), 0.0);
    double slowestAny = 0;
    std::string slowestAnyColumn;
    // Damaged files: refused as they must be, accepted, refused without the
    // line (and value) named.
    int damagedFiles = 0, damagedRefused = 0, damagedAccepted = 0, damagedUnnamed = 0;
    const RunOutcome none;
    for (Entry& e : entries) {
        const RunOutcome& a = e.run[0];
        const RunOutcome& b = runs > 1 ? e.run[1] : none;
        for (int w = 1; w < runs; ++w) {
            const RunOutcome& r = e.run[static_cast<std::size_t>(w)];
            totalTime += r.seconds;
            if (r.seconds > slowestAny) {
                slowestAny = r.seconds;
                char t[32];
                std::snprintf(t, sizeof t, "%g", tolerances[static_cast<std::size_t>(w - 1)]);
                slowestAnyColumn = e.col.Describe() + " at tolerance " + t;
            }
            const auto t = static_cast<std::size_t>(w - 1);
            const bool splits = r.last.find(kTwoLiquids) != std::string::npos;
            if (!r.result && !splits) {
                ++withoutAt[t];
                if (r.seconds > 10.0) ++slowWithoutAt[t];
                slowestWithoutAt[t] = std::max(slowestWithoutAt[t], r.seconds);
            }
            if (a.result && !r.result) {
                ++(splits ? lostSplitting : lostAt)[t];
                std::printf("%5d WITHOUT A RESULT AT %g (%.2f s)  %s  [%s]\n", e.index,
                            tolerances[t], r.seconds, e.col.Describe().c_str(), r.last.c_str());
            }
        }
        for (std::size_t d = 0; d < e.damages.size(); ++d) {
            const RunOutcome& r = e.damaged[d];
            ++damagedFiles;
            bool named = r.last.find("Zeile ") != std::string::npos;
            for (const std::string& part : e.damages[d].expect)
                named = named && r.last.find(part) != std::string::npos;
            if (r.result || r.code == 0) {
                ++damagedAccepted;
                std::printf("%5d DAMAGED FILE ACCEPTED (%s)  %s\n", e.index,
                            e.damages[d].what.c_str(), e.col.Describe().c_str());
            } else if (!named) {
                ++damagedUnnamed;
                std::printf("%5d DAMAGED FILE NOT NAMED (%s): [%s]\n", e.index,
                            e.damages[d].what.c_str(), r.last.c_str());
            } else {
                ++damagedRefused;
            }
        }
        if (a.seconds > slowestAny) {
            slowestAny = a.seconds;
            slowestAnyColumn = e.col.Describe();
        }
        const int n = static_cast<int>(e.col.bank.size());
        std::printf("%5d code %3d %8.2f s  ", e.index, a.code, a.seconds);
        times.push_back(a.seconds);
        for (Kind& k : kinds)
            if (k.is(e.col)) {
                ++k.columns;
                if (!a.result) ++k.without;
            }
        totalTime += a.seconds;
        if (a.seconds > slowest) {
            slowest = a.seconds;
            slowestColumn = e.col.Describe();
        }
        if (!a.result && a.stopped) {
            ++stopped;
            std::printf("STOPPED  %s\n", e.col.Describe().c_str());
            continue;
        }
        if (!a.result) {
            // A liquid that splits into two liquid phases is beyond the
            // column model: counted apart from the other runs without a result.
            const bool split = a.last.find(kTwoLiquids) != std::string::npos;
            ++(split ? twoLiquids : noResult);
            std::printf("%s  %s  [%s]\n", split ? "TWO LIQUIDS" : "NO RESULT",
                        e.col.Describe().c_str(), a.last.c_str());
            continue;
        }
        double balance = 0;
        for (int i = 0; i < n && i < static_cast<int>(a.reported.size()); ++i) {
            // The charge as the window stores and writes it.
            const double charge = static_cast<float>(e.col.charge[static_cast<std::size_t>(i)]);
            balance = std::max(
                balance, std::fabs(a.reported[static_cast<std::size_t>(i)] - charge) / charge);
        }
        if (balance > worstBalance) {
            worstBalance = balance;
            worstBalanceColumn = e.col.Describe();
        }
        // A pure component is pure at every position of every step.
        if (n == 1) {
            bool pure = !a.profile.empty();
            for (const auto& line : a.profile)
                for (double v : line) pure = pure && std::fabs(v - 1.0) <= 1e-9;
            if (!pure) {
                ++notPure;
                std::printf("NOT PURE  ");
            }
        }
        double diff = -1;
        if (b.result && b.profile.size() == a.profile.size()) {
            diff = 0;
            ++compared;
            for (std::size_t k = 0; k < a.profile.size(); ++k)
                for (std::size_t m = 0; m < a.profile[k].size() && m < b.profile[k].size(); ++m)
                    diff = std::max(diff, std::fabs(a.profile[k][m] - b.profile[k][m]));
            if (diff > worstDiff) {
                worstDiff = diff;
                worstDiffColumn = e.col.Describe();
            }
        } else {
            ++noReference;
        }
        std::printf("balance %.2e  diff %.2e  %s%s\n", balance, diff, e.col.Describe().c_str(),
                    b.result ? "" : ("  [1e-8: " + b.last + "]").c_str());
    }
    std::sort(times.begin(), times.end());
    for (std::size_t w = 0; w < tolerances.size() && runs > 1; ++w)
        std::printf(
            "with a result at the window's tolerance, without one at %g: %d (a liquid that "
            "splits: %d more); runs without a result there (a split aside) %d, slowest %.2f s, "
            "over 10 s %d\n",
            tolerances[w], lostAt[w], lostSplitting[w], withoutAt[w], slowestWithoutAt[w],
            slowWithoutAt[w]);
    if (damage)
        std::printf(
            "damaged files %d: refused naming their line %d, accepted %d, refused without "
            "naming it %d\n",
            damagedFiles, damagedRefused, damagedAccepted, damagedUnnamed);
    std::printf(
        "\ncolumns %zu, without a result %d, two liquids %d, stopped at %d s %d, without a "
        "1e-8 reference %d, compared %d\n",
        entries.size(), noResult, twoLiquids, limitSeconds, stopped, noReference, compared);
    for (const Kind& k : kinds)
        std::printf("%s: columns %d, without a result %d\n", k.name, k.columns, k.without);
    std::printf("pure components not pure everywhere %d\n", notPure);
    std::printf("worst balance against the own charge %.3e  (%s)\n", worstBalance,
                worstBalanceColumn.c_str());
    std::printf("worst difference from tolerance 1e-8 %.3e mole fraction  (%s)\n", worstDiff,
                worstDiffColumn.c_str());
    if (!times.empty())
        std::printf(
            "processor time per run at the window's tolerance: median %.2f s, 95 %% %.2f s, "
            "slowest %.2f s  (%s)\nover all tolerances: total %.0f s, slowest %.2f s  (%s)\n",
            times[times.size() / 2], times[times.size() * 95 / 100], slowest, slowestColumn.c_str(),
            totalTime, slowestAny, slowestAnyColumn.c_str());
    if (keep.empty()) fs::remove_all(root);
    return noResult + stopped + notPure + damagedAccepted + damagedUnnamed > 0 ? 1 : 0;
}
