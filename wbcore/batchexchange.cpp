#include "wbcore/batchexchange.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>

#include "common/codepage.h"
#include "common/columnsize.h"
#include "common/exchangelock.h"
#include "common/fortranio.h"
#include "common/liquidmodels.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "common/units.h"
#include "common/vapourmodels.h"
#include "thermo/properties/vapourpressure.h"
#include "thermo/solvers/diagramkinds.h"
#include "wbcore/exchange_lines.h"
#include "wbcore/filetext.h"
#include "wbcore/fitexchange.h"
#include "wbcore/modelnames.h"
#include "wbcore/resultlog.h"
#include "wbcore/workbench_state.h"

namespace wbcore {

namespace {

// 0 °C in K as the single-precision temperatures of the exchange file hold it.
constexpr float kT0Single = static_cast<float>(common::kT0);

std::vector<std::string> ReadResultLines(const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    const std::filesystem::path file = common::FindFileNoCase(folder, "FROM_BATCH.DAT");
    if (file.empty() || !ReadAnsiLines(file, lines)) lines.clear();
    return lines;
}

// Splits at commas.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t c = line.find(',', start);
        f.push_back(line.substr(start, c == std::string_view::npos ? c : c - start));
        if (c == std::string_view::npos) break;
        start = c + 1;
    }
    return f;
}

// The leading number of a field of the simulator's file, read as a Fortran
// real: its exponent may also stand without the letter ("0.369790-100", the
// form of a three-digit exponent). What follows the number is not read.
bool Number(std::string_view text, float& v) {
    std::size_t a = text.find_first_not_of(' ');
    if (a == std::string_view::npos) return false;
    text = text.substr(a);
    const auto digit = [&text](std::size_t k) {
        return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]));
    };
    std::size_t k = text[0] == '-' || text[0] == '+' ? 1 : 0;
    const std::size_t first = k;
    while (digit(k)) ++k;
    if (k < text.size() && text[k] == '.') ++k;
    while (digit(k)) ++k;
    if (k == first || (k == first + 1 && text[first] == '.')) return false;
    std::size_t e = k;
    if (e < text.size() && std::strchr("EeDd", text[e]) != nullptr) ++e;
    if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
    if (digit(e)) {
        k = e;
        while (digit(k)) ++k;
    }
    double d = 0;
    return common::ReadFortranReal(text.substr(0, k), 1, static_cast<int>(k), 0, d) &&
           common::RoundToSingle(d, v);
}

int N(const WorkbenchState& ws) { return ws.thermo.mix.NumComponents; }

}  // namespace

void ApplyBatchDefaults(WorkbenchState& ws) {
    if (ws.BatchStageCount == 0) ws.BatchStageCount = 10;
    if (ws.BatchRefluxRatio == 0) ws.BatchRefluxRatio = 1;
    if (ws.BatchResiduePercent == 0) ws.BatchResiduePercent = 1;
    if (ws.BatchFractionCount == 0) ws.BatchFractionCount = 5;
    if (ws.BatchTimeSteps == 0) ws.BatchTimeSteps = 100;
    if (ws.BatchMaxIterations == 0) ws.BatchMaxIterations = 500;
    if (ws.BatchTolerance == 0) ws.BatchTolerance = 1e-4f;
}

std::string BatchVapourModelRefusal(int vapourModel) {
    if (common::BatchVapourModel(vapourModel)) return {};
    const std::string known = VapourModelName(vapourModel);
    const std::string name = known.empty() ? "Code " + std::to_string(vapourModel) : known;
    return "Für die Batch-Destillation ist die Dampfphasenkorrektur\r\n\"" + name +
           "\" nicht implementiert;\r\ndie Batch-Simulation rechnet die Dampfphase nur ideal\r\n"
           "oder mit der Virialgleichung.\r\nWählen Sie im Fenster \"Modelle\" ein anderes "
           "Modell. ";
}

BatchInputCheck CheckBatchInput(const WorkbenchState& ws, const BatchInput& in) {
    BatchInputCheck c;
    c.input = in;
    // The model window can choose an equation of state, which the simulator
    // would refuse after its start.
    c.refusal = BatchVapourModelRefusal(ws.thermo.models.VapourModel);
    if (!c.refusal.empty()) return c;
    const auto& feed = ws.thermo.mix.FeedAmounts;
    double sum = 0;
    for (int i = 1; i <= N(ws) && i < static_cast<int>(feed.size()); ++i) sum += feed[i];
    auto refuse = [&c](const char* message, int tab, bool filling = false) {
        c.refusal = message;
        c.tab = tab;
        c.showFilling = filling;
        return c;
    };
    if (!(sum > 0)) return refuse("noch keine Angaben zur Füllung der Destillationsblase", 1, true);
    for (int i = 1; i <= N(ws) && i < static_cast<int>(feed.size()); ++i)
        if (feed[i] < 0) {
            refuse("", 1, true);
            c.refusal = "die Menge von " + ws.thermo.mix.ComponentInfo[i].Name.trimmed() +
                        " (Zeile " + std::to_string(i) +
                        ") in der Füllung der Destillationsblase ist negativ";
            return c;
        }
    if (!(c.input.Tolerance > 0)) c.input.Tolerance = 1e-5f;
    static_assert(common::kMaxStages == 100, "the message names the limit");
    if (in.StageCount < 1 || in.StageCount > common::kMaxStages)
        return refuse("die Zahl der theoretischen Böden muss zwischen 1 und 100 liegen", 0);
    if (!(in.RefluxRatio > 0)) return refuse("noch kein Rücklaufverhältnis angegeben", 0);
    if (in.ResiduePercent < 1 || in.ResiduePercent > 99)
        return refuse("Restgehalt muss zwischen 1 und 99 % liegen", -1);
    // The result file holds at most 9999 steps; the record at most what
    // the fraction count needs; OSTRELBATCH books at most kMaxFractions.
    if (in.FractionCount < 0)
        return refuse("die Zahl der Kopffraktionen darf nicht negativ sein", 0);
    static_assert(common::kMaxFractions == 100, "the message names the limit");
    if (in.FractionCount > common::kMaxFractions)
        return refuse("die Zahl der Kopffraktionen darf höchstens 100 betragen", 0);
    if (in.TimeSteps < 1 || in.TimeSteps > kMaxBatchTimeSteps)
        return refuse("die Zahl der Zeitschritte muss zwischen 1 und 9999 liegen", -1);
    if (in.TimeSteps < 100)
        c.warnings.push_back("geringere Schrittzahl bedeutet ungenauere Berechnung");
    if (in.TimeSteps > 300) c.warnings.push_back("hohe Schrittzahl bedeutet hohe Rechenzeit");
    c.ok = true;
    return c;
}

void ApplyBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const BatchInput& in,
                     std::vector<float>& row) {
    ws.BatchMaxIterations = in.MaxIterations;
    ws.BatchTolerance = in.Tolerance;
    vars.HeadTEstimate = in.HeadTEstimate;
    vars.BottomTEstimate = in.BottomTEstimate;
    ws.BatchStageCount = in.StageCount;
    ws.BatchPressureDrop = in.PressureDrop;
    ws.BatchRefluxRatio = in.RefluxRatio;
    ws.BatchDuration = in.Duration;
    ws.BatchResiduePercent = in.ResiduePercent;
    ws.BatchFractionCount = in.FractionCount;
    ws.BatchTimeSteps = in.TimeSteps;
    const int n = N(ws);
    ws.DistLogRecordLength = n + (n + 5) * in.FractionCount + 2;
    row.assign(static_cast<std::size_t>(ws.DistLogRecordLength) + 1, 0.0f);
}

void BatchTemperatureEstimates(WorkbenchState& ws, BatchWindowVars& vars) {
    auto& mix = ws.thermo.mix;
    const int n = N(ws);
    int lo = 1, hi = 1;
    for (int i = 2; i <= n; ++i) {
        if (mix.BoilingTemperature[i] < mix.BoilingTemperature[lo]) lo = i;
        if (mix.BoilingTemperature[i] > mix.BoilingTemperature[hi]) hi = i;
    }
    auto sat = [&](int i, short& failed) {
        short dev = 0;
        failed = 0;
        const std::string code = mix.P0EquationCode[i].str();
        return thermo::SaturationT(ws.thermo, i, ws.FixedPressure, code, dev, failed);
    };
    short f1 = 0, f2 = 0;
    const float tLo = sat(lo, f1);
    const float tHi = sat(hi, f2);
    vars.HeadTEstimate = std::floor(tLo - kT0Single);
    vars.BottomTEstimate = std::floor(tHi - kT0Single);
    if (f2 != 0 || tHi <= 0 || vars.HeadTEstimate >= vars.BottomTEstimate) {
        vars.HeadTEstimate = 60;
        vars.BottomTEstimate = 80;
    }
}

std::string BatchGroupLine(const std::string& groups) {
    const std::string s = groups + ",";
    std::vector<std::string> cells;
    for (int c = 0; c < 7; ++c) {
        const std::size_t pos = static_cast<std::size_t>(6 * c);
        if (pos >= s.size()) break;
        std::string cell = s.substr(pos, 5);
        if (common::LeadingNumber(cell) == 0) continue;
        const auto a = cell.find_first_not_of(' ');
        const auto b = cell.find_last_not_of(' ');
        cells.push_back(cell.substr(a, b - a + 1));
    }
    if (cells.empty()) return {};
    std::string line = common::PlainInt(static_cast<long long>(cells.size()));
    for (const auto& c : cells) line += "," + c;
    return line;
}

bool BatchInputText(WorkbenchState& ws, BatchWindowVars& vars, std::string& out,
                    std::string& error) {
    out.clear();
    const auto& md = ws.thermo.models;
    const auto& mix = ws.thermo.mix;
    const int n = N(ws);
    Line(out, common::PrintInt(n));
    Line(out, common::PrintInt(md.GEModel));
    Line(out, common::PrintInt(md.ParameterUnit(md.GEModel)));
    Line(out, common::PrintInt(md.VapourModel));
    Real(out, ws.FixedPressure);
    Real(out, ws.BatchPressureDrop);
    Line(out, common::PrintInt(ws.BatchStageCount));
    Real(out, ws.BatchRefluxRatio);
    Line(out, common::PrintInt(ws.BatchFractionCount < 1 ? 1 : ws.BatchFractionCount));
    Line(out, common::PrintInt(ws.BatchTimeSteps));
    Real(out, ws.BatchDuration == 0 ? 100.0f : ws.BatchDuration);
    Real(out, vars.HeadTEstimate);
    Real(out, vars.BottomTEstimate);
    double sum = 0;
    for (int i = 1; i <= n; ++i) sum += mix.FeedAmounts[i];
    vars.ResidueAmount = static_cast<float>(ws.BatchResiduePercent / 100.0 * sum);
    Real(out, vars.ResidueAmount);
    Real(out, ws.BatchTolerance);
    if (ws.BatchMaxIterations == 0) ws.BatchMaxIterations = 500;
    // The simulator reads an integer here.
    Line(out, common::PrintInt(std::llround(ws.BatchMaxIterations)));
    for (int i = 1; i <= n; ++i) {
        for (float v : {mix.MolarMass[i], mix.CriticalTemperature[i], mix.CriticalPressure[i],
                        mix.CriticalDensity[i], mix.AcentricFactor[i],
                        mix.ComponentInfo[i].UniquacR, mix.ComponentInfo[i].UniquacQ})
            Real(out, v);
        const thermo::LiquidDensityRec& d = mix.LiquidDensityCoeffs[i];
        for (float v : {d.A, d.B, d.C, d.D, d.E, d.F, d.G, d.Tc}) Real(out, v);
        Line(out, md.WilsonVolumeFixed == -1 ? "-1" : "0");
        Real(out, mix.WilsonVolumes[i]);
        const std::string code = mix.P0EquationCode[i].str();
        Line(out, code);
        std::vector<float> c;
        if (code == "AUG") c = {mix.AugustCoeffs[i].A, mix.AugustCoeffs[i].B};
        if (code == "ALP")
            c = {mix.AntoineLowCoeffs[i].A, mix.AntoineLowCoeffs[i].B, mix.AntoineLowCoeffs[i].C};
        if (code == "AHP")
            c = {mix.AntoineHighCoeffs[i].A, mix.AntoineHighCoeffs[i].B,
                 mix.AntoineHighCoeffs[i].C};
        if (code == "FRO") {
            const auto& f = mix.FrostKalkwarfCoeffs[i];
            c = {f.A, f.B, f.C, f.D, f.E, f.F, f.G, f.H, f.I};
        }
        if (code == "WAG") {
            const auto& w = mix.WagnerCoeffs[i];
            c = {w.A1, w.A2, w.A3, w.N3, w.A4, w.N4, w.A5, w.N5, w.Tc, w.Pc};
        }
        for (float v : c) Real(out, v);
    }
    if (common::GroupContributionModel(md.GEModel)) {
        for (int i = 1; i <= n; ++i) {
            const auto& info = mix.ComponentInfo[i];
            const std::string g = md.GEModel == common::kModUnifac ? info.ModUnifacGroups.str()
                                                                   : info.UnifacGroups.str();
            const std::string line = BatchGroupLine(g);
            if (line.empty()) {
                error = "keine UNIFAC-Gruppen für Komponente " + common::PlainInt(i);
                return false;
            }
            Line(out, line);
        }
    }
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = 1; k <= 9; k += 2)
                for (double v : {md.BinaryParams(k, i, j), md.BinaryParams(k + 1, i, j),
                                 md.BinaryParams(k, j, i), md.BinaryParams(k + 1, j, i)})
                    Real(out, v);
    for (int i = 1; i <= n; ++i) Real(out, mix.FeedAmounts[i]);
    error.clear();
    return true;
}

bool WriteBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const std::filesystem::path& folder,
                     std::string& error) {
    std::string identity;
    return WriteBatchInput(ws, vars, folder, error, identity);
}

bool WriteBatchInput(WorkbenchState& ws, BatchWindowVars& vars, const std::filesystem::path& folder,
                     std::string& error, std::string& identity) {
    std::string text;
    if (!BatchInputText(ws, vars, text, error)) return false;
    identity = common::InputIdentity(common::Utf8ToAnsi(text));
    // Only one spelling may stay: the simulator would take the newest.
    std::filesystem::path file = common::FindFileNoCase(folder, "TO_BATCH.DAT");
    if (file.empty()) file = folder / "TO_BATCH.DAT";
    std::error_code ec;
    if (!WriteAnsiFile(file, text, ec)) {
        error = common::WriteFailureText(file, ec);
        return false;
    }
    return true;
}

bool ReadBatchResultTable(const WorkbenchState& ws, const std::filesystem::path& folder,
                          BatchResults& r) {
    const std::vector<std::string> lines = ReadResultLines(folder);
    const int n = N(ws);
    std::size_t p = 0;
    while (p < lines.size() && lines[p] != "$T") ++p;
    if (p + 1 >= lines.size()) return false;
    // Rows: up to the first line that is not a table row; the count field
    // may hold "****".
    const std::size_t first = p + 2;
    std::size_t end = first;
    const std::size_t want = static_cast<std::size_t>(3 * n + 7);
    while (end < lines.size() && Fields(lines[end]).size() == want) ++end;
    // The run wrote at most its own number of time steps.
    const int limit = ws.BatchTimeSteps > 0 ? std::min(ws.BatchTimeSteps, kMaxBatchTimeSteps)
                                            : kMaxBatchTimeSteps;
    if (end - first > static_cast<std::size_t>(limit)) return false;
    const int rows = static_cast<int>(end - first);
    {
        const auto head = Fields(lines[p + 1]);
        float count = 0;
        if (head.size() == 2 && Number(head[1], count) &&
            (count < 1 || count > static_cast<float>(limit) || count != std::floor(count) ||
             static_cast<int>(count) != rows))
            return false;
    }
    bool final = false;
    for (std::size_t q = end; q < lines.size(); ++q)
        if (lines[q].find("E N D E R G E B N I S") != std::string::npos) final = true;
    if (!final || rows < 1) return false;

    BatchResults t;
    t.Rows = rows;
    for (auto* v : {&t.ResultTime, &t.HeadTemperature, &t.BottomTemperature, &t.DistillateAmount,
                    &t.StillContent, &t.HeatDuty})
        v->assign(static_cast<std::size_t>(rows) + 1, 0.0f);
    t.HeadComposition.resize(n - 1, rows);
    t.BottomComposition.resize(n - 1, rows);
    for (int row = 1; row <= rows; ++row) {
        const auto f = Fields(lines[first + row - 1]);
        std::vector<float> v(want, 0.0f);
        for (std::size_t k = 1; k < want; ++k)
            if (!Number(f[k], v[k])) return false;
        std::size_t k = 1;
        t.ResultTime[row] = (100 - ws.BatchResiduePercent) * v[k++] / 100;
        for (int i = 0; i < n; ++i) t.HeadComposition(i, row) = v[k++];
        k += n;
        for (int i = 0; i < n; ++i) t.BottomComposition(i, row) = v[k++];
        t.HeadTemperature[row] = v[k++];
        t.BottomTemperature[row] = v[k++];
        t.DistillateAmount[row] = v[k++];
        t.StillContent[row] = v[k++];
        t.HeatDuty[row] = v[k++];
        // Scaling may overflow a single; such a time is no result.
        if (!std::isfinite(t.ResultTime[row])) return false;
    }
    r = std::move(t);
    return true;
}

int ReadBatchFractions(const WorkbenchState& ws, const std::filesystem::path& folder,
                       std::vector<float>& row) {
    const std::vector<std::string> lines = ReadResultLines(folder);
    const int n = N(ws);
    int pos = n + 2;
    int blocks = 0;
    std::size_t q = 0;
    while (q < lines.size() &&
           lines[q].find("D e s t i l l a t f r a k t i o n e n") == std::string::npos)
        ++q;
    auto field = [](const std::string& l, int a, int b, float& v) {
        return Number(common::FixedColumns(l, a, b), v);
    };
    for (;;) {
        while (q < lines.size() && lines[q].find("Fraktion(") == std::string::npos) ++q;
        if (q >= lines.size()) break;
        if (pos + n + 5 >= static_cast<int>(row.size())) break;
        float amount = 0;
        if (!field(lines[q], 29, 43, amount)) break;
        std::vector<float> x(static_cast<std::size_t>(n) + 1, 0.0f);
        bool ok = q + n + 4 < lines.size();
        for (int i = 1; ok && i <= n; ++i) {
            const std::string& l = lines[q + i];
            ok = l.size() >= 11 && Number(std::string_view(l).substr(l.size() - 11), x[i]);
        }
        float t[4] = {0, 0, 0, 0};
        for (int b = 0; ok && b < 2; ++b) {
            const std::string& l = lines[q + n + 2 + 2 * b];
            ok = l.size() >= 16 && field(l, 33, 46, t[2 * b]) &&
                 Number(std::string_view(l).substr(l.size() - 16, 14), t[2 * b + 1]);
        }
        if (!ok) break;
        const float add = ws.TOutOffset == 0 ? kT0Single : 0.0f;
        auto& rec = row;
        rec[pos + 1] = t[1] + add;  // still, begin
        rec[pos + 2] = t[0] + add;  // head, begin
        rec[pos + 3] = t[3] + add;
        rec[pos + 4] = t[2] + add;
        rec[pos + 5] = amount;
        for (int i = 1; i <= n; ++i) rec[pos + 5 + i] = x[i];
        pos += n + 5;
        ++blocks;
        q += n + 5;
    }
    return blocks;
}

bool ReadBatchFractionList(const std::filesystem::path& folder, std::string& text) {
    const std::vector<std::string> lines = ReadResultLines(folder);
    std::size_t q = 0;
    while (q < lines.size() &&
           lines[q].find("D e s t i l l a t f r a k t i o n e n") == std::string::npos)
        ++q;
    if (q >= lines.size()) return false;
    text.clear();
    for (++q; q < lines.size(); ++q) text += lines[q] + "\r\n";
    return true;
}

bool PrepareBatchGraph(WorkbenchState& ws, const BatchResults& r, int kind, BatchCurves& curves) {
    if (kind < kBatchGraphHead || kind > kBatchGraphTemperatures || r.Rows < 1) return false;
    const int n = N(ws);
    const int R = r.Rows;
    curves.Rows = R;
    curves.Data.resize(std::max(n - 1, 1), R);
    for (int row = 1; row <= R; ++row) curves.Data(0, row).X = r.ResultTime[row];
    if (kind == kBatchGraphTemperatures) {
        ws.DiagramType = curves.DiagramType = thermo::kBatchTemperatures;
        float tMin = 10000, tMax = 0;
        for (int row = 1; row <= R; ++row) {
            curves.Data(0, row).Y = r.HeadTemperature[row];
            curves.Data(1, row).Y = r.BottomTemperature[row];
            for (float t : {r.HeadTemperature[row], r.BottomTemperature[row]}) {
                tMin = std::min(tMin, t);
                tMax = std::max(tMax, t);
            }
        }
        curves.TMin = static_cast<float>(tMin + common::kT0 - ws.TOutOffset);
        curves.TMax = static_cast<float>(tMax + common::kT0 - ws.TOutOffset);
        return true;
    }
    ws.DiagramType = curves.DiagramType =
        kind == kBatchGraphHead ? thermo::kBatchTop : thermo::kBatchBottom;
    const thermo::Matrix<float>& x =
        kind == kBatchGraphHead ? r.HeadComposition : r.BottomComposition;
    for (int row = 1; row <= R; ++row) {
        std::vector<double> w(static_cast<std::size_t>(n), 0.0);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            w[i] = x(i, row);
            if (ws.CompositionBasis == kMassFractions) w[i] *= ws.thermo.mix.MolarMass[i + 1];
            sum += w[i];
        }
        for (int i = 0; i < n; ++i) {
            const double v =
                ws.CompositionBasis == kMassFractions ? (sum > 0 ? w[i] / sum : 0.0) : w[i];
            curves.Data(i, row).Y = static_cast<float>(v);
        }
    }
    return true;
}

namespace {

std::vector<std::string> ProtocolHeaders(int n, bool celsius, ProtocolMode mode, int fractions) {
    std::vector<std::string> h = {"#row", "RR", " NTP"};
    auto I = [](int v) { return common::PlainInt(v); };
    if (mode == ProtocolMode::McCabeThiele) {
        // The row holds mole fractions whatever basis the diagram shows.
        for (const char* s : {",F", ",B", ",T"})
            for (int i = 1; i <= 2; ++i) h.push_back("x(" + I(i) + ")" + s);
        h.push_back(celsius ? "t(B)/°C" : "T(B)/K");
        h.push_back(celsius ? " t(T)/°C" : " T(T)/K");
    } else if (mode == ProtocolMode::Batch) {
        for (int i = 1; i <= n; ++i) h.push_back("n(" + I(i) + "),SP");
        const std::string b = celsius ? "t(B)/°C," : "T(B)/K,";
        const std::string t = celsius ? " t(T)/°C," : " T(T)/K,";
        for (int j = 1; j <= fractions; ++j) {
            h.push_back(b + "beg(" + I(j) + ")");
            h.push_back(t + "beg(" + I(j) + ")");
            h.push_back(b + "end(" + I(j) + ")");
            h.push_back(t + "end(" + I(j) + ")");
            h.push_back("n, fr(" + I(j) + ")");
            for (int i = 1; i <= n; ++i) h.push_back("x(" + I(i) + ", " + I(j) + ")");
        }
    }
    return h;
}

int FractionsOf(ProtocolMode mode, const DistRow& row) {
    return mode == ProtocolMode::Batch && !row.Values.empty()
               ? static_cast<int>(std::lround(row.Values[0]))
               : 0;
}

}  // namespace

std::vector<std::string> DistProtocolHeaders(const WorkbenchState& ws, ProtocolMode mode,
                                             int fractions) {
    return ProtocolHeaders(N(ws), ws.TOutOffset != 0, mode, fractions);
}

bool FitsProtocolRows(const WorkbenchState& ws, const DistProtocolLog& log, ProtocolMode mode,
                      const DistRow& row) {
    if (log.Count <= 0) return true;
    if (log.Mixture != MixtureOfSession(ws) || log.TOutOffset != row.TOutOffset) return false;
    return log.Mode == mode && log.Width == static_cast<int>(row.Values.size()) - 1 &&
           log.Fractions == FractionsOf(mode, row);
}

void TakeProtocolRow(const WorkbenchState& ws, DistProtocolLog& log, ProtocolMode mode,
                     const DistRow& row) {
    const std::vector<float>& v = row.Values;
    if (log.Count <= 0) {
        log.Mixture = MixtureOfSession(ws);
        log.TOutOffset = row.TOutOffset;
        log.Mode = mode;
        log.Width = std::max(static_cast<int>(v.size()) - 1, 0);
        log.Fractions = FractionsOf(mode, row);
        log.Count = 0;
    }
    const int width = log.Width, count = log.Count + 1;
    thermo::Matrix<float> t;
    t.resize(width, count);
    for (int r = 1; r < count && r <= log.Table.upper2(); ++r)
        for (int c = 0; c <= width && c <= log.Table.upper1(); ++c) t(c, r) = log.Table(c, r);
    t(0, count) = static_cast<float>(count);
    for (int c = 1; c <= width && c < static_cast<int>(v.size()); ++c)
        t(c, count) = v[static_cast<std::size_t>(c)];
    log.Table = std::move(t);
    log.Count = count;
}

bool WriteDistProtocol(const WorkbenchState& ws, DistProtocolLog& log, const CalendarDate& now,
                       std::string& error, std::string* written) {
    error.clear();
    if (log.Count <= 0) return true;
    std::string name = log.FileName;
    if (!WriteNewLogFile(ws, name, now,
                         DistProtocolLines(ws, log, MonthDayYear(now) + ", " + TimeOfDay(now)),
                         error))
        return false;
    if (written) *written = name;
    log.Table = thermo::Matrix<float>();
    log.Count = 0;
    log.FileName.clear();
    return true;
}

std::vector<std::string> DistProtocolLines(const WorkbenchState& ws, const DistProtocolLog& log,
                                           const std::string& dateTime) {
    const ProtocolMode mode = log.Mode;
    const int fractions = log.Fractions;
    const std::string sep = log.Separator.empty() ? ";" : log.Separator;
    // A "," separator with decimal commas would split every number.
    const char dec = ws.DecimalComma != 0 && sep != "," ? ',' : '.';
    auto num = [dec](double v) { return common::GeneralNumber(v, common::kSingleDigits, dec); };
    // The rows' own mixture and unit, when they were taken with them.
    const bool own = !log.Mixture.Names.empty();
    const LogMixture mix = own ? log.Mixture : MixtureOfSession(ws);
    const bool celsius = (own ? log.TOutOffset : ws.TOutOffset) != 0;
    const int n = static_cast<int>(mix.Names.size()) - 1;
    std::vector<std::string> l;
    l.push_back("Ostrel: protocol of a distillation calculation, " + dateTime);
    if (mode == ProtocolMode::McCabeThiele) l.push_back("Thiele-McCabe method");
    if (mode == ProtocolMode::Batch)
        l.push_back("Batch distillation with " + common::PlainInt(fractions) +
                    " distillate fractions");
    l.push_back("");
    l.push_back("quantities and units: ");
    l.push_back("RR reflux ratio, NTP number of theor. plates");
    if (mode == ProtocolMode::McCabeThiele) {
        l.push_back(celsius ? "t(B)/°C; t(T)/°C; bottoms/top temperature"
                            : "T(B)/K; T(T)/K; bottoms/top temperature");
        l.push_back("x(i),F; x(i),B; x(i),T; feed/bottoms/top composition (mole fractions)");
    } else if (mode == ProtocolMode::Batch) {
        const std::string u = celsius ? "t(B)/°C," : "T(B)/K,";
        const std::string v = celsius ? "t(T)/°C," : "T(T)/K,";
        l.push_back(
            "n(i),SP/kmol: initial stillpot composition (anfänglicher "
            "Destillationsblasen-Inhalt)");
        l.push_back(u + "beg(j); " + v +
                    "beg(j); bottoms/top temperature, begin of the "
                    "distillate fraction j");
        l.push_back(u + "end(j); " + v +
                    "end(j); bottoms/top temperature, end of the "
                    "distillate fraction j");
        l.push_back("n,fr(j)/kmol: amount of substance of fraction j");
        l.push_back("x(i, j): composition of distillate fraction j");
    }
    l.push_back("");
    l.push_back("components of the mixture:");
    l.push_back("Subst. Index." + sep + "Substance" + sep + "Mol. Mass");
    for (int i = 1; i <= n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        l.push_back(common::PlainInt(i) + sep + mix.Names[k] + sep + num(mix.MolarMasses[k]));
    }
    l.push_back("");
    std::string head;
    for (const auto& h : ProtocolHeaders(n, celsius, mode, fractions)) head += h + sep;
    l.push_back(head);
    for (int r = 1; r <= log.Count && r <= log.Table.upper2(); ++r) {
        std::string row;
        for (int c = 0; c <= log.Width && c <= log.Table.upper1(); ++c)
            row += num(log.Table(c, r)) + sep;
        l.push_back(row);
    }
    return l;
}

std::string BatchResultInput(const std::filesystem::path& folder) {
    const std::vector<std::string> lines = ReadResultLines(folder);
    static constexpr std::string_view kNamed = "  Eingabe to_batch.dat, Kennung ";
    if (lines.empty() || lines[0].rfind(kNamed, 0) != 0) return {};
    return TrimBlanks(lines[0].substr(kNamed.size()));
}

}  // namespace wbcore
