/*
 * Checks the input of a stage calculation, derives the operating lines and the minimum reflux
 * ratio, and later turns the drawn stages into temperatures and a protocol row. McCabeCalculate
 * runs first and leaves slopes, intercepts and heat ratio in the shared state, where the caller
 * picks them up for drawing. McCabeResults then takes the stage counts from that drawing.
 * Compositions in the state are in the dialog's basis, mass or mole, and refer to the diagram's
 * component 2; they are converted where mole fractions are needed.
 */
#include "workbench/calcdialogs/mccabe.h"

#include <cmath>

#include "common/numformat.h"
#include "thermo/properties/pureprops.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/solvers.h"
#include "wbcore/numtext.h"

namespace wbcalc {

namespace {

const char* const kRange = "Eingabekonzentrationen müssen im Bereich 0 < x < 1 sein.";
const char* const kOrder = "Beachten Sie:\r\n- 0 < x2 <1\r\n- x2(Sumpf) <= x2(Feed) < x2(Kopf)";
const char* const kRefluxPositive = "Das Rücklaufverhältnis muss größer 0 sein.";
const char* const kAzeoLimit = "max. Iterationszahl bei Azeotropkontrolle überschritten";
const char* const kBoilingOrder =
    "Rechts muss die leichterflüchtige Komponente stehen!\r\n"
    "Vertauschen Sie die Komponenten mittels Button 1<=>2.";
const char* const kHeatHint = "(Tipp: Checkbox \"delta(LV)H berücksichtigen\" abschalten)";

// Gives 0 for an index outside the list instead of reading past it.
float Molar(const wbcore::WorkbenchState& ws, int i) {
    const auto& m = ws.thermo.mix.MolarMass;
    return i >= 0 && static_cast<std::size_t>(i) < m.size() ? m[static_cast<std::size_t>(i)] : 0;
}

// Mole fraction of the diagram's component 2 from the dialog's basis.
double ToMole(const wbcore::WorkbenchState& ws, double w) {
    if (ws.CompositionBasis != wbcore::kMassFractions) return w;
    return MassToMoleFraction(w, Molar(ws, ws.Component1Index), Molar(ws, ws.Component2Index));
}

}  // namespace

double BoilingT(const wbcore::WorkbenchState& ws, int i, double p) {
    const auto& codes = ws.thermo.mix.P0EquationCode;
    // Component numbers start at 1, so 0 and numbers past the list give 0, meaning no temperature.
    if (i < 1 || static_cast<std::size_t>(i) >= codes.size()) return 0;
    short dev = 0, failed = 0;
    return thermo::SaturationT(ws.thermo, i, p, codes[static_cast<std::size_t>(i)].str(), dev,
                               failed);
}

// Returns at once for a value out of range, a missing heat or an azeotrope search that hit its
// limit. Other objections are collected in pending and stop the run before the lines are computed.
// After ChecksPassed is set a message can still follow, when the minimum ratio fails or is not
// below the chosen one.
McCabeRun McCabeCalculate(wbcore::WorkbenchState& ws, bool heatWanted, bool batch,
                          const EquilibriumY& equilibrium) {
    McCabeRun run;
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    // Boxes in the order top, feed, bottom; the feed box is hidden in batch operation.
    for (int k = 0; k < 3; ++k) {
        if (k == 1 && batch) continue;
        const float v = k == 0 ? ws.McTopX : k == 1 ? ws.McFeedX : ws.McBottomX;
        if (v <= 0 || v >= 1) {
            run.Message = kRange;
            return run;
        }
    }

    ws.McHeatFlag = heatWanted ? wbcore::kTrue : wbcore::kFalse;
    if (heatWanted) {
        // Both heats are taken at the mean of the two boiling points, for example 362 K for 351 K
        // and 373 K.
        const double Tm =
            (BoilingT(ws, c1, ws.FixedPressure) + BoilingT(ws, c2, ws.FixedPressure)) / 2;
        const int h2 = thermo::HeatOfVaporization(ws.thermo, c2, Tm);
        const int h1 = thermo::HeatOfVaporization(ws.thermo, c1, Tm);
        // Without both heats the corrected operating line has no meaning.
        if (h1 == 0 || h2 == 0) {
            run.Message = "Die Verdampfungsenthalpie der Komponente " +
                          std::to_string(h1 == 0 ? c1 : c2) + " ist nicht berechenbar.\r\n" +
                          kHeatHint;
            return run;
        }
        const float diff = static_cast<float>(h1 - h2);
        // Heats of 40000 and 38000 give 40000 / 2000 = 20; with the two exchanged the ratio is
        // -19. Equal heats would divide by zero, so a very large number stands for the ratio.
        ws.McHeatRatio =
            diff != 0 ? static_cast<float>(static_cast<double>(h1) / (h1 - h2)) : 1e10f;
    }
    ws.McBatch = batch ? wbcore::kTrue : wbcore::kFalse;

    const float xD = ws.McTopX, xF = ws.McFeedX, xB = ws.McBottomX;
    bool rangeOk = xD > 0 && xD < 1 && xB > 0 && xB < 1 && xD > xB;
    // The feed may equal the bottom composition but must stay below the top one. In batch
    // operation it is not looked at, as the dialog keeps it at 0 there.
    if (!batch) rangeOk = rangeOk && xF > 0 && xF < 1 && xD > xF && xB <= xF;
    // Holds a single message. A later check overwrites an earlier one, so an azeotrope or a wrong
    // boiling order is reported in place of a wrong composition order or ratio.
    std::string pending;
    if (!rangeOk)
        pending = kOrder;
    else if (ws.McReflux <= 0)
        pending = kRefluxPositive;

    double xaz = 0;
    short kind = 0, status = 0;
    const bool found = thermo::IsBinaerAzeotrop(ws.thermo, thermo::kIsobar, {}, ws.FixedTemperature,
                                                ws.FixedPressure, xaz, kind, status);
    if (status == -1) {
        run.Message = kAzeoLimit;
        return run;
    }
    if (found) {
        // With the components exchanged the fraction counts for the other one, so 0.9 becomes 0.1.
        // This comes before the mass conversion, which expects the fraction of c2.
        if (c1 == 2) xaz = 1 - xaz;
        if (ws.CompositionBasis == wbcore::kMassFractions)
            xaz = MoleToMassFraction(xaz, Molar(ws, c1), Molar(ws, c2));
        const bool pressureMax = kind == -1;
        // With a pressure maximum both compositions must lie at or below the azeotrope: at 0.9 a
        // top value of 0.95 is refused and 0.85 passes. With kind 0 they must lie at or above it,
        // so the bottom value decides.
        if ((pressureMax && xaz < xD) || (kind == 0 && xaz > xB)) {
            const std::string n = std::to_string(c2);
            const std::string s = ws.CompositionBasis == wbcore::kMassFractions ? "ksi" : "x";
            pending =
                "Zwischen Kopf- und Sumpfkonzentration darf kein azeotroper Punkt liegen!\r\n";
            pending += "Kopf- und Sumpfkonzentrationen x" + n +
                       (pressureMax ? " müssen kleiner als die Azeotropkonzentration sein."
                                    : " müssen größer als die Azeotropkonzentration sein.");
            pending += "\r\n\r\n";
            pending += pressureMax ? "Druck-Maximum-Azeotrop," : "(Temperatur-Maximum-Azeotrop,";
            pending += "\r\n Azeotropkonzentration " + s + n + "(az) = " + wbcore::PlainSingle(xaz);
            if (!pressureMax) pending += ")";
            pending +=
                "\r\n\r\nWenn Sie auf der anderen Seite des azeotropen Punkt rechnen möchten,\r\n"
                "vertauschen Sie die Komponenten (Button 1<=>2).";
        }
    } else if (BoilingT(ws, c2, ws.FixedPressure) > BoilingT(ws, c1, ws.FixedPressure)) {
        // Reached when no azeotrope was found; with one, the comparison of the pure boiling points
        // is left out.
        pending = kBoilingOrder;
    }
    if (!pending.empty()) {
        run.Message = pending;
        return run;
    }

    run.ChecksPassed = true;
    const double RV = ws.McReflux;
    // The line passes through the top composition on the diagonal: a ratio of 3 and a top of 0.95
    // give slope 0.75 and intercept 0.2375. At the dialog's start value of 1E+10 the slope rounds
    // to 1 and the intercept to 0, which is the diagonal itself.
    ws.McOpSlope = static_cast<float>(RV / (RV + 1));
    ws.McOpIntercept = (1 - ws.McOpSlope) * ws.McTopX;
    if (ws.McFeedX > ws.McBottomX) {
        // Joins the bottom point on the diagonal to the upper line at the feed. With the values
        // above, feed 0.5 and bottom 0.05, the slope is (0.6125 - 0.05) / 0.45 = 1.25 and the
        // intercept -0.0125. The condition rules out a division by zero and skips batch operation,
        // where the feed is 0.
        ws.McStripSlope = (ws.McOpSlope * ws.McFeedX + ws.McOpIntercept - ws.McBottomX) /
                          (ws.McFeedX - ws.McBottomX);
        ws.McStripIntercept = ws.McBottomX * (1 - ws.McStripSlope);
    }
    bool failed = false;
    double Rmin = 0;
    if (equilibrium)
        CalcMinReflux(ws, equilibrium, Rmin, failed);
    else
        CalcMinReflux(ws, Rmin, failed);
    if (failed) {
        run.Message = "Fehler bei der Berechnung von RV(minimal)";
        if (ws.McHeatFlag != 0) run.Message += std::string("\r\n") + kHeatHint;
        return run;
    }
    run.RminKnown = true;
    run.Rmin = Rmin;
    // Compared as floats, the precision in which the ratio is stored. An equal ratio is refused
    // too.
    if (static_cast<float>(Rmin) >= ws.McReflux)
        run.Message = "Das gewählte RV muss größer als das minimale RV sein!";
    return run;
}

bool McCabeResults(wbcore::WorkbenchState& ws, const McCabeStages& stages,
                   McCabeTemperatures& texts, std::vector<float>& rec) {
    const int c1 = ws.Component1Index, c2 = ws.Component2Index;
    const int n = ws.thermo.mix.NumComponents;
    if (c1 < 1 || c2 < 1 || c1 > n || c2 > n) return false;
    auto mixture = [&](double xDialog) {
        // Component numbers index the vector directly, so it has one slot more than components and
        // slot 0 stays 0. For two components and x2 = 0.95 it is {0, 0.05, 0.95}.
        std::vector<double> X(static_cast<std::size_t>(n) + 1, 0.0);
        const double x = ToMole(ws, xDialog);
        X[static_cast<std::size_t>(c2)] = x;
        X[static_cast<std::size_t>(c1)] = 1 - x;
        return X;
    };
    auto bubble = [&](const std::vector<double>& X, double& T) {
        std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
        y[static_cast<std::size_t>(c1)] = 1;
        T = 0;
        short warn = 0;
        double VL = 0, VV = 0;
        const double Tb = thermo::BubblePointT(ws.thermo, ws.FixedPressure, X, T, y, warn,
                                               ws.thermo.work.KValues, VL, VV);
        T = Tb;
        return Tb > 0 && std::isfinite(Tb);
    };
    auto text = [&](double T) {
        // An offset other than 0 means degrees Celsius: with 273.15, a temperature of 351.45 K
        // reads 78.30 °C.
        return common::FormatPattern(T - ws.TOutOffset, "###.00") +
               (ws.TOutOffset != 0 ? " °C" : " K");
    };
    // The bottom mixture uses the composition the last stage reached, not the one asked for, so
    // temperature and row describe the drawn result.
    const std::vector<double> top = mixture(ws.McTopX),
                              bottom = mixture(static_cast<float>(stages.ResultX)),
                              feed = mixture(ws.McFeedX);
    double Ttop = 0, Tbottom = 0;
    const bool topOk = bubble(top, Ttop);
    const bool bottomOk = bubble(bottom, Tbottom);
    // The texts are set before the return below, so the caller can show \"Fehler\" even when no
    // row is written.
    texts.Top = topOk ? text(Ttop) : "Fehler";
    texts.Bottom = bottomOk ? text(Tbottom) : "Fehler";
    texts.BottomX = "(" + std::to_string(c2) +
                    ") = " + common::FormatPattern(static_cast<float>(stages.ResultX), "0.0#####");
    // A row without both temperatures is not recorded.
    if (!topOk || !bottomOk) return false;
    if (rec.size() < 11) rec.resize(11, 0.0f);
    rec[1] = ws.McReflux;
    // Batch operation counts one section; otherwise both are added, so 5 above and 4 below the
    // feed give 9.
    rec[2] = static_cast<float>(ws.McBatch != 0 ? stages.Rect : stages.Rect + stages.Strip);
    rec[3] = static_cast<float>(feed[1]);
    // Entries 3 to 8 go by component number 1 and 2, not by c1 and c2, so exchanging the diagram's
    // axes does not exchange the columns.
    rec[4] = static_cast<float>(feed[2]);
    rec[5] = static_cast<float>(bottom[1]);
    rec[6] = static_cast<float>(bottom[2]);
    rec[7] = static_cast<float>(top[1]);
    rec[8] = static_cast<float>(top[2]);
    rec[9] = static_cast<float>(Tbottom - ws.TOutOffset);
    rec[10] = static_cast<float>(Ttop - ws.TOutOffset);
    return true;
}

}  // namespace wbcalc
