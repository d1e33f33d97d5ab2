#pragma once
// Test helpers: a temporary folder and a writer of "TO_FIT.DAT" in the
// workbench's layout (reals as ".0000000E+00", one value per record).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/numformat.h"
#include "common/testsupport/tempfolder.h"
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

using testsupport::TempFolder;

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

}  // namespace fittest
