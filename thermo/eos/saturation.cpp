// Pure saturation pressure and temperature by Maxwell's equal-area rule.
// p at T: the secant on the equal-area residual from the start (else from
// the line through the critical point), where the cubic has three roots;
// where it has one, the step goes down (liquid-like root) or up
// (vapour-like), shrinking at each change, inside the bracket of the
// pressures seen; at most 300 steps. T at p: the same in T above 2 % of pc
// (steps of at most 1 % of T); below it a march down from Tc, reversing
// with a tenth of the step at every change of sign of the residual. Either
// answer is then settled to 1e-7 K by regula falsi on the residual, from a
// bracket stepped out around it. 0 above the critical point or where
// neither settles. The pressure search starts again higher up whenever it
// falls below 1e-10 kPa; once it has fallen towards zero with the liquid
// stable at every point, one residual at 5e-11 kPa says whether the
// saturation pressure lies beneath its reach, and then it ends with none.
#include <cmath>

#include "eos.h"
#include "thermo/rootbracket.h"

namespace thermo {

namespace {

bool componentOk(const ThermoState& st, int I) {
    return I >= 1 && I < static_cast<int>(st.mix.CriticalTemperature.size()) &&
           I < static_cast<int>(st.mix.CriticalPressure.size()) &&
           I < static_cast<int>(st.work.EosCriticalVolume.size());
}

}  // namespace

double EqualAreaResidual(const ThermoState& st, double T, double P, double A, double B, double C,
                         double D, short& Status);

namespace {

// The equal-area residual at T and P of the component with the parameters
// a, b, c, d; false where the cubic has not three roots there.
bool ResidualOf(ThermoState& st, double T, double P, double a, double b, double c, double d,
                double& r) {
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, P, 0, a, b, c, d, st.work.CubicRoots, nRoots, err);
    if (err != 0 || nRoots != 3 || st.work.CubicRoots[1] <= b) return false;
    short status = 0;
    r = EqualAreaResidual(st, T, P, a, b, c, d, status);
    return status == 0 && std::isfinite(r);
}

// The same of component I at T, its parameters computed there.
bool ResidualAtT(ThermoState& st, int I, double T, double P, double& r) {
    Matrix<double>& par = st.work.EosParamsAtT;
    if (!(T > 0) || PureEosParametersAtT(st, T, par) != 0) return false;
    return ResidualOf(st, T, P, par(I, 1), par(I, 2), par(I, 3), par(I, 4), r);
}

// The saturation temperature near T settled to 1e-7 K: the residual's
// change of sign bracketed by steps from T (growing by 4, halved onto a
// point of one root), then regula falsi (Illinois). 0 where no bracket is
// found.
double SettledSaturationT(ThermoState& st, int I, double P, double T, double& Residual) {
    double a = T, fa = 0;
    if (!ResidualAtT(st, I, a, P, fa)) return 0;
    Residual = fa;
    if (fa == 0) return T;
    // r > 0: T above the saturation temperature.
    const auto residual = [&](double t, double& r) { return ResidualAtT(st, I, t, P, r); };
    double b = a;
    if (!BracketAndSettle(residual, a, fa, b, fa > 0 ? -1e-3 : 1e-3, 4, 60, 1e-7, 0)) return 0;
    if (fa == 0) return Residual = 0, a;
    const double Ts = 0.5 * (a + b);
    double r = 0;
    if (!ResidualAtT(st, I, Ts, P, r)) return 0;
    Residual = r;
    return Ts;
}

// The lowest pressure the vapour-pressure search visits: below it, it starts
// again higher up.
constexpr double kSearchFloor = 1e-10;

// Above the saturation pressure the residual falls as P rises: its numerator
// falls by V_vapour - V_liquid per unit of P, and its denominator, the two
// lobes' areas, shrinks as the vapour root draws in. At twice the search's
// tolerance below zero at the floor, it stays beyond that tolerance at every
// pressure the search visits.
constexpr double kFloorResidual = -2e-5;

}  // namespace

double EqualAreaResidual(const ThermoState& st, double T, double P, double A, double B, double C,
                         double D, short& Status) {
    const double* Vr = st.work.CubicRoots;
    const double V1 = Vr[1], V2 = Vr[2], V3 = Vr[3];
    const double RT = kR * T;
    bool bad = false;
    // Integral of P dV from lo to hi.
    auto J = [&](double lo, double hi) {
        const double r1 = (hi - B) / (lo - B);
        if (!(r1 > 0)) {
            bad = true;
            return 0.0;
        }
        double j = RT * std::log(r1);
        if (C != D) {
            const double r2 = ((hi + C) / (lo + C)) * ((lo + D) / (hi + D));
            if (!(r2 > 0) || lo + C == 0 || hi + D == 0) {
                bad = true;
                return 0.0;
            }
            j += A / (C - D) * std::log(r2);
        } else {
            if (hi + C == 0 || lo + C == 0) {
                bad = true;
                return 0.0;
            }
            j += A * (1.0 / (hi + C) - 1.0 / (lo + C));
        }
        return j;
    };
    const double A1 = J(V2, V3) - P * (V3 - V2);
    const double A2 = J(V1, V2) - P * (V2 - V1);
    const double den = A1 - A2;
    const double r = bad || den == 0 ? 0.0 : (A1 + A2) / den;
    if (bad || den == 0 || !std::isfinite(r)) {
        Status = -1;
        return 0;
    }
    return r;
}

double EosPureVapourPressure(ThermoState& st, int I, double T, double PStart, double A, double B,
                             double C, double D, double& Residual) {
    if (!componentOk(st, I) || !std::isfinite(T)) return 0;
    const float Tc = st.mix.CriticalTemperature[I];
    const float pcF = st.mix.CriticalPressure[I];
    const double pc = pcF;
    if (static_cast<float>(T) >= Tc) return 0;  // supercritical
    Residual = 0;
    const double Vc = st.work.EosCriticalVolume[I];
    double* roots = st.work.CubicRoots;
    double dP = 0, P = 0, Pold = 0, rold = 0, wPrev = 0;
    int nSingle = 0, nThree = 0, nReset = 0, nIter = 0;
    bool floorTested = false;
    // Pressures known to lie below and above the saturation point (see the
    // temperature search below).
    double PLo = 0, PHi = INFINITY;
    if (PStart > 1e-5) {
        P = PStart;
    } else {
        if (!(pc > 0) || Tc == 0) return 0;
        P = std::exp(std::log(pc) * T / Tc);
    }
    if (!std::isfinite(P)) return 0;
    for (;;) {
        if (++nIter > 300) return 0;
        short nRoots = 0, err = 0;
        SolveCubicVolume(T, P, 0, A, B, C, D, st.work.CubicRoots, nRoots, err);
        if (err != 0 || roots[1] <= B) return 0;
        if (nRoots == 1) {
            ++nSingle;
            const double w = roots[1] >= Vc ? roots[1] : -1.0;
            if (nSingle == 1) {
                dP *= 0.1;
                if (std::fabs(dP) < 1e-5) dP = std::fabs(0.01 * P);
            } else if (w * wPrev < 1e-5) {
                dP *= 0.1;
            }
            // Liquid-like root: pressure too high; vapour-like: too low.
            dP = w < 0 ? -std::fabs(dP) : std::fabs(dP);
            (w < 0 ? PHi : PLo) = P;
            wPrev = w;
        } else {
            ++nThree;
            nSingle = 0;
            short status = 0;
            const double r = EqualAreaResidual(st, T, P, A, B, C, D, status);
            Residual = r;
            // A faulted residual reads 0 and must not pass for convergence.
            if (status != 0) return 0;
            if (r < 0)
                PHi = P;
            else if (r > 0)
                PLo = P;
            if (nThree == 1) {
                if (std::fabs(dP) < 1e-5) dP = 0.01 * P;
                if (r < 0)
                    dP = -std::fabs(dP);
                else if (r > 0)
                    dP = std::fabs(dP);
            } else {
                if (std::fabs(r) < 1e-5) return P;
                if (std::fabs(r - rold) > 1e-11) {
                    dP = -(P - Pold) * r / (r - rold);
                } else {
                    dP = 0.01 * P;
                    if (r < rold) dP = -dP;
                }
                if (std::fabs(dP / P) < 1e-10) return P;
            }
            // The search cannot settle a saturation pressure below its floor.
            // Where the liquid is plainly the stable root at the floor, there
            // is none to find: the search would end without one after its 300
            // steps.
            if (r < 0 && PLo == 0 && P < 1e-4 && !floorTested) {
                floorTested = true;
                double rFloor = 0;
                if (ResidualOf(st, T, kSearchFloor, A, B, C, D, rFloor) && rFloor < kFloorResidual) {
                    Residual = rFloor;
                    return 0;
                }
            }
            Pold = P;
            rold = r;
        }
        if (!(P + dP > PLo && P + dP < PHi) && std::isfinite(PHi)) dP = 0.5 * (PLo + PHi) - P;
        P += dP;
        if (!std::isfinite(P)) return 0;
        if (static_cast<float>(P) == pcF) return P;
        if (P < kSearchFloor) {
            ++nReset;
            P = 0.01 / nReset;
            dP = 0.1 * (Pold - P);
        }
    }
}

double EosPureSaturationTemperature(ThermoState& st, int I, double P, double& Residual,
                                    double TStart) {
    Residual = 0;
    if (!componentOk(st, I) || !std::isfinite(P) || !std::isfinite(TStart)) return 0;
    const float TcF = st.mix.CriticalTemperature[I];
    const float pcF = st.mix.CriticalPressure[I];
    const double Tc = TcF, pc = pcF;
    if (static_cast<float>(P) >= pcF) return 0;
    if (!(pc > 0) || !(P > 0)) return 0;  // no saturation state; the logarithms would fault
    const double Vc = st.work.EosCriticalVolume[I];
    double* roots = st.work.CubicRoots;
    Matrix<double>& par = st.work.EosParamsAtT;
    if (par.upper1() < I || par.upper2() < 4) return 0;

    if (P / pc >= 0.02) {
        // Secant search in T.
        double T;
        if (TStart != 0) {
            T = TStart;
        } else {
            if (pc == 1) return 0;
            T = Tc * std::log(P) / std::log(pc);
        }
        if (!std::isfinite(T)) return 0;
        double dT = 0, Told = 0, rold = 0, wPrev = 0, VStart = 0;
        int nIter = 0, nSingle = 0, nThree = 0, nReset = 0;
        // Temperatures known to lie below and above the saturation point.
        // Just below pc the three roots exist only within a few 0.01 K of it,
        // which steps of 1 % of T jump over back and forth.
        double TLo = 0, THi = INFINITY;
        for (;;) {
            if (++nIter > 200) return 0;
            if (PureEosParametersAtT(st, T, par) != 0) return 0;
            const double a = par(I, 1), b = par(I, 2), c = par(I, 3), d = par(I, 4);
            short nRoots = 0, err = 0;
            SolveCubicVolume(T, P, VStart, a, b, c, d, st.work.CubicRoots, nRoots, err);
            if (err != 0 || roots[1] <= b) return 0;
            if (nRoots == 1) {
                if (++nSingle > 200) return 0;
                const double w = roots[1] >= Vc ? roots[1] : -1.0;
                if (nSingle == 1) {
                    dT *= 0.1;
                    if (std::fabs(dT) < 1e-9) dT = 0.01 * T;
                } else if (w * wPrev < 0) {
                    dT *= 0.1;
                }
                // Liquid-like root: temperature too low; vapour-like: too high.
                dT = w < 0 ? std::fabs(dT) : -std::fabs(dT);
                (w < 0 ? TLo : THi) = T;
                wPrev = w;
                VStart = w;
            } else {
                ++nThree;
                nSingle = 0;
                short status = 0;
                const double r = EqualAreaResidual(st, T, P, a, b, c, d, status);
                Residual = r;
                if (status != 0) return 0;
                if (r > 0)
                    THi = T;
                else if (r < 0)
                    TLo = T;
                if (nThree == 1) {
                    if (std::fabs(dT) < 1e-9) dT = 0.01 * T;
                    if (r > 0)
                        dT = -std::fabs(dT);
                    else if (r < 0)
                        dT = std::fabs(dT);
                } else {
                    if (std::fabs(r) < 5e-5) return SettledSaturationT(st, I, P, T, Residual);
                    if (std::fabs(r - rold) > 1e-7) {
                        dT = -(T - Told) * r / (r - rold);
                        const double lim = std::fabs(0.01 * T);
                        if (std::fabs(dT) > lim) dT = std::copysign(lim, dT);
                    } else {
                        dT = 0.01 * T;
                        if (r > rold) dT = -dT;
                    }
                    if (std::fabs(dT / T) < 1e-12) return 0;  // stalled secant
                }
                Told = T;
                rold = r;
            }
            if (!(T + dT > TLo && T + dT < THi) && std::isfinite(THi)) dT = 0.5 * (TLo + THi) - T;
            T += dT;
            if (!std::isfinite(T)) return 0;
            if (static_cast<float>(T) == TcF) return T;
            if (T < 1e-10) {
                ++nReset;
                T = 0.01 / nReset;
                dT = 0.1 * (Told - T);
            }
        }
    }

    // Low pressure: march down from Tc, reversing with a tenth of the step at
    // every sign change of the residual.
    double s = (pc - P) / 100.0;  // K per step = kPa / 100
    double T = Tc + s;
    double rPrev = P;
    for (int step = 1;; ++step) {
        T -= s;
        if (step > 60) return 0;
        if (T <= 0) {
            T += s;
            s *= 0.1;
            continue;
        }
        if (PureEosParametersAtT(st, T, par) != 0) return 0;
        const double a = par(I, 1), b = par(I, 2), c = par(I, 3), d = par(I, 4);
        short nRoots = 0, err = 0;
        SolveCubicVolume(T, P, 0, a, b, c, d, st.work.CubicRoots, nRoots, err);
        if (roots[1] <= b) return 0;
        if (nRoots != 3) continue;  // one root, or no result of the search
        short status = 0;
        const double r = EqualAreaResidual(st, T, P, a, b, c, d, status);
        Residual = r;
        if (status != 0 || r == 0) return 0;
        const double q = rPrev / r;
        rPrev = r;
        if (q > 0) continue;
        s = -0.1 * s;
        if (std::fabs(r) < 2e-4 || std::fabs(s) < 5e-4)
            return T < 2e-4 ? 0 : SettledSaturationT(st, I, P, T, Residual);
    }
}

}  // namespace thermo
