#include "wbcore/fitexchange.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "common/freeformat.h"
#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "common/vapourmodels.h"
#include "thermo/solvers/pointcalc.h"
#include "wbcore/exchange_lines.h"
#include "wbcore/filetext.h"
#include "wbcore/modelnames.h"
#include "wbcore/workbench_state.h"

namespace wbcore {

const std::array<ParamPlace, 12> kFitRowPlace = {{{1, 1, 2},
                                                  {2, 1, 2},
                                                  {1, 2, 1},
                                                  {2, 2, 1},
                                                  {3, 1, 2},
                                                  {4, 1, 2},
                                                  {3, 2, 1},
                                                  {4, 2, 1},
                                                  {5, 1, 2},
                                                  {6, 1, 2},
                                                  {5, 2, 1},
                                                  {6, 2, 1}}};

namespace {

using common::ExchangeReal;

float BoxValue(const std::string& text) {
    float v = 0;
    common::RoundToSingle(common::LeadingNumber(text), v);
    return v;
}

int ActivePoints(const WorkbenchState& ws) {
    int n = 0;
    for (int i = 1; i <= ws.ExpCount && i < static_cast<int>(ws.ExpPoints.size()); ++i)
        if (ws.ExpPoints[i].Active == 0) ++n;
    return n;
}

// T/K, p/kPa, x2(L), x2(V) in fields of 14 columns starting at 1, 15, 29, 43.
void PointLines(std::string& out, const WorkbenchState& ws) {
    for (int i = 1; i <= ws.ExpCount && i < static_cast<int>(ws.ExpPoints.size()); ++i) {
        const ExpPointRec& p = ws.ExpPoints[i];
        if (p.Active != 0) continue;
        std::string line;
        for (float v : {p.T, p.P, p.X2L, p.X2V}) {
            std::string f = ExchangeReal(v);
            if (!line.empty()) line.resize(((line.size() + 13) / 14) * 14, ' ');
            line += f;
        }
        Line(out, line);
    }
}

void ComponentBlock(std::string& out, const WorkbenchState& ws, int i) {
    const auto& m = ws.thermo.mix;
    for (float v :
         {m.MolarMass[i], m.CriticalTemperature[i], m.CriticalPressure[i], m.CriticalDensity[i],
          m.AcentricFactor[i], m.ComponentInfo[i].UniquacR, m.ComponentInfo[i].UniquacQ})
        Real(out, v);
    const thermo::LiquidDensityRec& d = m.LiquidDensityCoeffs[i];
    for (float v : {d.A, d.B, d.C, d.D, d.E, d.F, d.G, d.Tc}) Real(out, v);
    Line(out, ws.thermo.models.WilsonVolumeFixed == -1 ? "-1" : "0");
    Real(out, m.WilsonVolumes[i]);
    const std::string code = m.P0EquationCode[i].str();
    Line(out, code);
    std::vector<float> c;
    if (code == "AUG") c = {m.AugustCoeffs[i].A, m.AugustCoeffs[i].B};
    if (code == "ALP")
        c = {m.AntoineLowCoeffs[i].A, m.AntoineLowCoeffs[i].B, m.AntoineLowCoeffs[i].C};
    if (code == "AHP")
        c = {m.AntoineHighCoeffs[i].A, m.AntoineHighCoeffs[i].B, m.AntoineHighCoeffs[i].C};
    if (code == "FRO") {
        const auto& f = m.FrostKalkwarfCoeffs[i];
        c = {f.A, f.B, f.C, f.D, f.E, f.F, f.G, f.H, f.I};
    }
    if (code == "WAG") {
        const auto& w = m.WagnerCoeffs[i];
        c = {w.A1, w.A2, w.A3, w.N3, w.A4, w.N4, w.A5, w.N5, w.Tc, w.Pc};
    }
    for (float v : c) Real(out, v);
}

// The records after the objective: 1 when no minimum was reached, else 0;
// the number of parameters on a bound and, for each, its row + 1, negative
// on the lower bound. A result without them says nothing more; records that
// are there hold these values or the file is not read.
bool ReadFitEnd(common::FreeFormatReader& rd, FitRunResult& end) {
    int falls = 0, count = 0;
    const common::FreeStatus st = rd.ReadInt16(falls);
    if (st == common::FreeStatus::EndOfFile) return true;
    if (st != common::FreeStatus::Ok || (falls != 0 && falls != 1)) return false;
    if (rd.ReadInt16(count) != common::FreeStatus::Ok || count < 0 || count > 12) return false;
    end.HasEnd = true;
    end.StillFalls = falls == 1;
    for (int k = 0; k < count; ++k) {
        int b = 0;
        if (rd.ReadInt16(b) != common::FreeStatus::Ok || b == 0 || b < -12 || b > 12) return false;
        end.OnBound.push_back({std::abs(b) - 1, b > 0});
    }
    return true;
}

bool WriteExchange(const std::filesystem::path& folder, const std::string& name,
                   const std::string& text, std::string& error) {
    std::filesystem::path file = common::FindFileNoCase(folder, name);
    if (file.empty()) file = folder / name;
    std::error_code ec;
    if (!WriteAnsiFile(file, text, ec)) {
        error = common::WriteFailureText(file, ec);
        return false;
    }
    error.clear();
    return true;
}

}  // namespace

void TakeFitRows(FitSettings& fit, const std::array<std::array<std::string, 3>, 12>& boxes,
                 bool notTDependent) {
    for (int j = 0; j < 12; ++j) {
        fit.FitStart[j] = BoxValue(boxes[j][0]);
        fit.FitBoundLow[j] = BoxValue(boxes[j][1]);
        fit.FitBoundHigh[j] = BoxValue(boxes[j][2]);
        if (notTDependent && j % 3 != 0) {
            fit.FitFixed[j] = -1;
            fit.FitStart[j] = 0;
        }
    }
}

bool HasVapourCompositions(const WorkbenchState& ws) {
    float sum = 0;
    for (int i = 1; i <= ws.ExpCount && i < static_cast<int>(ws.ExpPoints.size()); ++i)
        sum += ws.ExpPoints[i].X2V;
    return sum >= 1e-6f;
}

std::string FitInputText(const WorkbenchState& ws, const FitSettings& fit) {
    std::string out;
    for (int j = 0; j < 12; ++j) {
        Line(out, common::PrintInt(fit.FitFixed[j]));
        Real(out, fit.FitStart[j]);
        Real(out, fit.FitBoundLow[j]);
        Real(out, fit.FitBoundHigh[j]);
    }
    const auto& md = ws.thermo.models;
    Line(out, common::PlainInt(md.GEModel));
    Line(out, common::PlainInt(md.VapourModel));
    for (auto [k, i, j] : {ParamPlace{7, 1, 2}, {8, 1, 2}, {7, 2, 1}, {8, 2, 1}})
        Real(out, md.BinaryParams(k, i, j));
    Line(out, common::PrintInt(fit.FitType));
    Line(out, common::PrintInt(ActivePoints(ws)));
    PointLines(out, ws);
    ComponentBlock(out, ws, 1);
    ComponentBlock(out, ws, 2);
    return out;
}

std::string FitzInputText(const WorkbenchState& ws, const FitSettings& fit) {
    std::string out;
    auto four = [&](auto value) {
        std::string line;
        for (int c = 0; c < 4; ++c) line += value(c) + ",";
        Line(out, line);
    };
    for (int g = 0; g < 3; ++g) {
        const int r = 4 * g;
        four([&](int c) { return common::GeneralNumber(fit.FitStart[r + c], 7); });
        four([&](int c) { return common::GeneralNumber(fit.FitBoundHigh[r + c], 7); });
        four([&](int c) { return common::GeneralNumber(fit.FitBoundLow[r + c], 7); });
        four([&](int c) { return common::PlainInt(fit.FitFixed[r + c]); });
    }
    for (int g = 0; g < 3; ++g)
        for (const char* l : {"0,0,0,0", "0,0,0,0", "0,0,0,0", "-1,-1,-1,-1"}) Line(out, l);
    Line(out, common::PlainInt(fit.FitType));
    Line(out, common::PlainInt(ActivePoints(ws)));
    PointLines(out, ws);
    const auto& m = ws.thermo.mix;
    for (int i = 1; i <= 2; ++i) {
        std::string line;
        for (float v : {m.CriticalTemperature[i], m.CriticalPressure[i], m.AcentricFactor[i],
                        m.ComponentInfo[i].UniquacR, m.ComponentInfo[i].UniquacQ})
            line += (line.empty() ? "" : ",") + ExchangeReal(v);
        Line(out, line);
    }
    const auto& md = ws.thermo.models;
    const int code = md.GeRuleModelCode == common::kWilson    ? 4
                     : md.GeRuleModelCode == common::kUniquac ? 5
                                                              : 1;
    Line(out, common::PlainInt(md.EosCode) + "," + common::PlainInt(md.MixingRuleCode) + ",1,1,1," +
                  common::PlainInt(code));
    return out;
}

bool WriteFitInputFile(const WorkbenchState& ws, const FitSettings& fit,
                       const std::filesystem::path& folder, std::string& error) {
    return WriteExchange(folder, FitInputName(false), FitInputText(ws, fit), error);
}

bool WriteFitzInputFile(const WorkbenchState& ws, const FitSettings& fit,
                        const std::filesystem::path& folder, std::string& error) {
    return WriteExchange(folder, FitInputName(true), FitzInputText(ws, fit), error);
}

std::string FitVapourModelRefusal(int vapourModel) {
    if (common::FitVapourModel(vapourModel)) return {};
    const std::string known = VapourModelName(vapourModel);
    const std::string name = known.empty() ? "Code " + std::to_string(vapourModel) : known;
    return "Die Dampfphasenkorrektur \"" + name +
           "\" aus dem Fenster \"Modelle\" kann GRADUX nicht berechnen.\r\nWählen Sie unter "
           "\"Dampfphasenkorrektur:\" eine der angebotenen.";
}

const char* FitProgramName(bool phiPhi) { return phiPhi ? "graduxz" : "gradux"; }
const char* FitInputName(bool phiPhi) { return phiPhi ? "TO_FITZ.DAT" : "TO_FIT.DAT"; }
const char* FitResultName(bool phiPhi) { return phiPhi ? "FROM_FITZ.DAT" : "FROM_FIT.DAT"; }

bool ReadFitResultFile(WorkbenchState& ws, const std::filesystem::path& folder, bool phiPhi,
                       FitRunResult& result) {
    const std::filesystem::path file = common::FindFileNoCase(folder, FitResultName(phiPhi));
    std::vector<std::string> lines;
    if (file.empty() || !ReadAnsiLines(file, lines)) return false;
    common::FreeFormatReader rd(std::move(lines));
    const int n = ws.thermo.mix.NumComponents;
    const int kLast = phiPhi ? 11 : 9;
    thermo::BinaryParamTable read = ws.thermo.models.BinaryParams;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = 1; k <= kLast; k += 2)
                for (auto [kk, a, b] :
                     {ParamPlace{k, i, j}, {k + 1, i, j}, {k, j, i}, {k + 1, j, i}}) {
                    double v = 0;
                    if (rd.ReadDouble(v) != common::FreeStatus::Ok || !std::isfinite(v))
                        return false;
                    if (kk <= 6) read(kk, a, b) = v;
                }
    int count = 0;
    float objective = 0;
    if (rd.ReadInt16(count) != common::FreeStatus::Ok) return false;
    if (rd.ReadSingle(objective) != common::FreeStatus::Ok) return false;
    // GRADUX counts at least the final evaluation; an objective near its
    // penalty for a point without a value is a failed fit, not a result.
    if (count < 1 || !std::isfinite(objective) || !(std::fabs(objective) < kFitPenaltyOrder))
        return false;
    FitRunResult end;
    if (!ReadFitEnd(rd, end)) return false;
    ws.thermo.models.BinaryParams = read;
    end.FitEvalCount = count;
    end.FitObjective = objective;
    result = end;
    return true;
}

ConsistencyOutcome CalcConsistencyPoints(WorkbenchState& ws, float& meanAbsDeviation, float& bias) {
    ConsistencyOutcome out;
    out.Points.assign(static_cast<std::size_t>(std::max(ws.ExpCount, 0)) + 1, CurvePointRec{});
    float S = 0, A = 0;
    thermo::DiagramPointContext ctx;
    ctx.DiagramMode = kIsotherm;
    ctx.TOutOffset = ws.TOutOffset;
    ctx.FuncUnitFactor = ws.FuncUnitFactor;
    ctx.Gap = {ws.GapFound, ws.GapApplicable, ws.DrawRealCurve, ws.GapX1,
               ws.GapX2,    ws.GapY1,         ws.GapY2,         ws.GapVapour};
    for (int i = 1; i <= ws.ExpCount && i < static_cast<int>(ws.ExpPoints.size()); ++i) {
        const ExpPointRec& p = ws.ExpPoints[i];
        if (!(p.X2V != 0 || p.X2L <= 0)) continue;
        const thermo::DiagramPointResult r =
            thermo::EvalDiagramPoint(ws.thermo, ctx, thermo::kConsistency, p.X2L, p.T, 0, 0, 1, 2);
        if (r.Invalid1 != 0 || !std::isfinite(r.Value1)) {
            ++out.Failed;
            continue;
        }
        const float d = static_cast<float>(static_cast<double>(p.X2V) - r.Value1);
        ++out.Used;
        out.Points[out.Used].X = p.X2L;
        out.Points[out.Used].Y = d;
        S += d;
        A += std::fabs(d);
    }
    out.Enough = out.Used > 3;
    if (out.Enough) {
        out.Points[0].X = static_cast<float>(out.Used);
        meanAbsDeviation = A / out.Used;
        bias = S / out.Used;
    } else {
        // Too few points: nothing is drawn.
        for (auto& p : out.Points) p = CurvePointRec{};
    }
    return out;
}

}  // namespace wbcore
