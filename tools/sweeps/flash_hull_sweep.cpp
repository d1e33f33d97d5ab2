// The phi-phi flash (CalcEtaFromTP) of binaries against the convex hull of
// their Gibbs energy (run by hand; not part of the tests): light gases, CO2
// and N2 with hydrocarbons up to n-C16, PR and SRK, five feeds exact and as
// the windows keep them (32-bit), on a grid of T from half the lower Tc to
// the higher and p from 5 % of the lower pc to twice the higher.
// The reference: g(w2) = sum w_i ln(w_i phi_i(w)) at T and p on the root of
// lower Gibbs energy over 4,000 phases and 60 decades-spaced ones towards
// each pure component, its lower convex hull; the segment that holds the
// feed and is wider than 1e-3 is the stable split, its ends settled by
// Newton on equal fugacities and checked by a tangent-plane scan.
// Kinds: a split answered with the reference's eta (either phase the
// vapour: of two fluids the engine names the lighter so); "in the gap" for a
// split of two dense fluids (each dense, or on the smaller of three roots); a
// fault where the engine says -1 or another eta,
// or splits where the reference has no split and the engine's phases do not
// hold for it. Besides the grid, feeds inside the gaps of two dense fluids
// beside where each gap ends in T (the end bisected on ten isobars; 1e-3 to
// 1 K inside it, at a fifth, half and four fifths across): there the feed
// lies only just below its tangent plane, and a missing split counts as a
// fault only where the reference's feed lies below it by more than 2e-6
// (the engine's test resolves 1e-6). Counts per kind; ends with 1 on a
// fault.
//
//   sweep_flash_hull [--list N]
#include "round_trip.h"

namespace {

using namespace roundtrip;

const std::vector<System> kSystems = {
    {"C1/nC6 PR 0.03", true, {kMethane, kHexane}, {0.03}},
    {"C1/nC6 SRK 0.03", false, {kMethane, kHexane}, {0.03}},
    {"CO2/C3 PR 0.13", true, {kCO2, kPropane}, {0.13}},
    {"CO2/C3 SRK 0.13", false, {kCO2, kPropane}, {0.13}},
    {"N2/C2 PR 0.05", true, {kN2, kEthane}, {0.05}},
    {"N2/C2 SRK 0.05", false, {kN2, kEthane}, {0.05}},
    {"C1/CO2 PR 0.09", true, {kMethane, kCO2}, {0.09}},
    {"C1/CO2 SRK 0.09", false, {kMethane, kCO2}, {0.09}},
    {"C3/nC10 PR", true, {kPropane, kDecane}, {0}},
    {"C3/nC10 SRK", false, {kPropane, kDecane}, {0}},
    {"CO2/nC16 PR 0.1", true, {kCO2, kHexadecane}, {0.1}},
    {"CO2/nC16 SRK 0.1", false, {kCO2, kHexadecane}, {0.1}},
    {"C1/nC8 PR 0.04", true, {kMethane, kOctane}, {0.04}},
    {"C1/nC8 SRK 0.04", false, {kMethane, kOctane}, {0.04}},
    {"N2/nC4 PR 0.08", true, {kN2, kButane}, {0.08}},
    {"N2/nC4 SRK 0.08", false, {kN2, kButane}, {0.08}},
};

// Single states asked besides the grid: system index, z1, T, p.
struct Case {
    std::size_t sys;
    double z1, T, p;
};
const std::vector<Case> kCases = {
    {0, 0.95, 209.73, 11878},   // C1/nC6 PR: one phase
    {1, 0.95, 209.73, 11878},   // C1/nC6 SRK: two dense fluids
    {14, 0.95, 98.526, 967.7},  // N2/nC4 PR: two liquids
};

std::vector<double> HullGrid() {
    std::vector<double> g;
    for (int k = 0; k < 60; ++k) g.push_back(std::pow(10.0, -12 + 10.0 * k / 60));
    for (int k = 1; k < 4000; ++k) g.push_back(k / 4000.0);
    for (int k = 59; k >= 0; --k) g.push_back(1 - std::pow(10.0, -12 + 10.0 * k / 60));
    return g;
}

double Logit(double w) { return std::log(w / (1 - w)); }
double Logistic(double u) { return 1 / (1 + std::exp(-u)); }

// The lower hull of g(w2) at T and p on the grid.
std::vector<refnum::HullPoint> Hull(const cubicref::Mixture& m, double T, double p,
                                    const std::vector<double>& grid) {
    std::vector<refnum::HullPoint> pts;
    for (const double w : grid) {
        const std::vector<double> l = scanref::LowerGibbs(m, T, p, w);
        pts.push_back({w, (1 - w) * (std::log(1 - w) + l[0]) + w * (std::log(w) + l[1])});
    }
    return refnum::LowerHull(pts);
}

// The reference's split of z2: the hull's segment through z2 (wider than
// 1e-3), its ends x2 < y2 settled by Newton on ln(w_i phi_i(w)) equal in
// both (each on its root of lower Gibbs energy), the feed strictly between
// them and x2 stable by the scan. False where z2 is one phase or the ends
// do not settle (*unsettled then).
bool ReferenceSplit(const cubicref::Mixture& m, const std::vector<refnum::HullPoint>& h, double T,
                    double p, double z2, double& x2, double& y2, bool& unsettled) {
    unsettled = false;
    bool found = false;
    for (std::size_t i = 0; i + 1 < h.size() && !found; ++i)
        if (h[i].x <= z2 && z2 <= h[i + 1].x && h[i + 1].x - h[i].x > 1e-3) {
            x2 = h[i].x;
            y2 = h[i + 1].x;
            found = true;
        }
    if (!found) return false;
    double u[2] = {Logit(x2), Logit(y2)};
    const refnum::Residual2 r = [&](const double v[2], double res[2]) {
        const double a = Logistic(v[0]), b = Logistic(v[1]);
        const std::vector<double> la = scanref::LowerGibbs(m, T, p, a),
                                  lb = scanref::LowerGibbs(m, T, p, b);
        res[0] = std::log(1 - a) + la[0] - std::log(1 - b) - lb[0];
        res[1] = std::log(a) + la[1] - std::log(b) - lb[1];
        return std::isfinite(res[0]) && std::isfinite(res[1]);
    };
    if (!refnum::NewtonForward2(r, u, 1e-7, 1e-11, 60, 0.5)) {
        unsettled = true;
        return false;
    }
    const double a = Logistic(u[0]), b = Logistic(u[1]);
    if (!scanref::Distinct(a, b) || std::fabs(a - x2) > 2e-2 || std::fabs(b - y2) > 2e-2) {
        unsettled = true;
        return false;
    }
    x2 = a;
    y2 = b;
    if (!(x2 < z2 && z2 < y2)) return false;  // the feed at an end: one phase
    if (scanref::Unstable(scanref::FeedTpd(m, T, p, x2), x2)) {
        unsettled = true;
        return false;
    }
    return true;
}

// A dense fluid: on the root of lower Gibbs energy no more than twice its
// co-volume (the engine's rule for a vapour), or the smaller of three roots.
bool Dense(const cubicref::Mixture& m, double T, double p, double w2) {
    if (scanref::LiquidLike(m, T, p, w2)) return true;
    double zl = 0, zv = 0;
    m.LnPhi(T, p, {1 - w2, w2}, false, &zl);
    m.LnPhi(T, p, {1 - w2, w2}, true, &zv);
    return std::fabs(zv - zl) > 1e-9 * zv && !scanref::VapourRootLower(m, T, p, w2);
}

void Flash(const System& s, const cubicref::Mixture& m, const std::vector<refnum::HullPoint>& h,
           double T, double p, const std::vector<double>& z, bool single, Counts& c) {
    const double z2 = z[2] / (z[1] + z[2]);
    const std::string what = std::string(s.name) + Fmt(" z1 %.9g T %.6f p %.4f", z[1], T, p, 0) +
                             (single ? " (32-bit)" : "");
    double x2 = 0, y2 = 0;
    bool unsettled = false;
    const bool split = ReferenceSplit(m, h, T, p, z2, x2, y2, unsettled);
    ThermoState st = State(s);
    const float e = thermo::CalcEtaFromTP(st, T, p, z);
    if (unsettled) {
        // Beside a three-phase state the hull's ends lie on two segments.
        if (e > 0 && e < 1 &&
            ReferenceHoldsSplit(m, T, p, st.work.LiquidComposition, st.work.VapourComposition))
            c.Add("split answered, the hull's ends unsettled (the engine's phases hold)", what);
        else
            c.Add("reference: hull's ends unsettled", what + Fmt(" got %.6f", e, 0, 0, 0));
        return;
    }
    if (!split) {
        if (!(e > 0 && e < 1)) {
            c.Add("one phase");
        } else if (ReferenceHoldsSplit(m, T, p, st.work.LiquidComposition,
                                       st.work.VapourComposition)) {
            c.Add("split narrower than the hull's grid", what);
        } else {
            c.Add("fault: split where the reference has none", what + Fmt(" -> %.6f", e, 0, 0, 0));
        }
        return;
    }
    const double eta = (z2 - x2) / (y2 - x2);  // of the phase y2
    const bool dense = Dense(m, T, p, x2) && Dense(m, T, p, y2);
    const std::string ref = Fmt(" ref x2 %.6f y2 %.6f eta(y) %.6f", x2, y2, eta, 0);
    if (e > 0 && e < 1) {
        if (std::fabs(e - eta) < 1e-5 || std::fabs(1 - e - eta) < 1e-5)
            c.Add(dense ? "split answered, two dense fluids" : "split answered");
        else
            c.Add("fault: another eta", what + ref + Fmt(" got %.6f", e, 0, 0, 0));
    } else if (e == thermo::kFeedInMiscibilityGap && dense) {
        c.Add("two dense fluids: in the gap");
    } else if (e == thermo::kFeedInMiscibilityGap) {
        c.Add("fault: in the gap where a vapour splits off", what + ref);
    } else {
        c.Add(dense ? "fault: missing, two dense fluids" : "fault: missing",
              what + ref + Fmt(" got %.0f", e, 0, 0, 0));
    }
}

// The dense-dense segments of the hull (x2, y2) wider than 1e-3 that skip a
// grid point, away from the pure components.
std::vector<std::pair<double, double>> DenseGaps(const cubicref::Mixture& m, double T, double p,
                                                 const std::vector<refnum::HullPoint>& h,
                                                 const std::vector<double>& sortedGrid) {
    std::vector<std::pair<double, double>> g;
    for (std::size_t i = 0; i + 1 < h.size(); ++i) {
        const double a = h[i].x, b = h[i + 1].x;
        const auto next = std::upper_bound(sortedGrid.begin(), sortedGrid.end(), a);
        if (b - a > 1e-3 && a > 0.02 && b < 0.98 && next != sortedGrid.end() && *next < b &&
            Dense(m, T, p, a) && Dense(m, T, p, b))
            g.push_back({a, b});
    }
    return g;
}

// The sweep's range of a binary: T from half the lower Tc to the higher,
// p from 5 % of the lower pc to twice the higher (f from 0 to 1 across it).
struct Range {
    double tlo, thi, plo, phi;
    explicit Range(const System& s)
        : tlo(0.5 * std::min(s.comps[0].Tc, s.comps[1].Tc)),
          thi(std::max(s.comps[0].Tc, s.comps[1].Tc)),
          plo(0.05 * std::min(s.comps[0].pc, s.comps[1].pc)),
          phi(2 * std::max(s.comps[0].pc, s.comps[1].pc)) {}
    double T(double f) const { return tlo + (thi - tlo) * f; }
    double P(double f) const { return plo * std::pow(phi / plo, f); }
};

// Feeds inside the gaps of two dense fluids beside where each gap ends in T
// on ten isobars.
void GapEnds(const System& s, const cubicref::Mixture& m, const std::vector<double>& grid,
             Counts& c) {
    std::vector<double> sorted = grid;
    std::sort(sorted.begin(), sorted.end());
    const Range r(s);
    auto hasGap = [&](double T, double p) {
        return !DenseGaps(m, T, p, Hull(m, T, p, grid), sorted).empty();
    };
    constexpr std::size_t n = 120;
    for (int j = 0; j < 10; ++j) {
        const double p = r.P((j + 0.41) / 10);
        std::vector<bool> has(n + 1);
        for (std::size_t i = 0; i <= n; ++i) has[i] = hasGap(r.T(static_cast<double>(i) / n), p);
        for (std::size_t i = 0; i < n; ++i) {
            const bool below = has[i];
            if (below == has[i + 1]) continue;
            double a = r.T(static_cast<double>(i) / n), b = r.T(static_cast<double>(i + 1) / n);
            for (int it = 0; it < 16; ++it) {
                const double mid = 0.5 * (a + b);
                (hasGap(mid, p) == below ? a : b) = mid;
            }
            const double end = below ? a : b;
            c.Add("gap ends");
            for (double d : {1e-3, 1e-2, 0.05, 0.2, 1.0}) {
                const double T = below ? end - d : end + d;
                const std::vector<refnum::HullPoint> h = Hull(m, T, p, grid);
                for (const auto& [x2, y2] : DenseGaps(m, T, p, h, sorted))
                    for (double f : {0.2, 0.5, 0.8}) {
                        const double z2 = x2 + f * (y2 - x2);
                        const std::vector<std::vector<double>> zs = ExactAndSingle({1 - z2, z2});
                        for (int k = 0; k < 2; ++k) {
                            Counts one;
                            one.list = c.list;
                            Flash(s, m, h, T, p, zs[k], k == 1, one);
                            const std::string kind = one.n.begin()->first;
                            const double zk = zs[k][2] / (zs[k][1] + zs[k][2]);
                            std::string label = "gap's end: " + kind;
                            if (IsFault(kind))
                                label = kind.find("missing") != std::string::npos &&
                                                scanref::FeedTpd(m, T, p, zk, 0.01).min > -2e-6
                                            ? "gap's end: one phase, the feed less than 2e-6 "
                                              "below its plane"
                                            : "fault: gap's end: " + kind.substr(7);
                            const std::vector<std::string>& w = one.listed[kind];
                            c.Add(label, w.empty() ? "" : w.front());
                        }
                    }
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* usage =
        "usage: sweep_flash_hull [--list N]\n"
        "  the phi-phi flash of binaries against the convex hull of g(x); lists up to N\n"
        "  cases of each kind (default 5)\n";
    tools::UsageOnRequest(argc, argv, usage);
    Counts total;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc)
            total.list = static_cast<std::size_t>(std::strtoul(argv[++i], nullptr, 10));
        else
            tools::RefuseArguments((std::string("argument not taken: ") + argv[i]).c_str(), usage);
    }
    const std::vector<double> grid = HullGrid();
    {
        for (const Case& k : kCases) {
            const System& s = kSystems[k.sys];
            const cubicref::Mixture m = Reference(s);
            const std::vector<refnum::HullPoint> h = Hull(m, k.T, k.p, grid);
            const std::vector<std::vector<double>> zs = ExactAndSingle({k.z1, 1 - k.z1});
            for (int f = 0; f < 2; ++f) {
                Counts c;
                Flash(s, m, h, k.T, k.p, zs[f], f == 1, c);
                const std::string kind = c.n.begin()->first;
                std::printf("case %s z1 %.2f%s T %.3f p %.1f: %s\n", s.name, k.z1,
                            f ? " (32-bit)" : "", k.T, k.p, kind.c_str());
                total.Add(kind);
            }
        }
    }
    for (const System& s : kSystems) {
        const cubicref::Mixture m = Reference(s);
        const Range r(s);
        Counts one;
        one.list = total.list;
        for (int i = 0; i < 14; ++i)
            for (int j = 0; j < 14; ++j) {
                const double T = r.T((i + 0.37) / 14), p = r.P((j + 0.41) / 14);
                const std::vector<refnum::HullPoint> h = Hull(m, T, p, grid);
                for (double z1 : {0.05, 0.2, 0.5, 0.8, 0.95}) {
                    const std::vector<std::vector<double>> zs = ExactAndSingle({z1, 1 - z1});
                    for (int f = 0; f < 2; ++f) Flash(s, m, h, T, p, zs[f], f == 1, one);
                }
            }
        GapEnds(s, m, grid, one);
        std::printf("%s:", s.name);
        for (const auto& [kind, count] : one.n) {
            std::printf(" %s %ld;", kind.c_str(), count);
            total.n[kind] += count;
            for (const std::string& w : one.listed[kind])
                if (total.listed[kind].size() < total.list) total.listed[kind].push_back(w);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    bool fault = false;
    std::printf("total:\n");
    for (const auto& [kind, count] : total.n) {
        std::printf("  %s %ld\n", kind.c_str(), count);
        for (const std::string& w : total.listed[kind]) std::printf("    %s\n", w.c_str());
        fault = fault || (IsFault(kind) && count > 0);
    }
    return fault ? 1 : 0;
}
