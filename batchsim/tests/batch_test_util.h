#pragma once
// Test helpers: a writer of "TO_BATCH.DAT" in the workbench's layout (one value
// per record, reals as ".0000000E+00"), sample components, a temporary folder,
// and a reader of the result file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batchsim/batchcore.h"
#include "common/numformat.h"
#include "common/testsupport/tempfolder.h"
#include "common/textfile.h"

namespace batchtest {

namespace fs = std::filesystem;

// The workbench's number pattern ".0000000E+00".
inline std::string VbReal(double v) { return common::ExchangeReal(v); }

struct Component {
    double M = 0, Tc = 0, pc = 0, rhoc = 0, omega = 0, r = 0, q = 0;
    double dens[7] = {};
    double densT = 0;
    int wilsonFlag = -1;
    double wilsonVolume = 0;  // cm3/mol
    std::string code = "ALP";
    std::vector<double> coeff;
    std::vector<int> groups;  // count * 1000 + subgroup
};

struct Input {
    int ge = 0, unit = 3, vapour = 0;
    double headPressure = 101.325, pressureDrop = 0.0;
    int stages = 1;
    double reflux = 1.0;
    int fractions = 2, steps = 50;
    double duration = 1.0, headT = 80.0, bottomT = 100.0, residue = 5.0, tolerance = 1e-8;
    int maxIterations = 500;
    std::vector<Component> comps;
    // 20 values per pair i < j in file order: A_ij (3), A_ji (3), C (3), p10,
    // then slots 5/6 (j, i), 7 and 8 (vapour interaction), 9 and 10.
    std::vector<std::vector<double>> pairs;
    std::vector<double> charge;  // kmol
};

inline std::vector<std::string> ToBatchRecords(const Input& in) {
    std::vector<std::string> r;
    const int n = static_cast<int>(in.comps.size());
    auto real = [&r](double v) { r.push_back(VbReal(v)); };
    auto integer = [&r](long v) { r.push_back(std::to_string(v)); };
    integer(n);
    integer(in.ge);
    integer(in.unit);
    integer(in.vapour);
    real(in.headPressure);
    real(in.pressureDrop);
    integer(in.stages);
    real(in.reflux);
    integer(in.fractions);
    integer(in.steps);
    real(in.duration);
    real(in.headT);
    real(in.bottomT);
    real(in.residue);
    real(in.tolerance);
    integer(in.maxIterations);
    for (const Component& c : in.comps) {
        for (double v : {c.M, c.Tc, c.pc, c.rhoc, c.omega, c.r, c.q}) real(v);
        for (double d : c.dens) real(d);
        real(c.densT);
        integer(c.wilsonFlag);
        real(c.wilsonVolume);
        r.push_back(c.code);
        for (double v : c.coeff) real(v);
    }
    if (in.ge == 20 || in.ge == 21)
        for (const Component& c : in.comps) {
            std::string line = std::to_string(c.groups.size());
            for (int g : c.groups) {
                line += ',';
                line += std::to_string(g);
            }
            r.push_back(line);
        }
    std::size_t p = 0;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j, ++p)
            for (int k = 0; k < 20; ++k) real(p < in.pairs.size() ? in.pairs[p][k] : 0.0);
    for (double a : in.charge) real(a);
    return r;
}

inline void WriteRecords(const fs::path& file, const std::vector<std::string>& records) {
    std::ofstream out(file, std::ios::binary);
    for (const auto& rec : records) out << rec << "\r\n";
}

// The workbench writes the input in upper case.
inline void WriteInput(const fs::path& folder, const Input& in) {
    WriteRecords(folder / "TO_BATCH.DAT", ToBatchRecords(in));
}

using testsupport::TempFolder;

// Antoine constants of Smith, Van Ness, Abbott, Introduction to Chemical
// Engineering Thermodynamics, 7th ed., Table B.2: ln(p/kPa) = A - B/(t/°C + C).
struct Antoine {
    double A, B, C;
    double Pressure(double tC) const { return std::exp(A - B / (tC + C)); }
    // As the "ALP" form: lg(p/kPa) = a - b/(c + t).
    std::vector<double> Alp() const { return {A / std::log(10.0), B / std::log(10.0), C}; }
    // As the "AUG" form ln(p/kPa) = a + b/T, through the pressures at t1 and t2 (°C).
    std::vector<double> Aug(double t1, double t2) const {
        const double T1 = t1 + 273.15, T2 = t2 + 273.15;
        const double b = (std::log(Pressure(t1)) - std::log(Pressure(t2))) / (1 / T1 - 1 / T2);
        return {std::log(Pressure(t1)) - b / T1, b};
    }
};
constexpr Antoine kBenzene{13.7819, 2726.81, 217.572};
constexpr Antoine kToluene{13.9320, 3056.96, 217.625};
constexpr Antoine kParaXylene{14.0579, 3331.45, 214.627};

// Critical data and UNIQUAC r, q from Poling, Prausnitz, O'Connell, The
// Properties of Gases and Liquids, 5th ed.; Wilson volumes at 25 °C.
inline Component Benzene() {
    Component c;
    c.M = 78.114, c.Tc = 562.05, c.pc = 4895, c.rhoc = 305.0, c.omega = 0.210;
    c.r = 3.1878, c.q = 2.400, c.wilsonVolume = 89.4;
    c.coeff = kBenzene.Alp();
    c.groups = {6009};  // 6 ACH
    return c;
}
inline Component Toluene() {
    Component c;
    c.M = 92.141, c.Tc = 591.75, c.pc = 4108, c.rhoc = 292.0, c.omega = 0.264;
    c.r = 3.9228, c.q = 2.968, c.wilsonVolume = 106.8;
    c.coeff = kToluene.Alp();
    c.groups = {5009, 1011};  // 5 ACH, 1 ACCH3
    return c;
}
inline Component ParaXylene() {
    Component c;
    c.M = 106.167, c.Tc = 616.2, c.pc = 3511, c.rhoc = 280.0, c.omega = 0.322;
    c.r = 4.6578, c.q = 3.536, c.wilsonVolume = 123.9;
    c.coeff = kParaXylene.Alp();
    c.groups = {4009, 2011};  // 4 ACH, 2 ACCH3
    return c;
}

constexpr Antoine kAcetone{14.3145, 2756.22, 228.060};
constexpr Antoine kMethanol{16.5785, 3638.27, 239.500};
constexpr Antoine kWater{16.3872, 3885.70, 230.170};
constexpr Antoine kEthanol{16.8958, 3795.17, 230.918};

inline Component Acetone() {
    Component c;
    c.M = 58.080, c.Tc = 508.2, c.pc = 4701, c.rhoc = 277.9, c.omega = 0.307;
    c.r = 2.5735, c.q = 2.336, c.wilsonVolume = 74.05;
    c.coeff = kAcetone.Alp();
    return c;
}
inline Component Methanol() {
    Component c;
    c.M = 32.042, c.Tc = 512.6, c.pc = 8097, c.rhoc = 271.5, c.omega = 0.564;
    c.r = 1.4311, c.q = 1.432, c.wilsonVolume = 40.73;
    c.coeff = kMethanol.Alp();
    return c;
}
inline Component Ethanol() {
    Component c;
    c.M = 46.069, c.Tc = 513.9, c.pc = 6148, c.rhoc = 275.9, c.omega = 0.645;
    c.r = 2.5755, c.q = 2.588, c.wilsonVolume = 58.68;
    c.coeff = kEthanol.Alp();
    return c;
}
inline Component Water() {
    Component c;
    c.M = 18.015, c.Tc = 647.1, c.pc = 22055, c.rhoc = 322.3, c.omega = 0.345;
    c.r = 0.92, c.q = 1.40, c.wilsonVolume = 18.07;
    c.coeff = kWater.Alp();
    return c;
}

// Acetone/methanol/water with Wilson's Lambda given directly (unit code 2),
// as the workbench's batch window writes it with its defaults: 10 stages,
// reflux ratio 3, 5 fractions, 100 time steps of 1 h, residue 10 %,
// tolerance 1e-4; 0.3/0.3/0.4 kmol in the still.
inline Input AcetoneMethanolWater() {
    Input in;
    in.comps = {Acetone(), Methanol(), Water()};
    in.ge = 1;
    in.unit = 2;
    // Per pair (i, j): Lambda_ij in record 1, Lambda_ji in record 4.
    auto pair = [](double ij, double ji) {
        std::vector<double> p(20, 0.0);
        p[0] = ij;
        p[3] = ji;
        return p;
    };
    in.pairs = {pair(0.65, 0.77), pair(0.10, 0.35), pair(0.43, 0.98)};
    in.charge = {0.3, 0.3, 0.4};
    in.stages = 10;
    in.reflux = 3.0;
    in.fractions = 5;
    in.steps = 100;
    in.duration = 100.0;
    in.headT = 57.0;
    in.bottomT = 99.0;
    in.residue = 0.1;
    in.tolerance = 1e-4;
    return in;
}

// Benzene/toluene, ideal mixture, at atmospheric pressure.
inline Input IdealBinary() {
    Input in;
    in.comps = {Benzene(), Toluene()};
    in.pairs = {std::vector<double>(20, 0.0)};
    in.charge = {50.0, 50.0};
    return in;
}

inline std::unique_ptr<batchsim::BatchContext> MakeContext(const fs::path& folder,
                                                           batchsim::Screen& screen) {
    auto ctx = std::make_unique<batchsim::BatchContext>();
    ctx->screen = &screen;
    ctx->workDir = folder;
    ctx->programDir = OSTREL_PROGRAM_DIR;
    return ctx;
}

// Lines of a file, CRLF removed; empty when the file is absent.
inline std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    common::ReadTextLines(file, lines);
    return lines;
}

// The comma-separated values of a profile line (the step number first).
inline std::vector<double> ProfileValues(const std::string& line) {
    std::vector<double> v;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) v.push_back(std::stod(field));
    return v;
}

// A number after a label in a line of the final block.
inline double ValueAfter(const std::string& line, const std::string& label, int width) {
    const std::size_t pos = line.find(label);
    if (pos == std::string::npos) return std::nan("");
    return std::stod(line.substr(pos + label.size(), static_cast<std::size_t>(width)));
}

}  // namespace batchtest
