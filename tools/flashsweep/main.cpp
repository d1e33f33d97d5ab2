// Consistency sweep of the engine's phase-equilibrium paths (not part of the
// test suite; it takes minutes). Every liquid model and phi-phi on mixtures
// of the sample databank, pressures from 1 to 10,000 kPa, each feed as exact
// fractions and as the window keeps them (each fraction a 32-bit number).
// Per feed and pressure it checks:
//   path      CalcTFromPEta at eta 0 and 1 against the bubble point and
//             DewPointT, CalcPFromTEta and CalcEtaFromTP against the T of
//             CalcTFromPEta at eta 0.5
//   missing   one path answers where the others say there is a split
//   equil     the liquid of a split has the bubble pressure p at T and the
//             vapour of it; the phases close the material balance
//   unstable  gamma-phi: the liquid of a split is unstable
//   rounding  the 32-bit feed's answers differ from the exact feed's
//   history   the answers of a state that computed other feeds before differ
//             from those of a fresh state
//   gap       the answer is "in a miscibility gap" (counted, not checked)
// A failure is marked /gap where the liquid can split between the bubble and
// the dew point, /aboveTc where gamma-phi runs above every critical
// temperature, /belowTm below the highest melting point of the components.
//
//   flashsweep [--part k/m] [--list N]
// runs the k-th of m interleaved parts of the systems (for parallel runs) and
// lists up to N failures of each kind (default 5).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/liquidmodels.h"
#include "lightgases.h"
#include "thermo/eos/eos.h"
#include "thermo/properties/gamma.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/databank.h"
#include "wbcore/mixtureload.h"
#include "wbcore/workbench_state.h"
#include "../usage.h"

namespace {

using thermo::ThermoState;

class SilentDialogs : public wbcore::Dialogs {
public:
    void ShowMessage(wbcore::MsgIcon, const std::string&, const std::string&) override {}
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
    bool RunOpenDialog(std::string&, std::string&, const std::string&,
                       const std::string&) override {
        return false;
    }
    bool SaveFileDialog(const wbcore::SaveDialogRequest&, std::string&) override { return false; }
};

struct System {
    std::string name;
    std::vector<int> bank;  // databank indices of the components
    int model;              // gE model, or -5 / -4 for phi-phi PR / SRK
    std::function<void(ThermoState&)> params;
};

// Tallies and the first failures of each kind.
struct Report {
    long cases = 0, gap = 0, noSplit = 0;
    std::map<std::string, long> fails;
    std::map<std::string, std::vector<std::string>> examples;
    int list = 5;
    void Fail(const std::string& kind, const std::string& what) {
        ++fails[kind];
        auto& e = examples[kind];
        if (static_cast<int>(e.size()) < list) e.push_back(what);
    }
};

// The answers of one feed at one pressure.
struct Answers {
    double Tb = 0, Td = 0, T0 = 0, T1 = 0, Tm = 0, pm = 0, em = 0;
    std::vector<double> eta;  // CalcEtaFromTP at the sample temperatures
    std::vector<double> xs;   // their liquids' x of the last component
    bool gap = false;
};

constexpr double kSampleFractions[] = {0.2, 0.5, 0.8};

bool Close(double a, double b, double rel) {
    if (a == b) return true;
    return std::fabs(a - b) <= rel * std::max(std::fabs(a), std::fabs(b));
}

// One pass over a feed: every path; checks of each answer's equilibrium.
Answers Run(ThermoState& st, double p, const std::vector<double>& z, const std::string& tag,
            Report& rep, bool check) {
    const int n = st.mix.NumComponents;
    const bool phiPhi = st.models.PhiPhiConcept != 0;
    const std::vector<double> none(static_cast<std::size_t>(n) + 1, 0.0);
    Answers a;
    {
        double T = 0, VL = 0, VV = 0;
        short warn = 0;
        a.Tb = thermo::BubblePointT(st, p, z, T, none, warn, st.work.KValues, VL, VV);
    }
    if (!phiPhi) a.Td = thermo::DewPointT(st, p, z, 0);
    double ts = 0;
    a.T0 = thermo::CalcTFromPEta(st, p, 0, z, ts, none);
    ts = 0;
    a.T1 = thermo::CalcTFromPEta(st, p, 1, z, ts, none);
    ts = 0;
    a.Tm = thermo::CalcTFromPEta(st, p, 0.5, z, ts, none);
    a.gap = a.T0 == thermo::kFeedInMiscibilityGap || a.T1 == thermo::kFeedInMiscibilityGap ||
            a.Tm == thermo::kFeedInMiscibilityGap;
    double emSpread = 0;  // how far eta moves over the last digit of the 32-bit T(.5)
    if (a.Tm > 0) {
        a.pm = thermo::CalcPFromTEta(st, a.Tm, 0.5, z);
        a.em = thermo::CalcEtaFromTP(st, a.Tm, p, z);
        if (check) {
            const float t = static_cast<float>(a.Tm);
            for (float tn : {std::nextafter(t, 0.0f), std::nextafter(t, 1e9f)}) {
                const float e = thermo::CalcEtaFromTP(st, tn, p, z);
                if (e > 0) emSpread = std::max(emSpread, std::fabs(e - a.em));
            }
        }
    }
    // A failure of a case whose liquid can split between its bubble and dew
    // point, or (gamma-phi) above every critical temperature, is counted
    // apart: the first belong to the gap edges, the second to vapour
    // pressures extrapolated beyond Tc.
    std::string cls;
    double tMelt = 0;
    for (int i = 1; i <= n; ++i)
        if (z[i] > 0) tMelt = std::max<double>(tMelt, st.mix.ComponentInfo[i].MeltingPoint);
    for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
        if (check && T > 0 && T < tMelt) cls = "/belowTm";
    if (check && !phiPhi && cls.empty()) {
        for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
            if (T > 0 && T >= st.mix.TcMax) cls = "/aboveTc";
        for (double T : {a.Tb, a.Td, a.T0, a.T1, a.Tm})
            if (cls.empty() && T > 0 && thermo::LiquidCanSplit(st, T)) cls = "/gap";
        if (cls.empty() && a.gap) cls = "/gap";
    }
    auto fail = [&](const std::string& kind, const std::string& what) {
        rep.Fail(kind + (phiPhi ? " phi-phi" : " gamma-phi") + cls, what);
    };
    const double Tlo = a.T0 > 0 ? a.T0 : a.Tb, Thi = phiPhi ? a.T1 : (a.Td > 0 ? a.Td : a.T1);
    if (Tlo > 0 && Thi > Tlo + 0.01) {
        for (double f : kSampleFractions) {
            const double T = Tlo + f * (Thi - Tlo);
            const float e = thermo::CalcEtaFromTP(st, T, p, z);
            a.eta.push_back(e);
            a.xs.push_back(e > 0 ? st.work.LiquidComposition[n] : 0);
            if (e == thermo::kFeedInMiscibilityGap) a.gap = true;
            if (!check) continue;
            char what[200];
            std::snprintf(what, sizeof what, "%s p %.6g T %.6f: eta %.7g", tag.c_str(), p, T, e);
            if (e == thermo::kFeedInMiscibilityGap) continue;
            if (!(e > 0)) {
                fail("missing:eta(T,p)", std::string(what) + " (between bubble and dew point)");
                continue;
            }
            const std::vector<double> x = st.work.LiquidComposition, y = st.work.VapourComposition;
            double bal = 0;
            for (int i = 1; i <= n; ++i)
                bal = std::max(bal, std::fabs((1 - e) * x[i] + e * y[i] - z[i]));
            if (!(bal < 1e-6)) fail("equil", std::string(what) + " balance " + std::to_string(bal));
            std::vector<double> K, g, corr;
            double VL = 0, VV = 0;
            const double pb = thermo::BubblePointP(st, T, x, p, y, g, corr, K, VL, VV);
            double dy = 0;
            for (int i = 1; i <= n && pb > 0; ++i)
                dy = std::max(dy, std::fabs(st.work.VapourComposition[i] - y[i]));
            if (!(pb > 0) || !Close(pb, p, 1e-5) || !(dy < 1e-5)) {
                char more[120];
                std::snprintf(more, sizeof more, " bubble p of its liquid %.7g, |dy| %.2g", pb, dy);
                fail("equil", std::string(what) + more);
            }
            if (!phiPhi && thermo::LiquidUnstable(st, T, x))
                fail("unstable", std::string(what) + " liquid unstable");
        }
    }
    if (!check) return a;
    char what[240];
    std::snprintf(what, sizeof what, "%s p %.6g: Tb %.6f Td %.6f T(0) %.6f T(1) %.6f T(.5) %.6f",
                  tag.c_str(), p, a.Tb, a.Td, a.T0, a.T1, a.Tm);
    if (a.gap) ++rep.gap;
    // Bubble point and eta 0: one answer (the feed's own bubble point lies in
    // a gap only where eta 0 says so).
    if (a.T0 > 0 && a.Tb > 0 && !(std::fabs(a.T0 - a.Tb) < 1e-3))
        fail("path:bubble", std::string(what));
    if (a.T0 == 0 && a.Tb > 0 && a.T1 > 0) fail("missing:T(0)", std::string(what));
    if (!phiPhi) {
        if (a.T1 > 0 && a.Td > 0 && !(std::fabs(a.T1 - a.Td) < 1e-3))
            fail("path:dew", std::string(what));
        if (a.T1 > 0 && a.Td == 0) fail("missing:DewPointT", std::string(what));
        if (a.T1 <= 0 && a.Td > 0 && a.T0 > 0) fail("missing:T(1)", std::string(what) + " (eta 1)");
    }
    if (a.Tm > 0) {
        if (!(a.pm > 0 && Close(a.pm, p, 1e-5)))
            fail("path:p(T,.5)", std::string(what) + " p(T(.5), .5) " + std::to_string(a.pm));
        // T(.5) is a 32-bit number: eta moves with its last digit.
        if (a.T1 > a.T0 + 0.01 && !(a.em > 0 && std::fabs(a.em - 0.5) < 1e-4 + emSpread))
            fail("path:eta(T,p)", std::string(what) + " eta(T(.5), p) " + std::to_string(a.em));
    } else if (a.Tm == 0 && a.T0 > 0 && a.T1 > 0 && a.T1 > a.T0 + 0.01) {
        fail("missing:T(.5)", std::string(what));
    }
    return a;
}

bool Same(const Answers& a, const Answers& b, double rel) {
    const double u[] = {a.Tb, a.Td, a.T0, a.T1, a.Tm, a.pm, a.em},
                 v[] = {b.Tb, b.Td, b.T0, b.T1, b.Tm, b.pm, b.em};
    for (int i = 0; i < 7; ++i)
        if (!Close(u[i], v[i], rel)) return false;
    if (a.eta.size() != b.eta.size()) return false;
    for (std::size_t i = 0; i < a.eta.size(); ++i)
        if (std::fabs(a.eta[i] - b.eta[i]) > rel || std::fabs(a.xs[i] - b.xs[i]) > rel)
            return false;
    return true;
}

std::vector<std::vector<double>> Feeds(int n) {
    if (n == 2)
        return {{0, 0.95, 0.05}, {0, 0.8, 0.2}, {0, 0.5, 0.5}, {0, 0.2, 0.8}, {0, 0.05, 0.95}};
    return {{0, 1.0 / 3, 1.0 / 3, 1.0 / 3},
            {0, 0.6, 0.3, 0.1},
            {0, 0.1, 0.3, 0.6},
            {0, 0.15, 0.7, 0.15}};
}

}  // namespace

int main(int argc, char** argv) {
    int part = 0, parts = 1;
    Report rep;
    static const char kUsage[] = "usage: flashsweep [--part K/N] [--list N] [--light-gases-only]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--part" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%d/%d", &part, &parts) != 2 || part < 1 || part > parts)
                tools::RefuseArguments("--part takes K/N with 1 <= K <= N", kUsage);
            part -= 1;
        } else if (a == "--list" && i + 1 < argc) {
            rep.list = std::atoi(argv[++i]);
        } else if (a != "--light-gases-only") {
            tools::RefuseArguments(("unknown argument: " + a).c_str(), kUsage);
        }
    }
    SilentDialogs ui;
    wbcore::WorkbenchState base;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "flashsweep";
    wbcore::InitSessionDefaults(base, {OSTREL_PROGRAM_DIR, work.string(), false});
    std::string path = "OSTRELDB.Z05";
    bool failed = false, readError = false;
    wbcore::OpenBankIndex(base, path, failed, readError);
    if (failed || readError) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return 2;
    }
    auto byCas = [&](const char* cas) {
        for (int b = 1; b <= base.BankCount; ++b)
            if (base.BankCasNo[b].trimmed() == cas) return b;
        return 0;
    };
    const int ethanol = byCas("64-17-5"), water = byCas("7732-18-5"), acetone = byCas("67-64-1"),
              butanol = byCas("71-36-3");
    auto pair = [](int p, double a, double b = 0, double c = 0) {
        return [=](ThermoState& st) {
            static const int k[13] = {0, 1, 2, 1, 2, 3, 4, 3, 4, 5, 6, 5, 6};
            static const bool sw[13] = {false, false, false, true,  true, false, false,
                                        true,  true,  false, false, true, true};
            const double v[3] = {a, b, c};
            for (int m = 0; m < 3; ++m) {
                const int s = 3 * p - 2 + m;
                if (sw[s])
                    st.models.BinaryParams(k[s], 2, 1) = v[m];
                else
                    st.models.BinaryParams(k[s], 1, 2) = v[m];
            }
        };
    };
    auto all = [](std::vector<std::function<void(ThermoState&)>> fs) {
        return [fs](ThermoState& st) {
            for (const auto& f : fs) f(st);
        };
    };
    std::vector<System> systems;
    // Analytic liquids with published parameters.
    systems.push_back({"ethanol-water NRTL",
                       {ethanol, water},
                       2,
                       all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, -29.1667),
                            pair(2, 624.8676), pair(3, 0.2937)})});
    systems.push_back({"acetone-water NRTL",
                       {acetone, water},
                       2,
                       all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, 409.6929),
                            pair(2, 666.7542), pair(3, 0.5663)})});
    systems.push_back(
        {"n-butanol-water NRTL",
         {butanol, water},
         2,
         all({[](ThermoState& st) { st.models.NrtlUnit = 3; }, pair(1, 253.641084736892),
              pair(2, 1325.32299052440), pair(3, 0.4447)})});
    systems.push_back(
        {"ethanol-water Wilson",
         {ethanol, water},
         1,
         all({[](ThermoState& st) { st.models.WilsonUnit = 2; }, pair(1, 0.154), pair(2, 0.888)})});
    systems.push_back({"ethanol-water Redlich-Kister",
                       {ethanol, water},
                       4,
                       all({pair(1, 0.9, 50.0), pair(2, -0.2)})});
    systems.push_back({"ethanol-water UNIQUAC",
                       {ethanol, water},
                       9,
                       all({[](ThermoState& st) { st.models.UniquacUnit = 3; }, pair(1, -50.0, 0.3),
                            pair(2, 300.0)})});
    // Every binary and some ternaries of the databank with the ideal liquid,
    // the two UNIFAC models and the two cubic equations of state.
    const int nb = base.BankCount;
    for (int model : {common::kIdealLiquid, common::kModUnifac, common::kUnifac, -5, -4}) {
        for (int i = 1; i <= nb; ++i)
            for (int j = i + 1; j <= nb; ++j) systems.push_back({"", {i, j}, model, nullptr});
        for (int i = 1; i + 2 <= nb; i += 3)
            systems.push_back({"", {i, i + 1, i + 2}, model, nullptr});
    }
    flashsweep::AddLightGasSystems(base, systems, argc, argv);
    const double pressures[] = {1.0, 10.0, 101.325, 1000.0, 10000.0};
    long systemsRun = 0;
    for (std::size_t s = 0; s < systems.size(); ++s) {
        if (static_cast<int>(s % static_cast<std::size_t>(parts)) != part) continue;
        const System& sys = systems[s];
        wbcore::WorkbenchState ws = base;
        const int n = static_cast<int>(sys.bank.size());
        ws.thermo.mix.NumComponents = n;
        thermo::ReDimComponentArrays(ws.thermo, n);
        ws.CompBankIndex.assign(1, 0);
        for (int b : sys.bank) ws.CompBankIndex.push_back(b);
        if (!wbcore::LoadMixtureFromBank(ws, ui)) continue;
        ThermoState& st = ws.thermo;
        std::string name = sys.name;
        if (name.empty()) {
            for (int b : sys.bank) name += (name.empty() ? "" : "-") + base.BankName[b].trimmed();
            name += sys.model == common::kIdealLiquid ? " ideal"
                    : sys.model == common::kModUnifac ? " mod. UNIFAC"
                    : sys.model == common::kUnifac    ? " UNIFAC"
                    : sys.model == -5                 ? " PR"
                                                      : " SRK";
        }
        if (sys.model < 0) {
            st.models.PhiPhiConcept = thermo::kTrue;
            st.models.EosCode = -sys.model;
            st.models.MixingRuleCode = 2;
            thermo::AllocPureEosArrays(st);
            thermo::AllocBinaryEosArrays(st);
            short err = 0;
            thermo::SetPureEosConstants(st, st.models.EosCode, err);
            if (err != 0) continue;
        } else {
            st.models.PhiPhiConcept = 0;
            st.models.GEModel = sys.model;
            st.models.VapourModel = 0;
            st.models.UnifacReinit = thermo::kTrue;
            if (sys.params) sys.params(st);
            // A mixture the model cannot describe (no groups) is no case.
            std::vector<double> x(static_cast<std::size_t>(n) + 1, 1.0 / n), g;
            x[0] = 0;
            short status = 0;
            thermo::CalcGamma(st, 330, x, g, status);
            if (status != 0) continue;
        }
        ++systemsRun;
        const ThermoState fresh = st;
        for (double p : pressures) {
            for (const std::vector<double>& z : Feeds(n)) {
                std::vector<double> zf(z.size(), 0.0);
                std::string tag = name + " z";
                for (int i = 1; i <= n; ++i) {
                    zf[i] = static_cast<float>(z[i]);
                    tag += " " + std::to_string(z[i]).substr(0, 6);
                }
                ++rep.cases;
                // The exact feed in the state that computed the cases before.
                const Answers ex = Run(st, p, z, tag, rep, true);
                if (!(ex.Tb > 0) && !(ex.T0 > 0)) ++rep.noSplit;
                // The 32-bit feed against the same normalised: the 32-bit
                // fractions are another feed than the exact ones (by 1e-8),
                // but the sum's last digit must not count.
                std::vector<double> zn = zf;
                double sum = 0;
                for (int i = 1; i <= n; ++i) sum += zf[i];
                for (int i = 1; i <= n; ++i) zn[i] /= sum;
                ThermoState f1 = fresh, f2 = fresh, f3 = fresh;
                Report quiet;
                const Answers fr = Run(f1, p, z, tag, quiet, false);
                const Answers sp = Run(f2, p, zf, tag, quiet, false);
                const Answers sn = Run(f3, p, zn, tag, quiet, false);
                char what[240];
                std::snprintf(what, sizeof what, "%s p %.6g: T(.5) %.7f / %.7f, T(1) %.7f / %.7f",
                              tag.c_str(), p, ex.Tm, fr.Tm, ex.T1, fr.T1);
                if (!Same(ex, fr, 1e-7)) rep.Fail("history", what);
                std::snprintf(what, sizeof what, "%s p %.6g: T(.5) %.7f / %.7f, T(1) %.7f / %.7f",
                              tag.c_str(), p, sn.Tm, sp.Tm, sn.T1, sp.T1);
                if (!Same(sn, sp, 1e-7)) rep.Fail("rounding", what);
            }
        }
    }
    std::printf("systems %ld, cases %ld (feed and pressure), no two phases %ld, gap answers %ld\n",
                systemsRun, rep.cases, rep.noSplit, rep.gap);
    for (const auto& [kind, count] : rep.fails) {
        std::printf("%-9s %ld\n", kind.c_str(), count);
        for (const std::string& e : rep.examples[kind]) std::printf("    %s\n", e.c_str());
    }
    return 0;
}
