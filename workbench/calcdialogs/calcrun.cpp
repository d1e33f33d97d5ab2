#include "workbench/calcdialogs/calcrun.h"

#include <cmath>

#include "common/numformat.h"
#include "thermo/properties/gamma.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/modelnames.h"
#include "wbcore/numtext.h"

namespace wbcalc {

namespace {

using std::size_t;

template <class T>
T At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

// Value text of the result table: the exponent pattern for small values,
// else the general form.
std::string TableText(float v, bool zeroAsPattern) {
    const bool small = std::fabs(v) < 1e-4f && (zeroAsPattern || v != 0.0f);
    return small ? common::FormatPattern(v, ".00000E+00")
                 : common::GeneralNumber(v, common::kSingleDigits);
}

}  // namespace

double SumFeedAmounts(const wbcore::WorkbenchState& ws) {
    double s = 0;
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i) s += At(ws.thermo.mix.FeedAmounts, i);
    return s;
}

int FirstNegativeAmount(const wbcore::WorkbenchState& ws) {
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i)
        if (At(ws.thermo.mix.FeedAmounts, i) < 0) return i;
    return 0;
}

bool FeedFromAmounts(wbcore::WorkbenchState& ws) {
    const double S = SumFeedAmounts(ws);
    if (!(S > 0)) return false;
    const float s = static_cast<float>(S);
    const int n = ws.thermo.mix.NumComponents;
    thermo::EnsureSize(ws.thermo.work.FeedComposition, n);
    for (int i = 1; i <= n; ++i)
        ws.thermo.work.FeedComposition[static_cast<size_t>(i)] =
            static_cast<double>(At(ws.thermo.mix.FeedAmounts, i)) / s;
    return true;
}

std::string MiscibilityGapMessage(const FlashResult& r) {
    std::string text =
        "Eingabekonzentration liegt innerhalb einer Mischungslücke.\r\n"
        "Ein Dampf-Flüssig-Gleichgewicht mit nur einer flüssigen Phase gibt es hier nicht.";
    const thermo::ThreePhaseRec& t = r.ThreePhase;
    if (t.Known && !t.Vapour)
        text += "\r\nEs koexistieren zwei flüssige Phasen ohne Dampfphase bei T/K =" +
                wbcore::PlainSingle(t.T) + ", p/kPa =" + wbcore::PlainSingle(t.P) +
                ":\r\nx2(L1) =" + wbcore::PlainSingle(t.XA) +
                ", x2(L2) =" + wbcore::PlainSingle(t.XB) + ".";
    else if (t.Known)
        text += "\r\nEs koexistieren zwei flüssige Phasen und eine Dampfphase bei T/K =" +
                wbcore::PlainSingle(t.T) + ", p/kPa =" + wbcore::PlainSingle(t.P) +
                ":\r\nx2(L1) =" + wbcore::PlainSingle(t.XA) +
                ", x2(L2) =" + wbcore::PlainSingle(t.XB) + ", x2(V) =" + wbcore::PlainSingle(t.YV) +
                ".";
    return text;
}

int ComponentWithoutVapourPressure(const wbcore::WorkbenchState& ws, double T) {
    if (ws.thermo.models.PhiPhiConcept != 0) return 0;
    return thermo::ComponentWithoutVapourPressure(ws.thermo, T);
}

std::string NoVapourPressureMessage(const wbcore::WorkbenchState& ws, int k, double T) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const std::string name = mix.ComponentInfo[k].Name.trimmed();
    const float tc = mix.CriticalTemperature[k];
    std::string text = tc > 0 && tc < static_cast<float>(T)
                           ? "Die kritische Temperatur von " + name +
                                 " ist überschritten (T(crit) = " + wbcore::PlainSingle(tc) +
                                 " K).\r\n"
                           : "Die Dampfdruckgleichung von " + name +
                                 " hat bei T/K =" + wbcore::PlainSingle(static_cast<float>(T)) +
                                 " keinen Wert.\r\n";
    text +=
        "Die verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht brauchbar.\r\n";
    if (thermo::CodeView(mix.P0EquationCode[k]) == "WAG")
        text += "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)";
    text += "\r\n\r\nIn dieser Situation sollte besser das Fugazitätskonzept verwendet werden.";
    return text;
}

std::string ComponentsAboveTc(const wbcore::WorkbenchState& ws, double T) {
    std::string list;
    const float t = static_cast<float>(T);
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i) {
        const float tc = At(ws.thermo.mix.CriticalTemperature, i);
        if (tc > thermo::kPresent && t > tc) {
            if (!list.empty()) list += ", ";
            list += std::to_string(i);
        }
    }
    return list;
}

std::string ComponentsWithoutTc(const wbcore::WorkbenchState& ws) {
    std::string list;
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i) {
        if (!(At(ws.thermo.mix.CriticalTemperature, i) > thermo::kPresent)) {
            if (!list.empty()) list += ", ";
            list += std::to_string(i);
        }
    }
    return list;
}

std::string ComponentsWithoutMolarMass(const wbcore::WorkbenchState& ws) {
    std::string list;
    for (int i = 1; i <= ws.thermo.mix.NumComponents; ++i) {
        if (!(At(ws.thermo.mix.MolarMass, i) > 0)) {
            if (!list.empty()) list += ", ";
            list += std::to_string(i);
        }
    }
    return list;
}

FlashResult RunFlash(wbcore::WorkbenchState& ws, FlashMemory& memory) {
    thermo::ThermoState& st = ws.thermo;
    const thermo::ModelState& m = st.models;
    const int n = st.mix.NumComponents;
    const bool phiPhi = m.PhiPhiConcept != 0;
    FlashResult r;
    r.VapourAmounts.assign(static_cast<size_t>(n) + 1, 0.0f);
    r.LiquidAmounts.assign(static_cast<size_t>(n) + 1, 0.0f);
    r.P0.assign(static_cast<size_t>(n) + 1, 0.0f);

    ws.LogRecordLength = 7 * n + 9;
    std::vector<float>& rec = r.Row;
    rec.assign(static_cast<size_t>(ws.LogRecordLength) + 1, 0.0f);
    rec[1] = phiPhi ? 2.0f : 1.0f;
    const int ruleModel = wbcore::GeMixingRule(m.MixingRuleCode) ? m.GeRuleModelCode : 0;
    rec[2] = static_cast<float>(phiPhi ? ruleModel : m.GEModel);
    rec[3] = static_cast<float>(phiPhi ? m.EosCode : 0);
    rec[4] = static_cast<float>(phiPhi ? m.MixingRuleCode : 0);

    thermo::EnsureSize(st.work.FeedComposition, n);
    thermo::EnsureSize(memory.StartVapourComposition, n);
    const std::vector<double> z = st.work.FeedComposition;
    r.FeedTotal = SumFeedAmounts(ws);
    // The feed is known before the flash, so a failed run still shows it.
    float mf = 0;
    for (int i = 1; i <= n; ++i) {
        const double M = At(st.mix.MolarMass, i);
        r.FeedMass += M * At(st.mix.FeedAmounts, i);
        mf += static_cast<float>(M * z[static_cast<size_t>(i)]);
    }
    r.MeanMFeed = mf;

    double T = ws.CalcT, p = ws.CalcP, eta = ws.CalcEtaV;
    // With T given, a component without a vapour pressure there leaves no
    // gamma-phi equilibrium to compute: said so, not as a phase state.
    if (ws.CalcGivenPair != wbcore::kGivenPEta) {
        r.NoP0Component = ComponentWithoutVapourPressure(ws, ws.CalcT);
        if (r.NoP0Component != 0) {
            r.NoP0T = ws.CalcT;
            r.Outcome = FlashOutcome::NoVapourPressure;
            return r;
        }
    }
    switch (ws.CalcGivenPair) {
        case wbcore::kGivenTEta: {
            const float pr = thermo::CalcPFromTEta(st, ws.CalcT, ws.CalcEtaV, z, &r.ThreePhase);
            if (pr == thermo::kFeedInMiscibilityGap) {
                r.Outcome = FlashOutcome::MiscibilityGap;
                return r;
            }
            if (!(pr > 0)) {
                r.Outcome = FlashOutcome::NoPressure;
                return r;
            }
            p = pr;
            break;
        }
        case wbcore::kGivenPEta: {
            const float tr =
                thermo::CalcTFromPEta(st, ws.CalcP, ws.CalcEtaV, z, memory.StartTemperature,
                                      memory.StartVapourComposition, &r.ThreePhase);
            if (tr == thermo::kFeedInMiscibilityGap) {
                r.Outcome = FlashOutcome::MiscibilityGap;
                return r;
            }
            if (!(tr > 0)) {
                // The temperature sought may lie where a vapour-pressure equation ends.
                r.NoP0Component =
                    thermo::VapourPressureEndsBelow(st, ws.CalcP, ws.CalcEtaV, z, r.NoP0T);
                r.Outcome = r.NoP0Component != 0 ? FlashOutcome::NoVapourPressure
                                                 : FlashOutcome::NoTemperature;
                return r;
            }
            T = tr;
            memory.StartTemperature = tr;
            break;
        }
        default: {
            const float er = thermo::CalcEtaFromTP(st, ws.CalcT, ws.CalcP, z, &r.ThreePhase);
            if (er == thermo::kFeedInMiscibilityGap) {
                r.Outcome = FlashOutcome::MiscibilityGap;
                return r;
            }
            if (er < 0) {
                r.Outcome = FlashOutcome::NoSolution;
                return r;
            }
            eta = er;
            break;
        }
    }
    r.ResultT = static_cast<float>(T);
    r.ResultP = static_cast<float>(p);
    r.ResultEtaV = static_cast<float>(eta);

    r.X = st.work.LiquidComposition;
    r.Y = st.work.VapourComposition;
    thermo::EnsureSize(r.X, n);
    thermo::EnsureSize(r.Y, n);
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        r.VapourAmounts[k] = static_cast<float>(r.ResultEtaV * r.FeedTotal * r.Y[k]);
        r.LiquidAmounts[k] = static_cast<float>((1 - r.ResultEtaV) * r.FeedTotal * r.X[k]);
        memory.StartVapourComposition[k] = r.Y[k];
    }
    float ml = 0, mv = 0;
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double M = At(st.mix.MolarMass, i);
        r.VapourTotal += r.VapourAmounts[k];
        r.VapourMass += M * r.VapourAmounts[k];
        r.LiquidTotal += r.LiquidAmounts[k];
        r.LiquidMass += M * r.LiquidAmounts[k];
        ml += static_cast<float>(M * r.X[k]);
        mv += static_cast<float>(M * r.Y[k]);
    }
    r.MeanML = ml;
    r.MeanMV = mv;

    if (phiPhi) {
        r.DensityTried = true;
        double VL = 0, VV = 0;
        const double pCopy = p;
        const double pb = thermo::BubblePointP(st, T, r.X, pCopy, r.Y, st.work.Gamma,
                                               st.work.VapourCorr, st.work.KValues, VL, VV);
        if (pb > 0 && VL > 0 && VV > 0) {
            r.DensityOK = true;
            r.DensityL = static_cast<float>(ml / VL);
            r.DensityV = static_cast<float>(mv / VV);
        }
    }

    for (int i = 1; i <= n; ++i) r.P0[static_cast<size_t>(i)] = At(st.work.P0, i);
    rec[5] = r.ResultT;
    rec[6] = r.ResultP;
    rec[7] = r.ResultEtaV;
    rec[8] = r.DensityL;
    rec[9] = r.DensityV;
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        rec[static_cast<size_t>(9 + i)] = At(st.work.P0, i);
        rec[static_cast<size_t>(9 + n + i)] = At(st.work.VLiq, i);
        rec[static_cast<size_t>(9 + 2 * n + i)] = At(st.mix.FeedAmounts, i);
        rec[static_cast<size_t>(9 + 3 * n + i)] = static_cast<float>(z[k]);
        rec[static_cast<size_t>(9 + 4 * n + i)] = static_cast<float>(r.X[k]);
        rec[static_cast<size_t>(9 + 5 * n + i)] = static_cast<float>(r.Y[k]);
        rec[static_cast<size_t>(9 + 6 * n + i)] = thermo::ToSingle(At(st.work.Gamma, i));
    }
    return r;
}

ResultColumns FormatResultColumns(const wbcore::WorkbenchState& ws, const FlashResult& r,
                                  int unit) {
    const int n = ws.thermo.mix.NumComponents;
    ResultColumns c;
    c.Feed.assign(static_cast<size_t>(n) + 1, {});
    c.Vapour = c.Feed;
    c.Liquid = c.Feed;
    double sMy = 0, sMx = 0;
    for (int i = 1; i <= n; ++i) {
        const double M = At(ws.thermo.mix.MolarMass, i);
        sMy += M * At(r.Y, i);
        sMx += M * At(r.X, i);
    }
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(i);
        const double M = At(ws.thermo.mix.MolarMass, i);
        const double n0 = At(ws.thermo.mix.FeedAmounts, i);
        double g = 0, v = 0, l = 0;
        switch (unit) {
            case kResultKmol:
                g = n0;
                v = At(r.VapourAmounts, i);
                l = At(r.LiquidAmounts, i);
                break;
            case kResultKg:
                g = M * n0;
                v = M * At(r.VapourAmounts, i);
                l = M * At(r.LiquidAmounts, i);
                break;
            case kResultMassFractions:
                g = r.FeedMass > 0 ? M * n0 / r.FeedMass : 0;
                v = sMy > 0 ? M * At(r.Y, i) / sMy : 0;
                l = sMx > 0 ? M * At(r.X, i) / sMx : 0;
                break;
            default:
                g = r.FeedTotal > 0 ? n0 / r.FeedTotal : 0;
                v = At(r.Y, i);
                l = At(r.X, i);
                break;
        }
        c.Feed[k] = TableText(thermo::ToSingle(g), true);
        c.Vapour[k] = TableText(thermo::ToSingle(v), false);
        c.Liquid[k] = TableText(thermo::ToSingle(l), false);
    }
    // Totals in the form of the values above them.
    if (unit == kResultKmol) {
        c.SumFeed = TableText(thermo::ToSingle(r.FeedTotal), false);
        c.SumVapour = TableText(thermo::ToSingle(r.VapourTotal), false);
        c.SumLiquid = TableText(thermo::ToSingle(r.LiquidTotal), false);
    } else if (unit == kResultKg) {
        c.SumFeed = TableText(thermo::ToSingle(r.FeedMass), false);
        c.SumVapour = TableText(thermo::ToSingle(r.VapourMass), false);
        c.SumLiquid = TableText(thermo::ToSingle(r.LiquidMass), false);
    } else {
        c.SumFeed = c.SumVapour = c.SumLiquid = "1.000000";
    }
    return c;
}

ActivityResult RunActivity(wbcore::WorkbenchState& ws) {
    thermo::ThermoState& st = ws.thermo;
    const int n = st.mix.NumComponents;
    ActivityResult r;
    thermo::EnsureSize(st.work.FeedComposition, n);
    r.X = st.work.FeedComposition;
    // The model may replace zero fractions; the feed stays as it was entered.
    std::vector<double> x = r.X;
    thermo::EnsureSize(st.work.Gamma, n);
    short status = 0, warn = 0;
    thermo::CalcGamma(st, ws.CalcT, x, st.work.Gamma, status);
    const bool gammaOk = status == 0;
    status = 0;
    thermo::SetPurePropsAtT(st, ws.CalcT, status, warn);
    if (status != 0 || !gammaOk) return r;
    r.Gamma = st.work.Gamma;
    float ge = 0, gm = 0;
    for (int i = 1; i <= n; ++i) {
        const double zi = r.X[static_cast<size_t>(i)];
        const double gi = r.Gamma[static_cast<size_t>(i)];
        if (!(gi > 0) || !std::isfinite(gi)) return r;
        ge += static_cast<float>(zi * std::log(gi));
        // x ln(x) tends to 0 with x.
        if (zi > 0) gm += static_cast<float>(zi * std::log(gi * zi));
    }
    r.Ok = true;
    r.GEText = wbcore::PlainSingle(ge);
    r.GMText = wbcore::PlainSingle(gm);
    r.GE = static_cast<float>(common::LeadingNumber(r.GEText));
    r.GM = static_cast<float>(common::LeadingNumber(r.GMText));
    r.P0.assign(static_cast<size_t>(n) + 1, 0.0f);
    for (int i = 1; i <= n; ++i) r.P0[static_cast<size_t>(i)] = At(st.work.P0, i);

    ws.LogRecordLength = 3 * n + 4;
    std::vector<float>& rec = r.Row;
    rec.assign(static_cast<size_t>(ws.LogRecordLength) + 1, 0.0f);
    rec[1] = static_cast<float>(st.models.GEModel);
    rec[2] = static_cast<float>(ws.CalcT);
    rec[3] = r.GE;
    rec[4] = r.GM;
    for (int i = 1; i <= n; ++i) {
        rec[static_cast<size_t>(4 + i)] = static_cast<float>(r.X[static_cast<size_t>(i)]);
        rec[static_cast<size_t>(4 + n + i)] = thermo::ToSingle(r.Gamma[static_cast<size_t>(i)]);
        rec[static_cast<size_t>(4 + 2 * n + i)] = r.P0[static_cast<size_t>(i)];
    }
    return r;
}

}  // namespace wbcalc
