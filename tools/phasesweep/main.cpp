#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sweep.h"
#include "systems.h"
#include "thermo/solvers/solvers.h"

using namespace thermo;

namespace {

std::vector<double> Z2(double z2) { return {0.0, 1 - z2, z2}; }

double TEta(ThermoState& st, double P, double eta, const std::vector<double>& z) {
    double t = 0;
    return CalcTFromPEta(st, P, eta, z, t, std::vector<double>(3, 0.0));
}

void Repro() {
    ThermoState st;
    for (int model : {21, 20}) {
        sweep::TableBinary("110-54-3", "7732-18-5", model, st);
        for (double z2 : {0.28, 0.32, 0.36, 0.40}) {
            const auto z = Z2(z2);
            std::printf("hex-water %d z2 %.2f: dew %.6f", model, z2, DewPointT(st, 101.325, z, 0));
            for (double eta : {0.9, 0.99, 0.999, 1.0}) {
                const double T = TEta(st, 101.325, eta, z);
                std::printf("  eta %g: %.6f", eta, T);
                if (T > 0) std::printf(" x2 %.6f", st.work.LiquidComposition[2]);
            }
            std::printf("\n");
        }
    }
    sweep::TableBinary("110-54-3", "7732-18-5", 21, st);
    std::printf("P(340.9885, eta 1) %.6f\n", CalcPFromTEta(st, 340.9885, 1.0, Z2(0.28)));
    for (int m = 0; m < 2; ++m) {
        if (m == 0)
            sweep::HexaneEthanolNrtl(st);
        else
            sweep::HexaneEthanolUniquac(st);
        for (double y2 = 0.340; y2 <= 0.3805; y2 += 0.004) {
            const auto z = Z2(y2);
            const double Td = DewPointT(st, 101.325, z, 0);
            const double xd = st.work.LiquidComposition[2];
            const double Te = TEta(st, 101.325, 1.0, z);
            std::printf("%s y2 %.3f dew %.6f x2 %.6f   eta1 %.6f x2 %.6f", m ? "UNIQ" : "NRTL", y2,
                        Td, xd, Te, st.work.LiquidComposition[2]);
            const auto lnK = sweep::ReferenceLnK(st);
            const auto gam = sweep::ReferenceGamma(st);
            for (double x0 : {0.15, 0.7}) {
                binref::State s{332, 101.325, x0, y2};
                if (binref::Split(lnK, true, y2, 1.0, s))
                    std::printf("  ref %.6f %.6f %s", s.T, s.x2, binref::LiquidStable(gam, s.T, s.x2) ? "S" : "U");
                else std::printf("  ref fail");
            }
            std::printf("\n");
        }
    }
    sweep::HexaneEthanolUniquac(st);
    double T3, XA, XB;
    std::vector<double> K;
    std::string msg;
    const bool ok = FindThreePhaseT(st, 101.325, 320, 345, T3, XA, XB, K, msg);
    std::printf("T3 %d %.6f %.7f %.7f %s\n", ok, T3, XA, XB, msg.c_str());
    {
        binref::State r3{331, 101.325, 0.2, 0.65};
        const bool rok = binref::ThreePhase(sweep::ReferenceGamma(st), sweep::ReferenceP0(st), r3);
        std::printf("T3 ref %d %.6f %.7f %.7f\n", rok, r3.T, r3.x2, r3.y2);
    }
    ThreePhaseRec r;
    const double T = TEta(st, 101.325, 0.5, Z2(0.4));
    double tt = 0;
    const float v = CalcTFromPEta(st, 101.325, 0.5, Z2(0.4), tt, std::vector<double>(3, 0.0), &r);
    std::printf("flash %.6f %g rec %d %.6f %.7f %.7f\n", T, v, r.Known, r.T, r.XA, r.XB);
    st = sweep::MethanePropane(5, 0.014);
    for (double x1 : {1e-6, 1e-4, 5e-4, 1e-3, 2e-3, 3e-3, 5e-3, 1e-2}) {
        const auto x = Z2(1 - x1);
        for (double p : {4200.0, 4250.0}) {
            double t = 0, VL = 0, VV = 0;
            short w = 0;
            const double Tb = BubblePointT(st, p, x, t, std::vector<double>(3, 0.0), w,
                                           st.work.KValues, VL, VV);
            std::printf("C1C3 p %g x1 %g Tb %.5f y1 %.8f", p, x1, Tb, st.work.VapourComposition[1]);
            std::printf(" eta.5 %.5f eta1 %.5f\n", TEta(st, p, 0.5, x), TEta(st, p, 1.0, x));
        }
    }
    {
        const auto x = Z2(1 - 1e-3);
        double VL = 0, VV = 0;
        std::printf("BubbleP(369.70919) %.4f\n",
                    BubblePointP(st, 369.70919, x, 0.0, std::vector<double>(3, 0.0), st.work.Gamma,
                                 st.work.VapourCorr, st.work.KValues, VL, VV));
    }
}

}  // namespace

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc > 1 && std::strcmp(argv[1], "repro") == 0) Repro();
    if (argc > 1 && std::strcmp(argv[1], "sweep") == 0) return sweep::RunSweep(argc > 2 ? argv[2] : "");
    if (argc > 3 && std::strcmp(argv[1], "teta") == 0) {
        // teta system z2 eta [p]
        ThermoState st;
        const std::string sys = argv[2];
        if (sys == "nrtl") sweep::HexaneEthanolNrtl(st);
        if (sys == "uniq") sweep::HexaneEthanolUniquac(st);
        if (sys == "hw21") sweep::TableBinary("110-54-3", "7732-18-5", 21, st);
        if (sys == "hw20") sweep::TableBinary("110-54-3", "7732-18-5", 20, st);
        if (sys == "c1c3") st = sweep::MethanePropane(5, 0.014);
        const double z2 = std::atof(argv[3]), eta = std::atof(argv[4]);
        const double p = argc > 5 ? std::atof(argv[5]) : 101.325;
        const double T = TEta(st, p, eta, Z2(z2));
        std::printf("T %.6f x2 %.7f y2 %.7f\n", T, st.work.LiquidComposition[2], st.work.VapourComposition[2]);
        const auto lnK = sweep::ReferenceLnK(st);
        const auto gam = sweep::ReferenceGamma(st);
        for (double o : {1e-6, 1e-4, 1e-3, 0.01, 0.1, 0.5, 0.9, 0.99, 0.999, 0.9999}) {
            binref::State s{T > 0 ? T : 300, p, o, z2};
            const bool ok = binref::Split(lnK, true, z2, eta, s);
            std::printf("  start %g: %d T %.6f x2 %.8f y2 %.8f %s\n", o, ok, s.T, s.x2, s.y2,
                        ok && st.models.PhiPhiConcept == 0 ? (binref::LiquidStable(gam, s.T, s.x2) ? "S" : "U") : "");
        }
    }
    return 0;
}
