// Engine arrays of the EOS core and the mixture parameters of one phase.
#include <cmath>

#include "eos_internal.h"

namespace thermo {

// Sizes the EOS work arrays and builds the mixture a, b, c, d of one phase with their composition
// derivatives, from which ln phi is formed. The pure values at T go into the work tables first,
// unless the caller states that they are there; the mixing rules then read them from those tables.
// Under the GE rules b, c and d are mixed before a, which is formed from them and the GE tables
// last. The ln phi routines pass the mixture to the cubic solver and evaluate the volume roots.
// Intermediate results live in the state, so a later call replaces them.
void AllocPureEosArrays(ThermoState& st) {
    const int n = st.mix.NumComponents < 0 ? 0 : st.mix.NumComponents;
    WorkArrays& w = st.work;
    // Components are counted from 1: a vector for n of them has n + 1 entries, and entry 0 is not
    // used.
    for (auto* v : {&w.EosA0, &w.EosB0, &w.EosC0, &w.EosD0, &w.EosAlphaParameter})
        v->assign(static_cast<std::size_t>(n) + 1, 0.0);
    // Row i belongs to component i, columns 1 to 4 to a, b, c, d. Readers take the address of
    // column 0 and index from it, so a row has to stay contiguous.
    w.EosParamsAtT.resize(n, 4);
    w.EosParamsDT.resize(n, 4);
}

void AllocBinaryEosArrays(ThermoState& st) {
    const int n = st.mix.NumComponents < 0 ? 0 : st.mix.NumComponents;
    EosTables& e = st.work.Eos;
    for (auto* m :
         {&e.BinaryAAtT, &e.BinaryBAtT, &e.BinaryCAtT, &e.BinaryDAtT, &e.BinaryADT, &e.BinaryBDT,
          &e.BinaryCDT, &e.BinaryDDT, &e.GeRuleTau, &e.GeRuleTauDT, &e.GeRuleEnergy,
          &e.GeRuleEnergyDT, &e.GeRuleAlpha, &e.GeRuleAlphaDT, &e.GeRuleG, &e.GeRuleGDT})
        m->resize(n, n);
    // The resized tables no longer hold the kappas that the cache's shared levels vouch for.
    // Without the reset ClassicalMixture could skip writing them again.
    e.Classical = ClassicalRuleCache{};
}

namespace {

using eosdetail::MixParts;

// a, b, c, d of one phase and their composition derivatives into r. NC is
// the number of components where known at compile time (2: a binary, whose
// loops then unroll), 0 where N holds it. pureAtT: EosParamsAtT holds the
// pure values at T already.
template <int NC>
[[gnu::always_inline]] inline short MixtureCoreN(ThermoState& st, int Order,
                                                 const Matrix<double>& X, double T, int EosCode,
                                                 int MixingRule, int GeModel, int N, int Phase,
                                                 MixParts& r, bool pureAtT) {
    if constexpr (NC != 0) N = NC;
    // Mixing rules of a: 2 classical (geometric mean), 5 and 6 the GE rules.
    // Any other code would leave a unset.
    const bool ge = MixingRule == kMixGeInf || MixingRule == kMixGeZero;
    if (!ge && MixingRule != kMixVdW) return -1;
    if (N < 0 || N > kMaxComponents || N > X.upper1() || Phase < 0 || Phase > X.upper2() ||
        (ge && Phase > 1) || !std::isfinite(T))
        return -1;
    // Order 0 or 1 only; below 1e-6 K the pure parameters would not be
    // evaluated and the old ones would be mixed.
    if ((Order != 0 && Order != 1) || !(T >= 1e-6)) return -1;
    WorkArrays& w = st.work;
    EosTables& e = w.Eos;

    // This has to come before the derivative call: its power-law branch starts from the a that is
    // stored here.
    if (!pureAtT && PureEosParametersAtT(st, T, w.EosParamsAtT) != 0) return -1;
    // The T-derivatives of the pure parameters only where they are used.
    if (ge || Order == 1) {
        if (PureEosParameterTDerivatives(st, T, w.EosParamsDT) != 0) return -1;
    }
    // Under the classical rule ClassicalMixture writes the kappa table of a itself, so this call
    // is for the GE rules only.
    if (ge && BinaryParametersAAtT(st, Order, T, N, MixingRule, GeModel) != 0) return -1;

    double x[kMaxComponents + 1];
    for (int i = 1; i <= N; ++i) x[i] = X(i, Phase);
    // With withA false only entries 1 to 3 (b, c, d) of r are filled; entry 0 is left for the GE
    // rule below. For Order 1 the whole of r holds T-derivatives instead of values.
    if (!eosdetail::ClassicalMixture(st, Order, x, T, N, !ge, r)) return -1;
    if (ge) {
        const double b = r.q[1], c = r.q[2], d = r.q[3];
        if (Order == 0) {
            e.GeRuleMixB = b, e.GeRuleMixC = c, e.GeRuleMixD = d;
        } else {
            // Separate fields for the T-derivatives keep an Order 1 call from overwriting the
            // values that an Order 0 call stored.
            e.GeRuleMixBDT = b, e.GeRuleMixCDT = c, e.GeRuleMixDDT = d;
        }
        short s = 0;
        // Selector 0 asks for a of the mixture, selector 1 in the loop for its derivative with
        // respect to component k.
        r.q[0] = GeMixingRuleA(st, 0, Order, X, Phase, 1, T, N, EosCode, MixingRule, GeModel, &s);
        for (int k = 1; k <= N; ++k) {
            if (Order == 0) {
                e.GeRuleCompB[k][Phase] = r.dq[1][k];
                e.GeRuleCompC[k][Phase] = r.dq[2][k];
                e.GeRuleCompD[k][Phase] = r.dq[3][k];
            } else {
                e.GeRuleCompBDT[k][Phase] = r.dq[1][k];
                e.GeRuleCompCDT[k][Phase] = r.dq[2][k];
                e.GeRuleCompDDT[k][Phase] = r.dq[3][k];
            }
            r.dq[0][k] =
                GeMixingRuleA(st, 1, Order, X, Phase, k, T, N, EosCode, MixingRule, GeModel, &s);
        }
        // One test covers the calls for the mixture and the components, which relies on
        // GeMixingRuleA leaving s alone when it succeeds.
        if (s != 0) return -1;
    }

    // Nothing is handed out unless every value is finite: a sum of the
    // values is finite only then, or when it overflows (then each is looked at).
    double s0 = r.q[0], s1 = r.q[1], s2 = r.q[2], s3 = r.q[3];
    for (int k = 1; k <= N; ++k) {
        s0 += r.dq[0][k];
        s1 += r.dq[1][k];
        s2 += r.dq[2][k];
        s3 += r.dq[3][k];
    }
    // An infinity or NaN cannot be cancelled by further additions, so a finite sum clears all
    // values at once. Two values of 1e308 overflow the sum though both are finite; the loop then
    // finds nothing wrong and the call still succeeds.
    if (!std::isfinite(s0 + s1 + s2 + s3)) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(r.q[c])) return -1;
            for (int k = 1; k <= N; ++k)
                if (!std::isfinite(r.dq[c][k])) return -1;
        }
    }
    return 0;
}

// On -1 the contents of r are not to be used: it may be partly filled, and the work tables may
// already be those of the new T.
short MixtureCore(ThermoState& st, int Order, const Matrix<double>& X, double T, int EosCode,
                  int MixingRule, int GeModel, int N, int Phase, MixParts& r, bool pureAtT) {
    if (N == 2)
        return MixtureCoreN<2>(st, Order, X, T, EosCode, MixingRule, GeModel, N, Phase, r, pureAtT);
    return MixtureCoreN<0>(st, Order, X, T, EosCode, MixingRule, GeModel, N, Phase, r, pureAtT);
}

template <int NC>
[[gnu::always_inline]] inline short MixtureEosParametersN(
    ThermoState& st, int Order, const Matrix<double>& X, double T, int EosCode, int MixingRule,
    int GeModel, int N, int Phase, double& A, double& B, double& C, double& D, Matrix<double>& DA,
    Matrix<double>& DB, Matrix<double>& DC, Matrix<double>& DD, bool pureAtT) {
    if constexpr (NC != 0) N = NC;
    // Tested before any work is done, so a matrix that is too small costs nothing and leaves the
    // state as it was.
    if (DA.upper1() < N || DA.upper2() < Phase || DB.upper1() < N || DB.upper2() < Phase ||
        DC.upper1() < N || DC.upper2() < Phase || DD.upper1() < N || DD.upper2() < Phase)
        return -1;
    MixParts r;
    if (MixtureCoreN<NC>(st, Order, X, T, EosCode, MixingRule, GeModel, N, Phase, r, pureAtT) != 0)
        return -1;
    // The caller's results are written only after the core has succeeded; a failure leaves them
    // unchanged. Of the matrices only column Phase is touched.
    A = r.q[0], B = r.q[1], C = r.q[2], D = r.q[3];
    for (int k = 1; k <= N; ++k) {
        DA(k, Phase) = r.dq[0][k];
        DB(k, Phase) = r.dq[1][k];
        DC(k, Phase) = r.dq[2][k];
        DD(k, Phase) = r.dq[3][k];
    }
    return 0;
}

}  // namespace

short MixtureEosParameters(ThermoState& st, int Order, const Matrix<double>& X, double T,
                           int EosCode, int MixingRule, int GeModel, int N, int Phase, double& A,
                           double& B, double& C, double& D, Matrix<double>& DA, Matrix<double>& DB,
                           Matrix<double>& DC, Matrix<double>& DD, bool PureAtT) {
    // The upper-bound tests further down would let a negative Phase or N through.
    if (Phase < 0 || N < 0) return -1;
    if (N == 2)
        return MixtureEosParametersN<2>(st, Order, X, T, EosCode, MixingRule, GeModel, N, Phase, A,
                                        B, C, D, DA, DB, DC, DD, PureAtT);
    return MixtureEosParametersN<0>(st, Order, X, T, EosCode, MixingRule, GeModel, N, Phase, A, B,
                                    C, D, DA, DB, DC, DD, PureAtT);
}

short EosPhaseLnFugacity(ThermoState& st, const Matrix<double>& X, double T, double P, int EosCode,
                         int MixingRule, int GeModel, int N, int Phase, double& V,
                         std::vector<double>& LnPhi, bool PureAtT) {
    MixParts r;
    if (MixtureCore(st, 0, X, T, EosCode, MixingRule, GeModel, N, Phase, r, PureAtT) != 0)
        return -1;
    double roots[4] = {0, 0, 0, 0};
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, P, 0.0, r.q[0], r.q[1], r.q[2], r.q[3], roots, nRoots, err);
    if (err != 0) return -1;
    // Phase 0 takes the first root and other phases the third. With a single root both get the
    // same volume, since then only roots[1] counts.
    const double v = Phase == 0 || nRoots == 1 ? roots[1] : roots[3];
    // A local buffer, so that V and LnPhi keep their old contents if the evaluation fails.
    double ln[kMaxComponents + 1];
    if (!eosdetail::LnPhiAll(T, P, v, EosCode, r.q[0], r.q[1], r.q[2], r.q[3], r.dq[0], r.dq[1],
                             r.dq[2], r.dq[3], N, ln))
        return -1;
    // The vector only grows: entries above N keep what they held.
    if (static_cast<int>(LnPhi.size()) <= N) LnPhi.resize(static_cast<std::size_t>(N) + 1);
    for (int k = 1; k <= N; ++k) LnPhi[k] = ln[k];
    V = v;
    return 0;
}

// Compares the two roots at the same T, P and composition (column 0 of X). There the Gibbs
// energies differ only by RT times the difference of sum x_k ln phi_k, so the smaller sum marks
// the stable root. The mixture parameters do not depend on V and are formed once for both.
short EosLowerGibbsLnFugacity(ThermoState& st, const Matrix<double>& X, double T, double P,
                              int EosCode, int MixingRule, int GeModel, int N, double& V, int& Root,
                              std::vector<double>& LnPhi, bool PureAtT, bool* OneRoot) {
    MixParts r;
    if (MixtureCore(st, 0, X, T, EosCode, MixingRule, GeModel, N, 0, r, PureAtT) != 0) return -1;
    double roots[4] = {0, 0, 0, 0};
    short nRoots = 0, err = 0;
    SolveCubicVolume(T, P, 0.0, r.q[0], r.q[1], r.q[2], r.q[3], roots, nRoots, err);
    if (err != 0) return -1;
    // Infinity marks a root without a usable energy; a root whose evaluation fails keeps it and
    // drops out of the choice.
    double ln[2][kMaxComponents + 1], g[2] = {INFINITY, INFINITY};
    const double v[2] = {roots[1], nRoots == 1 ? roots[1] : roots[3]};
    // Equal volumes would give equal energies, so the second pass is skipped; g[1] stays infinite
    // and Root becomes 0.
    for (int ph = 0; ph < (v[1] == v[0] ? 1 : 2); ++ph) {
        if (!eosdetail::LnPhiAll(T, P, v[ph], EosCode, r.q[0], r.q[1], r.q[2], r.q[3], r.dq[0],
                                 r.dq[1], r.dq[2], r.dq[3], N, ln[ph]))
            continue;
        double s = 0;
        for (int k = 1; k <= N; ++k) s += X(k, 0) * ln[ph][k];
        if (std::isfinite(s)) g[ph] = s;
    }
    // The liquid root where both give the same energy.
    Root = std::isfinite(g[1]) && (!std::isfinite(g[0]) || g[1] < g[0] - 1e-12 * std::fabs(g[0]))
               ? 1
               : 0;
    // Reached with an infinite energy only if both roots failed. Root has been set by then, while
    // V, LnPhi and OneRoot are unchanged.
    if (!std::isfinite(g[Root])) return -1;
    if (static_cast<int>(LnPhi.size()) <= N) LnPhi.resize(static_cast<std::size_t>(N) + 1);
    for (int k = 1; k <= N; ++k) LnPhi[k] = ln[Root][k];
    V = v[Root];
    if (OneRoot) *OneRoot = v[1] == v[0];
    return 0;
}

}  // namespace thermo
