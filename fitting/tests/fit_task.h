#pragma once
// A task of GRADUX as the workbench writes "TO_FIT.DAT" (reals as
// ".0000000E+00", one value per record), and reference activity models for
// the data of the tests and the fit sweep.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "common/testsupport/nrtl.h"
#include "common/textfile.h"

namespace fittest {

namespace fs = std::filesystem;

// The workbench's number pattern ".0000000E+00".
inline std::string VbReal(double v) { return common::ExchangeReal(v); }

struct Block {
    int flag = -1;  // -1 fixed, 0 free
    double start = 0, lower = 0, upper = 0;
};

struct Component {
    double M = 0, Tc = 0, pc = 0, rhoc = 0, omega = 0, r = 0, q = 0;
    double dens[8] = {};
    int wilsonFlag = 0;
    double wilsonVolume = 0;  // cm3/mol
    std::string code = "AUG";
    std::vector<double> coeff;
};

struct DataPoint {
    double T, p, x2, y2;  // K, kPa
};

struct Task {
    Block blocks[12];
    int ge = 2, vapour = 0;
    double kij[4] = {};
    int fitType = 0;
    std::vector<DataPoint> points;
    Component comp[2];
};

inline std::vector<std::string> ToFitRecords(const Task& t) {
    std::vector<std::string> r;
    for (const Block& b : t.blocks) {
        r.push_back(std::to_string(b.flag));
        r.push_back(VbReal(b.start));
        r.push_back(VbReal(b.lower));
        r.push_back(VbReal(b.upper));
    }
    r.push_back(std::to_string(t.ge));
    r.push_back(std::to_string(t.vapour));
    for (double k : t.kij) r.push_back(VbReal(k));
    r.push_back(std::to_string(t.fitType));
    r.push_back(std::to_string(t.points.size()));
    for (const auto& p : t.points) {
        std::string line;
        for (double v : {p.T, p.p, p.x2, p.y2}) {
            std::string s = VbReal(v);
            s.resize(14, ' ');  // 14-column print zones
            line += s;
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        r.push_back(line);
    }
    for (const Component& c : t.comp) {
        for (double v : {c.M, c.Tc, c.pc, c.rhoc, c.omega, c.r, c.q}) r.push_back(VbReal(v));
        for (double d : c.dens) r.push_back(VbReal(d));
        r.push_back(std::to_string(c.wilsonFlag));
        r.push_back(VbReal(c.wilsonVolume));
        r.push_back(c.code);
        for (double v : c.coeff) r.push_back(VbReal(v));
    }
    return r;
}

inline void WriteRecords(const fs::path& file, const std::vector<std::string>& records) {
    std::ofstream out(file, std::ios::binary);
    out << common::JoinCrlf(records);
}

// Two components of a test mixture with Antoine constants (lg p/kPa = A -
// B/(C + t/°C)) and a constant liquid density; sample critical data.
inline Task BaseTask() {
    Task t;
    t.comp[0].M = 58.08;
    t.comp[0].Tc = 508.1;
    t.comp[0].pc = 4700;
    t.comp[0].rhoc = 278;
    t.comp[0].omega = 0.307;
    t.comp[0].r = 2.5735;
    t.comp[0].q = 2.336;
    t.comp[0].dens[0] = 790;  // kg/m3, constant
    t.comp[0].dens[7] = 508.1;
    t.comp[0].wilsonVolume = 74.05;
    t.comp[0].code = "ALP";
    t.comp[0].coeff = {6.24204, 1210.595, 229.664};
    t.comp[1].M = 32.04;
    t.comp[1].Tc = 512.6;
    t.comp[1].pc = 8090;
    t.comp[1].rhoc = 272;
    t.comp[1].omega = 0.565;
    t.comp[1].r = 1.4311;
    t.comp[1].q = 1.432;
    t.comp[1].dens[0] = 791;
    t.comp[1].dens[7] = 512.6;
    t.comp[1].wilsonVolume = 40.73;
    t.comp[1].code = "ALP";
    t.comp[1].coeff = {7.20587, 1582.271, 239.726};
    return t;
}

// Reference activity models, written out for the tests' own data, and the
// Antoine pressure (kPa) of a component with "ALP" coefficients.
inline double Antoine(const Component& c, double T) {
    return std::pow(10.0, c.coeff[0] - c.coeff[1] / (c.coeff[2] + T - 273.15));
}

using GammaFn = std::function<void(double x1, double T, double& g1, double& g2)>;

inline GammaFn Nrtl(double A12, double A21, double alpha) {
    return [=](double x1, double T, double& g1, double& g2) {
        const auto g = testsupport::NrtlBinary(x1, A12 / T, A21 / T, alpha);
        g1 = g.g1;
        g2 = g.g2;
    };
}

inline GammaFn Wilson(double A12, double A21, double V1, double V2) {
    return [=](double x1, double T, double& g1, double& g2) {
        const double x2 = 1 - x1;
        const double L12 = V2 / V1 * std::exp(-A12 / T), L21 = V1 / V2 * std::exp(-A21 / T);
        const double D = L12 / (x1 + L12 * x2) - L21 / (x2 + L21 * x1);
        g1 = std::exp(-std::log(x1 + L12 * x2) + x2 * D);
        g2 = std::exp(-std::log(x2 + L21 * x1) - x1 * D);
    };
}

// Redlich-Kister: gE/RT = x1 x2 L(d), d = x1 - x2, L = A + B d + C d^2 + D d^3;
// ln gamma1 = g + x2 dg/dx1 and ln gamma2 = g - x1 dg/dx1 along x1 + x2 = 1.
inline GammaFn RedlichKister(double A, double B, double C, double D) {
    return [=](double x1, double, double& g1, double& g2) {
        const double x2 = 1 - x1, d = x1 - x2;
        const double L = A + d * (B + d * (C + d * D)), dL = B + d * (2 * C + 3 * D * d);
        const double g = x1 * x2 * L, slope = (x2 - x1) * L + 2.0 * x1 * x2 * dL;
        g1 = std::exp(g + x2 * slope);
        g2 = std::exp(g - x1 * slope);
    };
}

inline GammaFn Uniquac(double A12, double A21, double r1, double q1, double r2, double q2) {
    return [=](double x1, double T, double& g1, double& g2) {
        const double x2 = 1 - x1, t12 = std::exp(-A12 / T), t21 = std::exp(-A21 / T);
        const double R = x1 * r1 + x2 * r2, Q = x1 * q1 + x2 * q2;
        const double P1 = x1 * r1 / R, P2 = x2 * r2 / R, th1 = x1 * q1 / Q, th2 = x2 * q2 / Q;
        const double l1 = 5 * (r1 - q1) - (r1 - 1), l2 = 5 * (r2 - q2) - (r2 - 1);
        // Combinatorial part in the Phi/x and theta/Phi form (x strictly inside 0..1).
        const double c1 =
            std::log(P1 / x1) + 5 * q1 * std::log(th1 / P1) + l1 - P1 / x1 * (x1 * l1 + x2 * l2);
        const double c2 =
            std::log(P2 / x2) + 5 * q2 * std::log(th2 / P2) + l2 - P2 / x2 * (x1 * l1 + x2 * l2);
        const double s1 = th1 + th2 * t21, s2 = th2 + th1 * t12;
        g1 = std::exp(c1 + q1 * (1 - std::log(s1) - th1 / s1 - th2 * t12 / s2));
        g2 = std::exp(c2 + q2 * (1 - std::log(s2) - th2 / s2 - th1 * t21 / s1));
    };
}

}  // namespace fittest
