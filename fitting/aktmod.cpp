// Activity coefficients of the binary liquid for the model being fitted
// (Wilson, NRTL, Redlich-Kister, UNIQUAC): the twelve parameter slots laid
// out as the coefficients of temperature functions, each model parameter
// taken at T, ln gamma of both components.
#include <cmath>

#include "common/activitymodels.h"
#include "common/liquidmodels.h"
#include "common/units.h"
#include "fitting/fitinternal.h"

namespace fitting {

namespace {

constexpr double kExpLimit = 70.0;  // largest exponent passed to exp

using internal::BinaryMatrix;
using internal::NrtlAtT;
using internal::RedlichKisterAtT;
using internal::UniquacAtT;

// Parameter value of a triple of the coefficient table; false after TEMPFU failed.
bool Param(FitContext& ctx, const PairTable& t, int ka, int ia, int ja, int kb, int ib, int jb,
           int kc, int ic, int jc, double T, double& F) {
    double dF = 0.0;
    short st = 0;
    TEMPFU(ctx, t[ka][ia][ja], t[kb][ib][jb], t[kc][ic][jc], T, F, dF, st);
    if (st != 0) {
        ctx.console.Report("Fehler bei UP tempfu");
        return false;
    }
    return true;
}

// Energy parameters A12 and A21 (K) of the pair from rows 1..3 of the table.
bool EnergyParams(FitContext& ctx, const PairTable& t, double T, double& A12, double& A21) {
    return Param(ctx, t, 1, 1, 2, 2, 1, 2, 3, 1, 2, T, A12) &&
           Param(ctx, t, 1, 2, 1, 2, 2, 1, 3, 2, 1, T, A21);
}

void Overflow(FitContext& ctx, short& status) {
    status = 1;
    ctx.console.Report("überlauf bei actkoeff-berechnung");
}

// The models at one temperature: their parameters taken once, so that ln
// gamma of many liquids at that temperature costs the model's algebra alone.
// Prepare returns the status of the model routine: 0, 1 after an exponent
// overflow, 2 after a failed temperature function.
short PrepareNrtl(FitContext& ctx, const PairTable& t, double T, NrtlAtT& m) {
    double A12, A21, alpha;
    if (!EnergyParams(ctx, t, T, A12, A21) || !Param(ctx, t, 4, 1, 2, 4, 2, 1, 5, 1, 2, T, alpha))
        return 2;
    const double tau12 = A12 / T, tau21 = A21 / T;
    short status = 0;
    if (-alpha * tau12 > kExpLimit || -alpha * tau21 > kExpLimit) {
        Overflow(ctx, status);
        return status;
    }
    m.tau = {{{0, 0, 0}, {0, 0, tau12}, {0, tau21, 0}}};
    m.G = {{{0, 0, 0}, {0, 1.0, std::exp(-alpha * tau12)}, {0, std::exp(-alpha * tau21), 1.0}}};
    return 0;
}

// 0, or 1 where a sum of the liquid is zero or not finite (lngamma unchanged).
short NrtlLnGamma(const NrtlAtT& m, double x2, Vec2& lngamma) {
    const double xs[3] = {0.0, 1.0 - x2, x2};
    double invD[3], ratio[3];
    if (common::NrtlColumnSums<2>(2, xs, m.tau, m.G, invD, ratio) != 0) return 1;
    for (int i = 1; i <= 2; ++i)
        lngamma[i] = common::NrtlLnGamma<2>(2, i, xs, m.tau, m.G, invD, ratio);
    return 0;
}

short PrepareUniquac(FitContext& ctx, const PairTable& t, double T, UniquacAtT& m) {
    m.r = {0.0, ctx.dat.PureConst[1][11], ctx.dat.PureConst[2][11]};
    m.q = {0.0, ctx.dat.PureConst[1][12], ctx.dat.PureConst[2][12]};
    if (!(m.r[1] > 0.0) || !(m.r[2] > 0.0) || !(m.q[1] > 0.0) || !(m.q[2] > 0.0)) {
        // The combinatorial part takes logarithms of r and q.
        ctx.console.Report("UNIQUAC: r und q müssen positiv sein");
        return 2;
    }
    double A12, A21;
    if (!EnergyParams(ctx, t, T, A12, A21)) return 2;
    short status = 0;
    if (-A12 / T > kExpLimit || -A21 / T > kExpLimit) {
        Overflow(ctx, status);
        return status;
    }
    m.tau = {{{0, 0, 0}, {0, 1.0, std::exp(-A12 / T)}, {0, std::exp(-A21 / T), 1.0}}};
    return 0;
}

void UniquacLnGamma(const UniquacAtT& m, double x2, Vec2& lngamma) {
    const double xs[3] = {0.0, 1.0 - x2, x2};
    const common::SizeSums sums = common::MixtureSizeSums(2, xs, m.r.data(), m.q.data());
    double theta[3], h[3];
    common::UniquacSurface(2, xs, m.q.data(), sums.q, m.tau, theta, h);
    for (int i = 1; i <= 2; ++i)
        lngamma[i] = common::StavermanGuggenheim(m.r[i], m.q[i], sums) +
                     common::UniquacResidual(2, i, m.q[i], theta, h, m.tau);
}

short PrepareRedlichKister(FitContext& ctx, const PairTable& t, double T, RedlichKisterAtT& m) {
    const bool known = Param(ctx, t, 1, 1, 2, 2, 2, 1, 4, 1, 2, T, m.A) &&
                       Param(ctx, t, 1, 2, 1, 3, 1, 2, 4, 2, 1, T, m.B) &&
                       Param(ctx, t, 2, 1, 2, 3, 2, 1, 5, 1, 2, T, m.C) &&
                       Param(ctx, t, 5, 2, 1, 6, 1, 2, 6, 2, 1, T, m.D);
    return known ? 0 : 2;
}

void RedlichKisterLnGamma(const RedlichKisterAtT& m, double x2, Vec2& lngamma) {
    const double xs[3] = {0.0, 1.0 - x2, x2};
    BinaryMatrix L{}, slope{};
    double lng[3];
    common::RedlichKisterLnGamma(
        2, xs,
        [&](int, int) {
            return common::RedlichKisterPair{m.A, m.B, m.C, m.D};
        },
        L, slope, lng);
    lngamma[1] = lng[1];
    lngamma[2] = lng[2];
}

}  // namespace

void TEMPFU(FitContext& ctx, double a, double b, double c, double T, double& F, double& dF,
            short& status) {
    status = 0;
    const double t = T - common::kT0;
    if (!(T > 0.0)) {
        status = 2;
        ctx.console.Report("temperatur  <=  0");
        return;
    }
    if (ctx.set.GEModelCode == common::kRedlichKister) {
        F = a + b / T + c * std::log(T);
        dF = c / T - b / (T * T);
    } else {
        F = a + b * t + c * t * t;
        dF = b + 2.0 * c * t;
    }
}

void PARMOD(short model, short n, const Vec12& slots, PairTable& tab, short& status) {
    status = 0;
    int pair = 0;
    for (int i = 1; i <= n - 1; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            const int m = 10 * pair++;
            if (i > 2 || j > 2 || m + 12 > 12) continue;  // tables hold one pair
            auto S = [&](int s) { return slots[m + s]; };
            if (model == common::kRedlichKister) {
                tab[1][i][j] = S(1);
                tab[1][j][i] = S(2);
                tab[2][i][j] = S(3);
                tab[2][j][i] = S(4);
                tab[3][i][j] = S(5);
                tab[3][j][i] = S(6);
                tab[4][i][j] = S(7);
                tab[4][j][i] = S(8);
                tab[5][i][j] = S(9);
                tab[5][j][i] = S(10);
                tab[6][i][j] = S(11);
                tab[6][j][i] = S(12);
            } else if (model == common::kUniquac) {
                tab[1][i][j] = S(1);
                tab[1][j][i] = S(2);
                tab[2][i][j] = S(3);
                tab[2][j][i] = S(4);
                tab[3][i][j] = S(5);
                tab[3][j][i] = S(6);
            } else {  // Wilson, NRTL
                tab[1][i][j] = S(1);
                tab[1][j][i] = S(2);
                tab[2][i][j] = S(3);
                tab[2][j][i] = S(4);
                tab[4][i][j] = S(5);
                tab[4][j][i] = S(6);
                tab[3][i][j] = S(7);
                tab[3][j][i] = S(8);
                tab[5][i][j] = S(9);
            }
        }
    }
}

void FSTAR(FitContext& ctx, const Vec12& slots, double /*T*/,
           std::array<std::array<double, 3>, 3>& m, short& status) {
    status = 0;
    const double E1 = 0.0, E2 = 0.0;  // per-component energies; nothing provides them
    m[1][1] = -0.2 * E1;
    m[2][2] = -0.2 * E2;
    if (m[1][1] * m[2][2] < 0.0) {
        status = 2;
        ctx.console.Report("anscheinend keine plv-Daten vorhanden");
        return;
    }
    m[1][2] = m[2][1] = -(1.0 - slots[1]) * std::sqrt(m[1][1] * m[2][2]);
}

void PARA01(FitContext& ctx, short model, short n, const Vec12& slots, double T, PairTable& tab,
            short& status) {
    status = 0;
    std::array<std::array<double, 3>, 3> fs{};
    FSTAR(ctx, slots, T, fs, status);
    if (status != 0) {
        ctx.console.Report("Fehler in up fstar ");
        status = 2;
        return;
    }
    if (model == common::kRedlichKister) {
        status = 1;
        ctx.console.Report("ungültiges Aktkoeff.-mod. für 0/1-Parametervar.");
        return;
    }
    int pair = 0;
    for (int i = 1; i <= n - 1 && i <= 1; ++i) {
        for (int j = i + 1; j <= n && j <= 2; ++j) {
            const int m = 10 * pair++;
            tab[1][i][j] = fs[i][j] - fs[j][j];
            ctx.par.PointParam1 = tab[1][i][j];
            tab[1][j][i] = fs[j][i] - fs[i][i];
            ctx.par.PointParam2 = tab[1][j][i];
            if (model != common::kUniquac) tab[4][i][j] = slots[m + 2];
        }
    }
}

namespace internal {

bool ModelAtT::Prepare(FitContext& ctx, double T) {
    // The set-up of XACTL: the slots into the pair table.
    ctx.SlotValues = ctx.par.ModelParams;
    model_ = ctx.set.GEModelCode;
    short status = 0;
    if (ctx.set.ModelParamCount == 1 || ctx.set.ModelParamCount == 2) return false;
    PARMOD(model_, 2, ctx.SlotValues, ctx.PairCoeffTable, status);
    const PairTable& t = ctx.PairCoeffTable;
    switch (model_) {
        case common::kNrtl:
            return PrepareNrtl(ctx, t, T, nrtl_) == 0;
        case common::kUniquac:
            return PrepareUniquac(ctx, t, T, uniquac_) == 0;
        case common::kRedlichKister:
            return PrepareRedlichKister(ctx, t, T, rk_) == 0;
        default:
            return false;
    }
}

bool ModelAtT::LnGamma(double x2, Vec2& lngamma) const {
    switch (model_) {
        case common::kNrtl:
            if (NrtlLnGamma(nrtl_, x2, lngamma) != 0) return false;
            break;
        case common::kUniquac:
            UniquacLnGamma(uniquac_, x2, lngamma);
            break;
        case common::kRedlichKister:
            RedlichKisterLnGamma(rk_, x2, lngamma);
            break;
        default:
            return false;
    }
    return std::isfinite(lngamma[1]) && std::isfinite(lngamma[2]);
}

}  // namespace internal

void XACTL(FitContext& ctx, short n, const Vec2& x, double T, Vec2& lngamma, short& status) {
    status = 0;
    ctx.SlotValues = ctx.par.ModelParams;
    const short model = ctx.set.GEModelCode;
    if (ctx.set.ModelParamCount == 1 || ctx.set.ModelParamCount == 2)
        PARA01(ctx, model, n, ctx.SlotValues, T, ctx.PairCoeffTable, status);
    else
        PARMOD(model, n, ctx.SlotValues, ctx.PairCoeffTable, status);
    if (status != 0) {
        status = 1;
        ctx.console.Report("Fehler bei para01/parmod");
    }
    switch (model) {
        case common::kWilson:
            ACTWIL(ctx, n, ctx.PairCoeffTable, x, T, lngamma, status);
            break;
        case common::kNrtl:
            ACTNRT(ctx, n, ctx.PairCoeffTable, x, T, lngamma, status);
            break;
        case common::kRedlichKister:
            ACTREK(ctx, n, ctx.PairCoeffTable, x, T, lngamma, status);
            break;
        case common::kUniquac:
            ACTUNQ(ctx, n, ctx.PairCoeffTable, x, T, lngamma, status);
            break;
        default:
            break;
    }
    if (status == 0 && model != common::kIdealLiquid &&
        (!std::isfinite(lngamma[1]) || (n >= 2 && !std::isfinite(lngamma[2])))) {
        status = 1;  // no finite result (e.g. a volume ratio out of range)
    }
    if (status != 0) {
        status = 2;
        ctx.console.Report("Fehler bei Aktkoeff-UP ");
    }
}

void ACTWIL(FitContext& ctx, short n, const PairTable& t, const Vec2& x, double T, Vec2& lngamma,
            short& status) {
    status = 0;
    Vec2 V{};
    MOLVOL(ctx, T, V, status);
    if (status != 0) {
        status = 3;
        ctx.console.Report("Fehler in up molvol");
        return;
    }
    for (int m = 1; m <= n && m <= 2; ++m)
        if (ctx.dat.WilsonVolumeMode[m] == 0) V[m] = ctx.dat.WilsonVolume[m];
    if (!(V[1] > 0.0) || !(V[2] > 0.0)) {
        // Volume ratios need two positive volumes.
        status = 3;
        ctx.console.Report("Fehler in up molvol");
        return;
    }
    const double x2 = x[2], x1 = 1.0 - x2;
    double A12, A21, w;
    if (!EnergyParams(ctx, t, T, A12, A21) || !Param(ctx, t, 4, 1, 2, 4, 2, 1, 5, 1, 2, T, w)) {
        status = 2;
        return;
    }
    if (-A12 / T > kExpLimit || -A21 / T > kExpLimit) return Overflow(ctx, status);
    const BinaryMatrix lambda{{{0, 0, 0},
                               {0, 1.0, V[2] / V[1] * std::exp(-A12 / T)},
                               {0, V[1] / V[2] * std::exp(-A21 / T), 1.0}}};
    const BinaryMatrix c{{{0, 0, 0}, {0, 0, w}, {0, w, 0}}};
    const double xs[3] = {0.0, x1, x2};
    double S[3], s[3];
    if (common::WilsonRowSums(2, xs, lambda, S) != 0) {
        status = 1;  // no logarithm: no finite result
        return;
    }
    const double g = common::WilsonPairSums(2, xs, c, s);
    for (int i = 1; i <= 2; ++i)
        lngamma[i] =
            common::WilsonLnGamma(2, i, xs, lambda, S) + common::WilsonPairTerm(2, i, xs, g, s);
}

void ACTNRT(FitContext& ctx, short n, const PairTable& t, const Vec2& x, double T, Vec2& lngamma,
            short& status) {
    status = 0;
    if (n != 2) return;
    NrtlAtT m;
    status = PrepareNrtl(ctx, t, T, m);
    if (status == 0) status = NrtlLnGamma(m, x[2], lngamma);
}

void ACTUNQ(FitContext& ctx, short n, const PairTable& t, const Vec2& x, double T, Vec2& lngamma,
            short& status) {
    status = 0;
    if (n != 2) return;
    UniquacAtT m;
    status = PrepareUniquac(ctx, t, T, m);
    if (status == 0) UniquacLnGamma(m, x[2], lngamma);
}

void ACTREK(FitContext& ctx, short n, const PairTable& t, const Vec2& x, double T, Vec2& lngamma,
            short& status) {
    status = 0;
    if (n != 2) return;
    RedlichKisterAtT m;
    status = PrepareRedlichKister(ctx, t, T, m);
    if (status == 0) RedlichKisterLnGamma(m, x[2], lngamma);
}

}  // namespace fitting
