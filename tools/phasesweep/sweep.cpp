// The consistency sweep: every path of the engine to a binary's dew and
// bubble points against the others and against the independent reference.
#include "sweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "systems.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"

namespace sweep {

namespace {

using thermo::ThermoState;

std::vector<double> Feed(double z2, bool single) {
    if (!single) return {0.0, 1 - z2, z2};
    // As the flash window keeps it: amounts in single precision, divided by
    // their single-precision sum.
    const float a1 = static_cast<float>(1 - z2), a2 = static_cast<float>(z2);
    const float s = static_cast<float>(static_cast<double>(a1) + static_cast<double>(a2));
    return {0.0, static_cast<double>(a1) / s, static_cast<double>(a2) / s};
}

int MaxPrint() {
    static const int m = std::getenv("SWEEP_PRINT") ? std::atoi(std::getenv("SWEEP_PRINT")) : 3;
    return m;
}

struct Counts {
    int cases = 0, refNone = 0, otherRoot = 0, insideGap = 0, gap = 0, noDewP = 0;
    std::map<std::string, int> faults;
    void Fault(const std::string& kind, const char* sys, double p, double z2, bool single,
               const char* detail) {
        ++faults[kind];
        if (faults[kind] <= MaxPrint())
            std::printf("  %-28s %s p %g z2 %.6g%s: %s\n", kind.c_str(), sys, p, z2,
                        single ? " (single)" : "", detail);
    }
};

// phi-phi: the liquid x2 at T and p lies above a phase of lower Gibbs
// energy by the independent cubic (tangent-plane distance below `below`
// on a grid of trial phases).
bool CubicLiquidUnstable(const ThermoState& st, double T, double p, double x2,
                         double below = -1e-9) {
    return cubicref::LiquidMinTpd(ReferenceOf(st), {1 - x2, x2}, T, p, 0.01) < below;
}

// The reference point of the vapour (dew: eta 1) or the liquid (bubble:
// eta 0) z2 at p: Newton from several liquids (vapours) and temperatures;
// of the solutions whose liquid is stable, the dew point of the highest and
// the bubble point of the lowest temperature.
// phi-phi: the liquid x2 at T and p is inside a gap of two liquids: some
// trial phase lies below its plane, none of them on the vapour side.
bool InsideLiquidGap(const cubicref::Mixture& m, double T, double p, double x2) {
    // Heated from the nearest temperature below where it is stable, the
    // liquid first splits off a second liquid.
    for (double Ts = T / 1.002; Ts > scanref::kTFloor; Ts /= 1.002) {
        if (scanref::Unstable(scanref::FeedTpd(m, Ts, p, x2), x2)) continue;
        const scanref::Change c = scanref::FirstChange(m, p, x2, Ts, T);
        if (c.found && scanref::LiquidLike(m, c.T, p, c.x2)) return true;
        break;
    }
    const std::vector<double> lx = scanref::LowerGibbs(m, T, p, x2);
    bool below = false;
    for (double u = -18; u <= 18; u += 0.02) {
        const double w2 = 1 / (1 + std::exp(-u));
        for (bool vap : {false, true}) {
            const std::vector<double> lw = m.LnPhi(T, p, {1 - w2, w2}, vap);
            const double t = (1 - w2) * (std::log(1 - w2) + lw[0] - std::log(1 - x2) - lx[0]) +
                             w2 * (std::log(w2) + lw[1] - std::log(x2) - lx[1]);
            if (!(t < -1e-8)) continue;
            if (!scanref::LiquidLike(m, T, p, w2)) return false;
            below = true;
        }
    }
    return below;
}

bool Reference(ThermoState& st, bool dew, double p, double z2, const std::vector<double>& TStarts,
               double engineOther, binref::State& best, bool* gap = nullptr) {
    const binref::LnKFn lnK = ReferenceLnK(st);
    const binref::GammaFn gamma = ReferenceGamma(st);
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    bool found = false;
    if (phiPhi && dew) {
        // Where the vapour first condenses on cooling: the scan of its
        // stability from well above every critical temperature down to the
        // floor of the engine's own search.
        const cubicref::Mixture m = ReferenceOf(st);
        double tcMax = 0;
        for (const cubicref::Comp& c : m.comps) tcMax = std::max(tcMax, c.Tc);
        // Steps of 0.5 % in T, as the engine's search; a window of
        // instability narrower than that is looked for finely above the
        // engine's answer where it lies above the change found (beside a
        // pure component the feed is two-phase over a few 1e-4 K only:
        // propane with 1e-6 methane, 3 MPa, 350.5647 to 350.5649 K).
        scanref::Change c = scanref::FirstChange(m, p, z2, 1.5 * tcMax, scanref::kTFloor, 1.005);
        const double Te = TStarts.size() > 1 ? TStarts[1] : 0;
        for (const double step : {1e-4, 1e-7, 1e-9}) {
            if (!(Te > 0) || (c.found && !(Te > c.T + 1e-4))) break;
            const double span = step == 1e-4 ? 0.01 * Te : step == 1e-7 ? 0.01 : 5e-4;
            const scanref::Change f = scanref::FirstChange(
                m, p, z2, Te + span, std::max(c.found ? c.T : 0.0, Te - span), 1 + step);
            if (f.found) c = f;
        }
        // Where the phase that appears is the lighter by mass the feed
        // boils (a liquid that is stable only above): it has no dew point.
        if (!c.found) return false;
        // Below every critical temperature a liquid feed that splits off a
        // second liquid is in a gap (-2 on the path at eta 1).
        if (c.T < std::min(m.comps[0].Tc, m.comps[1].Tc) && scanref::LiquidLike(m, c.T, p, z2) &&
            scanref::LiquidLike(m, c.T, p, c.x2)) {
            best = {c.T, p, c.x2, z2};
            if (gap) *gap = true;
            return true;
        }
        const double M[2] = {st.mix.MolarMass[1], st.mix.MolarMass[2]};
        if (!(scanref::MassDensity(m, M, c.T, p, c.x2) > scanref::MassDensity(m, M, c.T, p, z2)))
            return false;
        best = {c.T, p, c.x2, z2};
        return true;
    }
    const double others[] = {1e-6, 1e-4, 1e-3, 0.01, 0.05, 0.1,  0.2,  0.3,   0.4,
                             0.5,  0.6,  0.7,  0.8,  0.9,  0.95, 0.99, 0.999, 0.9999};
    // The engine's phase is a start too (near a critical point the others
    // run onto the trivial solution); the equations decide.
    std::vector<double> starts(std::begin(others), std::end(others));
    if (engineOther > 0 && engineOther < 1) starts.push_back(engineOther);
    for (double T0 : TStarts) {
        if (!(T0 > 0)) continue;
        for (double o : starts) {
            binref::State s{T0, p, dew ? o : z2, dew ? z2 : o};
            if (!binref::Split(lnK, true, z2, dew ? 1.0 : 0.0, s)) continue;
            if (std::fabs(s.x2 - s.y2) < 1e-7) continue;  // one phase twice
            if (!phiPhi && !binref::LiquidStable(gamma, s.T, s.x2)) continue;
            if (found && !(dew ? s.T > best.T : s.T < best.T)) continue;
            // phi-phi: a bubble point whose liquid is unstable (to the
            // precision the scan carries), or whose incipient phase is a
            // second liquid, is none.
            if (phiPhi && !dew) {
                const cubicref::Mixture m = ReferenceOf(st);
                if (scanref::Unstable(scanref::FeedTpd(m, s.T, p, s.x2, 0.01), s.x2)) continue;
                if (scanref::LiquidLike(m, s.T, p, s.y2)) continue;
            }
            best = s;
            found = true;
        }
        if (found) break;
    }
    return found;
}

// phi-phi: the reference with the components in the order that puts the
// minor one of the phase w (1-based) second: a fraction near 1 carries its
// complement only to 1e-16 (at 1e-11 kPa a liquid holds 1e-16 of N2), one
// near 0 to the last bit. swap tells whether they were turned round.
cubicref::Mixture Ordered(const ThermoState& st, const std::vector<double>& w, bool& swap) {
    cubicref::Mixture m = ReferenceOf(st);
    swap = w.size() > 2 && w[2] > w[1];
    if (swap) std::swap(m.comps[0], m.comps[1]);
    return m;
}

// Whether the pressure pe the engine gave at T is a second dew (bubble)
// pressure there, other than p (retrograde condensation): the reference's
// Newton in ln p from the engine's phases settles on it, with a stable
// liquid.
bool OtherRoot(ThermoState& st, double T, double z2, double eta, double pe, double p) {
    if (!(pe > 0) || std::fabs(pe - p) <= 2e-6 * p + 1e-6) return false;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const std::vector<double>&L = st.work.LiquidComposition, &V = st.work.VapourComposition;
    if (!phiPhi) {
        binref::State s{T, pe, L[2], V[2]};
        return binref::Split(ReferenceLnK(st), false, z2, eta, s) &&
               binref::LiquidStable(ReferenceGamma(st), T, s.x2) &&
               std::fabs(s.p - pe) < 1e-5 * pe && std::fabs(s.p - p) > 1e-3 * p;
    }
    // phi-phi: the incipient phase stable by the scan.
    bool swap = false;
    const cubicref::Mixture m = Ordered(st, eta >= 1 ? L : V, swap);
    const int k = swap ? 1 : 2;
    binref::State s{T, pe, L[k], V[k]};
    if (!binref::Split(scanref::LnK(m), false, swap ? 1 - z2 : z2, eta, s)) return false;
    const double wi = eta >= 1 ? s.x2 : s.y2;
    if (scanref::Unstable(scanref::FeedTpd(m, T, s.p, wi), wi)) return false;
    return std::fabs(s.p - pe) < 1e-5 * pe && std::fabs(s.p - p) > 1e-3 * p;
}

// phi-phi: the vapour z2 at T has no dew pressure other than the engine's
// answer pe (0 for none): by the independent scan in p from 1e-4 kPa, or
// three decades below an answer lower than that, up, it is unstable there
// already (it has split at every pressure), or never turns unstable, or
// first turns unstable at pe.
bool NoDewPressure(ThermoState& st, double T, double z2, double pe) {
    bool swap = false;
    const cubicref::Mixture m =
        pe > 0 ? Ordered(st, st.work.LiquidComposition, swap) : ReferenceOf(st);
    bool atStart = false;
    const double from = pe > 0 ? std::min(1e-4, 1e-3 * pe) : 1e-4;
    const scanref::Change c =
        scanref::FirstChangeP(m, T, swap ? 1 - z2 : z2, from, 1e7, atStart);
    if (atStart || !c.found) return !(pe > 0);
    return pe > 0 && std::fabs(pe - c.T) <= 2e-6 * c.T;
}

void SweepSystem(const char* name, ThermoState base, const std::vector<double>& pressures,
                 const std::vector<double>& feeds, Counts& c) {
    for (double p0 : pressures) {
        for (bool single : {false, true}) {
            const double p = single ? static_cast<double>(static_cast<float>(p0)) : p0;
            ThermoState st = base;  // carried through the feeds: earlier calls stay in it
            for (double z2 : feeds) {
                const std::vector<double> z = Feed(z2, single);
                // The engine takes the feed normalised: the 32-bit fractions
                // sum to 1 only within 1e-7, and a trace of 1e-4 water moves
                // the bubble point of n-hexane by millikelvins per 1e-8.
                const double zn = z[2] / (z[1] + z[2]);
                char d[256];
                ++c.cases;
                // Dew point and eta(V) = 1.
                const double Td = thermo::DewPointT(st, p, z, 0);
                const double xd = st.work.LiquidComposition[2];
                double t0 = 0;
                const double Te1 =
                    thermo::CalcTFromPEta(st, p, 1.0, z, t0, std::vector<double>(3, 0.0));
                const double xe1 = st.work.LiquidComposition[2];
                // Bubble point and eta(V) = 0.
                double tb = 0, VL = 0, VV = 0;
                short warn = 0;
                const double Tb = thermo::BubblePointT(st, p, z, tb, std::vector<double>(3, 0.0),
                                                       warn, st.work.KValues, VL, VV);
                const double yb = st.work.VapourComposition[2] /
                                  (st.work.VapourComposition[1] + st.work.VapourComposition[2]);
                t0 = 0;
                const double Te0 =
                    thermo::CalcTFromPEta(st, p, 0.0, z, t0, std::vector<double>(3, 0.0));
                const double ye0 = st.work.VapourComposition[2];
                // Independent reference points.
                binref::State rd, rb;
                bool gapD = false;
                const bool haveD = Reference(st, true, p, zn, {Td, Te1, Tb, Te0}, xe1, rd, &gapD);
                const bool haveB = Reference(st, false, p, zn, {Tb, Te0, Td, Te1}, yb, rb);
                if (!haveD) ++c.refNone;
                // Dew.
                const bool phiPhi = st.models.PhiPhiConcept != 0;  // DewPointT is gamma-phi
                // A temperature and phase of the engine against the reference's.
                auto compare = [&](const std::string& kind, double T, double v, double rT,
                                   double rv) {
                    if (T > 0 && std::fabs(T - rT) <= 2e-4 && std::fabs(v - rv) <= 1e-5) return;
                    std::snprintf(d, sizeof d, "engine %.6f, %.7g ref %.6f, %.7g", T, v, rT, rv);
                    c.Fault(kind + (T > 0 ? " off" : " none"), name, p, z2, single, d);
                };
                // p(T, eta) at the reference temperature.
                auto pressure = [&](const std::string& kind, double T, double eta) {
                    const double pe = thermo::CalcPFromTEta(st, T, eta, z);
                    if (OtherRoot(st, T, zn, eta, pe, p)) {
                        ++c.otherRoot;
                    } else if (!(std::fabs(pe - p) <= 2e-6 * p + 1e-6) && phiPhi && eta == 1 &&
                               NoDewPressure(st, T, zn, pe)) {
                        ++c.noDewP;
                    } else if (!(std::fabs(pe - p) <= 2e-6 * p + 1e-6)) {
                        std::snprintf(d, sizeof d, "engine %.7g at %.6f K", pe, T);
                        c.Fault(kind, name, p, z2, single, d);
                    }
                };
                if (haveD && gapD) {
                    ++c.gap;
                    if (Te1 != thermo::kFeedInMiscibilityGap) {
                        std::snprintf(d, sizeof d, "engine %.6f, ref gap at %.6f, %.7g", Te1, rd.T,
                                      rd.x2);
                        c.Fault("T(eta 1) not -2", name, p, z2, single, d);
                    }
                } else if (haveD) {
                    if (!phiPhi) compare("DewPointT", Td, xd, rd.T, rd.x2);
                    compare("T(eta 1)", Te1, xe1, rd.T, rd.x2);
                    pressure("p(eta 1) off", rd.T, 1.0);
                } else if ((!phiPhi && Td > 0) || Te1 > 0) {
                    std::snprintf(d, sizeof d, "engine %.6f / %.6f, no reference", Td, Te1);
                    c.Fault("dew without reference", name, p, z2, single, d);
                }
                // Bubble (a liquid that stays one phase).
                // A bubble temperature of the engine at which the liquid is
                // unstable (by the reference) is a root on the unstable side.
                auto unstableSide = [&](const std::string& kind, double T) {
                    // (A bubble temperature rounded to 32 bits lies up to
                    // 1e-5 K on either side, some 1e-7 RT below the plane.)
                    if (!phiPhi || !(T > 0) || !CubicLiquidUnstable(st, T, p, zn, -1e-6))
                        return false;
                    // A liquid inside a gap of two liquids keeps its
                    // metastable bubble point.
                    if (InsideLiquidGap(ReferenceOf(st), T, p, zn)) {
                        ++c.insideGap;
                        return true;
                    }
                    std::snprintf(d, sizeof d, "engine %.6f ref %.6f", T, haveB ? rb.T : 0.0);
                    c.Fault(kind + " unstable side", name, p, z2, single, d);
                    return true;
                };
                const bool sideB = unstableSide("BubblePointT", Tb);
                const bool side0 = unstableSide("T(eta 0)", Te0);
                if (haveB && std::fabs(rb.x2 - zn) < 1e-12) {
                    if (!sideB) compare("BubblePointT", Tb, yb, rb.T, rb.y2);
                    if (!side0) compare("T(eta 0)", Te0, ye0, rb.T, rb.y2);
                    pressure("p(eta 0) off", rb.T, 0.0);
                }
                // Independent of earlier calls: the dew point again on a fresh state.
                ThermoState fresh = base;
                double tf = 0;
                const double Td2 = phiPhi ? thermo::CalcTFromPEta(fresh, p, 1.0, z, tf,
                                                                  std::vector<double>(3, 0.0))
                                          : thermo::DewPointT(fresh, p, z, 0);
                if (Td2 != (phiPhi ? Te1 : Td)) {
                    std::snprintf(d, sizeof d, "carried %.6f fresh %.6f", phiPhi ? Te1 : Td, Td2);
                    c.Fault("history", name, p, z2, single, d);
                }
            }
        }
    }
}

}  // namespace

int RunSweep(const std::string& only) {
    std::vector<double> feeds;
    for (double v : {1e-4, 1e-3, 0.005}) feeds.push_back(v);
    for (int k = 1; k <= 99; ++k) feeds.push_back(0.01 * k);
    for (double v : {0.995, 0.999, 0.9999}) feeds.push_back(v);
    std::vector<double> near;  // x1 near pure propane
    for (double v : {1e-6, 1e-4, 5e-4, 1e-3, 2e-3, 3e-3, 5e-3}) near.push_back(1 - v);
    for (double f : feeds) near.push_back(f);
    struct Sys {
        const char* name;
        ThermoState st;
        std::vector<double> p;
        const std::vector<double>* feeds;
    };
    std::vector<Sys> systems;
    const std::vector<double> gp = {10, 101.325, 1000};
    ThermoState s;
    if (TableBinary("110-54-3", "7732-18-5", 21, s))
        systems.push_back({"hexane/water UNIFAC", s, gp, &feeds});
    if (TableBinary("110-54-3", "7732-18-5", 20, s))
        systems.push_back({"hexane/water modUNIFAC", s, gp, &feeds});
    if (HexaneEthanolNrtl(s)) systems.push_back({"hexane/ethanol NRTL", s, gp, &feeds});
    if (HexaneEthanolUniquac(s)) systems.push_back({"hexane/ethanol UNIQUAC", s, gp, &feeds});
    if (TableBinary("110-54-3", "64-17-5", 21, s))
        systems.push_back({"hexane/ethanol UNIFAC", s, gp, &feeds});
    if (TableBinary("110-54-3", "64-17-5", 20, s))
        systems.push_back({"hexane/ethanol modUNIFAC", s, gp, &feeds});
    const std::vector<double> pp = {3000, 3500, 4000, 4200, 4250};
    systems.push_back({"methane/propane PR",
                       WithMolarMasses(MethanePropane(5, 0.014), 16.043, 44.097), pp, &near});
    systems.push_back({"methane/propane SRK",
                       WithMolarMasses(MethanePropane(4, 0.014), 16.043, 44.097), pp, &near});
    // Gases above their critical pressure in heavy liquids (PR): CO2 / n-decane
    // kij 0.114, N2 / n-hexane kij 0.15, N2 / n-decane kij 0.11.
    std::vector<double> gasFeeds;  // z2 from 0.05 to 0.95
    for (int k = 1; k <= 19; ++k) gasFeeds.push_back(0.05 * k);
    const cubicref::Comp co2{304.12, 7374, 0.225}, decane{617.7, 2110, 0.49},
        n2{126.2, 3398, 0.037}, hexane{507.6, 3025, 0.301};
    systems.push_back({"CO2/n-decane PR",
                       GasInHeavy(co2, decane, 0.114, 44.01, 142.285),
                       {6000, 8281.47, 10000, 14000},
                       &gasFeeds});
    systems.push_back({"N2/n-hexane PR",
                       GasInHeavy(n2, hexane, 0.15, 28.013, 86.177),
                       {5000, 7571.49, 15000, 30000},
                       &gasFeeds});
    systems.push_back({"N2/n-decane PR",
                       GasInHeavy(n2, decane, 0.11, 28.013, 142.285),
                       {5000, 10000, 20000, 40000},
                       &gasFeeds});
    int total = 0, faults = 0;
    for (Sys& sys : systems) {
        if (!only.empty() && std::string(sys.name).find(only) == std::string::npos) continue;
        Counts c;
        SweepSystem(sys.name, sys.st, sys.p, *sys.feeds, c);
        int f = 0;
        for (const auto& [k, v] : c.faults) f += v;
        std::printf(
            "%-26s cases %4d  no reference dew %3d  dew in a gap %3d  second p root %3d  no dew p "
            "(scan) %3d  inside a liquid gap %3d  faults %d\n",
            sys.name, c.cases, c.refNone, c.gap, c.otherRoot, c.noDewP, c.insideGap, f);
        for (const auto& [k, v] : c.faults) std::printf("    %-26s %d\n", k.c_str(), v);
        total += c.cases;
        faults += f;
    }
    std::printf("total cases %d, faults %d\n", total, faults);
    return faults == 0 ? 0 : 1;
}

}  // namespace sweep
