// GE mixing rule for the attraction parameter: the excess Gibbs energy of the
// activity model is built into a at the reference volume u*b (u = 1 for the
// infinite-pressure rule 5, u = 1.1 with the co-volume term for the
// zero-pressure rule 6). The c = d form serves the van der Waals equation.
#include <cmath>

#include "eos.h"

namespace thermo {

double GeMixingRuleA(const ThermoState& st, int Selector, int Order, const Matrix<double>& X,
                     int Phase, int Component, double T, int N, int EosCode, int MixingRule,
                     int GeModel, short* Status) {
    auto fail = [&]() {
        if (Status) *Status = -1;
        return 0.0;
    };
    const WorkArrays& w = st.work;
    const EosTables& e = w.Eos;
    const Matrix<double>& par = w.EosParamsAtT;
    const Matrix<double>& dpar = w.EosParamsDT;
    if (N < 0 || N > kMaxComponents || N > X.upper1() || Phase < 0 || Phase > X.upper2() ||
        par.upper1() < N || dpar.upper1() < N || !std::isfinite(T))
        return fail();
    const bool comp = Selector != 0;
    const int k = Component;
    if (comp && (k < 1 || k > N || Phase > 1)) return fail();

    const bool rule6 = MixingRule == kMixGeZero;
    const double u = rule6 ? 1.1 : 1.0;
    const double RT = kR * T;

    short gs = 0;
    const double g = GeModelGibbs(st, X, Phase, N, GeModel, &gs);
    const double g1 = Order == 1 ? GeModelGibbsDT(st, X, Phase, N, GeModel, &gs) : 0.0;
    double L = 0, L1 = 0;
    if (comp) {
        L = GeModelLnGamma(st, X, k, Phase, N, GeModel, &gs);
        if (Order == 1) L1 = GeModelLnGammaDT(st, X, k, Phase, N, GeModel, &gs);
    }
    if (gs != 0) return fail();

    // Mixture b, c, d and composition derivatives handed over by MixtureEosParameters.
    const double b = e.GeRuleMixB, c = e.GeRuleMixC, d = e.GeRuleMixD;
    const double b1 = e.GeRuleMixBDT, c1 = e.GeRuleMixCDT, d1 = e.GeRuleMixDDT;
    double Db = 0, Dc = 0, Dd = 0, Db1 = 0, Dc1 = 0, Dd1 = 0;
    if (comp) {
        Db = e.GeRuleCompB[k][Phase], Dc = e.GeRuleCompC[k][Phase], Dd = e.GeRuleCompD[k][Phase];
        Db1 = e.GeRuleCompBDT[k][Phase], Dc1 = e.GeRuleCompCDT[k][Phase],
        Dd1 = e.GeRuleCompDDT[k][Phase];
    }

    double result = 0;
    if (EosCode == kEosVdW) {
        // c = d form: a = (b + c) (sum x_i a_i/(b_i + c_i) - gE).
        double S6 = 0, S61 = 0, sk = 0, sk1 = 0;
        for (int i = 1; i <= N; ++i) {
            const double bc = par(i, 2) + par(i, 3);
            if (bc == 0) return fail();
            const double s = par(i, 1) / bc;
            const double s1 = dpar(i, 1) / bc - par(i, 1) * (dpar(i, 2) + dpar(i, 3)) / (bc * bc);
            S6 += X(i, Phase) * s;
            S61 += X(i, Phase) * s1;
            if (i == k) sk = s, sk1 = s1;
        }
        const double F6 = S6 - RT * g;
        const double F61 = S61 - kR * g - RT * g1;
        const double B = b + c, B1 = b1 + c1;
        if (!comp) {
            result = Order == 0 ? B * F6 : (Order == 1 ? B1 * F6 + B * F61 : 0.0);
        } else {
            const double DB = Db + Dc, DB1 = Db1 + Dc1;
            const double DF6 = sk - S6 - RT * (L - g);
            const double DF61 = sk1 - S61 - kR * (L - g) - RT * (L1 - g1);
            result = Order == 0 ? DB * F6 + B * DF6
                                : (Order == 1 ? DB1 * F6 + DB * F61 + B1 * DF6 + B * DF61 : 0.0);
        }
    } else {
        // General form: a l/(c - d) = sum x_i a_i l_i/(c_i - d_i) - gE - E.
        double S = 0, S1 = 0, E = 0, E1 = 0;
        double qk = 0, qk1 = 0, lk = 0, lk1 = 0, lnbk = 0, bk = 0, bk1 = 0;
        for (int i = 1; i <= N; ++i) {
            const double ai = par(i, 1), bi = par(i, 2), ci = par(i, 3), di = par(i, 4);
            const double ai1 = dpar(i, 1), bi1 = dpar(i, 2), ci1 = dpar(i, 3), di1 = dpar(i, 4);
            const double cd = ci - di;
            const double Pi = u * bi + ci, Qi = u * bi + di;
            if (cd == 0 || Qi == 0 || !(Pi / Qi > 0)) return fail();
            const double q = ai / cd;
            const double q1 = ai1 / cd - ai * (ci1 - di1) / (cd * cd);
            const double l = std::log(Pi / Qi);
            const double l1 = (u * bi1 + ci1) / Pi - (u * bi1 + di1) / Qi;
            const double xi = X(i, Phase);
            S += xi * q * l;
            S1 += xi * (q1 * l + q * l1);
            double lnb = 0;
            if (rule6) {
                if (bi == 0 || b == 0 || !(b / bi > 0)) return fail();
                lnb = std::log(b / bi);
                E += xi * RT * lnb;
                E1 += xi * (kR * lnb + RT * (b1 / b - bi1 / bi));
            }
            if (i == k) qk = q, qk1 = q1, lk = l, lk1 = l1, lnbk = lnb, bk = bi, bk1 = bi1;
        }
        const double F = S - RT * g - E;
        const double F1 = S1 - (kR * g + RT * g1) - E1;
        const double cdm = c - d;
        const double Pm = u * b + c, Qm = u * b + d;
        if (cdm == 0 || Qm == 0 || !(Pm / Qm > 0)) return fail();
        const double l = std::log(Pm / Qm);
        if (l == 0) return fail();
        const double l1 = (u * b1 + c1) / Pm - (u * b1 + d1) / Qm;
        const double Phi = cdm / l;
        const double Phi1 = (c1 - d1) / l - cdm * l1 / (l * l);
        if (!comp) {
            result = Order == 0 ? Phi * F : (Order == 1 ? Phi1 * F + Phi * F1 : 0.0);
        } else {
            const double DS = qk * lk - S;
            const double DS1 = qk1 * lk + qk * lk1 - S1;
            const double DG = RT * (L - g);
            const double DG1 = kR * (L - g) + RT * (L1 - g1);
            double DE = 0, DE1 = 0;
            if (rule6) {
                const double h = Db / b + lnbk;
                DE = RT * h - E;
                DE1 = kR * h + RT * (Db1 / b - Db * b1 / (b * b) + b1 / b - bk1 / bk) - E1;
            }
            const double DF = DS - DG - DE;
            const double DF1 = DS1 - DG1 - DE1;
            const double nc = u * Db + Dc, nd = u * Db + Dd;
            const double nc1 = u * Db1 + Dc1, nd1 = u * Db1 + Dd1;
            const double mc1 = u * b1 + c1, md1 = u * b1 + d1;
            const double Dl = nc / Pm - nd / Qm;
            const double Dl1 = nc1 / Pm - nc * mc1 / (Pm * Pm) - nd1 / Qm + nd * md1 / (Qm * Qm);
            const double DPhi = (Dc - Dd) / l - cdm * Dl / (l * l);
            const double DPhi1 = (Dc1 - Dd1) / l - (Dc - Dd) * l1 / (l * l) -
                                 ((c1 - d1) * Dl + cdm * Dl1) / (l * l) +
                                 2.0 * cdm * Dl * l1 / (l * l * l);
            result = Order == 0
                         ? Phi * DF + F * DPhi
                         : (Order == 1 ? Phi1 * DF + Phi * DF1 + F1 * DPhi + F * DPhi1 : 0.0);
        }
    }
    if (!std::isfinite(result)) return fail();
    return result;
}

}  // namespace thermo
