// Activity models inside the GE mixing rule (Wilson, NRTL, UNIQUAC), on the
// dimensionless interaction terms of the module tables; results g = gE/RT,
// ln gamma_I and their exact temperature derivatives.
#include <cmath>

#include "common/activitymodels.h"
#include "eos.h"

namespace thermo {

namespace {

constexpr double kHalfZ = 5.0;  // UNIQUAC coordination number z = 10

enum class Fn { Gibbs, GibbsDT, LnGamma, LnGammaDT };

// The tables of the rule and the composition of one phase.
struct Ctx {
    const EosTables& e;
    int N;
    double x[kMaxComponents + 1];
};

bool inputsOk(const ThermoState& st, const Matrix<double>& X, int Phase, int N) {
    const EosTables& e = st.work.Eos;
    return N >= 0 && N <= kMaxComponents && N <= X.upper1() && Phase >= 0 && Phase <= X.upper2() &&
           N <= e.GeRuleTau.upper1() && N <= e.GeRuleTauDT.upper1() && N <= e.GeRuleG.upper1() &&
           N <= e.GeRuleGDT.upper1() && N <= e.GeRuleAlpha.upper1() &&
           N <= e.GeRuleAlphaDT.upper1();
}

// log of a positive argument; false for anything else.
bool safeLog(double v, double& out) {
    if (!(v > 0) || !std::isfinite(v)) return false;
    out = std::log(v);
    return true;
}

// Wilson on Lambda = GeRuleTau with the pair coefficient GeRuleAlpha.
bool WilsonFn(const Ctx& c, Fn fn, int I, double& out) {
    const EosTables& e = c.e;
    const int N = c.N;
    const double* x = c.x;
    double S[kMaxComponents + 1] = {}, dS[kMaxComponents + 1] = {}, s[kMaxComponents + 1];
    common::WilsonRowSums(N, x, e.GeRuleTau, S);
    common::WilsonRowSums(N, x, e.GeRuleTauDT, dS);
    switch (fn) {
        case Fn::Gibbs: {
            double g = 0;
            for (int i = 1; i <= N; ++i) {
                double l;
                if (!safeLog(S[i], l)) return false;
                g -= x[i] * l;
            }
            out = g + common::WilsonPairSums(N, x, e.GeRuleAlpha, s);
            return true;
        }
        case Fn::GibbsDT: {
            double g = 0;
            for (int i = 1; i <= N; ++i) {
                if (S[i] == 0) return false;
                g -= x[i] * dS[i] / S[i];
            }
            out = g + common::WilsonPairSums(N, x, e.GeRuleAlphaDT, s);
            return true;
        }
        case Fn::LnGamma: {
            double l;
            if (!safeLog(S[I], l)) return false;
            for (int k = 1; k <= N; ++k)
                if (S[k] == 0) return false;
            const double g = common::WilsonPairSums(N, x, e.GeRuleAlpha, s);
            out = common::WilsonLnGamma(N, I, x, e.GeRuleTau, S) +
                  common::WilsonPairTerm(N, I, x, g, s);
            return true;
        }
        case Fn::LnGammaDT: {
            if (S[I] == 0) return false;
            double sum = 0;
            for (int k = 1; k <= N; ++k) {
                if (S[k] == 0) return false;
                sum +=
                    x[k] * (e.GeRuleTauDT(k, I) / S[k] - e.GeRuleTau(k, I) * dS[k] / (S[k] * S[k]));
            }
            const double g = common::WilsonPairSums(N, x, e.GeRuleAlphaDT, s);
            out = -dS[I] / S[I] - sum + common::WilsonPairTerm(N, I, x, g, s);
            return true;
        }
    }
    return false;
}

// NRTL column sums B_i = sum_j x_j G_ji, A_i = sum_j x_j G_ji tau_ji and their
// temperature derivatives.
void nrtlSums(const Ctx& c, int i, double& B, double& A, double& dB, double& dA) {
    const EosTables& e = c.e;
    B = A = dB = dA = 0;
    for (int j = 1; j <= c.N; ++j) {
        const double xj = c.x[j];
        B += xj * e.GeRuleG(j, i);
        A += xj * e.GeRuleG(j, i) * e.GeRuleTau(j, i);
        dB += xj * e.GeRuleGDT(j, i);
        dA += xj * (e.GeRuleGDT(j, i) * e.GeRuleTau(j, i) + e.GeRuleG(j, i) * e.GeRuleTauDT(j, i));
    }
}

// NRTL on GeRuleTau and GeRuleG.
bool NrtlFn(const Ctx& c, Fn fn, int I, double& out) {
    const EosTables& e = c.e;
    const int N = c.N;
    if (fn == Fn::Gibbs || fn == Fn::LnGamma) {
        double invD[kMaxComponents + 1] = {}, ratio[kMaxComponents + 1] = {};
        if (common::NrtlColumnSums(N, c.x, e.GeRuleTau, e.GeRuleG, invD, ratio) != 0) return false;
        if (fn == Fn::LnGamma) {
            out = common::NrtlLnGamma(N, I, c.x, e.GeRuleTau, e.GeRuleG, invD, ratio);
        } else {
            for (int i = 1; i <= N; ++i) out += c.x[i] * ratio[i];
        }
        return true;
    }
    double F[kMaxComponents + 1] = {}, dF[kMaxComponents + 1] = {};
    double Bs[kMaxComponents + 1] = {}, dBs[kMaxComponents + 1] = {};
    for (int i = 1; i <= N; ++i) {
        double B, A, dB, dA;
        nrtlSums(c, i, B, A, dB, dA);
        if (B == 0) return false;
        Bs[i] = B;
        dBs[i] = dB;
        F[i] = A / B;
        dF[i] = (dA * B - A * dB) / (B * B);
    }
    if (fn == Fn::GibbsDT) {
        for (int i = 1; i <= N; ++i) out += c.x[i] * dF[i];
        return true;
    }
    double s = 0;
    for (int j = 1; j <= N; ++j) {
        const double B = Bs[j];
        const double u = e.GeRuleG(I, j) / B;
        const double v = e.GeRuleTau(I, j) - F[j];
        const double du = (B * e.GeRuleGDT(I, j) - dBs[j] * e.GeRuleG(I, j)) / (B * B);
        const double dv = e.GeRuleTauDT(I, j) - dF[j];
        s += c.x[j] * (du * v + u * dv);
    }
    out = dF[I] + s;
    return true;
}

// UNIQUAC on tau = GeRuleTau, r and q of the components.
bool UniquacFn(const ThermoState& st, const Ctx& c, Fn fn, int I, double& out) {
    const EosTables& e = c.e;
    const int N = c.N;
    const double* x = c.x;
    if (static_cast<int>(st.mix.ComponentInfo.size()) <= N) return false;
    double r[kMaxComponents + 1] = {}, q[kMaxComponents + 1] = {};
    for (int j = 1; j <= N; ++j) {
        r[j] = st.mix.ComponentInfo[j].UniquacR;
        q[j] = st.mix.ComponentInfo[j].UniquacQ;
    }
    const common::SizeSums sums = common::MixtureSizeSums(N, x, r, q);
    if (N > 0 && sums.q == 0) return false;
    double theta[kMaxComponents + 1] = {}, S[kMaxComponents + 1] = {}, dS[kMaxComponents + 1] = {};
    common::UniquacSurface(N, x, q, sums.q, e.GeRuleTau, theta, S);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= N; ++j) dS[i] += theta[j] * e.GeRuleTauDT(j, i);
    switch (fn) {
        case Fn::Gibbs: {
            double comb = 0, res = 0, comb2 = 0;
            for (int i = 1; i <= N; ++i) {
                double l1, l2, l3;
                if (r[i] == 0 || !safeLog(r[i] / sums.r, l1) ||
                    !safeLog(q[i] * sums.r / (r[i] * sums.q), l2) || !safeLog(S[i], l3))
                    return false;
                comb += x[i] * l1;
                comb2 += q[i] * x[i] * l2;
                res += q[i] * x[i] * l3;
            }
            out = comb + kHalfZ * comb2 - res;
            return true;
        }
        case Fn::GibbsDT: {
            double s = 0;
            for (int i = 1; i <= N; ++i) {
                if (S[i] == 0) return false;
                s += q[i] * x[i] * dS[i] / S[i];
            }
            out = -s;
            return true;
        }
        case Fn::LnGamma:
            // A logarithm of a number not positive, or a zero H_j, leaves a
            // result that is not finite: the caller's failure.
            out = common::StavermanGuggenheim(r[I], q[I], sums) +
                  common::UniquacResidual(N, I, q[I], theta, S, e.GeRuleTau);
            return true;
        case Fn::LnGammaDT: {
            if (S[I] == 0) return false;
            double s = 0;
            for (int j = 1; j <= N; ++j) {
                if (S[j] == 0) return false;
                s += theta[j] * (e.GeRuleTauDT(I, j) * S[j] - e.GeRuleTau(I, j) * dS[j]) /
                     (S[j] * S[j]);
            }
            out = -q[I] * (dS[I] / S[I] + s);
            return true;
        }
    }
    return false;
}

// Evaluates one of the four functions; false on a would-be fault.
bool evaluate(const ThermoState& st, Fn fn, const Matrix<double>& X, int I, int Phase, int N,
              int Model, double& out) {
    out = 0;
    if (!common::GeRuleModel(Model)) return true;
    if (!inputsOk(st, X, Phase, N)) return false;
    const bool lnGamma = fn == Fn::LnGamma || fn == Fn::LnGammaDT;
    if (lnGamma && (I < 1 || I > N)) return false;
    Ctx c{st.work.Eos, N, {}};
    for (int i = 1; i <= N; ++i) c.x[i] = X(i, Phase);
    switch (Model) {
        case common::kWilson:
            return WilsonFn(c, fn, I, out);
        case common::kNrtl:
            return NrtlFn(c, fn, I, out);
        default:
            return UniquacFn(st, c, fn, I, out);
    }
}

double finish(bool ok, double v, short* Status) {
    if (!ok || !std::isfinite(v)) {
        if (Status) *Status = -1;
        return 0;
    }
    return v;
}

}  // namespace

double GeModelGibbs(const ThermoState& st, const Matrix<double>& X, int Phase, int N, int Model,
                    short* Status) {
    double v;
    const bool ok = evaluate(st, Fn::Gibbs, X, 0, Phase, N, Model, v);
    return finish(ok, v, Status);
}

double GeModelGibbsDT(const ThermoState& st, const Matrix<double>& X, int Phase, int N, int Model,
                      short* Status) {
    double v;
    const bool ok = evaluate(st, Fn::GibbsDT, X, 0, Phase, N, Model, v);
    return finish(ok, v, Status);
}

double GeModelLnGamma(const ThermoState& st, const Matrix<double>& X, int I, int Phase, int N,
                      int Model, short* Status) {
    double v;
    const bool ok = evaluate(st, Fn::LnGamma, X, I, Phase, N, Model, v);
    return finish(ok, v, Status);
}

double GeModelLnGammaDT(const ThermoState& st, const Matrix<double>& X, int I, int Phase, int N,
                        int Model, short* Status) {
    double v;
    const bool ok = evaluate(st, Fn::LnGammaDT, X, I, Phase, N, Model, v);
    return finish(ok, v, Status);
}

}  // namespace thermo
