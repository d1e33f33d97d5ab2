#pragma once
// Binaries of the solver tests and the consistency sweep (tools/phasesweep):
// substances of the sample data table data/substances.tsv with their Wagner
// vapour pressures and a liquid model (the shipped UNIFAC files, or given
// pair parameters). With them the independent reference (reference_eos.h)
// gets its K-values: gamma-phi from the model's activity coefficients and
// the Wagner equation in double precision with an ideal gas, phi-phi from
// the textbook cubic.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "folder_reader.h"
#include "phiphi_binary_state.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/state.h"
#include "thermo/tests/reference/reference_eos.h"

namespace namedmix {

struct TableSubstance {
    float Tc = 0, pc = 0, omega = 0, M = 0;
    thermo::WagnerRec wagner;
    std::string modGroups, groups;
};

inline bool ReadTableSubstance(const std::string& cas, TableSubstance& s) {
    std::ifstream in(std::string(OSTREL_SOURCE_DIR) + "/data/substances.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) f.push_back(cell);
        if (f.size() < 47 || f[4] != cas) continue;
        auto num = [&](int col) { return std::stof(f[static_cast<std::size_t>(col - 1)]); };
        s.M = num(6);
        s.Tc = num(7);
        s.pc = num(8);
        s.omega = num(10);
        thermo::WagnerRec& w = s.wagner;
        w.A1 = num(21);
        w.A2 = num(22);
        w.A3 = num(23);
        w.N3 = num(24);
        w.A4 = num(25);
        w.N4 = num(26);
        w.Tc = num(27);
        w.Pc = num(28);
        w.TLo = static_cast<short>(num(29));
        w.THi = static_cast<short>(num(30));
        s.modGroups = f[45];
        s.groups = f[46];
        return true;
    }
    return false;
}

// gamma-phi binary of two table substances (CAS numbers), ideal gas, with
// the liquid model geModel (2 NRTL, 9 UNIQUAC, 20 modified UNIFAC, 21
// UNIFAC with the files of data/unifac).
inline bool TableBinary(const char* cas1, const char* cas2, int geModel, thermo::ThermoState& st) {
    TableSubstance a, b;
    if (!ReadTableSubstance(cas1, a) || !ReadTableSubstance(cas2, b)) return false;
    st = thermo::ThermoState{};
    thermo::ReDimComponentArrays(st, 2);
    st.mix.NumComponents = 2;
    st.models.GEModel = geModel;
    st.models.WilsonUnit = st.models.NrtlUnit = st.models.UniquacUnit = 2;
    st.work.BinaryX.assign(3, 0.0);
    st.models.PhiPhiConcept = 0;
    st.models.VapourModel = common::kIdealGas;
    st.models.ProgramDir = std::string(OSTREL_SOURCE_DIR) + "/data/unifac";
    st.models.ParameterFiles = unifactest::FolderReader();
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    st.models.UnifacFile = "OUNIF6PLUS.PAR";
    int i = 1;
    for (const TableSubstance* s : {&a, &b}) {
        st.mix.CriticalTemperature[i] = s->Tc;
        st.mix.CriticalPressure[i] = s->pc;
        st.mix.AcentricFactor[i] = s->omega;
        st.mix.MolarMass[i] = s->M;
        st.mix.WagnerCoeffs[i] = s->wagner;
        st.mix.P0EquationCode[i] = "WAG";
        st.mix.ComponentInfo[i].ModUnifacGroups = s->modGroups;
        st.mix.ComponentInfo[i].UnifacGroups = s->groups;
        st.mix.TcMax = std::max<double>(st.mix.TcMax, s->Tc);
        ++i;
    }
    return true;
}

inline constexpr const char* kHexane = "110-54-3";
inline constexpr const char* kEthanol = "64-17-5";
inline constexpr const char* kWater = "7732-18-5";

// n-hexane (1) / ethanol (2), NRTL in K: g12 612.975, g21 289.5014, alpha
// 0.2882 (slots of tau12 (1,1,2), tau21 (2,2,1), alpha (3,2,1)).
inline bool HexaneEthanolNrtl(thermo::ThermoState& st) {
    if (!TableBinary(kHexane, kEthanol, 2, st)) return false;
    st.models.NrtlUnit = 3;
    st.models.BinaryParams(1, 1, 2) = 612.975;
    st.models.BinaryParams(2, 2, 1) = 289.5014;
    st.models.BinaryParams(3, 2, 1) = 0.2882;
    return true;
}

// n-hexane (1) / ethanol (2), UNIQUAC in K: u12 531.8516, u21 -68.2106;
// r 4.4998 / 2.1055, q 3.856 / 1.972.
inline bool HexaneEthanolUniquac(thermo::ThermoState& st) {
    if (!TableBinary(kHexane, kEthanol, 9, st)) return false;
    st.models.UniquacUnit = 3;
    st.models.BinaryParams(1, 1, 2) = 531.8516;
    st.models.BinaryParams(2, 2, 1) = -68.2106;
    st.mix.ComponentInfo[1].UniquacR = 4.4998f;
    st.mix.ComponentInfo[1].UniquacQ = 3.856f;
    st.mix.ComponentInfo[2].UniquacR = 2.1055f;
    st.mix.ComponentInfo[2].UniquacQ = 1.972f;
    return true;
}

// --- The reference's K-values of these binaries ----------------------------------

inline binref::GammaFn ReferenceGamma(thermo::ThermoState& st) {
    return [&st](double T, double x2, double g[2]) {
        std::vector<double> x{0.0, 1 - x2, x2}, gamma;
        short status = 0;
        thermo::CalcGamma(st, T, x, gamma, status);
        if (status != 0) return false;
        g[0] = gamma[1];
        g[1] = gamma[2];
        return true;
    };
}

// Wagner vapour pressure of component i (0, 1) in double precision, kPa.
inline std::function<double(double, int)> ReferenceP0(const thermo::ThermoState& st) {
    binref::Wagner w[2];
    for (int i = 1; i <= 2; ++i) {
        const thermo::WagnerRec& r = st.mix.WagnerCoeffs[i];
        w[i - 1] = {r.A1, r.A2, r.A3, r.N3, r.A4, r.N4, r.Tc, r.Pc};
    }
    return [w0 = w[0], w1 = w[1]](double T, int i) { return i == 0 ? w0.P(T) : w1.P(T); };
}

inline binref::LnKFn ReferenceLnK(thermo::ThermoState& st) {
    if (st.models.PhiPhiConcept != 0) {
        return cubicref::LnKLiquidVapour(phiphitest::ReferenceOf(st), true);
    }
    const auto p0 = ReferenceP0(st);
    const binref::GammaFn gamma = ReferenceGamma(st);
    return [p0, gamma](double T, double p, double x2, double, double lnK[2]) {
        double g[2];
        if (!gamma(T, x2, g)) return false;
        for (int i = 0; i < 2; ++i) lnK[i] = std::log(g[i] * p0(T, i) / p);
        return std::isfinite(lnK[0] + lnK[1]);
    };
}

}  // namespace namedmix
