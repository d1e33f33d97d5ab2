#pragma once
// States of the equality table of the gamma-phi path: every vapour-pressure
// equation (Antoine low and high, August, Frost-Kalkwarf with and without its
// implicit term, Wagner), every analytic gE model with constant and
// temperature-dependent parameters in each energy unit, ideal-gas, virial and
// cubic vapour, binaries and a ternary. Compute() lists, in a fixed order,
// gamma at a fixed T, bubble temperatures and pressures with their vapour,
// gamma and K, and the vapour pressures of each component.
#include <string>
#include <vector>

#include "solver_test_support.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/properties/virial.h"

namespace gpeq {

struct Case {
    std::string name;
    thermo::ThermoState st;
    std::vector<std::vector<double>> xs;  // liquids, x[1..n]
};

// Coefficients a, b, c of model parameter p of the pair i < j (slots as in
// gamma.h).
inline void Pair(thermo::ThermoState& st, int p, int i, int j, double a, double b = 0,
                 double c = 0) {
    static const int k[13] = {0, 1, 2, 1, 2, 3, 4, 3, 4, 5, 6, 5, 6};
    static const bool swapped[13] = {false, false, false, true,  true, false, false,
                                     true,  true,  false, false, true, true};
    const double v[3] = {a, b, c};
    for (int m = 0; m < 3; ++m) {
        const int s = 3 * p - 2 + m;
        if (swapped[s])
            st.models.BinaryParams(k[s], j, i) = v[m];
        else
            st.models.BinaryParams(k[s], i, j) = v[m];
    }
}

// Critical densities and DIPPR 105 liquid densities (kg/m3) of benzene and
// toluene for the virial vapour and the Poynting factor.
inline void BenzeneTolueneVapourData(thermo::ThermoState& st) {
    const float rhoc[3] = {0, 305, 292}, B[3] = {0, 80.14f, 81.01f}, C[3] = {0, 0.26666f, 0.27136f},
                D[3] = {0, 0.28394f, 0.29241f};
    for (int i = 1; i <= 2; ++i) {
        st.mix.CriticalDensity[i] = rhoc[i];
        thermo::LiquidDensityRec r;
        r.B = B[i];
        r.C = C[i];
        r.D = D[i];
        r.Tc = st.mix.CriticalTemperature[i];
        st.mix.LiquidDensityCoeffs[i] = r;
    }
    short status = 0;
    thermo::CrossCriticalConstants(st, 2, st.mix.TcIJ, st.mix.PcIJ, st.mix.OmegaIJ, status);
}

inline std::vector<std::vector<double>> BinaryLiquids() {
    return {solvertest::Vec({0.05, 0.95}), solvertest::Vec({0.4, 0.6}),
            solvertest::Vec({0.85, 0.15})};
}

inline std::vector<Case> Cases() {
    using namespace thermo;
    using solvertest::kBenzene;
    using solvertest::kEthanol;
    using solvertest::kToluene;
    using solvertest::kWater;
    using solvertest::MakeGammaPhi;
    std::vector<Case> cs;
    {
        // Antoine, ideal gas, constant dimensionless tau.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kNrtl);
        Pair(st, 1, 1, 2, 0.12);
        Pair(st, 2, 1, 2, 0.28);
        Pair(st, 3, 1, 2, 0.3);
        cs.push_back({"ALP ideal NRTL const", st, BinaryLiquids()});
    }
    {
        // Antoine, virial vapour, NRTL energies in J/mol with T terms.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kNrtl, common::kVirialWithKij);
        st.models.NrtlUnit = 0;
        BenzeneTolueneVapourData(st);
        Pair(st, 1, 1, 2, 1200.0, 1.2, 0.004);
        Pair(st, 2, 1, 2, -600.0, 0.8);
        Pair(st, 3, 1, 2, 0.3);
        cs.push_back({"ALP virial NRTL J/mol T", st, BinaryLiquids()});
    }
    {
        // Antoine high set and August, Wilson constant Lambda.
        ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kWilson);
        st.mix.AntoineHighCoeffs[1] = st.mix.AntoineLowCoeffs[1];
        st.mix.AntoineHighCoeffs[1].A += 0.001f;
        st.mix.P0EquationCode[1] = "AHP";
        st.mix.AugustCoeffs[2] = {18.162f, -5054.0f, 0.0f, 250, 0};
        st.mix.P0EquationCode[2] = "AUG";
        Pair(st, 1, 1, 2, 0.154);
        Pair(st, 2, 1, 2, 0.888);
        cs.push_back({"AHP AUG ideal Wilson const", st, BinaryLiquids()});
    }
    {
        // Frost-Kalkwarf without its implicit term and Wagner, Wilson in
        // J/mol with fixed molar volumes, virial vapour.
        ThermoState st =
            MakeGammaPhi({kBenzene, kToluene}, common::kWilson, common::kVirialWithoutKij);
        st.models.WilsonUnit = 0;
        st.models.WilsonVolumeFixed = kTrue;
        st.mix.WilsonVolKnown = kTrue;
        st.mix.WilsonVolumes = {0, 89.4f, 106.8f};
        BenzeneTolueneVapourData(st);
        FrostKalkwarfRec& f = st.mix.FrostKalkwarfCoeffs[1];
        f.A = 5.4764f, f.B = -1184.24f, f.C = 217.572f, f.D = 0.2f, f.H = 1e-9f, f.I = 2.0f;
        st.mix.P0EquationCode[1] = "FRO";
        WagnerRec& w = st.mix.WagnerCoeffs[2];
        w.A1 = -7.28607f, w.A2 = 1.38091f, w.A3 = -2.83433f, w.N3 = 3, w.A4 = -2.79168f, w.N4 = 6;
        w.Tc = 591.8f, w.Pc = 4104.0f;
        st.mix.P0EquationCode[2] = "WAG";
        Pair(st, 1, 1, 2, 500.0, 1.5);
        Pair(st, 2, 1, 2, 800.0, -2.0, 0.004);
        cs.push_back({"FRO WAG virial Wilson J/mol", st, BinaryLiquids()});
    }
    {
        // Frost-Kalkwarf with its implicit term and Antoine, UNIQUAC in K.
        ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kUniquac);
        st.models.UniquacUnit = 3;
        solvertest::SetUniquacRQ(st, {solvertest::kEthanolRQ, solvertest::kWaterRQ});
        FrostKalkwarfRec& f = st.mix.FrostKalkwarfCoeffs[1];
        const AntoineRec& a = st.mix.AntoineLowCoeffs[1];
        f.A = a.A - 0.007f, f.B = -a.B, f.C = a.C, f.E = 10.0f;
        st.mix.P0EquationCode[1] = "FRO";
        Pair(st, 1, 1, 2, -50.0, 0.3);
        Pair(st, 2, 1, 2, 300.0);
        cs.push_back({"FRO-E ALP ideal UNIQUAC K", st, BinaryLiquids()});
    }
    {
        // Wagner for both, NRTL in cal/mol with a temperature-dependent
        // alpha, virial vapour.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, common::kNrtl, common::kVirialWithKij);
        st.models.NrtlUnit = 1;
        BenzeneTolueneVapourData(st);
        WagnerRec& w1 = st.mix.WagnerCoeffs[1];
        w1.A1 = -6.98273f, w1.A2 = 1.33213f, w1.A3 = -2.62863f, w1.N3 = 3, w1.A4 = -3.33399f,
        w1.N4 = 6;
        w1.Tc = 562.16f, w1.Pc = 4898.0f;
        WagnerRec& w2 = st.mix.WagnerCoeffs[2];
        w2.A1 = -7.28607f, w2.A2 = 1.38091f, w2.A3 = -2.83433f, w2.N3 = 3, w2.A4 = -2.79168f,
        w2.N4 = 6;
        w2.Tc = 591.8f, w2.Pc = 4104.0f;
        st.mix.P0EquationCode[1] = st.mix.P0EquationCode[2] = "WAG";
        Pair(st, 1, 1, 2, 300.0, 0.5);
        Pair(st, 2, 1, 2, -200.0);
        Pair(st, 3, 1, 2, 0.3, 0.001);
        cs.push_back({"WAG virial NRTL cal/mol alpha(T)", st, BinaryLiquids()});
    }
    {
        // Redlich-Kister, Antoine, ideal gas.
        ThermoState st = MakeGammaPhi({kEthanol, kWater}, common::kRedlichKister);
        Pair(st, 1, 1, 2, 0.9, 50.0);
        Pair(st, 2, 1, 2, -0.2);
        cs.push_back({"ALP ideal Redlich-Kister", st, BinaryLiquids()});
    }
    {
        // Ternary, NRTL in J/mol with T terms.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene, kEthanol}, common::kNrtl);
        st.models.NrtlUnit = 0;
        Pair(st, 1, 1, 2, 1200.0, 1.2);
        Pair(st, 2, 1, 2, -600.0);
        Pair(st, 3, 1, 2, 0.3);
        Pair(st, 1, 1, 3, 3000.0, -2.0);
        Pair(st, 2, 1, 3, 1500.0, 3.0);
        Pair(st, 3, 1, 3, 0.47);
        Pair(st, 1, 2, 3, 3500.0);
        Pair(st, 2, 2, 3, 1700.0, 1.0, 0.002);
        Pair(st, 3, 2, 3, 0.5);
        cs.push_back({"ALP ideal NRTL ternary",
                      st,
                      {solvertest::Vec({0.2, 0.3, 0.5}), solvertest::Vec({0.6, 0.3, 0.1}),
                       solvertest::Vec({0.05, 0.05, 0.9})}});
    }
    {
        // Ternary, constant tau, Wilson volumes from liquid densities.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene, kEthanol}, common::kNrtl);
        Pair(st, 1, 1, 2, 0.1);
        Pair(st, 2, 1, 2, 0.2);
        Pair(st, 3, 1, 2, 0.3);
        Pair(st, 1, 1, 3, 1.1);
        Pair(st, 2, 1, 3, 0.9);
        Pair(st, 3, 1, 3, 0.47);
        Pair(st, 1, 2, 3, 1.3);
        Pair(st, 2, 2, 3, 0.8);
        Pair(st, 3, 2, 3, 0.5);
        cs.push_back({"ALP ideal NRTL ternary const",
                      st,
                      {solvertest::Vec({0.2, 0.3, 0.5}), solvertest::Vec({0.6, 0.3, 0.1})}});
    }
    {
        // SRK vapour with its own k12, constant tau.
        ThermoState st = MakeGammaPhi({kBenzene, kToluene}, 2, kEosSRK);
        AllocPureEosArrays(st);
        AllocBinaryEosArrays(st);
        short err = 0;
        SetPureEosConstants(st, kEosSRK, err);
        Pair(st, 1, 1, 2, 0.12);
        Pair(st, 2, 1, 2, 0.28);
        Pair(st, 3, 1, 2, 0.3);
        st.models.BinaryParams(7, 1, 2) = 0.01;
        cs.push_back({"ALP SRK NRTL const", st, BinaryLiquids()});
    }
    return cs;
}

constexpr double kPressures[2] = {101.325, 40.0};  // kPa
constexpr double kGammaT = 350.0;                  // K
constexpr double kVapourT[3] = {300.0, 350.0, 400.0};

inline void Append(std::vector<double>& out, const std::vector<double>& v, int n) {
    for (int i = 1; i <= n; ++i) out.push_back(i < static_cast<int>(v.size()) ? v[i] : -999.0);
}

// Per liquid: gamma at kGammaT (n); per pressure the bubble T, vapour x K,
// gamma and K (1 + 3n); the bubble p at kGammaT, K and gamma (1 + 2n). Then
// the vapour pressure of each component at kVapourT (3n). The state's work
// arrays and caches carry over from one call to the next, as in a diagram.
inline std::vector<double> Compute(Case& c) {
    using namespace thermo;
    ThermoState& st = c.st;
    const int n = st.mix.NumComponents;
    std::vector<double> out;
    for (const std::vector<double>& x : c.xs) {
        std::vector<double> xl = x, g(n + 1, 0.0);
        short s = 0;
        CalcGamma(st, kGammaT, xl, g, s);
        Append(out, g, n);
        for (double p : kPressures) {
            double T = 0, VL = 0, VV = 0;
            short warn = 0;
            const std::vector<double> y(n + 1, 0.0);
            out.push_back(BubblePointT(st, p, x, T, y, warn, st.work.KValues, VL, VV));
            Append(out, st.work.VapourComposition, n);
            Append(out, st.work.Gamma, n);
            Append(out, st.work.KValues, n);
        }
        double VL = 0, VV = 0;
        const std::vector<double> y(n + 1, 0.0);
        out.push_back(BubblePointP(st, kGammaT, x, 0.0, y, st.work.Gamma, st.work.VapourCorr,
                                   st.work.KValues, VL, VV));
        Append(out, st.work.KValues, n);
        Append(out, st.work.Gamma, n);
    }
    for (int i = 1; i <= n; ++i) {
        for (double T : kVapourT) {
            short dev = 0;
            out.push_back(VapourPressure(st, i, T, CodeView(st.mix.P0EquationCode[i]), dev));
        }
    }
    return out;
}

}  // namespace gpeq
