// Mixture critical point of a binary and the line of bubble points of its
// composition beside it, from the molar Helmholtz energy of the cubic
//   a/RT = x ln x + (1 - x) ln(1 - x) - ln(v - b)
//          + a_m/(RT (c - d)) ln((v + d)/(v + c))   (c = d: - a_m/(RT (v + c)))
// in the scaled volume w = v/b(x) and x = x1, with a_m, b, c, d quadratic
// forms in the mole fractions (the classical mixing rule), taken from the
// mixture parameters of the two pure compositions. Its derivatives to third
// order come from truncated Taylor polynomials (no differences), so the
// critical conditions hold to rounding.
// The critical point: Newton in T and w on the stability limit and the
// critical condition from 1.1 times the mean Tc and w = 3, back onto the
// limit first where far off it; no other start (not found after 40 steps).
// Every critical point of a composition: the same Newton from each point of
// the stability limit (a sign change of D on a scan in T and ln w) where
// the critical condition changed sign since the T before.
// The line: its points settled by Newton, walked from the critical point.
// Falling away from it: below p where it leaves along the tangent of the
// stability limit and falls on to a second point (the first step
// quartered, at most twice, where it does not). Rising: the step doubled
// while p rises (the first quartered, at most twice, where the line turns
// down at the first point already). Between two points the line is
// bounded from their slopes (where the tangents meet about a top, else by
// how far each end lies off the other's tangent); where that bound is not
// below p, the step is halved by a point settled between. A point that
// does not settle leaves the answer undecided, and so does a critical
// point off the root of the liquid's lower Gibbs energy (checked last,
// where the line is below p).
#include "critical_point.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dense_solve.h"
#include "thermo/eos/eos.h"

namespace thermo::solverdetail {
namespace {

// Taylor polynomial in dw and dx to third order: k[i][j] multiplies
// dw^i dx^j (i + j <= 3; the other entries stay 0).
struct Jet {
    double k[4][4] = {};
};

Jet operator+(Jet a, const Jet& b) {
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; i + j <= 3; ++j) a.k[i][j] += b.k[i][j];
    return a;
}

Jet operator-(Jet a, const Jet& b) {
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; i + j <= 3; ++j) a.k[i][j] -= b.k[i][j];
    return a;
}

Jet Scaled(Jet a, double s) {
    for (int i = 0; i <= 3; ++i)
        for (int j = 0; i + j <= 3; ++j) a.k[i][j] *= s;
    return a;
}

// f(w + g(x)) about (w, x) from f and its first three derivatives there
// and the slope and curvature of g (a quadratic); the terms in dw left out
// where g alone is meant (withW false), those of third order where only
// the second is wanted.
Jet Shifted(const double (&f)[4], double g1, double g2, bool withW, bool third) {
    Jet r;
    r.k[0][0] = f[0];
    r.k[0][1] = f[1] * g1;
    r.k[0][2] = 0.5 * (f[2] * g1 * g1 + f[1] * g2);
    if (third) r.k[0][3] = (f[3] * g1 * g1 * g1 + 3 * f[2] * g1 * g2) / 6;
    if (withW) {
        r.k[1][0] = f[1];
        r.k[2][0] = 0.5 * f[2];
        r.k[1][1] = f[2] * g1;
        if (third) {
            r.k[3][0] = f[3] / 6;
            r.k[2][1] = 0.5 * f[3] * g1;
            r.k[1][2] = 0.5 * (f[3] * g1 * g1 + f[2] * g2);
        }
    }
    return r;
}

// ln u and 1/u with their first three derivatives at u.
void LogOf(double u, double (&f)[4]) {
    const double r = 1 / u;
    f[0] = std::log(u), f[1] = r, f[2] = -r * r, f[3] = 2 * r * r * r;
}
void ReciprocalOf(double u, double (&f)[4]) {
    const double r = 1 / u;
    f[0] = r, f[1] = -r * r, f[2] = 2 * r * r * r, f[3] = -6 * r * r * r * r;
}

// The product of a jet in dx alone with any jet (to second order only
// where third is false).
Jet TimesXOnly(const Jet& a, const Jet& b, bool third) {
    const double a0 = a.k[0][0], a1 = a.k[0][1], a2 = a.k[0][2], a3 = a.k[0][3];
    Jet r;
    r.k[0][0] = a0 * b.k[0][0];
    r.k[0][1] = a0 * b.k[0][1] + a1 * b.k[0][0];
    r.k[0][2] = a0 * b.k[0][2] + a1 * b.k[0][1] + a2 * b.k[0][0];
    r.k[1][0] = a0 * b.k[1][0];
    r.k[1][1] = a0 * b.k[1][1] + a1 * b.k[1][0];
    r.k[2][0] = a0 * b.k[2][0];
    if (third) {
        r.k[0][3] = a0 * b.k[0][3] + a1 * b.k[0][2] + a2 * b.k[0][1] + a3 * b.k[0][0];
        r.k[1][2] = a0 * b.k[1][2] + a1 * b.k[1][1] + a2 * b.k[1][0];
        r.k[2][1] = a0 * b.k[2][1] + a1 * b.k[2][0];
        r.k[3][0] = a0 * b.k[3][0];
    }
    return r;
}

// The derivatives of a jet at its point.
struct Slopes {
    double w, x, ww, wx, xx, www, wwx, wxx, xxx;
    explicit Slopes(const Jet& j)
        : w(j.k[1][0]),
          x(j.k[0][1]),
          ww(2 * j.k[2][0]),
          wx(j.k[1][1]),
          xx(2 * j.k[0][2]),
          www(6 * j.k[3][0]),
          wwx(2 * j.k[2][1]),
          wxx(2 * j.k[1][2]),
          xxx(6 * j.k[0][3]) {}
};

// a, b, c, d of the binary at T as quadratic forms q11 x1^2 + 2 q12 x1 x2 +
// q22 x2^2 (q[parameter][0..2] = q11, q12, q22), and dq/dT.
struct Forms {
    double q[4][3], dT[4][3];
};

// From the mixture parameters of the pure compositions: q_ii their value,
// q_ij from the composition derivative n dQ/dn_j = 2 (q_ij - q_ii) there,
// the same from either end (else the rule is no quadratic form).
struct Scratch {
    Matrix<double> X{2, 0}, DA{2, 0}, DB{2, 0}, DC{2, 0}, DD{2, 0};
};

bool FormsAt(ThermoState& st, Scratch& sc, double T, Forms& f) {
    const ModelState& m = st.models;
    Matrix<double>&X = sc.X, &DA = sc.DA, &DB = sc.DB, &DC = sc.DC, &DD = sc.DD;
    const Matrix<double>* dq[4] = {&DA, &DB, &DC, &DD};
    for (int order = 0; order <= 1; ++order) {
        double(&out)[4][3] = order == 0 ? f.q : f.dT;
        for (int i = 1; i <= 2; ++i) {
            X(i, 0) = 1;
            X(3 - i, 0) = 0;
            // The pure values at T once, for all four.
            double q[4];
            if (MixtureEosParameters(st, order, X, T, m.EosCode, m.MixingRuleCode,
                                     m.GeRuleModelCode, 2, 0, q[0], q[1], q[2], q[3], DA, DB, DC,
                                     DD, order + i > 1) != 0)
                return false;
            for (int c = 0; c < 4; ++c) {
                const double cross = q[c] + 0.5 * (*dq[c])(3 - i, 0);
                out[c][i == 1 ? 0 : 2] = q[c];
                if (i == 1) {
                    out[c][1] = cross;
                } else if (!(std::fabs(cross - out[c][1]) <=
                             1e-12 * (std::fabs(cross) + std::fabs(out[c][1])))) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The form at x1 as a jet in dx (exact: a quadratic), times s.
Jet FormJet(const double* q, double x, double s) {
    const double y = 1 - x, kappa = q[0] - 2 * q[1] + q[2];
    Jet r;
    r.k[0][0] = s * (q[0] * x * x + 2 * q[1] * x * y + q[2] * y * y);
    r.k[0][1] = s * 2 * (q[0] * x + q[1] * (y - x) - q[2] * y);
    r.k[0][2] = s * kappa;
    return r;
}

// The terms of a/RT that depend on the composition x alone (b, c, d and
// the mixing term are free of T), kept for the steps at one composition.
struct Composition {
    double x = 0;
    Jet B, C, D, mixing, inverse;  // inverse: 1/(c - d) (not for vdW)
    bool ok = false;
};

Composition TermsAt(const Forms& f, double x, double bRef, bool vdw) {
    Composition r;
    r.x = x;
    if (!(x > 0 && x < 1)) return r;
    const double s = 1 / bRef;
    r.B = FormJet(f.q[1], x, s), r.C = FormJet(f.q[2], x, s), r.D = FormJet(f.q[3], x, s);
    const double y = 1 - x;
    r.mixing.k[0][0] = x * std::log(x) + y * std::log(y);
    r.mixing.k[0][1] = std::log(x / y);
    r.mixing.k[0][2] = 0.5 * (1 / x + 1 / y);
    r.mixing.k[0][3] = (1 / (y * y) - 1 / (x * x)) / 6;
    if (!vdw) {
        const double cd = r.C.k[0][0] - r.D.k[0][0];
        if (!(std::fabs(cd) > 1e-9)) return r;
        double fn[4];
        ReciprocalOf(cd, fn);
        r.inverse =
            Shifted(fn, r.C.k[0][1] - r.D.k[0][1], 2 * (r.C.k[0][2] - r.D.k[0][2]), false, true);
    }
    r.ok = true;
    return r;
}

// a/RT of the binary about (w, x) with w = v/bRef, up to terms that are
// linear in the mole numbers; its T-derivative into aT where given; to
// second order only where third is false (the rest of the jets 0).
struct Helmholtz {
    const Forms& f;
    double T, bRef;
    bool vdw;

    bool At(double w, const Composition& z, Jet& a, Jet* aT = nullptr, bool third = true) const {
        if (!z.ok) return false;
        const double x = z.x, s = 1 / bRef;
        const Jet &B = z.B, &C = z.C, &D = z.D;
        const Jet A = FormJet(f.q[0], x, s / (kR * T));
        Jet mixing = z.mixing;
        if (!third) mixing.k[0][3] = 0;
        double fn[4];
        const double free = w - B.k[0][0];
        if (!(free > 0)) return false;
        LogOf(free, fn);
        const Jet logFree = Shifted(fn, -B.k[0][1], -2 * B.k[0][2], true, third);
        Jet attraction;  // per unit of a_m/(RT bRef)
        const double wc = w + C.k[0][0];
        if (!(wc > 0)) return false;
        if (vdw) {
            ReciprocalOf(wc, fn);
            attraction = Scaled(Shifted(fn, C.k[0][1], 2 * C.k[0][2], true, third), -1);
        } else {
            const double wd = w + D.k[0][0];
            if (!(wd > 0)) return false;
            LogOf(wd, fn);
            const Jet logD = Shifted(fn, D.k[0][1], 2 * D.k[0][2], true, third);
            LogOf(wc, fn);
            const Jet logC = Shifted(fn, C.k[0][1], 2 * C.k[0][2], true, third);
            attraction = TimesXOnly(z.inverse, logD - logC, third);
        }
        a = mixing - logFree + TimesXOnly(A, attraction, third);
        if (aT) {
            // b, c, d do not depend on T; d(a_m/RT)/dT = (da_m/dT - a_m/T)/RT.
            const Jet AT = FormJet(f.dT[0], x, s / (kR * T)) - Scaled(A, 1 / T);
            *aT = TimesXOnly(AT, attraction, third);
        }
        for (int i = 0; i <= 3; ++i)
            for (int j = 0; i + j <= 3; ++j)
                if (!std::isfinite(a.k[i][j])) return false;
        return true;
    }
};

bool TemperatureFree(const Forms& f) {
    for (int c = 1; c < 4; ++c)
        for (int j = 0; j < 3; ++j)
            if (f.dT[c][j] != 0) return false;
    return true;
}

// The stability limit D = a_ww a_xx - a_wx^2 and the critical condition
// C = -a_wx dD/dw + a_ww dD/dx (D's slope along the direction in which the
// limit is reached) of a jet, with their T-derivatives from the jet of
// d(a/RT)/dT where given.
struct Criticality {
    double D, Dw, C, DT = 0, CT = 0;
    Criticality(const Jet& a, const Jet* aT) {
        const Slopes s(a);
        D = s.ww * s.xx - s.wx * s.wx;
        Dw = s.www * s.xx + s.ww * s.wxx - 2 * s.wx * s.wwx;
        const double Dx = s.wwx * s.xx + s.ww * s.xxx - 2 * s.wx * s.wxx;
        C = -s.wx * Dw + s.ww * Dx;
        if (!aT) return;
        const Slopes t(*aT);
        DT = t.ww * s.xx + s.ww * t.xx - 2 * s.wx * t.wx;
        const double DwT = t.www * s.xx + s.www * t.xx + t.ww * s.wxx + s.ww * t.wxx -
                           2 * (t.wx * s.wwx + s.wx * t.wwx);
        const double DxT = t.wwx * s.xx + s.wwx * t.xx + t.ww * s.xxx + s.ww * t.xxx -
                           2 * (t.wx * s.wxx + s.wx * t.wxx);
        CT = -t.wx * Dw - s.wx * DwT + t.ww * Dx + s.ww * DxT;
    }
};

bool Classical(const ThermoState& st) {
    const ModelState& m = st.models;
    return st.models.PhiPhiConcept != 0 && st.mix.NumComponents == 2 &&
           m.MixingRuleCode == kMixVdW &&
           (m.EosCode == kEosRK || m.EosCode == kEosSRK || m.EosCode == kEosPR ||
            m.EosCode == kEosVdW);
}

// The critical point as above, with the state of the model there: its
// forms, bRef = b(x) and the scaled volume w.
struct Critical {
    Forms f{};
    double T = 0, p = 0, w = 0, bRef = 0;
    bool firstEnd = false;  // the forms of the line from FormsFromFirstEnd
    Composition liquid;     // of x, for the whole line
};

bool FindCritical(ThermoState& st, Scratch& sc, double x, Critical& c, double T0 = 0,
                  double w0 = 3.0, int maxIt = 40) {
    const bool vdw = st.models.EosCode == kEosVdW;
    double T = T0 > 0 ? T0
                      : 1.1 * (x * st.mix.CriticalTemperature[1] +
                               (1 - x) * st.mix.CriticalTemperature[2]);
    double w = w0, lastStep = HUGE_VAL;
    for (int it = 0; it < maxIt; ++it) {
        if (!FormsAt(st, sc, T, c.f) || !TemperatureFree(c.f)) return false;
        c.bRef = FormJet(c.f.q[1], x, 1).k[0][0];
        if (!(c.bRef > 0)) return false;
        const Helmholtz h{c.f, T, c.bRef, vdw};
        const Composition z = TermsAt(c.f, x, c.bRef, vdw);
        Jet a, aT, a2;
        const double dw = 1e-6 * w;
        if (!h.At(w, z, a, &aT) || !h.At(w + dw, z, a2)) return false;
        const Criticality k(a, &aT), k2(a2, nullptr);
        const Slopes sl(a);
        double r[2] = {-k.D, -k.C};
        double t = 1;
        if (std::fabs(k.D) > 0.1 * sl.ww * sl.xx) {
            // Back onto the stability limit at this volume first.
            if (!(k.DT != 0)) return false;
            r[0] = -k.D / k.DT;
            r[1] = 0;
        } else {
            double J[2][2] = {{k.DT, k.Dw}, {k.CT, (k2.C - k.C) / dw}};
            if (!SolveDense(J, r, 2)) return false;
            if (std::fabs(r[1]) > 0.5) t = 0.5 / std::fabs(r[1]);
        }
        if (std::fabs(r[0]) * t > 0.2 * T) t = 0.2 * T / std::fabs(r[0]);
        if (std::fabs(r[1]) * t > 0.3 * (w - 1)) t = 0.3 * (w - 1) / std::fabs(r[1]);
        T += t * r[0];
        w += t * r[1];
        if (!(T > 0) || !std::isfinite(T + w)) return false;
        // Settled as the points of the line are; p after the last step to
        // its square.
        const double step = std::max(std::fabs(r[0]) / T, std::fabs(r[1]) / w);
        if (t == 1 && step < 1e-6 && (step < 1e-2 * lastStep || step >= 0.5 * lastStep)) {
            const Slopes dT(aT);
            c.T = T;
            c.w = w;
            c.p =
                -kR / c.bRef *
                ((T - r[0]) * sl.w + (sl.w + (T - r[0]) * dT.w) * r[0] + (T - r[0]) * sl.ww * r[1]);
            return c.p > 0 && std::isfinite(c.p);
        }
        lastStep = t == 1 ? step : HUGE_VAL;
    }
    return false;
}

}  // namespace

bool BinaryCriticalPoint(ThermoState& st, const std::vector<double>& x, double& T, double& p,
                         double& V) {
    if (!Classical(st) || static_cast<int>(x.size()) < 3) return false;
    Critical c;
    Scratch sc;
    if (!FindCritical(st, sc, x[1] / (x[1] + x[2]), c)) return false;
    T = c.T;
    p = c.p;
    V = c.w * c.bRef;
    return true;
}

int BinaryCriticalPoints(ThermoState& st, const std::vector<double>& x,
                         std::vector<std::array<double, 2>>& found) {
    found.clear();
    if (!Classical(st) || static_cast<int>(x.size()) < 3) return 0;
    const double x1 = x[1] / (x[1] + x[2]);
    const bool vdw = st.models.EosCode == kEosVdW;
    const double Tlo = 0.3 * std::min(st.mix.CriticalTemperature[1], st.mix.CriticalTemperature[2]);
    const double Thi = 1.6 * std::max(st.mix.CriticalTemperature[1], st.mix.CriticalTemperature[2]);
    Scratch sc;
    // Starts on the stability limit where the critical condition C may
    // change sign: on a scan in T, each scaled volume where D changes sign
    // on a scan in ln w, taken where C there has the other sign than at the
    // same crossing of the T before, or the number of crossings changed.
    std::vector<std::array<double, 2>> last;  // (w, C) of each crossing
    double lastT = 0;
    for (double T0 = Tlo; T0 <= Thi; T0 *= 1.06) {
        Forms f{};
        if (!FormsAt(st, sc, T0, f) || !TemperatureFree(f)) return 0;
        const double bRef = FormJet(f.q[1], x1, 1).k[0][0];
        if (!(bRef > 0)) return 0;
        const Helmholtz h{f, T0, bRef, vdw};
        const Composition z = TermsAt(f, x1, bRef, vdw);
        std::vector<std::array<double, 2>> now;
        double lastD = NAN, lastW = 0;
        for (double w = 1.02; w < 60; w *= 1.1) {
            // (D from the jet to second order; C, of third order, only
            // where D changes sign.)
            Jet a;
            if (!h.At(w, z, a, nullptr, false)) continue;
            const Slopes sl(a);
            const double D = sl.ww * sl.xx - sl.wx * sl.wx;
            if (std::isfinite(lastD) && (D > 0) != (lastD > 0) && h.At(w, z, a))
                now.push_back({0.5 * (w + lastW), Criticality(a, nullptr).C});
            lastD = D;
            lastW = w;
        }
        // (Crossings that are gone at this T, where the limit closed below
        // it, from the T before.)
        for (std::size_t i = 0; i < std::max(now.size(), last.size()); ++i) {
            if (now.size() == last.size() && (now[i][1] > 0) == (last[i][1] > 0)) continue;
            // (From this crossing, else from that of the T before, else
            // from between the two.)
            Critical c;
            const bool here = i < now.size(), before = i < last.size();
            // (Started on the limit, the Newton settles in a few steps or
            // not at all.)
            constexpr int kSteps = 15;
            if (!(here && FindCritical(st, sc, x1, c, T0, now[i][0], kSteps)) &&
                !(before && FindCritical(st, sc, x1, c, lastT, last[i][0], kSteps)) &&
                !(here && before &&
                  FindCritical(st, sc, x1, c, std::sqrt(T0 * lastT),
                               std::sqrt(now[i][0] * last[i][0]), kSteps)))
                continue;
            bool known = false;
            for (const auto& q : found) known = known || std::fabs(q[0] / c.T - 1) < 1e-6;
            if (!known) found.push_back({c.T, c.p});
        }
        last = std::move(now);
        lastT = T0;
    }
    std::sort(found.begin(), found.end());
    return static_cast<int>(found.size());
}

namespace {

// A point of the line of bubble points of x: the vapour y = x + s, T, the
// scaled volumes of both phases and p.
struct LinePoint {
    double s = 0, T = 0, wL = 0, wV = 0, p = 0;
    double dT = 0, dwL = 0, dwV = 0, dp = 0;  // their slopes along s
};

// The forms at T from the first pure composition alone: b, c, d those of
// the critical point (free of T), a_22 and its slope the second component's
// own (where they were seen to be the form's at the critical point).
bool FormsFromFirstEnd(ThermoState& st, Scratch& sc, double T, const Forms& critical, Forms& f) {
    const ModelState& m = st.models;
    sc.X(1, 0) = 1;
    sc.X(2, 0) = 0;
    f = critical;
    for (int order = 0; order <= 1; ++order) {
        double q[4];
        if (MixtureEosParameters(st, order, sc.X, T, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode,
                                 2, 0, q[0], q[1], q[2], q[3], sc.DA, sc.DB, sc.DC, sc.DD,
                                 order == 1) != 0)
            return false;
        double(&a)[3] = order == 0 ? f.q[0] : f.dT[0];
        a[0] = q[0];
        a[1] = q[0] + 0.5 * sc.DA(2, 0);
        a[2] = (order == 0 ? st.work.EosParamsAtT : st.work.EosParamsDT)(2, 1);
    }
    return true;
}

// Whether the forms at the critical point's T are those of the first end
// and the second component's own a (to rounding).
bool SecondEndPure(ThermoState& st, Scratch& sc, const Critical& c) {
    Forms full{}, first{};
    if (!FormsAt(st, sc, c.T, full) || !FormsFromFirstEnd(st, sc, c.T, c.f, first)) return false;
    for (const auto* q : {&full.q[0], &full.dT[0]}) {
        const double(&a)[3] = *q, (&b)[3] = q == &full.q[0] ? first.q[0] : first.dT[0];
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(a[j] - b[j]) <= 1e-12 * (std::fabs(a[j]) + std::fabs(b[j]))))
                return false;
    }
    return true;
}

// Newton on equal pressure and chemical potentials of the liquid x and the
// vapour x + q.s at q.T from the guess in q; false where it does not settle
// on two phases, the vapour the less dense, within maxIt steps. A fast
// step after another one settles below loose (where p is wanted to far
// less than the step: the error after it is of the order of its square).
bool SettleLinePoint(ThermoState& st, Scratch& sc, double x, const Critical& c, LinePoint& q,
                     int maxIt = 30, double loose = 1e-6) {
    const bool vdw = st.models.EosCode == kEosVdW;
    const double y = x + q.s;
    if (!(y > 0 && y < 1)) return false;
    const Composition vapour = TermsAt(c.f, y, c.bRef, vdw);
    Forms f{};
    double lastStep = HUGE_VAL;
    for (int it = 0; it < maxIt; ++it) {
        if (c.firstEnd ? !FormsFromFirstEnd(st, sc, q.T, c.f, f)
                       : !FormsAt(st, sc, q.T, f) || !TemperatureFree(f))
            return false;
        const Helmholtz h{f, q.T, c.bRef, vdw};
        Jet aL, aLT, aV, aVT;
        if (!h.At(q.wL, c.liquid, aL, &aLT, false) || !h.At(q.wV, vapour, aV, &aVT, false))
            return false;
        const Slopes L(aL), LT(aLT), V(aV), VT(aVT);
        // mu1 = a - w a_w + (1 - x) a_x, mu2 = a - w a_w - x a_x (over RT).
        auto mu = [](const Jet& a, const Slopes& d, double w, double z, double& m1, double& m2) {
            const double base = a.k[0][0] - w * d.w;
            m1 = base + (1 - z) * d.x;
            m2 = base - z * d.x;
        };
        double m1L, m2L, m1V, m2V, m1LT, m2LT, m1VT, m2VT;
        mu(aL, L, q.wL, x, m1L, m2L);
        mu(aV, V, q.wV, y, m1V, m2V);
        mu(aLT, LT, q.wL, x, m1LT, m2LT);
        mu(aVT, VT, q.wV, y, m1VT, m2VT);
        double r[3] = {-(L.w - V.w), -(m1L - m1V), -(m2L - m2V)};
        double J[3][3] = {
            {LT.w - VT.w, L.ww, -V.ww},
            {m1LT - m1VT, -q.wL * L.ww + (1 - x) * L.wx, q.wV * V.ww - (1 - y) * V.wx},
            {m2LT - m2VT, -q.wL * L.ww - x * L.wx, q.wV * V.ww + y * V.wx}};
        double J0[3][3];
        std::copy(&J[0][0], &J[0][0] + 9, &J0[0][0]);
        if (!SolveDense(J, r, 3)) return false;
        // p = -RT a_w/bRef of the liquid and its slopes in T and wL.
        const double pNow = -kR * q.T / c.bRef * L.w;
        const double pT = -kR / c.bRef * (L.w + q.T * LT.w), pwL = -kR * q.T / c.bRef * L.ww;
        double t = 1;
        if (std::fabs(r[0]) > 0.05 * q.T) t = 0.05 * q.T / std::fabs(r[0]);
        if (std::fabs(r[1]) * t > 0.3 * (q.wL - 1)) t = 0.3 * (q.wL - 1) / std::fabs(r[1]);
        const double bV = FormJet(f.q[1], y, 1 / c.bRef).k[0][0];
        if (std::fabs(r[2]) * t > 0.3 * (q.wV - bV)) t = 0.3 * (q.wV - bV) / std::fabs(r[2]);
        q.T += t * r[0];
        q.wL += t * r[1];
        q.wV += t * r[2];
        if (!(q.T > 0) || !std::isfinite(q.T + q.wL + q.wV)) return false;
        // Settled: a small full step that converged fast (the error after
        // it is of the order of its square), or small ones that no longer
        // shrink (beside the critical point the equations are nearly
        // dependent).
        const double step =
            std::max({std::fabs(r[0]) / q.T, std::fabs(r[1]) / q.wL, std::fabs(r[2]) / q.wV});
        const bool fast = step < 1e-2 * lastStep && (step < 1e-6 || (step < loose && lastStep < 1));
        const bool settled = t == 1 && (fast || (step < 1e-6 && step >= 0.5 * lastStep));
        lastStep = t == 1 ? step : HUGE_VAL;
        if (settled) {
            // p after the last step (to its square), and the slopes of the
            // line from the equations' derivatives in s = y - x.
            q.p = pNow + pT * r[0] + pwL * r[1];
            double d[3] = {V.wx, (1 - y) * V.xx - q.wV * V.wx, -q.wV * V.wx - y * V.xx};
            if (!SolveDense(J0, d, 3)) return false;
            q.dT = d[0];
            q.dwL = d[1];
            q.dwV = d[2];
            q.dp = pT * d[0] + pwL * d[1];
            return q.wV > q.wL && q.p > 0 && std::isfinite(q.p + q.dp);
        }
    }
    return false;
}

}  // namespace

namespace {

// The largest p the line can reach between two settled points a and b,
// along a parameter u in which p has the slopes da, db at the ends.
// Where the slopes turn towards each other (a top between), where the
// tangents meet (a bound where the line is concave in u there); else the
// larger end, raised by half the larger distance of an end from the
// other's tangent (the line's bending over the step, which may hide a
// top and a dip). Unbounded where the slopes contradict the ends.
double BoundAlong(double ua, double ub, double pa, double pb, double da, double db) {
    const double ga = da * (ub - ua), gb = db * (ub - ua), rise = pb - pa;
    if (ga > 0 && gb < 0) {
        const double t = (rise - gb) / (ga - gb);
        return t >= 0 && t <= 1 ? pa + ga * t : HUGE_VAL;
    }
    if ((ga > 0 && gb > 0 && rise < 0) || (ga < 0 && gb < 0 && rise > 0)) return HUGE_VAL;
    const double bend = std::max(std::fabs(rise - ga), std::fabs(rise - gb));
    return std::max(pa, pb) + 0.5 * bend;
}

// The walk along the line away from the critical point c: whether it
// stays below limit; sign the side of s (y - x) it walks to, room how far
// s may go there.
struct LineWalk {
    static constexpr int kMaxPoints = 16;
    static constexpr int kMaxDepth = 5;  // halvings of a step between two points
    ThermoState& st;
    Scratch& sc;
    double x;
    const Critical& c;
    double limit, sign, room;

    // Each point predicted from the last one and its slopes.
    static LinePoint Predicted(const LinePoint& from, double sNew) {
        LinePoint q;
        const double ds = sNew - from.s;
        q.s = sNew;
        q.T = from.T + ds * from.dT;
        q.wL = from.wL + ds * from.dwL;
        q.wV = from.wV + ds * from.dwV;
        return q;
    }

    // The line may bend sharply in s where T runs fast along it (past the
    // top towards low T) and be concave in T there: the larger of the bounds
    // in s and, where T runs one way between the points, in T.
    static double BoundBetween(const LinePoint& a, const LinePoint& b) {
        double bound = BoundAlong(a.s, b.s, a.p, b.p, a.dp, b.dp);
        if (a.dT * b.dT > 0)
            bound = std::max(bound, BoundAlong(a.T, b.T, a.p, b.p, a.dp / a.dT, b.dp / b.dT));
        return bound;
    }

    // Whether the line stays below p between a and b: where the bound does
    // not tell, the point halfway in s settled (from the mean of both ends'
    // tangents, and within the ends' span of T widened by that span), and
    // both halves, to depth levels.
    bool Between(const LinePoint& a, const LinePoint& b, int depth) {
        if (BoundBetween(a, b) < limit) return true;
        if (depth == 0) return false;
        const double sm = 0.5 * (a.s + b.s);
        const LinePoint fa = Predicted(a, sm), fb = Predicted(b, sm);
        LinePoint m;
        m.s = sm;
        m.T = 0.5 * (fa.T + fb.T);
        m.wL = 0.5 * (fa.wL + fb.wL);
        m.wV = 0.5 * (fa.wV + fb.wV);
        const double span = std::fabs(b.T - a.T);
        if (!SettleLinePoint(st, sc, x, c, m) || m.p >= limit || m.T < std::min(a.T, b.T) - span ||
            m.T > std::max(a.T, b.T) + span)
            return false;
        return Between(a, m, depth - 1) && Between(m, b, depth - 1);
    }
    bool SegmentBelow(const LinePoint& a, const LinePoint& b) { return Between(a, b, kMaxDepth); }

    // Past its top the line falls towards low T, where the vapour is nearly
    // the lighter component; with a gas that dissolves less the colder it
    // is, it rises again there. Followed on to the vapour's last thousandth:
    // below p all the way, and falling at the end, or not decided. The steps
    // in u = ln(room - |s|), on which T, ln(wL - 1) and ln wV depend nearly
    // linearly there: at most ln 8, three times the last one, and s at most
    // four times larger, spread evenly to the end; a point taken where it
    // settles in 8 Newton steps within half the predicted change of T of the
    // prediction (else on another branch), the step quartered where not.
    bool TailBelow(const LinePoint& before, LinePoint from) {
        const double uEnd = std::log(0.999e-3 * room);
        double uBefore = std::log(room - std::fabs(before.s));
        for (int k = 0; k < 4 * kMaxPoints; ++k) {
            const double left = room - std::fabs(from.s), u = std::log(left);
            if (left < 1e-3 * room) return sign * from.dp <= 0;
            double h = (uEnd - u) / std::ceil((u - uEnd) / std::log(8.0));
            if (uBefore > u) h = std::max(h, -3 * (uBefore - u));
            if (4 * std::fabs(from.s) < room)
                h = std::max(h, std::log(room - 4 * std::fabs(from.s)) - u);
            // d/du = -sign left d/ds
            const double du = -sign * left;
            const double gT = from.dT * du, gL = from.dwL * du / (from.wL - 1),
                         gV = from.dwV * du / from.wV;
            LinePoint q;
            bool settled = false;
            for (int tries = 0; !settled && tries < 4; ++tries, h *= 0.25) {
                q = LinePoint{};
                q.s = sign * (room - left * std::exp(h));
                q.T = from.T + h * gT;
                q.wL = 1 + (from.wL - 1) * std::exp(h * gL);
                q.wV = from.wV * std::exp(h * gV);
                const double predictedT = q.T;
                settled = SettleLinePoint(st, sc, x, c, q, 8, 1e-4) &&
                          std::fabs(q.T - predictedT) <=
                              0.5 * std::fabs(predictedT - from.T) + 1e-3 * from.T;
            }
            if (!settled || q.p >= limit || !SegmentBelow(from, q)) return false;
            uBefore = u;
            from = q;
        }
        return false;
    }
};

// The line's verdict, c the critical point it starts from.
bool LineBelow(ThermoState& st, Scratch& sc, double x, const Critical& c, double p) {
    constexpr double kMargin = 1e-4;  // relative, in p
    if (!(p > c.p * (1 + kMargin))) return false;
    // The vapour beside the critical point: the direction (dw, dx) in which
    // the stability limit is reached, the sign of dx that makes it larger.
    Jet jet, jetT;
    {
        const Helmholtz h{c.f, c.T, c.bRef, st.models.EosCode == kEosVdW};
        if (!h.At(c.w, c.liquid, jet, &jetT)) return false;
    }
    const Slopes d(jet);
    // The line leaves the critical point along the stability limit of x
    // (D = 0), whose tangent in (T, p) is (dT, dp) = (D_w, p_T D_w - p_w D_T).
    const Criticality crit(jet, &jetT);
    const double pT = -kR / c.bRef * (d.w + c.T * Slopes(jetT).w), pw = -kR * c.T / c.bRef * d.ww;
    const double tanT = crit.Dw / c.T, tanP = (pT * crit.Dw - pw * crit.DT) / c.p;
    const double uw = -d.wx, ux = d.ww;
    if (!(std::fabs(uw) > 1e-8 * std::fabs(ux)) || !(ux > 0)) return false;
    const double sign = uw > 0 ? 1.0 : -1.0;
    // Walk away from the critical point; the pressure's slope along the
    // walk (g) tells whether the line still rises.
    LineWalk walk{st, sc, x, c, p * (1 - kMargin), sign, sign > 0 ? 1 - x : x};
    const double room = walk.room;
    LinePoint last{0, c.T, c.w, c.w, c.p};
    // The first step on the scale of the liquid's minor component; a
    // quarter of it, twice, where the line leaves the critical point
    // upwards and is below it already there (its top lies between), or
    // the first point lies off the tangent (the line bends).
    double h = 0.15 * x * (1 - x);
    for (int k = 0, tries = 0; k < LineWalk::kMaxPoints; ++k) {
        const double sNew = last.s + sign * h;
        if (std::fabs(sNew) >= room) return false;
        LinePoint q;
        if (k == 0) {
            q.s = sNew;
            q.T = c.T;
            q.wL = c.w;
            q.wV = c.w + uw / ux * sNew;
        } else {
            q = LineWalk::Predicted(last, sNew);
        }
        if (!SettleLinePoint(st, sc, x, c, q)) return false;
        // The line reaches p: not decided here.
        if (q.p >= p * (1 - kMargin)) return false;
        if (k == 0 && q.p < c.p) {
            // Falling away from the critical point: the line rises into it,
            // and its top is the critical pressure, below p, where it leaves
            // the critical point downwards (its tangent there, turned
            // towards the first point) and falls on to the next point too.
            // (Beside the critical point the equations are nearly
            // dependent, and their slopes in s no guide.)
            const double dT = (q.T - c.T) / c.T, dP = (q.p - c.p) / c.p;
            const double along = dT * tanT + dP * tanP;
            if (!(std::fabs(along) > 0.5 * std::hypot(dT, dP) * std::hypot(tanT, tanP)) ||
                !((along > 0 ? tanP : -tanP) < 0)) {
                if (++tries > 2) return false;
                h *= 0.25;
                k = -1;
                continue;
            }
            LinePoint r;
            r.s = 2 * q.s;
            r.T = 2 * q.T - c.T;
            r.wL = 2 * q.wL - c.w;
            r.wV = 2 * q.wV - c.w;
            return std::fabs(r.s) < room && SettleLinePoint(st, sc, x, c, r) && r.p < q.p &&
                   walk.SegmentBelow(q, r) && walk.TailBelow(q, r);
        }
        const double g = sign * q.dp;
        if (k > 0 && !walk.SegmentBelow(last, q)) return false;
        if (g > 0 && q.p > last.p) {
            last = q;
            h *= 2;
            continue;
        }
        // Turning down at the first point: the top lies between it and the
        // critical point, whose slopes bound nothing; the step quartered (at
        // most twice), so that the walk starts below the top.
        if (k == 0) {
            if (++tries > 2) return false;
            h *= 0.25;
            k = -1;
            continue;
        }
        // Past the top, which lies between last and q, below p.
        return walk.TailBelow(last, q);
    }
    return false;
}

}  // namespace

bool BubbleLineBelow(ThermoState& st, const std::vector<double>& xGiven, double p) {
    if (!Classical(st) || static_cast<int>(xGiven.size()) < 3) return false;
    const double x = xGiven[1] / (xGiven[1] + xGiven[2]);
    Critical c;
    Scratch sc;
    if (!FindCritical(st, sc, x, c)) return false;
    c.firstEnd = SecondEndPure(st, sc, c);
    c.liquid = TermsAt(c.f, x, c.bRef, st.models.EosCode == kEosVdW);
    if (!LineBelow(st, sc, x, c, p)) return false;
    // A critical point of x off the root of x's lower Gibbs energy there
    // (on a branch the cubic does not take, or below its other root) ends
    // none of x's bubble points: not decided.
    const ModelState& m = st.models;
    Matrix<double> X(2, 1);
    X(1, 0) = X(1, 1) = x;
    X(2, 0) = X(2, 1) = 1 - x;
    std::vector<double> lnPhi(3);
    double V = 0;
    int root = 0;
    return EosLowerGibbsLnFugacity(st, X, c.T, c.p, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode,
                                   2, V, root, lnPhi) == 0 &&
           std::fabs(V / (c.w * c.bRef) - 1) < 1e-4;
}

}  // namespace thermo::solverdetail
