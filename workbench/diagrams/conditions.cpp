#include "workbench/diagrams/conditions.h"

#include <cmath>
#include <utility>

#include "common/numformat.h"
#include "common/textfile.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/diagramkinds.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/numtext.h"

namespace wbdiag {

namespace {

using wbcore::MsgIcon;
const char* const kNoExec = "Ausführung nicht möglich";
const char* const kFugacity =
    "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden.";
const char* const kFugacityModels =
    "In dieser Situation sollte besser das Fugazitätskonzept verwendet werden (=> Modelle).";

// Short number form of a 32-bit value (" 562.05", " .5").

std::string Name(const wbcore::WorkbenchState& ws, int k) {
    return ws.thermo.mix.ComponentInfo[k].Name.trimmed();
}

std::string WagnerLine(const wbcore::WorkbenchState& ws, int k) {
    return thermo::CodeView(ws.thermo.mix.P0EquationCode[k]) == "WAG"
               ? "(Vermeiden Sie hier die WAGNER-Dampfdruckgleichung)"
               : "";
}

// The vapour-pressure equation used beyond the critical point: a warning,
// with the tip to show the critical mark when one is named.
ConditionMessage BeyondCritical(const std::string& M, const char* mark, const char* tail) {
    const std::string tip =
        mark ? std::string("Tipp: Fügen Sie zur Orientierung \"Markierung ") + mark + "\" ein.\n"
             : std::string();
    return {MsgIcon::Exclamation, "Warnung",
            M +
                "\nAchtung: Die Dampfdruckgleichung wird über den kritischen Punkt hinaus "
                "benutzt!\n" +
                tip + "\n" + tail};
}

void CheckIsotherm(const wbcore::WorkbenchState& ws, double T, ConditionCheck& c) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const bool twoComps = mix.NumComponents >= 2;
    const std::string w1 =
        "keine Beurteilung möglich, ob sich T im unterkritischen Bereich befindet.\n"
        "(nicht alle Tcr verfügbar)";
    if (mix.TcMax == 0) {
        c.messages.push_back({MsgIcon::Exclamation, "Warnung", w1});
    } else if (T > mix.TcMax && twoComps) {
        if (mix.CriticalTemperature[1] > 0 && mix.CriticalTemperature[2] > 0) {
            c.messages.push_back(
                {MsgIcon::Critical, kNoExec,
                 "Die kritischen Temperaturen beider Komponenten sind überschritten.\n"
                 "Tcr(1)/K =" +
                     wbcore::PlainSingle(mix.CriticalTemperature[1]) +
                     ", Tcr(2)/K =" + wbcore::PlainSingle(mix.CriticalTemperature[2])});
            c.outcome = ConditionOutcome::Refused;
            return;
        }
        c.messages.push_back({MsgIcon::Exclamation, "Warnung", w1});
    }
    int k = 0;
    for (int i = 1; i <= 2 && twoComps && k == 0; ++i)
        if (mix.CriticalTemperature[i] > 0 && mix.CriticalTemperature[i] < T) k = i;
    if (k == 0) return;
    const std::string M =
        "Die kritische Temperatur von " + Name(ws, k) +
        " ist überschritten (T(crit) = " + wbcore::PlainSingle(mix.CriticalTemperature[k]) + " K).";
    if (ws.thermo.models.PhiPhiConcept != 0) {
        c.messages.push_back({MsgIcon::Exclamation, "Hinweis", M + "\n"});
        return;
    }
    short dev = 0;
    const float p0 =
        thermo::VapourPressure(ws.thermo, k, T, thermo::CodeView(mix.P0EquationCode[k]), dev);
    if (p0 == 0) {
        c.messages.push_back(
            {MsgIcon::Critical, kNoExec,
             M +
                 "\nDie verwendete Dampfdruckgleichung ist für die angegebene Temperatur nicht "
                 "brauchbar.\n" +
                 WagnerLine(ws, k) + "\n\n" + kFugacity});
        c.outcome = ConditionOutcome::Refused;
        return;
    }
    c.messages.push_back(
        BeyondCritical(M, ws.DiagramType == thermo::kPxIsotherm ? "p(crit)" : nullptr, kFugacity));
}

void CheckIsobar(const wbcore::WorkbenchState& ws, double P, bool distillation, ConditionCheck& c) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const bool twoComps = mix.NumComponents >= 2;
    if (P > mix.PcMax && mix.PcMax >= 1e-6 && twoComps) {
        c.messages.push_back(
            {MsgIcon::Critical, kNoExec,
             "Die kritischen Drücke beider Komponenten sind überschritten.\npcr(1)/kPa =" +
                 wbcore::PlainSingle(mix.CriticalPressure[1]) +
                 ", pcr(2)/kPa =" + wbcore::PlainSingle(mix.CriticalPressure[2])});
        c.outcome = ConditionOutcome::Refused;
        return;
    }
    int k = 0;
    for (int i = 1; i <= 2 && twoComps && k == 0; ++i)
        if (mix.CriticalPressure[i] >= 1e-6 && mix.CriticalPressure[i] < P) k = i;
    if (k != 0) {
        const std::string M =
            "Der kritische Druck von " + Name(ws, k) +
            " ist überschritten (p(crit) = " + wbcore::PlainSingle(mix.CriticalPressure[k]) +
            " kPa).";
        if (ws.thermo.models.PhiPhiConcept != 0) {
            c.messages.push_back({MsgIcon::Exclamation, "Hinweis", M + "\n"});
        } else {
            short dev = 0, failed = 0;
            const float ts = thermo::SaturationT(
                ws.thermo, k, P, thermo::CodeView(mix.P0EquationCode[k]), dev, failed);
            if (ts == 0) {
                c.messages.push_back(
                    {MsgIcon::Critical, kNoExec,
                     M + "\nDie verwendete Dampfdruckgleichung ist hier nicht brauchbar.\n" +
                         WagnerLine(ws, k) + "\n\n" + kFugacityModels});
                c.outcome = ConditionOutcome::Refused;
                return;
            }
            c.messages.push_back(BeyondCritical(
                M, ws.DiagramType == thermo::kTxIsobar ? "T(crit)" : nullptr, kFugacityModels));
        }
    }
    // McCabe-Thiele only for homogeneous systems: a three-phase point between
    // the two boiling temperatures at the head pressure refuses.
    if (ws.DiagramType == thermo::kXyIsobar && distillation && twoComps) {
        thermo::ThermoState st = ws.thermo;  // the search uses the work arrays
        short dev = 0, failed = 0;
        double T1 =
            thermo::SaturationT(st, 1, P, thermo::CodeView(mix.P0EquationCode[1]), dev, failed);
        double T2 =
            thermo::SaturationT(st, 2, P, thermo::CodeView(mix.P0EquationCode[2]), dev, failed);
        if (T1 > T2) std::swap(T1, T2);
        double T3 = 0, xa = 1e-5, xb = 0.99999;
        std::string msg;
        if (T1 > 0 && thermo::FindThreePhaseT(st, P, T1, T2, T3, xa, xb, st.work.KValues, msg)) {
            c.messages.push_back({MsgIcon::Critical, kNoExec,
                                  "Destillationsberechnungen werden nur für homogene\n"
                                  "Systeme (ohne Mischungslücke) ausgeführt."});
            c.outcome = ConditionOutcome::RefusedAndClosed;
        }
    }
}

}  // namespace

bool ConditionEntryValid(const wbcore::WorkbenchState& ws, double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 3.0e38) return false;
    switch (ws.DiagramMode) {
        case wbcore::kIsotherm:
            return v + ws.TInOffset > 0.9;
        case wbcore::kIsobar:
            return v > 0;  // a pressure must be positive
        case wbcore::kIsoster:
            return v >= 0 && v <= 1;
        default:
            return true;
    }
}

ConditionCheck CheckConditions(const wbcore::WorkbenchState& ws, const ConditionEntry& entry,
                               bool distillation) {
    ConditionCheck c;
    if (!ConditionEntryValid(ws, entry.Value)) return c;
    c.outcome = ConditionOutcome::Accepted;
    if (ws.DiagramMode == wbcore::kIsotherm)
        CheckIsotherm(ws, entry.Value + ws.TInOffset, c);
    else if (ws.DiagramMode == wbcore::kIsobar)
        CheckIsobar(ws, entry.Value, distillation, c);
    return c;
}

int RealDiagramType(int DiagramType, bool isotherm, bool lnGammaPlot) {
    switch (DiagramType) {
        case thermo::kVolatilityChoice:
            return isotherm ? thermo::kVolatilityIsotherm : thermo::kVolatilityIsobar;
        case thermo::kKValuesChoice:
            return isotherm ? thermo::kKValuesIsotherm : thermo::kKValuesIsobar;
        case thermo::kGammaChoice:
            if (lnGammaPlot) return isotherm ? thermo::kLnGammaIsotherm : thermo::kLnGammaIsobar;
            return isotherm ? thermo::kGammaIsotherm : thermo::kGammaIsobar;
        default:
            return DiagramType;
    }
}

void ApplyConditions(wbcore::WorkbenchState& ws, const ConditionEntry& entry) {
    switch (ws.DiagramMode) {
        case wbcore::kIsotherm: {
            ws.FixedTemperature = entry.Value + ws.TInOffset;
            ws.FuncUnitFactor = wbcore::FuncUnitFactorAt(ws.FuncUnit, ws.FixedTemperature);
            break;
        }
        case wbcore::kIsobar:
            ws.FixedPressure = entry.Value;
            break;
        case wbcore::kIsoster:
            ws.FixedX2 = entry.Value;
            break;
        default:
            break;
    }
    ws.DiagramType = RealDiagramType(ws.DiagramType, entry.Isotherm, ws.LnGammaPlot != 0);
    ws.DrawRealCurve = entry.RealCurve ? -1 : 0;
}

}  // namespace wbdiag
