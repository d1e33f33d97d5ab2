// Bubble-point temperature and pressure in both model concepts.
#include <cmath>

#include "composition.h"
#include "eos_phase.h"
#include "solvers.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "work_size.h"

namespace thermo {

using solverdetail::CompositionOk;
using solverdetail::EnsureSize;
using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseParameters;
using solverdetail::EosPhasePhi;
using solverdetail::EosPhaseVolume;
using solverdetail::EosPhaseWork;

namespace {

double At(const std::vector<double>& v, int i) {
    return i < static_cast<int>(v.size()) ? v[i] : 0.0;
}

// First component whose mole fraction is exactly 1, or 0.
int PureComponent(const std::vector<double>& x, int n) {
    for (int i = 1; i <= n; ++i)
        if (At(x, i) == 1.0) return i;
    return 0;
}

// First component with the smallest value of a critical-data array.
int LowestIndex(const std::vector<float>& v, int n) {
    int k = 1;
    for (int i = 2; i <= n; ++i)
        if (v[i] < v[k]) k = i;
    return k;
}

// Both phases on one root of the cubic: the trivial solution y = x.
bool TrivialPhases(double VL, double VV) {
    return !(VL < VV) || VV - VL < 1e-10 || VV - VL < 1e-6 * VV;
}

// Infinite-dilution K of component j in the pure component i (binary, phi-phi).
bool DiluteK(ThermoState& st, EosPhaseWork& w, int i, int j, double T, double p, double& VL,
             double& VV, std::vector<double>& K) {
    Matrix<double>& pc = st.work.PhaseComposition;
    pc(i, 0) = 1;
    pc(j, 0) = 1e-15;
    if (!EosEvalPhase(st, w, 0, T, p, VL, j)) return false;
    pc(i, 1) = 1;
    pc(j, 1) = 1e-15;
    if (!EosEvalPhase(st, w, 1, T, p, VV, j)) return false;
    const double k = w.phiL[j] / w.phiV[j];
    if (!std::isfinite(k)) return false;
    K[j] = k;
    return true;
}

// 1 - sum p0 x gamma / (p Phi) with the arrays as they stand.
double BubbleResidual(const ThermoState& st, const std::vector<double>& x, double p, int n) {
    const WorkArrays& w = st.work;
    double s = 0;
    for (int i = 1; i <= n; ++i) s += w.P0[i] * x[i] * w.Gamma[i] / (p * w.VapourCorr[i]);
    return 1.0 - s;
}

// Vapour-pressure line through the critical point with p = 101.325 kPa at
// 2/3 Tc: ln p = C + B/T (32-bit as the stored data).
void CriticalLine(const ThermoState& st, int i, float& B, float& C) {
    const float tc = st.mix.CriticalTemperature[i];
    const float pc = st.mix.CriticalPressure[i];
    B = -2.0f * tc * std::log(pc / 101.325f);
    C = std::log(pc) - B / tc;
}

double BubbleTPhiPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                     const std::vector<double>& y, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    std::vector<double>& vc = st.work.VapourComposition;
    if (At(y, 1) == 0) {
        const int k = LowestIndex(st.mix.CriticalPressure, n);
        vc = x;
        EnsureSize(vc, n);
        vc[k] *= 1.03;
    } else {
        vc = y;
        EnsureSize(vc, n);
    }
    Matrix<double>& pc = st.work.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = std::max(x[i], 1e-15);
    EosPhaseWork w(n);
    int pass = 0;
    double dT = 1e-5, F = 0, FOld = 0;
    do {
        ++pass;
        if (!EosEvalPhase(st, w, 0, T, p, VL)) return 0;
        double sum = 0;
        for (int i = 1; i <= n; ++i) {
            pc(i, 1) = std::max(vc[i], 1e-15);
            sum += pc(i, 1);
        }
        for (int i = 1; i <= n; ++i) pc(i, 1) /= sum;
        if (!EosEvalPhase(st, w, 1, T, p, VV)) return 0;
        for (int i = 1; i <= n; ++i) K[i] = w.phiL[i] / w.phiV[i];
        if (TrivialPhases(VL, VV)) return 0;
        double s = 0;
        for (int i = 1; i <= n; ++i) {
            vc[i] = x[i] * K[i];
            s += vc[i];
        }
        if (!(s > 0) || !std::isfinite(s)) return 0;
        F = std::log(s);
        if (pass > 1) {
            if (F == FOld) return 0;  // the secant would divide by zero
            dT = -dT * F / (F - FOld);
        }
        T += dT;
        if (T < 0) T = -0.5 * T;
        if (!std::isfinite(T)) return 0;
        FOld = F;
    } while (!(std::fabs(F) < 2e-6) && pass <= 400);
    if (pass > 400) return 0;
    return T;
}

double BubbleTGammaPhi(ThermoState& st, double p, const std::vector<double>& x, double T,
                       short& Warning, std::vector<double>& K) {
    const int n = st.mix.NumComponents;
    WorkArrays& w = st.work;
    double dT = 0.5, S1 = 0, S2 = 0;
    int pass = 0;
    double TOld;
    short status = 0;
    do {
        ++pass;
        TOld = T;
        SetPurePropsAtT(st, T, status, Warning);
        if (status != 0) return 0;
        CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                    status);
        if (status != 0) return 0;
        S1 = BubbleResidual(st, x, p, n);
        SetPurePropsAtT(st, T + dT, status, Warning);
        if (status != 0) return 0;
        // Far from the root only the vapour pressures move with the probe.
        if (std::fabs(dT) < 0.08) {
            CalcKValues(st, T + dT, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K,
                        w.VapourComposition, status);
            if (status != 0) return 0;
        }
        S2 = BubbleResidual(st, x, p, n);
        if (!std::isfinite(S1) || !std::isfinite(S2)) return 0;
        if (pass > 1) dT = S2 == S1 ? 0.5 : -S1 * dT / (S2 - S1);
        T += dT;
        if (!std::isfinite(T)) return 0;
    } while (!(std::fabs(T - TOld) < 2e-4) && pass <= 20);
    if (pass > 20) return 0;
    SetPurePropsAtT(st, T, status, Warning);
    if (status != 0) return 0;
    CalcKValues(st, T, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K, w.VapourComposition,
                status);
    // A short step far from the root (after a long probe) is no convergence:
    // the liquid must boil at T.
    if (status != 0 || !(std::fabs(BubbleResidual(st, x, p, n)) < 1e-4)) return 0;
    return T;
}

}  // namespace

double BubblePointT(ThermoState& st, double p, const std::vector<double>& x, double& T,
                    const std::vector<double>& y, short& Warning, std::vector<double>& K,
                    double& VL, double& VV) {
    VL = 0;
    VV = 0;
    const int n = st.mix.NumComponents;
    if (n < 1 || static_cast<int>(x.size()) < n + 1 || !(p > 0) || !std::isfinite(p)) return 0;
    if (!CompositionOk(x, n)) return 0;
    EnsureSize(K, n);
    WorkArrays& w = st.work;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const int pure = PureComponent(x, n);
    if (pure != 0) {
        const int i = pure;
        if (phiPhi) {
            K[i] = 1;
            double residual = 0;
            const double Ts = EosPureSaturationTemperature(st, i, p, residual, 0.0);
            if (!(Ts > 0) || !std::isfinite(Ts)) return 0;
            if (n != 2) return Ts;
            EosPhaseWork ew(n);
            if (!DiluteK(st, ew, i, 3 - i, Ts, p, VL, VV, K)) return 0;
            return Ts;
        }
        short localWarn = 0, failed = 0;
        const double Ts = static_cast<float>(
            SaturationT(st, i, p, CodeView(st.mix.P0EquationCode[i]), localWarn, failed));
        if (!(Ts > 0) || !std::isfinite(Ts)) return 0;
        short status = 0;
        SetPurePropsAtT(st, Ts, status, Warning);
        if (status == 0)
            CalcKValues(st, Ts, p, w.VirialB, x, w.Gamma, w.PhiV, w.VapourCorr, K,
                        w.VapourComposition, status);
        return Ts;
    }

    double Tw;
    if (T >= 1) {
        Tw = T;
    } else if (phiPhi) {
        Tw = 0;
        for (int i = 1; i <= n; ++i) {
            float B, C;
            CriticalLine(st, i, B, C);
            Tw += x[i] * B / (std::log(p) - C);
        }
        double tSum = 0;
        for (int i = 1; i <= n; ++i) {
            double residual = 0;
            const double ts = EosPureSaturationTemperature(st, i, p, residual, Tw);
            if (ts > 1e-10) tSum += x[i] * ts;
        }
        if (tSum > 0) {
            Tw = tSum;
            T = tSum;
        }
    } else {
        Tw = 0;
        for (int i = 1; i <= n; ++i) {
            short dev = 0, failed = 0;
            const float ts = SaturationT(st, i, p, CodeView(st.mix.P0EquationCode[i]), dev, failed);
            if (dev != 0) Warning = dev;
            if (failed != 0) return 0;
            Tw += x[i] * ts;
        }
    }
    if (!(Tw > 0) || !std::isfinite(Tw)) return 0;

    // A result equal to the start is a result: a converged iteration is
    // judged by its phases, not by where it started.
    const double result = phiPhi ? BubbleTPhiPhi(st, p, x, Tw, y, K, VL, VV)
                                 : BubbleTGammaPhi(st, p, x, Tw, Warning, K);
    if (!std::isfinite(result) || result <= 0) return 0;
    if (VL > VV) return 0;
    return result;
}

double BubblePointP(ThermoState& st, double T, const std::vector<double>& x, const double& PStart,
                    const std::vector<double>& y, std::vector<double>& Gamma,
                    std::vector<double>& VapourCorr, std::vector<double>& K, double& VL,
                    double& VV) {
    const int n = st.mix.NumComponents;
    if (!(T != 0) || !std::isfinite(T)) return 0;
    if (T >= st.mix.TcMax && st.mix.TcMax >= 1e-11) return 0;
    if (n < 1 || static_cast<int>(x.size()) < n + 1 || !CompositionOk(x, n)) return 0;
    EnsureSize(K, n);
    EnsureSize(Gamma, n);
    EnsureSize(VapourCorr, n);
    WorkArrays& w = st.work;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    int pure = PureComponent(x, n);
    if (phiPhi && pure == 0 && n == 2 && x[1] == 0) pure = 2;
    if (pure != 0) {
        const int i = pure;
        if (phiPhi) {
            K[i] = 1;
            if (PureEosParametersAtT(st, T, w.EosParamsAtT) != 0) return 0;
            const Matrix<double>& par = w.EosParamsAtT;
            double residual = 0;
            const double p = EosPureVapourPressure(st, i, T, 0.0, par(i, 1), par(i, 2), par(i, 3),
                                                   par(i, 4), residual);
            if (!(p > 0) || !std::isfinite(p)) return 0;
            if (n == 2) {
                EosPhaseWork ew(n);
                if (!DiluteK(st, ew, i, 3 - i, T, p, VL, VV, K)) return 0;
            }
            return p;
        }
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        const double p = w.P0[i];
        if (status == 0 && p > 0)
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
        return p;
    }

    if (!phiPhi) {
        double p = PStart > 0 ? PStart : 0;
        for (int i = 1; i <= n; ++i) VapourCorr[i] = 1;
        short status = 0, warn = 0;
        SetPurePropsAtT(st, T, status, warn);
        // A component without a vapour pressure is not a non-volatile one.
        if (status != 0) return 0;
        std::vector<double> xl(x.begin(), x.begin() + n + 1);
        CalcGamma(st, T, xl, Gamma, status);
        if (status != 0) return 0;
        int pass = 0;
        double pOld;
        do {
            ++pass;
            pOld = p;
            p = 0;
            for (int i = 1; i <= n; ++i) p += w.P0[i] * x[i] * Gamma[i] / VapourCorr[i];
            if (!(p != 0) || !std::isfinite(p)) return 0;
            CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                        status);
            if (status != 0) pass = 1000;
        } while (!(std::fabs((p - pOld) / p) < 1e-5) && pass <= 50);
        if (status != 0 || pass > 50) return 0;
        CalcKValues(st, T, p, w.VirialB, x, Gamma, w.PhiV, VapourCorr, K, w.VapourComposition,
                    status);
        return p;
    }

    // phi-phi mixture: secant on ln sum x K = 0.
    double p;
    if (PStart >= 1e-4) {
        p = PStart;
    } else {
        p = 0;
        for (int i = 1; i <= n; ++i) {
            float B, C;
            CriticalLine(st, i, B, C);
            p += x[i] * std::exp(B / T + C);
        }
    }
    if (!(p > 0) || !std::isfinite(p)) return 0;
    std::vector<double>& vc = w.VapourComposition;
    if (At(y, 1) != 0) {
        vc = y;
        EnsureSize(vc, n);
    } else {
        const int k = LowestIndex(st.mix.CriticalTemperature, n);
        vc = x;
        EnsureSize(vc, n);
        vc[k] = 1.1 * x[k];
        double s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        if (!(s > 0)) return 0;
        for (int i = 1; i <= n; ++i) vc[i] /= s;
    }
    Matrix<double>& pc = w.PhaseComposition;
    for (int i = 1; i <= n; ++i) pc(i, 0) = x[i];
    EosPhaseWork ew(n);
    if (!EosPhaseParameters(st, ew, 0, T)) return 0;
    double dp = 1e-5, FOld = 0;
    bool haveFOld = false;
    for (int pass = 1; pass <= 300; ++pass) {
        double s = 0;
        for (int i = 1; i <= n; ++i) s += vc[i];
        if (!(s != 0) || !std::isfinite(s)) return 0;
        for (int i = 1; i <= n; ++i) vc[i] /= s;
        if (!EosPhaseVolume(ew, 0, T, p, VL, w.CubicRoots)) return 0;
        for (int i = 1; i <= n; ++i)
            if (!EosPhasePhi(st, ew, 0, T, p, VL, i, ew.phiL[i])) return 0;
        for (int i = 1; i <= n; ++i) pc(i, 1) = std::max(vc[i], 1e-15);
        if (!EosPhaseParameters(st, ew, 1, T)) return 0;
        if (!EosPhaseVolume(ew, 1, T, p, VV, w.CubicRoots)) return 0;
        for (int i = 1; i <= n; ++i)
            if (!EosPhasePhi(st, ew, 1, T, p, VV, i, ew.phiV[i])) return 0;
        for (int i = 1; i <= n; ++i)
            if (ew.phiV[i] > 1e-200) K[i] = ew.phiL[i] / ew.phiV[i];
        s = 0;
        for (int i = 1; i <= n; ++i) {
            vc[i] = K[i] * x[i];
            s += vc[i];
        }
        if (!std::isfinite(s)) return 0;
        const double F = s != 0 ? std::log(std::fabs(s)) : 0.0;
        if (std::fabs(F) <= 1e-11) {
            // Converged; both phases on one root is the trivial solution y = x.
            if (TrivialPhases(VL, VV)) return 0;
            return p;
        }
        if (pass == 1 || (haveFOld && F == FOld))
            dp = 1e-5;
        else
            dp = -dp * F / (F - FOld);
        p += dp;
        if (!std::isfinite(p)) return 0;
        if (p < 0) {
            p = -0.5 * p;
            continue;
        }
        FOld = F;
        haveFOld = true;
        if (VL >= VV) return 0;
    }
    return 0;  // no convergence in 300 passes: no bubble pressure
}

}  // namespace thermo
