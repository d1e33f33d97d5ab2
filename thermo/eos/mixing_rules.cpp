// Classical one-fluid mixing rules: Q = sum_i sum_j x_i x_j m_ij (1 - k_ij),
// m_ij the arithmetic (rule 1) or geometric (rule 2) mean of the pure values.
#include <cmath>

#include "eos_internal.h"

namespace thermo {

namespace eosdetail {

bool ClassicalPairTerms(const ThermoState& st, int Order, std::string_view ParamName, int N,
                        int RuleCode, PairTable& t) {
    if (N < 0 || N > kMaxComponents) return false;
    const WorkArrays& w = st.work;
    const EosTables& e = w.Eos;
    double p[kMaxComponents + 1] = {}, dp[kMaxComponents + 1] = {};
    const Matrix<double>* kap = nullptr;
    const Matrix<double>* dkap = nullptr;
    int col = 0;
    switch (ParamName.size() == 1 ? ParamName[0] : '\0') {
        case 'a':
            col = 1, kap = &e.BinaryAAtT, dkap = &e.BinaryADT;
            break;
        case 'b':
            col = 2, kap = &e.BinaryBAtT, dkap = &e.BinaryBDT;
            break;
        case 'c':
            col = 3, kap = &e.BinaryCAtT, dkap = &e.BinaryCDT;
            break;
        case 'd':
            col = 4, kap = &e.BinaryDAtT, dkap = &e.BinaryDDT;
            break;
        default:
            break;
    }
    const bool useKappa = col != 0 && (RuleCode == 1 || RuleCode == 2);
    if (col != 0 && N > 0) {
        if (w.EosParamsAtT.upper1() < N || w.EosParamsDT.upper1() < N) return false;
        for (int i = 1; i <= N; ++i) {
            p[i] = w.EosParamsAtT(i, col);
            dp[i] = w.EosParamsDT(i, col);
        }
        if (useKappa && (kap->upper1() < N || dkap->upper1() < N)) return false;
    }
    for (int i = 1; i <= N; ++i) {
        for (int j = 1; j <= N; ++j) {
            // Binary factor; none between a component and itself.
            double ef = 1, def = 0;
            if (useKappa && i != j) {
                if (Order >= 0) ef = 1.0 - (*kap)(i, j);
                if (Order >= 1) def = -(*dkap)(i, j);
            }
            double m = 0, dm = 0;
            if (RuleCode == 1) {
                m = (p[i] + p[j]) * 0.5;
                if (Order >= 1) dm = (dp[i] + dp[j]) * 0.5;
            } else if (RuleCode == 2) {
                const double prod = p[i] * p[j];
                if (prod < 0) return false;
                const double s = std::sqrt(prod);
                m = s;
                if (Order >= 1) {
                    if (s == 0) return false;
                    dm = (dp[i] * p[j] + dp[j] * p[i]) / 2.0 / s;
                }
            }
            double v = 0;
            if (Order == 0)
                v = m * ef;
            else if (Order == 1)
                v = m * def + dm * ef;
            if (!std::isfinite(v)) return false;
            t[i][j] = v;
        }
    }
    return true;
}

double PairSum(const PairTable& t, const Matrix<double>& X, int Phase, int N) {
    double q = 0;
    for (int i = 1; i <= N; ++i) {
        const double xi = X(i, Phase);
        for (int j = 1; j <= N; ++j) q += xi * X(j, Phase) * t[i][j];
    }
    return q;
}

double PairDerivative(const PairTable& t, const Matrix<double>& X, int Phase, int N, int k,
                      double Q) {
    double s = 0;
    for (int i = 1; i <= N; ++i) s += X(i, Phase) * t[k][i];
    return 2.0 * (s - Q);
}

namespace {

// Coefficients (q0, q1, q2) of kappa of parameter c (0 a, 1 b, 2 c, 3 d) of
// the pair i < j in the binary parameter table.
void KappaCoefficients(const BinaryParamTable& P, int c, int i, int j, double* q) {
    switch (c) {
        case 0:
            q[0] = P(1, i, j), q[1] = P(2, i, j), q[2] = P(1, j, i);
            break;
        case 1:
            q[0] = P(7, i, j), q[1] = P(8, i, j), q[2] = P(7, j, i);
            break;
        case 2:
            q[0] = P(8, j, i), q[1] = P(9, i, j), q[2] = P(10, i, j);
            break;
        default:
            q[0] = P(9, j, i), q[1] = P(10, j, i), q[2] = P(11, i, j);
            break;
    }
}

void RefreshCoefficients(ClassicalRuleCache& k, const BinaryParamTable& P, int N) {
    k.params = &P;
    k.version = P.version();
    k.N = N;
    k.finite = true;
    k.tdep = false;
    for (int c = 0; c < 4; ++c) k.active[c] = false;
    int pair = 0;
    for (int i = 1; i < N; ++i) {
        for (int j = i + 1; j <= N; ++j, ++pair) {
            for (int c = 0; c < 4; ++c) {
                double* q = k.coef[c][pair];
                KappaCoefficients(P, c, i, j, q);
                if (!std::isfinite(q[0]) || !std::isfinite(q[1]) || !std::isfinite(q[2]))
                    k.finite = false;
                if (q[0] != 0 || q[1] != 0 || q[2] != 0) k.active[c] = true;
                if (q[1] != 0 || q[2] != 0) k.tdep = true;
            }
        }
    }
    for (int c = 0; c < 4; ++c) {
        for (int i = 1; i <= N; ++i) {
            k.e[c][i][i] = 1;  // no binary factor between a component and itself
            k.de[c][i][i] = 0;
        }
    }
    k.valueOk = k.slopeOk = false;
    k.sharedValue = k.sharedSlope = 0;
}

// kappa (order 0) or dkappa/dT (order 1) of the pair from its coefficients,
// as the binary-parameter procedures form them.
double KappaAt(const double* q, int order, double t) {
    return order == 0 ? (q[2] * t + q[1]) * t + q[0] : q[1] + 2.0 * q[2] * t;
}

// Binary factors of the order at T for the active parameters.
bool FillFactors(ClassicalRuleCache& k, int order, double T) {
    const double t = T - kT0;
    for (int c = 0; c < 4; ++c) {
        if (!k.active[c]) continue;
        auto& tab = order == 0 ? k.e[c] : k.de[c];
        int pair = 0;
        for (int i = 1; i < k.N; ++i) {
            for (int j = i + 1; j <= k.N; ++j, ++pair) {
                const double kap = KappaAt(k.coef[c][pair], order, t);
                if (!std::isfinite(kap)) return false;
                const double f = order == 0 ? 1.0 - kap : -kap;
                tab[i][j] = f;
                tab[j][i] = f;
            }
        }
    }
    return true;
}

// The module tables of the order, as BinaryParameters*AtT leave them.
void WriteModuleTables(const ClassicalRuleCache& k, EosTables& e, int order, double T, bool withA) {
    Matrix<double>* val[4] = {&e.BinaryAAtT, &e.BinaryBAtT, &e.BinaryCAtT, &e.BinaryDAtT};
    Matrix<double>* der[4] = {&e.BinaryADT, &e.BinaryBDT, &e.BinaryCDT, &e.BinaryDDT};
    const double t = T - kT0;
    for (int c = withA ? 0 : 1; c < 4; ++c) {
        Matrix<double>& m = order == 0 ? *val[c] : *der[c];
        int pair = 0;
        for (int i = 1; i < k.N; ++i) {
            for (int j = i + 1; j <= k.N; ++j, ++pair) {
                const double kap = KappaAt(k.coef[c][pair], order, t);
                m(i, j) = kap;
                m(j, i) = kap;
            }
        }
    }
}

// Arithmetic mean: t_ki = (p_k + p_i)/2 e_ki, t'_ki = m_ki e'_ki + m'_ki e_ki.
// S_k = sum_i x_i t_ki, Q = sum_k x_k S_k, n dQ/dn_k = 2 (S_k - Q).
// Out of line: needed only for binary factors of b, c, d or for Order 1.
template <int NC>
[[gnu::noinline]] void Arithmetic(const ClassicalRuleCache& k, int c, int Order, int N,
                                  const double* x, const double* p, const double* dp, double& Q,
                                  double* dq) {
    if constexpr (NC != 0) N = NC;
    double S[kMaxComponents + 1];
    double xp[kMaxComponents + 1], xdp[kMaxComponents + 1];
    double sx = 0, sxp = 0, sxdp = 0;
    for (int i = 1; i <= N; ++i) {
        xp[i] = x[i] * p[i];
        sx += x[i];
        sxp += xp[i];
        if (Order == 1) {
            xdp[i] = x[i] * dp[i];
            sxdp += xdp[i];
        }
    }
    const bool act = k.active[c];
    for (int m = 1; m <= N; ++m) {
        double u = sx, v = sxp;
        if (act) {
            const double* e = k.e[c][m];
            u = 0, v = 0;
            for (int i = 1; i <= N; ++i) {
                u += e[i] * x[i];
                v += e[i] * xp[i];
            }
        }
        if (Order == 0) {
            S[m] = 0.5 * (p[m] * u + v);
        } else {
            double du = 0, dv = 0, w = sxdp;
            if (act) {
                const double* e = k.e[c][m];
                const double* de = k.de[c][m];
                w = 0;
                for (int i = 1; i <= N; ++i) {
                    du += de[i] * x[i];
                    dv += de[i] * xp[i];
                    w += e[i] * xdp[i];
                }
            }
            S[m] = 0.5 * (p[m] * du + dv) + 0.5 * (dp[m] * u + w);
        }
    }
    double q = 0;
    for (int m = 1; m <= N; ++m) q += x[m] * S[m];
    Q = q;
    for (int m = 1; m <= N; ++m) dq[m] = 2.0 * (S[m] - q);
}

// Geometric mean from the roots r_i = sqrt|p_i|: t_ki = r_k r_i e_ki; the
// T-derivative of r_k r_i is r'_k r_i + r_k r'_i. false where the mean of a
// pair has no square root (p_i p_j < 0) or, for Order 1, is zero.
template <int NC>
[[gnu::noinline]] bool Geometric(const ClassicalRuleCache& k, int c, int Order, int N,
                                 const double* x, const double* p, const double* dp, double& Q,
                                 double* dq) {
    if constexpr (NC != 0) N = NC;
    bool neg = false, pos = false;
    for (int i = 1; i <= N; ++i) {
        if (p[i] < 0) neg = true;
        if (p[i] > 0) pos = true;
    }
    if (neg && pos) return false;
    const double sgn = neg ? -1.0 : 1.0;
    double r[kMaxComponents + 1], w[kMaxComponents + 1], dr[kMaxComponents + 1],
        dw[kMaxComponents + 1], S[kMaxComponents + 1];
    double sw = 0, sdw = 0;
    for (int i = 1; i <= N; ++i) {
        r[i] = std::sqrt(std::fabs(p[i]));
        w[i] = x[i] * r[i];
        sw += w[i];
        if (Order == 1) {
            if (r[i] == 0) return false;
            dr[i] = sgn * dp[i] / (2.0 * r[i]);
            dw[i] = x[i] * dr[i];
            sdw += dw[i];
        }
    }
    const bool act = k.active[c];
    for (int m = 1; m <= N; ++m) {
        double u = sw;
        if (act) {
            const double* e = k.e[c][m];
            u = 0;
            for (int i = 1; i <= N; ++i) u += e[i] * w[i];
        }
        if (Order == 0) {
            S[m] = r[m] * u;
        } else {
            double du = 0, z = sdw;
            if (act) {
                const double* e = k.e[c][m];
                const double* de = k.de[c][m];
                z = 0;
                for (int i = 1; i <= N; ++i) {
                    du += de[i] * w[i];
                    z += e[i] * dw[i];
                }
            }
            S[m] = r[m] * du + dr[m] * u + r[m] * z;
        }
    }
    double q = 0;
    for (int m = 1; m <= N; ++m) q += x[m] * S[m];
    Q = q;
    for (int m = 1; m <= N; ++m) dq[m] = 2.0 * (S[m] - q);
    return true;
}

// Order 0 of the geometric mean of a: S_k = r_k u_k with u_k = sum_i e_ki w_i,
// w_i = x_i r_i, and Q = sum_k w_k u_k.
template <int NC>
bool Geometric0(const ClassicalRuleCache& k, int N, const double* x, const double* p, double& Q,
                double* dq) {
    if constexpr (NC != 0) N = NC;
    double r[kMaxComponents + 1], w[kMaxComponents + 1];
    double sw = 0;
    bool neg = false, pos = false;
    for (int i = 1; i <= N; ++i) {
        const double pi = p[i];
        neg |= pi < 0;
        pos |= pi > 0;
        r[i] = std::sqrt(std::fabs(pi));
        w[i] = x[i] * r[i];
        sw += w[i];
    }
    if (neg && pos) return false;
    if (!k.active[0]) {
        const double q = sw * sw;
        Q = q;
        for (int m = 1; m <= N; ++m) dq[m] = 2.0 * (r[m] * sw - q);
        return true;
    }
    double S[kMaxComponents + 1];
    double q = 0;
    for (int m = 1; m <= N; ++m) {
        const double* e = k.e[0][m];
        double u = 0;
        for (int i = 1; i <= N; ++i) u += e[i] * w[i];
        S[m] = r[m] * u;
        q += w[m] * u;
    }
    Q = q;
    for (int m = 1; m <= N; ++m) dq[m] = 2.0 * (S[m] - q);
    return true;
}

// The mixture values from the pure values in the work tables. NC is the
// number of components where known at compile time (2: a binary, the usual
// case, whose loops then unroll), 0 where N holds it; the order is fixed
// at compile time as well, so that no loop tests it.
template <int NC, int Ord>
[[gnu::always_inline]] inline bool MixValues(const ClassicalRuleCache& k, const WorkArrays& w,
                                             const double* x, int N, bool withA, MixParts& r) {
    if constexpr (NC != 0) N = NC;
    constexpr int Order = Ord;
    double p[4][kMaxComponents + 1], dp[4][kMaxComponents + 1];
    double sx = 0, sxp[4] = {0, 0, 0, 0};
    for (int i = 1; i <= N; ++i) {
        const double* row = &w.EosParamsAtT(i, 0);
        const double xi = x[i];
        p[0][i] = row[1], p[1][i] = row[2], p[2][i] = row[3], p[3][i] = row[4];
        sx += xi;
        sxp[1] += xi * row[2];
        sxp[2] += xi * row[3];
        sxp[3] += xi * row[4];
    }
    if (Order == 1) {
        for (int i = 1; i <= N; ++i) {
            const double* row = &w.EosParamsDT(i, 0);
            dp[0][i] = row[1], dp[1][i] = row[2], dp[2][i] = row[3], dp[3][i] = row[4];
        }
    }
#pragma GCC unroll 3
    for (int c = 1; c < 4; ++c) {
        if (Order == 0 && !k.active[c]) {
            // Without binary factors: Q = sum x * sum x p, n dQ/dn_k = p_k sum x + sum x p - 2 Q.
            const double q = sx * sxp[c];
            const double rest = sxp[c] - 2.0 * q;
            r.q[c] = q;
            for (int m = 1; m <= N; ++m) r.dq[c][m] = p[c][m] * sx + rest;
        } else {
            Arithmetic<NC>(k, c, Order, N, x, p[c], Order == 1 ? dp[c] : nullptr, r.q[c], r.dq[c]);
        }
    }
    if (!withA) return true;
    if (Order == 0) return Geometric0<NC>(k, N, x, p[0], r.q[0], r.dq[0]);
    return Geometric<NC>(k, 0, Order, N, x, p[0], dp[0], r.q[0], r.dq[0]);
}

}  // namespace

void ClassicalTablesTouched(ThermoState& st) {
    st.work.Eos.Classical.sharedValue = 0;
    st.work.Eos.Classical.sharedSlope = 0;
}

bool ClassicalMixture(ThermoState& st, int Order, const double* x, double T, int N, bool withA,
                      MixParts& r) {
    if (N < 0 || N > kMaxComponents || (Order != 0 && Order != 1)) return false;
    WorkArrays& w = st.work;
    EosTables& e = w.Eos;
    const BinaryParamTable& P = st.models.BinaryParams;
    if (N > 0 && (w.EosParamsAtT.upper1() < N || w.EosParamsDT.upper1() < N)) return false;
    // The binary tables must cover the mixture, as for the binary-parameter procedures.
    if (N >= 2 &&
        (N > P.upper() || N > e.BinaryAAtT.upper1() || N > e.GeRuleTau.upper1() ||
         N > e.BinaryBAtT.upper1() || N > e.BinaryCAtT.upper1() || N > e.BinaryDAtT.upper1() ||
         N > e.BinaryADT.upper1() || N > e.BinaryBDT.upper1() || N > e.BinaryCDT.upper1() ||
         N > e.BinaryDDT.upper1()))
        return false;
    ClassicalRuleCache& k = e.Classical;
    if (k.params != &P || k.version != P.version() || k.N != N) RefreshCoefficients(k, P, N);
    if (!k.finite) return false;
    const bool tdep = k.tdep;
    if (!k.valueOk || (tdep && k.valueT != T)) {
        if (!FillFactors(k, 0, T)) return false;
        k.valueT = T;
        k.valueOk = true;
        k.sharedValue = 0;
    }
    if (Order == 1 && (!k.slopeOk || (tdep && k.slopeT != T))) {
        if (!FillFactors(k, 1, T)) return false;
        k.slopeT = T;
        k.slopeOk = true;
        k.sharedSlope = 0;
    }
    // The kappa table of a is written only under the classical rule of a.
    int& shared = Order == 0 ? k.sharedValue : k.sharedSlope;
    const int need = withA ? 2 : 1;
    if (shared < need) {
        WriteModuleTables(k, e, Order, T, withA);
        shared = need;
    }

    if (Order == 0)
        return N == 2 ? MixValues<2, 0>(k, w, x, N, withA, r)
                      : MixValues<0, 0>(k, w, x, N, withA, r);
    return N == 2 ? MixValues<2, 1>(k, w, x, N, withA, r) : MixValues<0, 1>(k, w, x, N, withA, r);
}

}  // namespace eosdetail

double ClassicalMixingRule(const ThermoState& st, int Selector, int Order,
                           std::string_view ParamName, const Matrix<double>& X, int Component,
                           int Phase, int N, int RuleCode, short* Status) {
    auto fail = [&]() {
        if (Status) *Status = -1;
        return 0.0;
    };
    if (N > X.upper1() || Phase < 0 || Phase > X.upper2()) return fail();
    if (Selector != 0 && (Component < 0 || Component > kMaxComponents)) return fail();
    eosdetail::PairTable t = {};
    if (!eosdetail::ClassicalPairTerms(st, Order, ParamName, N, RuleCode, t)) return fail();
    const double Q = eosdetail::PairSum(t, X, Phase, N);
    const double r = Selector == 0 ? Q : eosdetail::PairDerivative(t, X, Phase, N, Component, Q);
    if (!std::isfinite(r)) return fail();
    return r;
}

}  // namespace thermo
