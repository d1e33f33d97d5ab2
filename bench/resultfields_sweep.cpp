// Sweep of the result files' number fields.
// 1. Random values over the whole double range through the exchange field
//    (E13.6, E14.7, E11.5, D15.8): every field keeps its letter and two
//    exponent digits, and what a Fortran reader and a plain strtod read back
//    is the value to the field's digits (0 below 1E-99), or nothing.
// 2. Random ideal columns of benzene, toluene, p-xylene, run as the window
//    runs them without a display: in every result file, every real field has
//    its letter, and each profile line's head and still compositions read
//    back to sums of 1.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "batchsim/batchcore.h"
#include "batch_bench_support.h"
#include "common/fortranio.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "../tools/usage.h"

namespace {

namespace fs = std::filesystem;

// A real field holds [-]0.ddd with its letter and a signed two-digit exponent.
bool WellFormed(const std::string& field) {
    std::size_t k = field.find_first_not_of(' ');
    if (k == std::string::npos) return false;
    if (field[k] == '-') ++k;
    if (field[k] == '0') ++k;  // left out where the field is tight: "-.5000000E+00"
    if (field[k] != '.') return false;
    const std::size_t letter = field.find_first_of("ED", k);
    return letter != std::string::npos && letter + 4 == field.size() &&
           (field[letter + 1] == '+' || field[letter + 1] == '-');
}

int SweepValues(std::mt19937_64& rng, long count) {
    std::uniform_real_distribution<double> exponent(-320.0, 308.0), mantissa(1.0, 10.0);
    std::bernoulli_distribution negative(0.3);
    struct Field {
        int width, decimals;
        char letter;
    } fields[] = {{13, 6, 'E'}, {14, 7, 'E'}, {11, 5, 'E'}, {14, 4, 'E'}, {15, 8, 'D'}};
    long malformed = 0, wrong = 0, refused = 0, zeroed = 0;
    for (long n = 0; n < count; ++n) {
        double v = mantissa(rng) * std::pow(10.0, std::floor(exponent(rng)));
        if (negative(rng)) v = -v;
        for (const Field& f : fields) {
            const std::string s = common::FormatExchangeE(v, f.width, f.decimals, f.letter);
            if (s.find('*') != std::string::npos) {
                // Only what no two-digit exponent holds is refused.
                if (std::fabs(v) < 9.99e98) ++wrong;
                ++refused;
                continue;
            }
            if (!WellFormed(s)) ++malformed;
            double fortran = 0.0;
            const bool read = common::ReadFortranReal(s, 1, f.width, 0, fortran);
            std::string plain = s;
            for (char& c : plain)
                if (c == 'D') c = 'E';
            const double c = std::strtod(plain.c_str(), nullptr);
            const double meant = std::fabs(v) < 1e-100 ? 0.0 : v;
            // Half a unit of the mantissa's last digit, the mantissa at least 0.1.
            const double tol = std::fabs(v) * 0.5 * std::pow(10.0, 1 - f.decimals) + 1e-100;
            if (!read || std::fabs(fortran - meant) > tol || std::fabs(c - meant) > tol) ++wrong;
            if (fortran == 0.0 && v != 0.0) ++zeroed;
        }
    }
    std::printf("values: %ld x 5 fields, malformed %ld, read back wrong %ld, refused %ld, "
                "written as 0 %ld\n",
                count, malformed, wrong, refused, zeroed);
    return malformed + wrong == 0 ? 0 : 1;
}

std::string Real(double v) { return common::ExchangeReal(v); }

void WriteInput(const fs::path& dir, int stages, double reflux, int steps, double drop,
                const double (&charge)[3], double tolerance) {
    std::ofstream f(dir / "TO_BATCH.DAT", std::ios::binary);
    auto line = [&f](const std::string& s) { f << s << "\r\n"; };
    line("3");
    line("0");
    line("3");
    line("0");
    line(Real(101.325));
    line(Real(drop));
    line(std::to_string(stages));
    line(Real(reflux));
    line("5");
    line(std::to_string(steps));
    line(Real(steps / 10.0));
    line(Real(80.0));
    line(Real(130.0));
    line(Real(0.01 * (charge[0] + charge[1] + charge[2])));
    line(Real(tolerance));
    line("500");
    WriteBtxComponents(line, Real);
    for (int k = 0; k < 60; ++k) line(Real(0.0));
    for (double a : charge) line(Real(a));
}

int SweepColumns(std::mt19937_64& rng, int count) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const fs::path dir = fs::temp_directory_path() / ("resultfields_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int results = 0, malformed = 0, badSums = 0, lines = 0, tinyFields = 0;
    double slowest = 0.0;
    std::string slowestText;
    const auto start = std::chrono::steady_clock::now();
    for (int c = 0; c < count; ++c) {
        const int stages = 1 + static_cast<int>(u(rng) * 30);
        const double reflux = std::pow(10.0, -2.0 + 8.0 * u(rng));  // 0.01 .. 1e6
        const int steps = 10 + static_cast<int>(u(rng) * 91);
        const double drop = u(rng) < 0.5 ? 0.0 : u(rng) * 2.0;
        const double scale = std::pow(10.0, -3.0 + 7.0 * u(rng));  // 0.001 .. 10,000 kmol
        const double charge[3] = {scale * (0.05 + u(rng)), scale * (0.05 + u(rng)),
                                  scale * (0.05 + u(rng))};
        WriteInput(dir, stages, reflux, steps, drop, charge, 1e-4);
        NullScreen screen;
        auto ctx = std::make_unique<batchsim::BatchContext>();
        ctx->screen = &screen;
        ctx->workDir = dir;
        ctx->programDir = OSTREL_PROGRAM_DIR;
        const auto t0 = std::chrono::steady_clock::now();
        const int code = batchsim::OSTRELBATCH(*ctx);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        char text[160];
        std::snprintf(text, sizeof text, "%d stages, reflux %.3g, %d steps, drop %.2f, %.3g kmol",
                      stages, reflux, steps, drop, charge[0] + charge[1] + charge[2]);
        if (seconds > slowest) slowest = seconds, slowestText = text;
        if (code != 0) continue;
        ++results;
        std::vector<std::string> file;
        common::ReadTextLines(dir / "from_batch.dat", file);
        bool table = false;
        for (std::size_t k = 0; k < file.size(); ++k) {
            const std::string& l = file[k];
            if (l == "$T") {
                table = true;
                ++k;
                continue;
            }
            // Every real field of the file, in the table and in the blocks after it.
            for (std::size_t p = 0; p + 4 <= l.size(); ++p)
                if ((l[p] == '+' || l[p] == '-') && p > 0 && l[p - 1] >= '0' && l[p - 1] <= '9') {
                    ++malformed;
                    std::printf("  malformed in %s: %s\n", text, l.c_str());
                    break;
                }
            if (!table) continue;
            std::vector<std::string> f;
            std::stringstream ss(l);
            for (std::string x; std::getline(ss, x, ',');) f.push_back(x);
            if (f.size() != 16) {
                table = false;
                continue;
            }
            ++lines;
            double head = 0, still = 0;
            for (int i = 0; i < 3; ++i) {
                double v = 0;
                for (const int col : {2 + i, 8 + i}) {
                    if (!WellFormed(f[col])) ++malformed;
                    common::ReadFortranReal(f[col], 1, static_cast<int>(f[col].size()), 0, v);
                    if (f[col] == "  0.000000E+00") ++tinyFields;
                    (col < 8 ? head : still) += std::strtod(f[col].c_str(), nullptr);
                }
            }
            if (std::fabs(head - 1.0) > 1e-5 || std::fabs(still - 1.0) > 1e-5) ++badSums;
        }
    }
    fs::remove_all(dir);
    const double total =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("columns: %d run, %d with a result, %d profile lines; malformed fields %d, "
                "compositions not summing to 1 %d, mole fractions written as 0 %d; %.1f s, "
                "slowest %.2f s (%s)\n",
                count, results, lines, malformed, badSums, tinyFields, total, slowest,
                slowestText.c_str());
    return malformed + badSums == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: resultfields_sweep [COLUMNS [SEED]]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    if (argc > 3) tools::RefuseArguments("at most two numbers expected", kUsage);
    auto number = [&](int i, unsigned long fallback) {
        if (i >= argc) return fallback;
        char* end = nullptr;
        const unsigned long v = std::strtoul(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || argv[i][0] == '-')
            tools::RefuseArguments((std::string("not a whole number: ") + argv[i]).c_str(), kUsage);
        return v;
    };
    const int columns = static_cast<int>(number(1, 200));
    const unsigned long seed = number(2, 52);
    std::mt19937_64 rng(seed);
    const int a = SweepValues(rng, 200000);
    const int b = SweepColumns(rng, columns);
    return a | b;
}
