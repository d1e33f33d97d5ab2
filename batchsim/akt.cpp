// Liquid activity coefficients: ideal, Wilson, NRTL, UNIQUAC, UNIFAC and
// modified UNIFAC (Dortmund).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "batchsim/equilibrium.h"
#include "common/activitymodels.h"
#include "common/liquidmodels.h"

namespace batchsim {
namespace {

constexpr char kAktFailed[] = "Aktivitätskoeffizienten nicht berechenbar";

// A pair matrix m(i, j), indices 1..n.
struct Matrix {
    double a[kMaxComponents + 1][kMaxComponents + 1];
    double& operator()(int i, int j) { return a[i][j]; }
    double operator()(int i, int j) const { return a[i][j]; }
};

// The model routines below return 0, or the component whose coefficient has
// no value (kNoComponent when it is not one component's).
constexpr int kNoComponent = -1;

// "Aktivitätskoeffizienten nicht berechenbar (NRTL, Komponente 2, 95.08 °C)".
std::string FailureText(int model, int component, double t) {
    const char* name = model == kBatchWilson      ? "Wilson"
                       : model == kBatchUniquac   ? "UNIQUAC"
                       : model == kBatchUnifac    ? "UNIFAC"
                       : model == kBatchModUnifac ? "UNIFAC (Dortmund)"
                                                  : "NRTL";
    char temperature[32];
    std::snprintf(temperature, sizeof temperature, "%.2f", t);
    std::string text = std::string(kAktFailed) + " (" + name;
    if (component > 0) text += ", Komponente " + std::to_string(component);
    return text + ", " + temperature + " °C)";
}

// Which group entry has subgroup 199, the mark of a group without UNIFAC
// assignment: ": Komponente 1, Untergruppe 199 ohne UNIFAC-Zuordnung".
std::string UnassignedGroup(const BatchContext& ctx, int n) {
    const auto& groups = ctx.comp.ComponentGroups;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= groups[i][0] && j <= kMaxGroupEntries; ++j)
            if (groups[i][j] % 1000 == 199)
                return ": Komponente " + std::to_string(i) + ", Untergruppe 199 ohne " +
                       "UNIFAC-Zuordnung";
    return "";
}

// Temperature functions of a pair l < k, t in degC: A_lk, A_kl and the
// symmetric third parameter C.
struct PairParams {
    double alk, akl, c, p1, p4;
};

PairParams Pair(const BinaryTable& g, int l, int k, double t) {
    const double p1 = g[1][l][k], p2 = g[2][l][k], p3 = g[1][k][l], p4 = g[2][k][l],
                 p5 = g[3][l][k], p6 = g[4][l][k], p7 = g[3][k][l], p8 = g[4][k][l],
                 p9 = g[5][l][k];
    return {p1 + p2 * t + p3 * t * t, p4 + p5 * t + p6 * t * t, p7 + p8 * t + p9 * t * t, p1, p4};
}

int Wilson(BatchContext& ctx, int n, double T, double t, double RT, const ComponentArray& x,
           ComponentArray& lng) {
    const auto& comp = ctx.comp;
    double v[kMaxComponents + 1];
    for (int l = 1; l <= n; ++l) {
        if (comp.WilsonVolumeFlag[l] == 0) {
            v[l] = comp.WilsonVolume[l];
        } else {
            // An undefined density only matters where the volume ratio is used.
            const double rho =
                DICHTE(ctx, l, comp.DensityCoefficients, comp.DensityReferenceTemperature, T);
            v[l] = rho > 0.0 ? comp.CompMolarMass[l] / rho : 0.0;
        }
    }
    Matrix lam, C;
    for (int l = 1; l <= n; ++l) {
        lam(l, l) = 1.0;
        C(l, l) = 0.0;
        for (int k = l + 1; k <= n; ++k) {
            const PairParams pp = Pair(comp.GeBinaryParams, l, k, t);
            if (ctx.mod.GeUnitCode == common::kUnitDimensionless) {
                lam(l, k) = pp.p1;
                lam(k, l) = pp.p4;
            } else {
                if (!(v[l] > 0.0)) return l;
                if (!(v[k] > 0.0)) return k;
                lam(l, k) = std::exp(-pp.alk / RT) * v[k] / v[l];
                lam(k, l) = std::exp(-pp.akl / RT) * v[l] / v[k];
            }
            C(l, k) = C(k, l) = pp.c;
        }
    }
    double S[kMaxComponents + 1], xc[kMaxComponents + 1];
    if (const int bad = common::WilsonRowSums(n, x.data(), lam, S)) return bad;
    const double Q = common::WilsonPairSums(n, x.data(), C, xc);
    for (int i = 1; i <= n; ++i) {
        const double g = common::WilsonLnGamma(n, i, x.data(), lam, S) +
                         common::WilsonPairTerm(n, i, x.data(), Q, xc);
        // ln gamma >= 20 is taken as an overflow of the model.
        if (!(g < 20.0)) return i;
        lng[i] = g;
    }
    return 0;
}

int Nrtl(BatchContext& ctx, int n, double t, double RT, const ComponentArray& x,
         ComponentArray& lng) {
    Matrix tau, G;
    for (int l = 1; l <= n; ++l) {
        tau(l, l) = 0.0;
        G(l, l) = 1.0;
        for (int k = l + 1; k <= n; ++k) {
            const PairParams pp = Pair(ctx.comp.GeBinaryParams, l, k, t);
            tau(l, k) = pp.alk / RT;
            tau(k, l) = pp.akl / RT;
            G(l, k) = std::exp(-pp.c * tau(l, k));
            G(k, l) = std::exp(-pp.c * tau(k, l));
        }
    }
    double invD[kMaxComponents + 1], ratio[kMaxComponents + 1];
    if (const int bad = common::NrtlColumnSums(n, x.data(), tau, G, invD, ratio)) return bad;
    for (int i = 1; i <= n; ++i) lng[i] = common::NrtlLnGamma(n, i, x.data(), tau, G, invD, ratio);
    return 0;
}

int Uniquac(BatchContext& ctx, int n, double t, double RT, const ComponentArray& x,
            ComponentArray& lng) {
    const auto& dc = ctx.comp.DensityCoefficients;
    double r[kMaxComponents + 1], q[kMaxComponents + 1];
    for (int j = 1; j <= n; ++j) {
        r[j] = dc[8][j];
        q[j] = dc[9][j];
    }
    const common::SizeSums sums = common::MixtureSizeSums(n, x.data(), r, q);
    // A liquid without volume (sum r x <= 0) gets the cap for every component.
    if (!(sums.r > 0.0)) {
        for (int i = 1; i <= n; ++i) lng[i] = 20.0;
        return 0;
    }
    if (sums.q == 0.0) return kNoComponent;
    Matrix tau;
    for (int a = 1; a <= n; ++a) {
        tau(a, a) = 1.0;
        for (int k = a + 1; k <= n; ++k) {
            const PairParams pp = Pair(ctx.comp.GeBinaryParams, a, k, t);
            tau(a, k) = std::exp(-pp.alk / RT);
            tau(k, a) = std::exp(-pp.akl / RT);
        }
    }
    double theta[kMaxComponents + 1], S[kMaxComponents + 1];
    common::UniquacSurface(n, x.data(), q, sums.q, tau, theta, S);
    for (int i = 1; i <= n; ++i) {
        if (!(S[i] > 0.0)) {
            lng[i] = 20.0;
            continue;
        }
        // The arguments of the logarithms, and every divisor S_j.
        if (!(r[i] > 0.0) || !(sums.r * q[i] / (sums.q * r[i]) > 0.0)) return i;
        for (int j = 1; j <= n; ++j)
            if (!(S[j] > 0.0)) return j;
        lng[i] = common::StavermanGuggenheim(r[i], q[i], sums) +
                 common::UniquacResidual(n, i, q[i], theta, S, tau);
    }
    return 0;
}

}  // namespace

std::int16_t AKT(BatchContext& ctx) {
    auto& ph = ctx.ph;
    const int n = std::clamp(ctx.mod.ComponentCount, 0, kMaxComponents);
    const double T = kT0 + ph.WorkTemperatureC;
    ph.WorkTemperatureK = T;
    const double t = ph.WorkTemperatureC;
    const auto& x = ph.WorkLiquidComposition;

    double RT;
    switch (ctx.mod.GeUnitCode) {
        case common::kUnitCalorie:
            RT = common::kRCal * T;
            break;
        case common::kUnitDimensionless:
            RT = 1.0;
            break;
        case common::kUnitKelvin:
            RT = T;
            break;
        default:
            RT = common::kRBatchActivity * T;
            break;  // J/mol
    }

    ComponentArray result{};
    const int model = ctx.mod.GeModelCode;
    if (BatchGroupContribution(model)) {
        // The group-contribution routines take the temperature with a
        // single-precision 273.15.
        const double tu = ph.WorkTemperatureC + static_cast<double>(static_cast<float>(kT0));
        int mode = 0;
        UnifacDerivatives d{};
        std::string message;
        const std::int16_t st = GAMCAL(ctx, model == kBatchUnifac ? FUNIFAC : FMUNIFDO, mode, 0, tu,
                                       n, x, result, d, message);
        if (st != 0 && st != kEqUndefined) {
            ctx.ew.AktMessage = message;  // a set-up failure, with its message text
            if (st == kEqUnknownSubgroup) ctx.ew.AktMessage += UnassignedGroup(ctx, n);
            return st;
        }
        int bad = st != 0 ? kNoComponent : 0;
        for (int i = 1; bad == 0 && i <= n; ++i)
            if (!std::isfinite(result[i]) || !(result[i] > 0.0)) bad = i;
        if (bad != 0) {
            ctx.ew.AktMessage = FailureText(model, bad, t);
            return kEqActivityFailure;
        }
    } else if (model == kBatchIdeal) {
        for (int i = 1; i <= n; ++i) result[i] = 1.0;
    } else {
        ComponentArray lng{};
        int bad = RT != 0.0 ? 0 : kNoComponent;
        if (bad == 0) {
            if (model == kBatchWilson)
                bad = Wilson(ctx, n, T, t, RT, x, lng);
            else if (model == kBatchUniquac)
                bad = Uniquac(ctx, n, t, RT, x, lng);
            else
                bad = Nrtl(ctx, n, t, RT, x, lng);
        }
        for (int i = 1; bad == 0 && i <= n; ++i) {
            result[i] = std::exp(lng[i]);
            if (!std::isfinite(result[i]) || !(result[i] > 0.0)) bad = i;
        }
        if (bad != 0) {
            ctx.ew.AktMessage = FailureText(model, bad, t);
            return kEqActivityFailure;
        }
    }
    for (int i = 1; i <= n; ++i) ph.WorkActivityCoefficient[i] = result[i];
    return 0;
}

}  // namespace batchsim
