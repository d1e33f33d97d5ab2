// Sweep of the volume roots of the cubic equations of state (run by hand;
// not part of the tests): thirteen components of a textbook table and
// water under van der Waals, RK, SRK and PR, T from 0.15 to 0.995 Tc,
// p from 1e-30 kPa to twice pc on a logarithmic grid (the vapour root up to
// some 1e33 times b), each solved from no start and from a vapour start.
// Independent reference in long double: the isotherm's extrema where
// dP/dV changes sign on a fine grid of V, three roots where p lies between
// P at the minimum and at the maximum, each root by bisection of P(V) - p
// in its interval (in ln V for the vapour's). Counts the states with a
// root missing or made up and the roots more than 1e-9 off; ends with 1
// when either is not 0. States within 1e-9 of an extremum are left out.
//
//   sweep_cubic_roots [--list N]
#include <cmath>
#include <cstdio>
#include <vector>

#include "../usage.h"
#include "round_trip.h"
#include "thermo/eos/eos.h"

namespace {

using LD = long double;

struct Isotherm {
    LD RT, a, b, c, d;
    LD P(LD V) const { return RT / (V - b) - a / ((V + c) * (V + d)); }
    LD dP(LD V) const {
        const LD s = (V + c) * (V + d);
        return -RT / ((V - b) * (V - b)) + a * (2 * V + c + d) / (s * s);
    }
};

// The extrema of P(V) above b (0, 1 or 2), by the sign changes of dP/dV on
// a logarithmic grid of V - b and bisection.
std::vector<LD> Extrema(const Isotherm& f) {
    std::vector<LD> out;
    const int steps = 20000;
    const LD lo = f.b * 1e-8L, hi = f.b * 1e8L;
    auto at = [&](int k) { return f.b + lo * std::pow(hi / lo, static_cast<LD>(k) / steps); };
    LD prev = f.dP(at(0));
    for (int k = 1; k <= steps; ++k) {
        const LD v = f.dP(at(k));
        if ((v > 0) != (prev > 0)) {
            LD x0 = at(k - 1), x1 = at(k);
            for (int it = 0; it < 200; ++it) {
                const LD m = (x0 + x1) / 2;
                if ((f.dP(m) > 0) == (prev > 0)) x0 = m;
                else x1 = m;
            }
            out.push_back((x0 + x1) / 2);
        }
        prev = v;
    }
    return out;
}

// The root of P(V) = p in (lo, hi) where P - p changes sign, bisection in ln V.
LD Root(const Isotherm& f, LD p, LD lo, LD hi) {
    const bool loAbove = f.P(lo) > p;
    for (int it = 0; it < 400; ++it) {
        const LD m = std::sqrt(lo * hi);
        if ((f.P(m) > p) == loAbove) lo = m;
        else hi = m;
    }
    return std::sqrt(lo * hi);
}

}  // namespace

int main(int argc, char** argv) {
    static const char* kUsage = "usage: sweep_cubic_roots [--list N]\n";
    const int list = tools::ListArgument(argc, argv, kUsage);
    using namespace roundtrip;
    const struct {
        const char* name;
        Comp c;
    } comps[] = {{"N2", kN2},         {"C1", kMethane},     {"C2", kEthane},
                 {"C3", kPropane},    {"nC4", kButane},     {"nC5", kPentane},
                 {"nC6", kHexane},    {"nC7", kHeptane},    {"nC8", kOctane},
                 {"nC10", kDecane},   {"nC16", kHexadecane}, {"CO2", kCO2},
                 {"cC6", kCyclohexane}, {"water", {647.096, 22064, 0.3443, 18.015}}};
    const struct {
        const char* name;
        int code;
    } eqs[] = {{"vdW", thermo::kEosVdW}, {"RK", thermo::kEosRK}, {"SRK", thermo::kEosSRK},
               {"PR", thermo::kEosPR}};
    long states = 0, nearExtremum = 0, countWrong = 0, rootOff = 0, three = 0;
    int listed = 0;
    LD worst = 0;
    for (const auto& cp : comps)
        for (const auto& eq : eqs) {
            thermo::ThermoState st =
                phiphitest::MixtureState(true, {{cp.c.Tc, cp.c.pc, cp.c.omega}});
            st.models.EosCode = eq.code;
            // The constants of the state's first equation cleared: each
            // equation writes only its own.
            thermo::AllocPureEosArrays(st);
            short err = 0;
            thermo::SetPureEosConstants(st, eq.code, err);
            if (err != 0) {
                std::printf("%s %s: no constants\n", cp.name, eq.name);
                return 1;
            }
            const double Tc = st.mix.CriticalTemperature[1], pc = st.mix.CriticalPressure[1];
            for (int kt = 0; kt < 35; ++kt) {
                const double T = Tc * (0.15 + (0.995 - 0.15) * kt / 34.0);
                thermo::PureEosParametersAtT(st, T, st.work.EosParamsAtT);
                const thermo::Matrix<double>& par = st.work.EosParamsAtT;
                const double a = par(1, 1), b = par(1, 2), c = par(1, 3), d = par(1, 4);
                const Isotherm f{static_cast<LD>(thermo::kR) * T, a, b, c, d};
                const std::vector<LD> ext = Extrema(f);
                for (int kp = 0; kp < 160; ++kp) {
                    const double P = std::pow(10.0, -30 + (30 + std::log10(2 * pc)) * kp / 159.0);
                    ++states;
                    // The reference: liquid and vapour roots (one of them where
                    // p lies outside the extrema).
                    std::vector<LD> ref;
                    const LD top = 100 * f.RT / P + 10 * f.b;
                    if (ext.size() == 2) {
                        const LD pMin = f.P(ext[0]), pMax = f.P(ext[1]);
                        if (std::fabs(P / pMin - 1) < 1e-9 || std::fabs(P / pMax - 1) < 1e-9) {
                            ++nearExtremum;
                            continue;
                        }
                        if (P > pMin && P < pMax) {
                            ref.push_back(Root(f, P, f.b * (1 + 1e-15L), ext[0]));
                            ref.push_back(Root(f, P, ext[1], top));
                            ++three;
                        } else if (P >= pMax) {
                            ref.push_back(Root(f, P, f.b * (1 + 1e-15L), ext[0]));
                        } else {
                            ref.push_back(Root(f, P, ext[1], top));
                        }
                    } else {
                        ref.push_back(Root(f, P, f.b * (1 + 1e-15L), top));
                    }
                    for (const double start : {0.0, 1.001 * thermo::kR * T / P}) {
                        double roots[4] = {};
                        short nRoots = 0, e = 0;
                        thermo::SolveCubicVolume(T, P, start, a, b, c, d, roots, nRoots, e);
                        const int want = ref.size() == 2 ? 3 : 1;
                        bool bad = e != 0 || nRoots != want;
                        if (bad) ++countWrong;
                        LD off = 0;
                        if (!bad) {
                            const LD got[2] = {roots[1], roots[want == 3 ? 3 : 1]};
                            for (std::size_t k = 0; k < ref.size(); ++k)
                                off = std::fmax(off, std::fabs(got[k] / ref[k] - 1));
                            worst = std::fmax(worst, off);
                            if (off > 1e-9) {
                                ++rootOff;
                                bad = true;
                            }
                        }
                        if (bad && listed < list) {
                            ++listed;
                            std::printf("%s %s T %.6g K p %.6g kPa start %.3g: %d roots (want %d)"
                                        " %.12g %.12g ref %.12Lg %.12Lg off %.3Lg\n",
                                        cp.name, eq.name, T, P, start, nRoots, want, roots[1],
                                        roots[3], ref[0], ref.size() > 1 ? ref[1] : 0.0L, off);
                        }
                    }
                }
            }
        }
    std::printf("states %ld (three roots %ld, beside an extremum %ld)  solves %ld  count wrong %ld"
                "  root off by more than 1e-9 %ld  worst %.3Lg\n",
                states, three, nearExtremum, 2 * (states - nearExtremum), countWrong, rootOff,
                worst);
    return countWrong + rootOff == 0 ? 0 : 1;
}
