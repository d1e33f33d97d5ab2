// Newton iteration of a phi-phi bubble point on ln K_i and ln p (isobar: T)
// with exact derivatives (dual numbers through the volume roots, which are
// polished to the last digit): beside the mixture critical point, where
// successive substitution stalls, and as the finish of every search that
// brackets a bubble point. Steps at most 0.5 in ln K and 2 % in T (0.1 in
// ln p), halved rather than go more than halfway towards the trivial
// solution. It fails, with no rescue of its own, where the vapour falls
// onto the liquid, the pressure sought leaves the envelope's range (above
// 1e7 kPa) or the equations do not hold to 1e-9 in 40 steps. An
// isotherm's iteration from a given start is kept per liquid and model
// (KeptIsothermNewton): a bubble temperature's search asks the same grid of
// isotherms at every pressure.
#include "critical_newton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>

#include "bubble_common.h"
#include "dense_solve.h"
#include "eos_phase.h"
#include "thermo/eos/eos.h"
#include "thermo/eos/eos_tables.h"
#include "thermo/eos/lnphi_terms.h"

namespace thermo::solverdetail {

namespace {

constexpr int kMaxN = kMaxComponents;
// kPa: the end of the envelope's traces.
constexpr double kHighestPressure = 1e7;

// A number with its first derivative along one direction (left unset when
// default-constructed: arrays of them are filled before use).
struct Dual {
    double v, d;
    Dual() = default;
    Dual(double value, double slope = 0) : v(value), d(slope) {}
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual operator/(Dual a, Dual b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }
Dual log(Dual a) { return {std::log(a.v), a.d / a.v}; }
// log(a) where std::log(a.v) is known already.
Dual LogOfKnown(Dual a, double logValue) { return {logValue, a.d / a.v}; }
double Value(const Dual& a) { return a.v; }

// Mixture parameters of one phase and their composition derivatives
// (dq[.][1..n] set by MixAt).
struct Mix {
    double q[4];
    double dq[4][kMaxN + 1];
};

struct Scratch {
    Matrix<double> X, DA, DB, DC, DD;
    explicit Scratch(int n) : X(n, 0), DA(n, 0), DB(n, 0), DC(n, 0), DD(n, 0) {}
};

// Order 0: a, b, c, d of the composition z; Order 1: their T-derivatives.
// pureAtT: the pure-component parameters are at T already (a call at T
// before, nothing else since).
bool MixAt(ThermoState& st, Scratch& s, const double* z, int n, double T, int order, Mix& m,
           bool pureAtT = false) {
    for (int i = 1; i <= n; ++i) s.X(i, 0) = z[i];
    const ModelState& md = st.models;
    if (MixtureEosParameters(st, order, s.X, T, md.EosCode, md.MixingRuleCode, md.GeRuleModelCode,
                             n, 0, m.q[0], m.q[1], m.q[2], m.q[3], s.DA, s.DB, s.DC, s.DD,
                             pureAtT) != 0)
        return false;
    for (int k = 1; k <= n; ++k) {
        m.dq[0][k] = s.DA(k, 0);
        m.dq[1][k] = s.DB(k, 0);
        m.dq[2][k] = s.DC(k, 0);
        m.dq[3][k] = s.DD(k, 0);
    }
    return true;
}

// p - (RT/(V - b) - a/((V + c)(V + d))) and its V-derivative.
template <class S>
S PressureGap(const S& RT, const S& P, const S& V, const S& A, const S& B, const S& C, const S& D) {
    return P - (RT / (V - B) - A / ((V + C) * (V + D)));
}

// Volume root of the phase (liquid the smallest, vapour the largest), then
// Newton on the pressure equation to the last digit.
bool PolishedVolume(double T, double p, const Mix& m, bool liquid, double& V) {
    double roots[4] = {0, 0, 0, 0};
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, p, 0.0, m.q[0], m.q[1], m.q[2], m.q[3], roots, nRoots, err);
    if (err != 0) return false;
    if (liquid) {
        V = roots[1] > 0 ? roots[1] : roots[2];
    } else {
        V = nRoots == 1 ? roots[1] : roots[3];
    }
    const double RT = kR * T, A = m.q[0], B = m.q[1], C = m.q[2], D = m.q[3];
    double last = HUGE_VAL;
    for (int it = 0; it < 30; ++it) {
        const double f = PressureGap(RT, p, V, A, B, C, D);
        const double vc = V + C, vd = V + D;
        const double df = RT / ((V - B) * (V - B)) - A * (vc + vd) / (vc * vc * vd * vd);
        if (!(df != 0) || !std::isfinite(df)) break;
        const double dV = f / df;
        // Stop when the steps no longer shrink: the root is at rounding level.
        if (!(std::fabs(dV) < last) || V - dV <= B) break;
        V -= dV;
        last = std::fabs(dV);
        if (last <= 1e-16 * V) break;
    }
    return std::isfinite(V) && V > B;
}

// ln phi of the phase and its derivatives: along u (d/dT for an isobar, else
// d/d ln p) and, for the vapour, along each mole number (Phi_ij = n d ln
// phi_i/d n_j). The composition derivatives of the partial quantities come
// from a central difference of the mixing rule, which is smooth there
// (quadratic for the classical rule); everything through the volume root is
// differentiated exactly.
struct PhaseState {
    double V = 0;
    double lnPhi[kMaxN + 1] = {};
    double dU[kMaxN + 1] = {};
    double dN[kMaxN + 1][kMaxN + 1] = {};
};

// The slopes of ln phi_k by LnPhiTerms<Dual> (c != d) from the values of
// the phase taken once: the same operations on the same numbers as the dual
// numbers do, without their value parts.
class LnPhiSlopes {
public:
    // Values of the plain LnPhiTerms call that succeeded with logs.
    void Init(double RT, double P, double V, const Mix& m, int n, const double* logs) {
        RT_ = RT, P_ = P, V_ = V, A_ = m.q[0], n_ = n;
        const double B = m.q[1], C = m.q[2], D = m.q[3];
        PV_ = P * V;
        Z_ = PV_ / RT;
        VB_ = V - B;
        vr_ = V / VB_;
        ivb_ = 1.0 / VB_;
        cd_ = C - D;
        VC_ = V + C;
        VD_ = V + D;
        ratio_ = VC_ / VD_;
        L_ = logs[1];
        q_ = vr_ / Z_;
        RC_ = RT * cd_;
        RCC_ = RC_ * cd_;
        ka_ = L_ / RC_;
        kq_ = A_ / RCC_;
        tc_ = L_ - cd_ / VC_;
        td_ = cd_ / VD_ - L_;
        for (int k = 1; k <= n; ++k) {
            bb_[k] = B + m.dq[1][k];
            ab_[k] = 2.0 * A_ + m.dq[0][k];
            cb_[k] = C + m.dq[2][k];
            db_[k] = D + m.dq[3][k];
            t7_[k] = cb_[k] * tc_ + db_[k] * td_;
        }
    }

    // Slopes of RT, p, V, a..d (sQ) and of the partial quantities (sDq).
    bool Slopes(double dRT, double dP, double dV, const double* sQ, const double (*sDq)[kMaxN + 1],
                double* out) const {
        const double dA = sQ[0], dB = sQ[1], dC = sQ[2], dD = sQ[3];
        const double PVd = dP * V_ + P_ * dV;
        const double Zd = (PVd * RT_ - PV_ * dRT) / (RT_ * RT_);
        const double VBd = dV - dB;
        const double vrd = (dV * VB_ - V_ * VBd) / (VB_ * VB_);
        const double ivbd = (0.0 * VB_ - 1.0 * VBd) / (VB_ * VB_);
        const double cdd = dC - dD;
        const double VCd = dV + dC, VDd = dV + dD;
        const double ratiod = (VCd * VD_ - VC_ * VDd) / (VD_ * VD_);
        const double Ld = ratiod / ratio_;
        const double qd = (vrd * Z_ - vr_ * Zd) / (Z_ * Z_);
        const double based = qd / q_;
        const double RCd = dRT * cd_ + RT_ * cdd;
        const double kad = (Ld * RC_ - L_ * RCd) / (RC_ * RC_);
        const double RCCd = RCd * cd_ + RC_ * cdd;
        const double kqd = (dA * RCC_ - A_ * RCCd) / (RCC_ * RCC_);
        const double tcd = Ld - (cdd * VC_ - cd_ * VCd) / (VC_ * VC_);
        const double tdd = (cdd * VD_ - cd_ * VDd) / (VD_ * VD_) - Ld;
        const double twoAd = 0.0 * A_ + 2.0 * dA;
        for (int k = 1; k <= n_; ++k) {
            const double bbd = dB + sDq[1][k];
            const double s1d = based + (bbd * ivb_ + bb_[k] * ivbd);
            const double abd = twoAd + sDq[0][k];
            const double s2d = s1d - (abd * ka_ + ab_[k] * kad);
            const double t5d = (dC + sDq[2][k]) * tc_ + cb_[k] * tcd;
            const double t6d = (dD + sDq[3][k]) * td_ + db_[k] * tdd;
            out[k] = s2d + (kqd * t7_[k] + kq_ * (t5d + t6d));
            if (!std::isfinite(out[k])) return false;
        }
        return true;
    }

private:
    double RT_, P_, V_, A_;
    int n_;
    double PV_, Z_, VB_, vr_, ivb_, cd_, VC_, VD_, ratio_, L_, q_, RC_, RCC_, ka_, kq_, tc_, td_;
    double bb_[kMaxN + 1], ab_[kMaxN + 1], cb_[kMaxN + 1], db_[kMaxN + 1], t7_[kMaxN + 1];
};

// fixed: the parameters of z at T where they are known already (the liquid
// of an isotherm).
bool EvalPhase(ThermoState& st, Scratch& s, const double* z, int n, double T, double p, bool liquid,
               bool isobar, bool composition, PhaseState& out, const Mix* fixed = nullptr,
               double* dLnP = nullptr) {
    Mix own;
    if (!fixed && !MixAt(st, s, z, n, T, 0, own)) return false;
    const Mix& m = fixed ? *fixed : own;
    if (!PolishedVolume(T, p, m, liquid, out.V)) return false;
    const bool vdw = st.models.EosCode == kEosVdW;
    const double RT = kR * T, V = out.V;
    double logs[2];
    if (!eosdetail::LnPhiTerms<double>(RT, p, V, vdw, m.q[0], m.q[1], m.q[2], m.q[3], m.dq[0],
                                       m.dq[1], m.dq[2], m.dq[3], n, out.lnPhi, logs))
        return false;

    // One direction: slopes of RT, p, a..d and the partial quantities.
    Dual q[4], dq[4][kMaxN + 1], lp[kMaxN + 1];
    const double vc = V + m.q[2], vd = V + m.q[3];
    const double dgdV =
        RT / ((V - m.q[1]) * (V - m.q[1])) - m.q[0] * (vc + vd) / (vc * vc * vd * vd);
    LnPhiSlopes slopes;
    if (!vdw) slopes.Init(RT, p, V, m, n, logs);
    auto direction = [&](double dRT, double dp, const double* slopeQ,
                         const double(*slopeDq)[kMaxN + 1], double* result) {
        for (int c = 0; c < 4; ++c) q[c] = Dual(m.q[c], slopeQ[c]);
        const Dual rt(RT, dRT), pp(p, dp);
        // Implicit volume slope from p(V, ...) = p.
        const Dual g = PressureGap(rt, pp, Dual(V), q[0], q[1], q[2], q[3]);
        if (!(dgdV != 0) || !std::isfinite(dgdV)) return false;
        const Dual vol(V, -g.d / dgdV);
        if (!vdw) return slopes.Slopes(dRT, dp, vol.d, slopeQ, slopeDq, result);
        for (int c = 0; c < 4; ++c)
            for (int k = 1; k <= n; ++k) dq[c][k] = Dual(m.dq[c][k], slopeDq[c][k]);
        if (!eosdetail::LnPhiTerms<Dual>(rt, pp, vol, vdw, q[0], q[1], q[2], q[3], dq[0], dq[1],
                                         dq[2], dq[3], n, lp, nullptr, logs))
            return false;
        for (int k = 1; k <= n; ++k) {
            result[k] = lp[k].d;
            if (!std::isfinite(result[k])) return false;
        }
        return true;
    };

    double slopeQ[4] = {0, 0, 0, 0};
    double slopeDq[4][kMaxN + 1];  // [.][1..n] set before each use
    static constexpr double kNoSlopes[4][kMaxN + 1] = {};
    if (isobar) {
        Mix t;
        if (!MixAt(st, s, z, n, T, 1, t, !fixed)) return false;
        if (!direction(kR, 0, t.q, t.dq, out.dU)) return false;
        // (Along ln p as well where asked: the same phase, its slopes in p.)
        if (dLnP && !direction(0, p, slopeQ, kNoSlopes, dLnP)) return false;
    } else {
        if (!direction(0, p, slopeQ, kNoSlopes, out.dU)) return false;
    }
    if (!composition) return true;

    constexpr double h = 1e-5;
    double zp[kMaxN + 1], zm[kMaxN + 1], col[kMaxN + 1];
    for (int j = 1; j <= n; ++j) {
        // z +- h (e_j - z) stays on the simplex; one-sided where z_j is small.
        const bool central = z[j] >= 2 * h;
        for (int i = 1; i <= n; ++i) {
            const double e = (i == j ? 1.0 : 0.0) - z[i];
            zp[i] = z[i] + h * e;
            zm[i] = central ? z[i] - h * e : z[i];
        }
        Mix a, b;
        const bool pure = !fixed || isobar;  // (a call at T above)
        if (!MixAt(st, s, zp, n, T, 0, a, pure) || !MixAt(st, s, zm, n, T, 0, b, pure))
            return false;
        const double span = central ? 2 * h : h;
        for (int c = 0; c < 4; ++c) {
            slopeQ[c] = m.dq[c][j];
            for (int k = 1; k <= n; ++k) slopeDq[c][k] = (a.dq[c][k] - b.dq[c][k]) / span;
        }
        if (!direction(0, 0, slopeQ, slopeDq, col)) return false;
        for (int i = 1; i <= n; ++i) out.dN[i][j] = col[i];
    }
    return true;
}

// Spread of ln K over the components of the liquid: 0 on the trivial solution.
double Spread(const double* w, const std::vector<double>& x, int n) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int i = 1; i <= n; ++i) {
        if (!(x[i] > 0)) continue;
        lo = std::min(lo, w[i]);
        hi = std::max(hi, w[i]);
    }
    return hi - lo;
}

}  // namespace

bool PhaseDerivatives(ThermoState& st, const double* z, int n, double T, double p, bool liquid,
                      double* lnPhi, double* dT, double* dLnP,
                      double (*dN)[kMaxComponents + 1]) {
    if (n < 2 || n > kMaxN) return false;
    // (One scratch per thread: the tracers ask this at every Newton step.)
    thread_local Scratch s(kMaxN);
    PhaseState a;
    double dp[kMaxN + 1];
    if (!EvalPhase(st, s, z, n, T, p, liquid, true, true, a, nullptr, dp)) return false;
    for (int i = 1; i <= n; ++i) {
        lnPhi[i] = a.lnPhi[i];
        dT[i] = a.dU[i];
        dLnP[i] = dp[i];
        for (int j = 1; j <= n; ++j) dN[i][j] = a.dN[i][j];
    }
    return true;
}

bool CriticalNewton(ThermoState& st, const std::vector<double>& x, bool isobar, double& T,
                    double& p, std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    if (n < 2 || n > kMaxN || !(T > 0) || !(p > 0)) return false;
    double w[kMaxN + 1], xs[kMaxN + 1], y[kMaxN + 1], N[kMaxN + 1];
    for (int i = 1; i <= n; ++i) {
        if (!(K[i] > 0) || !std::isfinite(K[i])) return false;
        w[i] = std::log(K[i]);
        xs[i] = x[i];
    }
    double u = isobar ? T : std::log(p);
    Scratch s(n);
    PhaseState L, Vp;
    double J[kMaxN + 2][kMaxN + 2], r[kMaxN + 2];
    bool converged = false;
    double worst = HUGE_VAL;
    // Along an isotherm the liquid's parameters stay as they are.
    Mix liquid;
    if (!isobar && !MixAt(st, s, xs, n, T, 0, liquid)) return false;
    for (int it = 0; it < 40 && !converged; ++it) {
        if (isobar)
            T = u;
        else
            p = std::exp(u);
        // (Beyond the highest pressure of the envelope's traces the cubic
        // gives no equilibrium the engine answers: the way there is lost.)
        if (!isobar && p > kHighestPressure) return false;
        double S = 0;
        for (int i = 1; i <= n; ++i) {
            N[i] = x[i] * std::exp(w[i]);
            S += N[i];
        }
        if (!(S > 0) || !std::isfinite(S)) return false;
        for (int i = 1; i <= n; ++i) y[i] = std::max(N[i] / S, 1e-300);
        if (!EvalPhase(st, s, xs, n, T, p, true, isobar, false, L, isobar ? nullptr : &liquid))
            return false;
        if (!EvalPhase(st, s, y, n, T, p, false, isobar, true, Vp)) return false;
        // The vapour fell onto the liquid: no bubble point here. Beside the
        // critical point a vapour of another composition may be the denser
        // phase.
        if ((!(L.V < Vp.V) && !DenseVapourOfItsOwn(st, xs, y, n, L.V, Vp.V, T)) ||
            Spread(w, x, n) < 1e-9)
            return false;
        worst = 0;
        for (int i = 1; i <= n; ++i) {
            r[i - 1] = -(w[i] + Vp.lnPhi[i] - L.lnPhi[i]);
            worst = std::max(worst, std::fabs(r[i - 1]));
            for (int j = 1; j <= n; ++j)
                J[i - 1][j - 1] = (i == j ? 1.0 : 0.0) + y[j] * Vp.dN[i][j];
            J[i - 1][n] = Vp.dU[i] - L.dU[i];
            J[n][i - 1] = N[i];
        }
        J[n][n] = 0;
        r[n] = -(S - 1);
        worst = std::max(worst, std::fabs(r[n]));
        // The equations hold to rounding: near the critical point the
        // steps then only stir the noise (the Jacobian is nearly singular).
        if (worst < 1e-13) {
            converged = true;
            break;
        }
        if (!SolveDense(J, r, n + 1)) return false;
        // Steps limited in size, and never more than halfway to the
        // trivial solution at once.
        double t = 1, big = 0;
        for (int i = 1; i <= n; ++i) big = std::max(big, std::fabs(r[i - 1]));
        if (big > 0.5) t = 0.5 / big;
        const double uMax = isobar ? 0.02 * u : 0.1;
        if (std::fabs(r[n]) * t > uMax) t = uMax / std::fabs(r[n]);
        const double spread = Spread(w, x, n);
        double trial[kMaxN + 1];
        for (int halve = 0; halve < 40; ++halve) {
            for (int i = 1; i <= n; ++i) trial[i] = w[i] + t * r[i - 1];
            if (Spread(trial, x, n) >= 0.5 * spread) break;
            t *= 0.5;
        }
        double moved = 0;
        for (int i = 1; i <= n; ++i) {
            w[i] = trial[i];
            moved = std::max(moved, std::fabs(t * r[i - 1]));
        }
        u += t * r[n];
        const double du = std::fabs(t * r[n]) / (isobar ? u : 1.0);
        // Quadratic convergence: the next step would be at rounding level.
        converged = t == 1 && moved < 1e-11 && du < 1e-11;
    }
    if (!converged || !(worst < 1e-9)) return false;
    if (isobar)
        T = u;
    else
        p = std::exp(u);
    std::vector<double>& vc = st.work.VapourComposition;
    if (static_cast<int>(vc.size()) < n + 1) vc.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i) {
        K[i] = std::exp(w[i]);
        vc[i] = x[i] * K[i];
    }
    VL = L.V;
    VV = Vp.V;
    return std::isfinite(T) && std::isfinite(p);
}

bool KeptIsothermNewton(ThermoState& st, const std::vector<double>& x, double T, double& p,
                        std::vector<double>& K, double& VL, double& VV) {
    const int n = st.mix.NumComponents;
    bool valid = n >= 2 && n <= kMaxN && T > 0 && p > 0 && static_cast<int>(K.size()) > n;
    for (int i = 1; valid && i <= n; ++i) valid = K[i] > 0 && std::isfinite(K[i]);
    std::vector<double> key;
    const std::vector<double> noVapour;
    if (!valid || !bubbledetail::PhiPhiKey(st, 0, x, 0, noVapour, 0, key))
        return CriticalNewton(st, x, false, T, p, K, VL, VV);
    IsothermMemo& m = st.work.Isotherms;
    if (m.key != key || !(m.params == st.models.BinaryParams)) {
        m.key.swap(key);
        m.params = st.models.BinaryParams;
        m.hashes.clear();
        m.entries.clear();
    }
    // An entry: T, p, K_1..n of the start; 1 or 0, p, K_1..n, VL, VV after.
    const std::size_t in = static_cast<std::size_t>(n) + 2, stride = 2 * in + 2;
    double start[kMaxN + 2];
    start[0] = T;
    start[1] = p;
    for (int i = 1; i <= n; ++i) start[i + 1] = K[i];
    const std::size_t hash = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(start), in * sizeof(double)));
    for (std::size_t e = 0; e < m.hashes.size(); ++e) {
        const double* r = m.entries.data() + e * stride;
        if (m.hashes[e] != hash || std::memcmp(r, start, in * sizeof(double)) != 0) continue;
        r += in;
        // (The liquid's parameters at T, as the iteration's first step
        // leaves them.)
        Scratch s(n);
        Mix liquid;
        double xs[kMaxN + 1];
        for (int i = 1; i <= n; ++i) xs[i] = x[i];
        MixAt(st, s, xs, n, T, 0, liquid);
        p = r[1];
        if (!(r[0] > 0)) return false;
        std::vector<double>& vc = st.work.VapourComposition;
        if (static_cast<int>(vc.size()) < n + 1) vc.resize(static_cast<std::size_t>(n) + 1);
        for (int i = 1; i <= n; ++i) {
            K[i] = r[i + 1];
            vc[i] = x[i] * K[i];
        }
        VL = r[n + 2];
        VV = r[n + 3];
        return true;
    }
    const bool ok = CriticalNewton(st, x, false, T, p, K, VL, VV);
    // (A search asks some hundred isotherms; a curve of bubble temperatures
    // the same grid again: beyond that the table starts afresh.)
    constexpr std::size_t kKept = 2048;
    if (m.hashes.size() >= kKept) {
        m.hashes.clear();
        m.entries.clear();
    }
    m.hashes.push_back(hash);
    m.entries.insert(m.entries.end(), start, start + in);
    m.entries.push_back(ok ? 1.0 : 0.0);
    m.entries.push_back(p);
    for (int i = 1; i <= n; ++i) m.entries.push_back(ok ? K[i] : start[i + 1]);
    m.entries.push_back(ok ? VL : 0.0);
    m.entries.push_back(ok ? VV : 0.0);
    return ok;
}

}  // namespace thermo::solverdetail
