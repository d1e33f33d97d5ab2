// Bubble points of light gases with heavier components against independent
// solves (run by hand; not part of the test suite).
//   gamma-phi  the binaries of LightGasSystems at 101.325, 1000 and 3000 kPa:
//              the bubble temperature of sum x_i gamma_i p0_i = p by
//              bisection, with the activity model of the engine and the
//              vapour-pressure equations evaluated here in double precision
//              (ideal gas); against BubblePointT and CalcTFromPEta at eta 0,
//              each with the exact and the 32-bit liquid; none at or above
//              the largest critical temperature, where every path of the
//              engine ends. Where the engine gives none,
//              VapourPressureEndsBelow must name the component exactly
//              where the liquid does not boil at the end of its Wagner set
//              (Tc) inside that range.
//   phi-phi    CO2 / n-decane and methane / n-decane, PR and SRK, on
//              isotherms towards the critical point: the bubble pressure of
//              the textbook cubic (Newton on the equilibrium equations,
//              continued in x1 from the dilute end) against BubblePointP,
//              CalcPFromTEta at eta 0 and BubblePointT at that pressure.
//              Each reference liquid, and the liquid of each p(eta 0), is
//              tested for a trial phase below its tangent plane (both
//              roots); one that splits has no bubble point a feed reaches.
// A fault is a path that answers 0 where the independent solve has a point,
// one that answers differently, or one that answers where there is none.
//   lightsweep [--list N]
// prints the counts and up to N examples of each kind; ends with 1 when a
// case goes wrong.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../quietdialogs.h"
#include "../samplebank.h"
#include "../usage.h"
#include "common/vapourmodels.h"
#include "lightgases.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/solvers/solvers.h"
#include "thermo/tests/reference/reference_eos.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "wbcore/workbench_state.h"

namespace {

using thermo::ThermoState;

using SilentDialogs = tools::QuietDialogs;

struct Report {
    long cases = 0, none = 0;
    long causes = 0, named = 0;  // failed bubble points asked for their cause; named an end
    long aboveTc = 0;            // gamma-phi bubble points at or above the largest Tc
    long splits = 0, gapSaid = 0;  // phi-phi reference liquids that split; p(eta 0) -2 there
    long gapChecked = 0, gapConfirmed = 0;  // p(eta 0) -2 where the reference liquid is stable
    std::map<std::string, long> fails;
    std::map<std::string, std::vector<std::string>> examples;
    int list = 5;
    void Fail(const std::string& kind, const std::string& what) {
        ++fails[kind];
        auto& e = examples[kind];
        if (static_cast<int>(e.size()) < list) e.push_back(what);
    }
};

// Vapour pressure of component i by its equation in double precision; 0
// where the equation has no value (a Wagner set above its Tc).
double P0(const ThermoState& st, int i, double T) {
    const std::string code = st.mix.P0EquationCode[i].str();
    const thermo::MixtureData& m = st.mix;
    if (code == "ALP") {
        const thermo::AntoineRec& r = m.AntoineLowCoeffs[i];
        return std::pow(10.0, r.A - r.B / (r.C + T - 273.15));
    }
    if (code == "WAG") {
        const thermo::WagnerRec& r = m.WagnerCoeffs[i];
        const double tau = 1 - T / r.Tc;
        if (tau < 0) return 0;
        return r.Pc * std::exp(r.Tc / T *
                               (r.A1 * tau + r.A2 * std::pow(tau, 1.5) +
                                r.A3 * std::pow(tau, r.N3) + r.A4 * std::pow(tau, r.N4)));
    }
    return 0;
}

// ln (sum x gamma p0 / p) at T; false where a vapour pressure or the
// activity model has no value.
bool Boil(ThermoState& st, const std::vector<double>& x, double p, double T, double& f) {
    std::vector<double> xl = x, g;
    short status = 0;
    thermo::CalcGamma(st, T, xl, g, status);
    if (status != 0) return false;
    double s = 0;
    for (int i = 1; i <= 2; ++i) {
        const double q = P0(st, i, T);
        if (!(q > 0)) return false;
        s += x[i] * g[i] * q;
    }
    f = std::log(s / p);
    return std::isfinite(f);
}

// The lowest bubble temperature of x at p: a scan in 0.5 K steps from 60 K
// for the first change of sign, then bisection. 0 where the liquid does not
// boil while every vapour pressure has a value.
double IndependentBubbleT(ThermoState& st, const std::vector<double>& x, double p) {
    double prevT = 0, prevF = 0;
    for (double T = 60; T < 1000; T += 0.5) {
        double f;
        if (!Boil(st, x, p, T, f)) {
            // The end of an equation's range: a root may lie just below it.
            if (prevT > 0 && prevF < 0) {
                double in = prevT, out = T, fin = prevF;
                for (int it = 0; it < 60; ++it) {
                    const double m = 0.5 * (in + out);
                    double fm;
                    if (Boil(st, x, p, m, fm)) {
                        in = m;
                        fin = fm;
                    } else {
                        out = m;
                    }
                }
                if (fin >= 0) {
                    double lo = prevT, hi = in;
                    for (int it = 0; it < 100 && hi - lo > 1e-10; ++it) {
                        const double m = 0.5 * (lo + hi);
                        double fm;
                        if (!Boil(st, x, p, m, fm)) return 0;
                        (fm < 0 ? lo : hi) = m;
                    }
                    return 0.5 * (lo + hi);
                }
            }
            prevT = 0;
            if (T > 200 && P0(st, 1, T) == 0) break;  // above the light gas's Wagner Tc
            continue;
        }
        if (prevT > 0 && prevF < 0 && f >= 0) {
            double lo = prevT, hi = T;
            for (int it = 0; it < 100 && hi - lo > 1e-10; ++it) {
                const double m = 0.5 * (lo + hi);
                double fm;
                if (!Boil(st, x, p, m, fm)) return 0;
                (fm < 0 ? lo : hi) = m;
            }
            return 0.5 * (lo + hi);
        }
        prevT = T;
        prevF = f;
    }
    return 0;
}

// The component whose Wagner set ends (at its Tc) below the bubble point of
// x at p: the lowest such end where the liquid does not boil yet; 0 where
// none ends below it. The engine's range ends at the largest critical
// temperature of the databank (TcMax): a Wagner set that ends above it
// (n-octane: 568.95 K against 568.7 K) is not what ends the range.
int EndsBelowBubblePoint(ThermoState& st, const std::vector<double>& x, double p) {
    int k = 0;
    double end = HUGE_VAL;
    for (int i = 1; i <= 2; ++i)
        if (st.mix.P0EquationCode[i].str() == "WAG" && st.mix.WagnerCoeffs[i].Tc < end) {
            end = st.mix.WagnerCoeffs[i].Tc;
            k = i;
        }
    if (k == 0 || end > st.mix.TcMax * (1 + 1e-6)) return 0;
    double f = 0;
    return Boil(st, x, p, end * (1 - 1e-9), f) && f < 0 ? k : 0;
}

void GammaPhi(const wbcore::WorkbenchState& base, Report& rep) {
    SilentDialogs ui;
    for (const flashsweep::ExtraSystem& sys : flashsweep::LightGasSystems(base)) {
        if (sys.bank.size() != 2) continue;
        wbcore::WorkbenchState ws = base;
        ws.thermo.mix.NumComponents = 2;
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.CompBankIndex = {0, sys.bank[0], sys.bank[1]};
        if (!wbcore::LoadMixtureFromBank(ws, ui)) continue;
        ThermoState& st = ws.thermo;
        st.models.PhiPhiConcept = 0;
        st.models.GEModel = sys.model;
        st.models.VapourModel = common::kIdealGas;
        st.models.UnifacReinit = thermo::kTrue;
        sys.params(st);
        {
            std::vector<double> x{0, 0.5, 0.5}, g;
            short status = 0;
            thermo::CalcGamma(st, 300, x, g, status);
            if (status != 0) continue;
        }
        for (double p : {101.325, 1000.0, 3000.0}) {
            for (double x1 : {0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9}) {
                const std::vector<double> x{0, x1, 1 - x1};
                ++rep.cases;
                double Tref = IndependentBubbleT(st, x, p);
                // Every path refuses a result at or above the largest
                // critical temperature (BubblePointP that temperature).
                if (Tref >= st.mix.TcMax) {
                    Tref = 0;
                    ++rep.aboveTc;
                }
                if (Tref == 0) ++rep.none;
                for (bool single : {false, true}) {
                    std::vector<double> xs = x;
                    if (single)
                        for (double& v : xs) v = static_cast<float>(v);
                    const std::vector<double> none(3, 0.0);
                    double T = 0, VL = 0, VV = 0, ts = 0;
                    short warn = 0;
                    const double Tb =
                        thermo::BubblePointT(st, p, xs, T, none, warn, st.work.KValues, VL, VV);
                    const double T0 = thermo::CalcTFromPEta(st, p, 0, xs, ts, none);
                    char what[300];
                    std::snprintf(what, sizeof what,
                                  "%s x1 %.2f p %g%s: independent %.5f, BubblePointT %.5f, "
                                  "T(eta 0) %.5f",
                                  sys.name.c_str(), x1, p, single ? " (32-bit)" : "", Tref, Tb, T0);
                    const std::string tag = single ? " 32-bit" : "";
                    // 32-bit vapour pressures: 1e-7 relative, some 1e-5 K.
                    const double tol = 2e-3;
                    // A bubble point the engine does not give: the component
                    // named as the cause where, and only where, the liquid
                    // still does not boil at the end of a Wagner set.
                    if (!(Tb > 0)) {
                        double beyond = 0;
                        const int named = thermo::VapourPressureEndsBelow(st, p, 0, xs, beyond);
                        const int expected = EndsBelowBubblePoint(st, xs, p);
                        ++rep.causes;
                        if (named != expected)
                            rep.Fail(std::string(expected ? "unnamed end" : "misnamed end") + tag,
                                     what);
                        else if (named != 0)
                            ++rep.named;
                    }
                    for (auto [name, v] : {std::pair<const char*, double>{"BubblePointT", Tb},
                                           std::pair<const char*, double>{"T(eta 0)", T0}}) {
                        if (Tref > 0 && !(v > 0))
                            rep.Fail(std::string("missing:") + name + tag, what);
                        else if (Tref > 0 && !(std::fabs(v - Tref) < tol))
                            rep.Fail(std::string("wrong:") + name + tag, what);
                        else if (Tref == 0 && v > 0)
                            rep.Fail(std::string("extra:") + name + tag, what);
                    }
                }
            }
        }
    }
}

// Tangent-plane distance of the trial phase w1 from the liquid whose
// chemical potentials are mu, at T and p: the lower of the cubic's roots.
double Tpd(const cubicref::Mixture& m, double T, double p, double w1, const double mu[2]) {
    const std::vector<double> w{w1, 1 - w1};
    double least = HUGE_VAL;
    for (bool vapourRoot : {false, true}) {
        const std::vector<double> l = m.LnPhi(T, p, w, vapourRoot);
        least = std::min(least, w[0] * (std::log(w[0]) + l[0] - mu[0]) +
                                    w[1] * (std::log(w[1]) + l[1] - mu[1]));
    }
    return least;
}

// Whether the liquid x1 (on its liquid root) at T and p splits: a trial
// phase below its tangent plane. Trial phases on a grid in w1 (uniform, and
// logarithmic towards both pure components), each local minimum refined by
// golden section; the minima at the liquid itself and at its incipient
// vapour y1 (0 there at a bubble point) do not count.
bool LiquidSplits(const cubicref::Mixture& m, double T, double p, double x1, double y1) {
    const std::vector<double> x{x1, 1 - x1}, lx = m.LnPhi(T, p, x, false);
    const double mu[2] = {std::log(x[0]) + lx[0], std::log(x[1]) + lx[1]};
    auto tpd = [&](double w1) { return Tpd(m, T, p, w1, mu); };
    std::vector<double> w;
    for (int k = 1; k < 400; ++k) w.push_back(k / 400.0);
    for (int k = 0; k < 40; ++k) {
        const double e = std::pow(10.0, -9 + 6.5 * k / 40);
        w.push_back(e);
        w.push_back(1 - e);
    }
    std::sort(w.begin(), w.end());
    std::vector<double> f(w.size());
    for (std::size_t i = 0; i < w.size(); ++i) f[i] = tpd(w[i]);
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (std::size_t i = 1; i + 1 < w.size(); ++i) {
        if (!(f[i] <= f[i - 1] && f[i] <= f[i + 1])) continue;
        double a = w[i - 1], b = w[i + 1];
        double c = b - g * (b - a), d = a + g * (b - a), fc = tpd(c), fd = tpd(d);
        for (int it = 0; it < 100 && b - a > 1e-15; ++it) {
            if (fc < fd) {
                b = d;
                d = c;
                fd = fc;
                c = b - g * (b - a);
                fc = tpd(c);
            } else {
                a = c;
                c = d;
                fc = fd;
                d = a + g * (b - a);
                fd = tpd(d);
            }
        }
        const double wm = 0.5 * (a + b);
        if (std::fabs(wm - x1) < 1e-6 || std::fabs(wm - y1) < 1e-6) continue;
        if (std::min(fc, fd) < -1e-12) return true;
    }
    return false;
}

// phi-phi binary of two databank components with kij.
struct CubicCase {
    const char* name;
    const char* cas1;
    const char* cas2;
    int eos;
    double kij;
    std::vector<double> temperatures;
};

// The smallest tangent-plane distance (in RT) below the plane of the liquid
// x1 / x2 of the textbook cubic, over a grid of trial phases down to 1e-12
// of either component, each on its root of lower Gibbs energy.
double LiquidMinTpd(const cubicref::Mixture& m, double T, double p, double x1, double x2) {
    const std::vector<double> l = m.LnPhi(T, p, {x1, x2}, false);
    const double d0 = std::log(x1) + l[0], d1 = std::log(x2) + l[1];
    double lowest = INFINITY;
    for (int k = 0; k <= 3000; ++k) {
        const double e = std::pow(10.0, -12 + 11.0 * (k % 1000) / 1000);
        const double w = k < 1000 ? e : k < 2000 ? 0.1 + 0.8 * (k - 1000) / 1000.0 : 1 - e;
        double best = INFINITY;
        for (bool vapour : {false, true}) {
            const std::vector<double> t = m.LnPhi(T, p, {1 - w, w}, vapour);
            best = std::min(best, (1 - w) * (std::log(1 - w) + t[0] - d0) +
                                      w * (std::log(w) + t[1] - d1));
        }
        lowest = std::min(lowest, best);
    }
    return lowest;
}

void PhiPhi(const wbcore::WorkbenchState& base, Report& rep) {
    SilentDialogs ui;
    auto byCas = [&](const char* cas) {
        for (int b = 1; b <= base.BankCount; ++b)
            if (base.BankCasNo[b].trimmed() == cas) return b;
        return 0;
    };
    const std::vector<double> co2T{280, 310, 344.26, 377.6, 410.9, 444.3, 510.9};
    const std::vector<double> ch4T{250, 310.9, 344.26, 377.6, 410.9, 444.3, 510.9};
    const CubicCase cases[] = {
        {"CO2-n-decane PR kij 0.114", "124-38-9", "124-18-5", 5, 0.114, co2T},
        {"CO2-n-decane PR kij 0", "124-38-9", "124-18-5", 5, 0.0, co2T},
        {"CO2-n-decane SRK kij 0.114", "124-38-9", "124-18-5", 4, 0.114, co2T},
        {"CO2-n-decane SRK kij 0", "124-38-9", "124-18-5", 4, 0.0, co2T},
        {"methane-n-decane PR kij 0.05", "74-82-8", "124-18-5", 5, 0.05, ch4T},
        {"methane-n-decane PR kij 0", "74-82-8", "124-18-5", 5, 0.0, ch4T},
        {"methane-n-decane SRK kij 0.05", "74-82-8", "124-18-5", 4, 0.05, ch4T},
        {"methane-n-decane SRK kij 0", "74-82-8", "124-18-5", 4, 0.0, ch4T},
    };
    for (const CubicCase& c : cases) {
        wbcore::WorkbenchState ws = base;
        ws.thermo.mix.NumComponents = 2;
        thermo::ReDimComponentArrays(ws.thermo, 2);
        ws.CompBankIndex = {0, byCas(c.cas1), byCas(c.cas2)};
        if (!wbcore::LoadMixtureFromBank(ws, ui)) continue;
        ThermoState& st = ws.thermo;
        st.models.PhiPhiConcept = thermo::kTrue;
        st.models.EosCode = c.eos;
        st.models.MixingRuleCode = 2;
        thermo::AllocPureEosArrays(st);
        thermo::AllocBinaryEosArrays(st);
        short err = 0;
        thermo::SetPureEosConstants(st, c.eos, err);
        if (err != 0) continue;
        st.models.BinaryParams(1, 1, 2) = c.kij;
        cubicref::Mixture m;
        m.pr = c.eos == thermo::kEosPR;
        for (int i = 1; i <= 2; ++i)
            m.comps.push_back({st.mix.CriticalTemperature[i], st.mix.CriticalPressure[i],
                               st.mix.AcentricFactor[i]});
        m.kij = {{0, c.kij}, {c.kij, 0}};
        const binref::LnKFn lnK = [&m](double T, double p, double x2, double y2, double k[2]) {
            if (!(y2 < x2)) return false;
            const std::vector<double> K = m.K(T, p, {1 - x2, x2}, {1 - y2, y2});
            k[0] = std::log(K[0]);
            k[1] = std::log(K[1]);
            return std::isfinite(k[0] + k[1]);
        };
        for (double T : c.temperatures) {
            // Continuation from the dilute end: the start of each point is the
            // last one's pressure and vapour; a point the Newton steps miss
            // is tried again from the next composition's start.
            binref::State s;
            s.T = T;
            std::vector<double> y{0.99, 0.01};
            s.p = m.BubbleP(T, {0.02, 0.98}, 100.0, y);
            s.y2 = y[1];
            const bool alive = s.p > 0 && s.y2 < 0.98;
            for (int k = 2; k <= 99; ++k) {
                const double x1 = 0.01 * k;
                const std::vector<double> x{0, x1, 1 - x1};
                binref::State r = s;
                r.x2 = 1 - x1;
                bool ok = alive && binref::Split(lnK, false, 1 - x1, 0, r) &&
                          std::fabs(r.y2 - r.x2) > 1e-4;
                if (ok) s = r;
                ++rep.cases;
                if (!ok) ++rep.none;
                // A reference liquid below the tangent plane of another phase
                // has no bubble point that a feed could reach: past the
                // critical composition (the pair is the unstable one
                // between the branches), or beside a second liquid (CO2
                // over decane at 280 K from x1 0.78 to 0.94). Every path may
                // give the point of the given liquid (the metastable part
                // of a curve), but no feed path a split of it: T(p, eta 0)
                // and p(T, eta 0) say none or, where they find it, the gap.
                const bool splits = ok && LiquidSplits(m, T, r.p, x1, 1 - r.y2);
                if (splits) ++rep.splits;
                for (bool single : {false, true}) {
                    std::vector<double> xs = x;
                    if (single)
                        for (double& v : xs) v = static_cast<float>(v);
                    const std::vector<double> none(3, 0.0);
                    double VL = 0, VV = 0;
                    const double pb =
                        thermo::BubblePointP(st, T, xs, 0.0, none, st.work.Gamma,
                                             st.work.VapourCorr, st.work.KValues, VL, VV);
                    auto vapour = [&st]() {
                        const std::vector<double>& v = st.work.VapourComposition;
                        return v[1] / (v[1] + v[2]);
                    };
                    const double yb = pb > 0 ? vapour() : 0;
                    const double p0 = thermo::CalcPFromTEta(st, T, 0, xs);
                    const double y0 = p0 > 0 ? vapour() : 0;
                    double Tb = 0, yT = 0;
                    if (ok) {
                        double t = 0;
                        short warn = 0;
                        Tb = thermo::BubblePointT(st, r.p, xs, t, none, warn, st.work.KValues, VL,
                                                  VV);
                        if (Tb > 0) yT = vapour();
                    }
                    char what[300];
                    std::snprintf(what, sizeof what,
                                  "%s T %g x1 %.2f%s: independent p %.6f y1 %.6f; BubblePointP "
                                  "%.6f y1 %.6f, p(eta 0) %.6f, BubblePointT %.5f",
                                  c.name, T, x1, single ? " 32-bit" : "", ok ? r.p : 0.0,
                                  ok ? 1 - r.y2 : 0.0, pb, yb, p0, Tb);
                    const std::string tag = single ? " 32-bit" : "";
                    // An answer is an equilibrium of two distinct phases of
                    // the textbook cubic: the vapour x K of its own liquid
                    // at its T and p, ln K consistent to 1e-6.
                    auto holds = [&](double TT, double pp, double y1) {
                        const std::vector<double> K = m.K(TT, pp, {xs[1], xs[2]}, {y1, 1 - y1});
                        const double r1 = std::log(xs[1] * K[0] / y1),
                                     r2 = std::log(xs[2] * K[1] / (1 - y1));
                        return std::max(std::fabs(r1), std::fabs(r2)) < 1e-5 &&
                               std::fabs(y1 - xs[1]) > 1e-5;
                    };
                    const bool pbHolds = pb > 0 && holds(T, pb, yb),
                               p0Holds = p0 > 0 && holds(T, p0, y0);
                    if (pb > 0 && !pbHolds) rep.Fail("false:BubblePointP" + tag, what);
                    if (p0 > 0 && !p0Holds) rep.Fail("false:p(eta 0)" + tag, what);
                    // The feed's split at eta 0: its liquid stable at p0. p0 is a
                    // 32-bit number, half a step of a float from the boundary, so
                    // it may lie just inside the two-phase range (beside a
                    // critical point by a tangent-plane distance of 1e-12): the
                    // liquid is stable at p0 or at a float next to it.
                    const bool atRef = ok && std::fabs(p0 - r.p) < 1e-6 * r.p;
                    auto splitsAround = [&]() {
                        const float f = static_cast<float>(p0);
                        for (double q : {p0, static_cast<double>(std::nextafter(f, 0.0f)),
                                         static_cast<double>(std::nextafter(f, INFINITY))})
                            if (!LiquidSplits(m, T, q, xs[1], y0)) return false;
                        return true;
                    };
                    if (p0Holds && (atRef ? splits : splitsAround()))
                        rep.Fail("unstable:p(eta 0)" + tag, what);
                    if (ok && splits && p0 == thermo::kFeedInMiscibilityGap) ++rep.gapSaid;
                    if (ok && !splits) {
                        if (!(pb > 0)) rep.Fail("missing:BubblePointP" + tag, what);
                        // "In the gap" where the textbook cubic splits the
                        // liquid at its bubble point.
                        if (p0 == thermo::kFeedInMiscibilityGap) {
                            ++rep.gapChecked;
                            if (LiquidMinTpd(m, T, r.p, xs[1], xs[2]) < -1e-5)
                                ++rep.gapConfirmed;
                            else
                                rep.Fail("gap:unconfirmed p(eta 0)" + tag, what);
                        } else if (!(p0 > 0)) {
                            rep.Fail("missing:p(eta 0)" + tag, what);
                        }
                        if (!(Tb > 0))
                            rep.Fail("missing:BubblePointT" + tag, what);
                        else if (!(std::fabs(Tb - T) < 1e-3) && !holds(Tb, r.p, yT))
                            rep.Fail("false:BubblePointT" + tag, what);
                    }
                }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    Report rep;
    static const char kUsage[] = "usage: lightsweep [--list N]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--list" && i + 1 < argc) rep.list = std::atoi(argv[++i]);
        else tools::RefuseArguments((std::string("unknown argument: ") + argv[i]).c_str(), kUsage);
    }
    wbcore::WorkbenchState base;
    if (!tools::OpenSampleBank(base, OSTREL_PROGRAM_DIR, "lightsweep")) return 2;
    Report gp = rep, pp = rep;
    GammaPhi(base, gp);
    PhiPhi(base, pp);
    bool any = false;
    for (const Report* r : {&gp, &pp}) {
        any = any || !r->fails.empty();
        std::printf("%s: cases %ld, without a bubble point %ld\n",
                    r == &gp ? "gamma-phi" : "phi-phi", r->cases, r->none);
        if (r->splits > 0)
            std::printf("reference liquids that split %ld, p(eta 0) in the gap there %ld of %ld\n",
                        r->splits, r->gapSaid, 2 * r->splits);
        if (r->aboveTc > 0)
            std::printf("bubble points at or above the largest Tc (no result) %ld\n", r->aboveTc);
        if (r->causes > 0)
            std::printf("failed bubble points asked for their cause %ld, an end named %ld\n",
                        r->causes, r->named);
        if (r->gapChecked > 0)
            std::printf("p(eta 0) in a gap %ld, the liquid split by the textbook cubic %ld\n",
                        r->gapChecked, r->gapConfirmed);
        for (const auto& [kind, count] : r->fails) {
            std::printf("%-24s %ld\n", kind.c_str(), count);
            for (const std::string& e : r->examples.at(kind)) std::printf("    %s\n", e.c_str());
        }
    }
    return any ? 1 : 0;
}
