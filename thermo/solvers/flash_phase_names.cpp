// phi-phi: which fluid of a split is the vapour, by density and by the
// stability of the vapour beside its dew point. A dew point whose vapour is
// the denser phase by mass, or splits away from its liquid, is none (the
// feed boils there); of two fluids of one root each the lighter by mass is
// named the vapour (the same equilibrium at 1 - eta(V)).
#include "flash_common.h"

namespace thermo {

using solverdetail::EosEvalPhase;
using solverdetail::EosPhaseWork;
using solverdetail::SplitPoint;
using solverdetail::SplitSought;
using namespace flashdetail;

namespace flashdetail {

// phi-phi: ln phi of the mixture w at T and P on the given root (0 liquid,
// 1 vapour) and its molar volume; false where the equation gives none.
bool PhaseLnPhi(ThermoState& st, double T, double P, const std::vector<double>& w, int phase,
                std::vector<double>& lnPhi, double& V) {
    const int n = st.mix.NumComponents;
    const ModelState& m = st.models;
    Matrix<double> X(n, 1);
    for (int i = 1; i <= n; ++i) X(i, 0) = X(i, 1) = w[i];
    return EosPhaseLnFugacity(st, X, T, P, m.EosCode, m.MixingRuleCode, m.GeRuleModelCode, n, phase,
                              V, lnPhi) == 0;
}

// phi-phi: whether the split in the work arrays has its "vapour" the denser
// phase by mass (each phase on its own root). At eta 1 that is no dew point:
// the feed is the liquid and the phase that forms on cooling is a vapour
// (the upper bubble point of a gas dissolved at high pressure).
bool VapourDenserByMass(ThermoState& st, double T, double P, const SplitVolumes* volumes) {
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (static_cast<int>(st.mix.MolarMass.size()) <= n ||
        static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return false;
    double rho[2] = {0, 0};
    for (int ph : {0, 1}) {
        const std::vector<double>& c = ph == 0 ? w.LiquidComposition : w.VapourComposition;
        double M = 0, V = 0;
        for (int i = 1; i <= n; ++i) M += c[i] * st.mix.MolarMass[i];
        std::vector<double> ln;
        if (volumes && volumes->known && volumes->T == T && volumes->P == P)
            V = ph == 0 ? volumes->VL : volumes->VV;
        else if (!PhaseLnPhi(st, T, P, c, ph, ln, V))
            return false;
        if (!(V > 0) || !(M > 0)) return false;
        rho[ph] = M / V;
    }
    return rho[1] > rho[0];
}

}  // namespace flashdetail

namespace {

// phi-phi: whether the vapour of the split in the work arrays (the feed at
// a dew point) lies below its own tangent plane on the side away from the
// liquid: trials z + s (z - x) for s up to a few hundredths in mole
// fraction, each on the root of its lower Gibbs energy. Where the
// saturation equations collapse onto the feed (the feed at the edge of its
// own stability, inside the two-phase range) their "liquid" differs from
// the feed only in the fifth digit and the feed splits the other way; at a
// true dew point the feed is stable, the plane clearly below every trial
// there (the 32-bit T moves it towards the liquid only).
bool VapourSplitsAwayFromLiquid(ThermoState& st, double T, double P) {
    const int n = st.mix.NumComponents;
    const WorkArrays& w = st.work;
    if (static_cast<int>(w.LiquidComposition.size()) <= n ||
        static_cast<int>(w.VapourComposition.size()) <= n)
        return false;
    const std::vector<double>& x = w.LiquidComposition;
    const std::vector<double>& z = w.VapourComposition;
    double span = 0;
    for (int i = 1; i <= n; ++i) span = std::max(span, std::fabs(z[i] - x[i]));
    if (!(span > 0)) return false;
    // sum w_i ln f_i(w) with ln f_i(w) on the root of lower Gibbs energy.
    auto lnF = [&](const std::vector<double>& c, std::vector<double>& f) {
        double best = INFINITY;
        for (int ph : {0, 1}) {
            double V = 0;
            std::vector<double> ln;
            if (!PhaseLnPhi(st, T, P, c, ph, ln, V)) continue;
            double g = 0;
            for (int i = 1; i <= n; ++i)
                if (c[i] > 0) g += c[i] * (std::log(c[i]) + ln[i]);
            if (g < best) {
                best = g;
                f.assign(static_cast<std::size_t>(n) + 1, 0.0);
                for (int i = 1; i <= n; ++i) f[i] = c[i] > 0 ? std::log(c[i]) + ln[i] : 0.0;
            }
        }
        return std::isfinite(best);
    };
    std::vector<double> fz, fw, t(static_cast<std::size_t>(n) + 1, 0.0);
    if (!lnF(z, fz)) return false;
    // Far above the rounding of g, below the dip of a feed a few mK inside
    // the two-phase range beside the critical point (6e-10 at 6 mK inside).
    constexpr double kBelow = 1e-10;
    for (double s : {0.003, 0.01, 0.02, 0.04}) {
        bool inside = true;
        for (int i = 1; i <= n; ++i) {
            t[i] = z[i] + s * (z[i] - x[i]) / span;
            inside = inside && t[i] >= 0 && t[i] < 1;
        }
        if (!inside || !lnF(t, fw)) break;
        double tpd = 0;
        for (int i = 1; i <= n; ++i)
            if (t[i] > 0) tpd += t[i] * (fw[i] - fz[i]);
        if (tpd < -kBelow) return true;
    }
    return false;
}

}  // namespace

namespace flashdetail {

// The result r of a phi-phi dew point (eta 1) at T and P, or 0 where its
// vapour is the denser phase or splits on its own.
float DewWithLighterVapour(ThermoState& st, float r, double T, double P, double EtaV) {
    if (!(r > 0) || st.models.PhiPhiConcept == 0 || EtaV < 1 ||
        (!VapourDenserByMass(st, T, P) && !VapourSplitsAwayFromLiquid(st, T, P)))
        return r;
    ++st.work.SplitsRefused;
    return 0;
}

// phi-phi: whether the split in the work arrays has its vapour the denser
// phase by mass while each phase has one root (two fluids beside a critical
// point: a nearly pure, dense liquid on the only root of its composition,
// taken as the "vapour" of a lighter fluid rich in the other component).
// Their names change no fugacity: the split is the same equilibrium with
// the lighter fluid the vapour and 1 - eta(V).
bool NamedAgainstDensity(ThermoState& st, double T, double P, const SplitVolumes* volumes) {
    if (st.models.PhiPhiConcept == 0 || !VapourDenserByMass(st, T, P, volumes)) return false;
    const WorkArrays& w = st.work;
    for (const std::vector<double>* c : {&w.LiquidComposition, &w.VapourComposition}) {
        double V[2] = {0, 0};
        std::vector<double> ln;
        for (int root : {0, 1})
            if (!PhaseLnPhi(st, T, P, *c, root, ln, V[root])) return false;
        if (!(std::fabs(V[0] - V[1]) <= 1e-9 * V[1])) return false;
    }
    return true;
}

// The split of a phi-phi result r for EtaV (0 < EtaV < 1) at T and P with
// the lighter fluid the vapour: where the vapour is the denser fluid of
// one root, at EtaV 0.5 the names change (the same split); at any other
// EtaV the lighter fluid's fraction is 1 - EtaV there, and the result is
// none (the scans, which name the phases by density, take over).
float LighterNamedVapour(ThermoState& st, float r, double T, double P, double EtaV) {
    if (!(r > 0) || !(EtaV > 0 && EtaV < 1) || !NamedAgainstDensity(st, T, P)) return r;
    if (EtaV != 0.5) return 0;
    std::swap(st.work.LiquidComposition, st.work.VapourComposition);
    return r;
}

}  // namespace flashdetail

}  // namespace thermo
