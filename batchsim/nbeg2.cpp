// Reads "to_batch.dat": the mixture, its models, the column and the run
// settings, one value per record, into the shared records.
#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string_view>
#include <vector>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"
#include "batchsim/fieldcursor.h"
#include "common/exchangelock.h"
#include "common/fortranio.h"
#include "common/liquidmodels.h"
#include "common/newestfile.h"
#include "common/numformat.h"
#include "common/textfile.h"
#include "common/vapourmodels.h"
#include "common/vapourpressure.h"

namespace batchsim {

namespace {

constexpr const char* kNotFound = "kann die Datei nicht finden: ";
constexpr const char* kReadFailure = "Fehler beim Lesen der Datei: ";

// Sequential records of the input file; the first failure sticks and keeps
// where it happened: the record, its text and what the record holds.
class RecordReader {
public:
    explicit RecordReader(const std::vector<std::string>& lines) : lines_(lines) {}

    bool failed() const { return failed_; }
    // Number of the record read last, from 1.
    std::size_t Line() const { return next_; }
    // What the next records hold, for the report.
    void What(std::string what) { what_ = std::move(what); }
    // The record read last is refused, with why where the value is a number
    // but not one the field holds.
    void Fail(const char* why = nullptr) {
        if (failed_) return;
        failed_ = true;
        line_ = next_;
        whatFailed_ = what_;
        why_ = why ? why : "";
    }
    // Refuses the record read last unless ok.
    void Require(bool ok, const char* why = nullptr) {
        if (!ok) Fail(why);
    }
    // The first record after the last one read that is not blank (blank
    // records at the end carry nothing), or 0.
    std::size_t LeftOver() const {
        for (std::size_t k = next_; k < lines_.size(); ++k)
            if (lines_[k].find_first_not_of(" \t") != std::string::npos) return k + 1;
        return 0;
    }
    // "to_batch.dat, Zeile 81: Wert "0.1E+01" nach dem Ende der Eingabe".
    std::string LeftOverReason(const std::string& file, std::size_t line) const {
        return file + ", Zeile " + std::to_string(line) + ": Wert \"" + Trimmed(lines_[line - 1]) +
               "\" nach dem Ende der Eingabe";
    }
    // Why the file was refused: "to_batch.dat, Zeile 8 (Rücklaufverhältnis):
    // Wert "0" nicht zulässig", or where it ended.
    std::string Reason(const std::string& file) const {
        if (line_ > lines_.size())
            return file + " endet nach Zeile " + std::to_string(lines_.size()) +
                   " (erwartet: " + whatFailed_ + ")";
        return file + ", Zeile " + std::to_string(line_) + " (" + whatFailed_ + "): Wert \"" +
               Trimmed(lines_[line_ - 1]) + "\" nicht zulässig" +
               (why_.empty() ? std::string() : " (" + why_ + ")");
    }

    // A record of one value holds a number and nothing else: an empty or
    // blank field is damaged, not a zero, and "2,5" is not 2.
    long Int() {
        const std::string* r = Next();
        long v = 0;
        if (r && !common::ReadRecordInt(*r, 6, v)) Fail();
        return failed_ ? 0 : v;
    }
    // Every real of the file is one the workbench keeps as a 32-bit real.
    double Real() {
        const std::string* r = Next();
        if (!r) return 0.0;
        double v = 0.0;
        if (!common::ReadRecordReal(*r, 25, v))
            Fail();
        else if (!(std::fabs(v) <= FLT_MAX))
            Fail("außerhalb des Bereichs einfach genauer Zahlen");
        return failed_ ? 0.0 : v;
    }
    std::string Text3() {
        const std::string* r = Next();
        return r ? common::ReadFortranText(*r, 1, 3) : std::string();
    }
    // Eight integer fields of 6 columns; a comma ends a field early.
    std::array<long, 8> GroupLine() {
        std::array<long, 8> v{};
        const std::string* r = Next();
        if (!r) return v;
        FieldCursor fields(*r);
        for (long& x : v)
            if (!fields.Int(6, x)) Fail();
        if (!fields.RestBlank()) Fail();
        return v;
    }

private:
    static std::string Trimmed(const std::string& value) {
        const std::size_t begin = value.find_first_not_of(" \t");
        return begin == std::string::npos
                   ? std::string()
                   : value.substr(begin, value.find_last_not_of(" \t") - begin + 1);
    }
    const std::string* Next() {
        if (failed_) return nullptr;
        ++next_;
        if (next_ > lines_.size()) {
            Fail();
            return nullptr;
        }
        return &lines_[next_ - 1];
    }

    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;  // records read
    bool failed_ = false;
    std::size_t line_ = 0;  // the refused record, from 1
    std::string what_, whatFailed_, why_;
};

// The file's liquid-model code and the simulator's GeModelCode it selects.
struct LiquidModelEntry {
    long file;
    std::int32_t model;
};
constexpr LiquidModelEntry kLiquidModels[] = {
    {common::kIdealLiquid, kBatchIdeal}, {common::kWilson, kBatchWilson},
    {common::kNrtl, kBatchNrtl},         {common::kUniquac, kBatchUniquac},
    {common::kUnifac, kBatchUnifac},     {common::kModUnifac, kBatchModUnifac}};

// The file's vapour-model code and the simulator's VapourModelCode.
struct VapourModelEntry {
    long file;
    std::int16_t model;
};
constexpr VapourModelEntry kVapourModels[] = {{common::kIdealGas, kBatchIdealGas},
                                              {common::kVirialWithoutKij, kBatchVirialWithoutKij},
                                              {common::kVirialWithKij, kBatchVirialWithKij}};

// The tolerance of the balance residuals lies below a tenth: a larger one
// lets a step end far from its solution.
constexpr double kGreatestTolerance = 0.1;

// A value in a message, to seven digits.
std::string Number(double v) { return common::GeneralNumber(v, 7); }

void Report(BatchContext& ctx, const char* caption, const std::string& text) {
    if (ctx.screen) ctx.screen->Ask(text, caption, BoxButtons::Ok);
}

// The sections of the file in their order; each reads its records into the
// shared records and returns false once the file is refused, the message set.
class InputSections {
public:
    InputSections(BatchContext& ctx, std::string& message, RecordReader& rd)
        : ctx_(ctx), message_(message), rd_(rd) {}

    bool Header();
    bool Components();
    bool Groups();
    bool BinaryParams();
    bool Charge();

private:
    bool Fail(const char* caption, const std::string& text) {
        Report(ctx_, caption, text);
        message_ = TextField("-1", 80);
        return false;
    }
    bool ReadFailure() { return Fail(kReadFailure, rd_.Reason(kInputFileName)); }
    // A value that is refused for what it means for the run: "to_batch.dat,
    // Zeile 14 (Restmenge): " and why.
    bool Refuse(std::size_t line, const char* what, const std::string& why) {
        return Fail(kReadFailure, std::string(kInputFileName) + ", Zeile " + std::to_string(line) +
                                      " (" + what + "): " + why);
    }
    bool LiquidModel();
    bool Settings();

    BatchContext& ctx_;
    std::string& message_;
    RecordReader& rd_;
    long n_ = 0;                   // components
    std::size_t residueLine_ = 0;  // the record of the residue
};

// Counts, models, the column and the run settings.
bool InputSections::Header() {
    auto& rd = rd_;
    rd.What("Zahl der Komponenten");
    n_ = rd.Int();
    rd.Require(n_ >= 1 && n_ <= kMaxComponents);
    if (rd.failed()) return ReadFailure();
    ctx_.mod.ComponentCount = static_cast<std::int32_t>(n_);
    if (!LiquidModel()) return false;
    return Settings();
}

bool InputSections::LiquidModel() {
    auto& mod = ctx_.mod;
    auto& rd = rd_;
    rd.What("gE-Modell");
    const long ge = rd.Int();
    if (rd.failed()) return ReadFailure();
    // Written by the workbench, not simulated.
    if (ge == common::kRedlichKister) return Fail("OK", "Redlich-Kister nicht implementiert!!");
    const auto* liquid = std::find_if(std::begin(kLiquidModels), std::end(kLiquidModels),
                                      [ge](const LiquidModelEntry& e) { return e.file == ge; });
    if (liquid == std::end(kLiquidModels)) {
        rd.Fail();
        return ReadFailure();
    }
    mod.GeModelCode = liquid->model;
    // J/mol, cal/mol, the parameter itself, K: the units the window writes.
    rd.What("Einheit der Parameter");
    const long unit = rd.Int();
    rd.Require(unit >= common::kUnitJoule && unit <= common::kUnitKelvin,
               "verlangt: 0, 1, 2 oder 3");
    mod.GeUnitCode = static_cast<std::int32_t>(unit);
    rd.What("Dampfmodell");
    const long vapour = rd.Int();
    const auto* gas =
        std::find_if(std::begin(kVapourModels), std::end(kVapourModels),
                     [vapour](const VapourModelEntry& e) { return e.file == vapour; });
    if (gas != std::end(kVapourModels))
        mod.VapourModelCode = gas->model;
    else
        rd.Fail();
    return true;
}

// A run needs a working pressure, stages, a reflux, time steps (the count
// field of the result file holds 4 digits), a duration and room for
// iterations.
bool InputSections::Settings() {
    auto& set = ctx_.set;
    auto& rd = rd_;
    rd.What("Kopfdruck");
    set.HeadPressure = rd.Real();
    rd.Require(set.HeadPressure > 0.0);
    rd.What("Druckverlust je Boden");
    set.StagePressureDrop = rd.Real();
    const std::size_t dropLine = rd.Line();
    rd.What("Zahl der theoretischen Böden");
    const long stages = rd.Int();
    rd.Require(stages >= 1 && stages <= kMaxPositions - 2);
    rd.What("Rücklaufverhältnis");
    set.RefluxRatio = rd.Real();
    rd.Require(set.RefluxRatio > 0.0);
    // The fraction tables hold kMaxFractions fractions; a count below 1 is
    // taken as one fraction.
    static_assert(kMaxFractions == 100, "the message names the limit");
    rd.What("Zahl der Fraktionen");
    const long fractions = rd.Int();
    rd.Require(fractions <= kMaxFractions, "verlangt: höchstens 100");
    set.FractionCount = static_cast<std::int32_t>(fractions);
    rd.What("Zahl der Zeitschritte");
    const long steps = rd.Int();
    rd.Require(steps >= 1 && steps <= 9999);
    rd.What("Destillationsdauer");
    set.Duration = rd.Real();
    rd.Require(set.Duration > 0.0);
    rd.What("Schätzwert der Kopftemperatur");
    set.HeadTemperatureEstimate = rd.Real();
    rd.What("Schätzwert der Blasentemperatur");
    set.BottomTemperatureEstimate = rd.Real();
    rd.What("Restmenge");
    set.ResidueAmount = rd.Real();
    residueLine_ = rd.Line();
    rd.What("Toleranz");
    set.Tolerance = rd.Real();
    static_assert(kLeastTolerance == 1e-20 && kGreatestTolerance == 0.1, "the text names them");
    rd.Require(set.Tolerance >= kLeastTolerance && set.Tolerance < kGreatestTolerance,
               "verlangt: mindestens 1E-20 und kleiner als 0.1");
    rd.What("Iterationsgrenze");
    const long maxIterations = rd.Int();
    rd.Require(maxIterations >= 1 && maxIterations <= 2000000000);
    if (rd.failed()) return ReadFailure();
    set.TimeStepCount = static_cast<std::int32_t>(steps);
    set.MaxIterations = static_cast<std::int32_t>(maxIterations);
    set.PositionCount = static_cast<std::int32_t>(stages + 2);
    // The pressure grows by the drop per stage from the head to the still; a
    // negative drop must leave the still a positive pressure.
    const double stillPressure =
        set.HeadPressure + static_cast<double>(stages) * set.StagePressureDrop;
    if (!(stillPressure > 0.0))
        return Refuse(dropLine, "Druckverlust je Boden",
                      "mit " + Number(set.StagePressureDrop) +
                          " kPa je Boden wäre der Druck in der Blase " + Number(stillPressure) +
                          " kPa, nicht positiv");
    return true;
}

// Property block of each component.
bool InputSections::Components() {
    auto& comp = ctx_.comp;
    auto& rd = rd_;
    for (int i = 1; i <= n_; ++i) {
        rd.What("Stoffdaten der Komponente " + std::to_string(i));
        comp.CompMolarMass[i] = rd.Real();
        comp.CompCriticalTemperature[i] = rd.Real();
        comp.CompCriticalPressure[i] = rd.Real();
        comp.CompCriticalDensity[i] = rd.Real();
        comp.CompAcentricFactor[i] = rd.Real();
        comp.DensityCoefficients[8][i] = rd.Real();
        comp.DensityCoefficients[9][i] = rd.Real();
        for (int k = 1; k <= 7; ++k) comp.DensityCoefficients[k][i] = rd.Real();
        comp.DensityReferenceTemperature[i] = rd.Real();
        // File -1 (fixed Wilson volume) gives 0; any other value the volume from the density.
        rd.What("Wilson-Volumen-Kennung der Komponente " + std::to_string(i));
        const long flag = rd.Int();
        rd.Require(flag + 1 >= std::numeric_limits<std::int16_t>::min() &&
                   flag + 1 <= std::numeric_limits<std::int16_t>::max());
        comp.WilsonVolumeFlag[i] = static_cast<std::int16_t>(flag + 1);
        rd.What("Wilson-Volumen der Komponente " + std::to_string(i));
        comp.WilsonVolume[i] = rd.Real() / 1000.0;  // cm3/mol -> m3/kmol
        rd.What("Dampfdruckgleichung der Komponente " + std::to_string(i));
        const std::string code = rd.Text3();
        const common::VapourPressureForm* form = common::VapourPressureFormOf(code);
        const bool known = form != nullptr;
        if (!known) rd.Fail();
        comp.VapourPressureCode[i] = known ? form->equation : common::kNoVapourPressure;
        rd.What("Dampfdruckkoeffizienten der Komponente " + std::to_string(i));
        const int coefficients = known ? form->coefficients : 0;
        for (int k = 1; k <= coefficients; ++k) comp.VapourPressureCoeffs[k][i] = rd.Real();
        if (rd.failed()) return ReadFailure();
    }
    return true;
}

// Group lists and UNIFAC tables of the group-contribution models.
bool InputSections::Groups() {
    auto& mod = ctx_.mod;
    auto& comp = ctx_.comp;
    auto& rd = rd_;
    if (!BatchGroupContribution(mod.GeModelCode)) return true;
    for (int i = 1; i <= n_; ++i) {
        rd.What("UNIFAC-Gruppen der Komponente " + std::to_string(i));
        const std::array<long, 8> g = rd.GroupLine();
        rd.Require(g[0] >= 1 && g[0] <= kMaxGroupEntries);
        if (rd.failed()) return ReadFailure();
        // Every entry names a subgroup of the tables (199: no UNIFAC
        // assignment) at least once; no entry stands beyond the count.
        for (int m = 1; m <= g[0]; ++m) {
            const long sub = g[m] % 1000;
            const bool named = g[m] >= 1000 && sub >= 1 && sub <= kMaxSubgroups;
            rd.Require(g[m] >= 0 && (named || sub == 199));
        }
        for (int m = static_cast<int>(g[0]) + 1; m <= kMaxGroupEntries; ++m) rd.Require(g[m] == 0);
        if (rd.failed()) return ReadFailure();
        for (int m = 0; m <= kMaxGroupEntries; ++m)
            comp.ComponentGroups[i][m] = m <= g[0] ? static_cast<std::int32_t>(g[m]) : 0;
    }
    const std::string parameterFile =
        mod.GeModelCode == kBatchModUnifac ? "modunif4b.par" : "ounif1.par";
    if (UnifacParameterPath(ctx_, parameterFile).empty()) return Fail(kOpenFailure, parameterFile);
    std::string matrixMessage;
    if (LoadUnifacTables(ctx_, parameterFile, matrixMessage) != 0) {
        if (TRIMLEN(ctx_, matrixMessage) == 0) UnifacErrorText(ctx_, kEqMatrixOpen, matrixMessage);
        Report(ctx_, "OK", matrixMessage);
        message_ = TextField(matrixMessage, 80);
        return false;
    }
    return true;
}

// Binary parameters, 20 records per pair i < j.
bool InputSections::BinaryParams() {
    auto& mod = ctx_.mod;
    auto& comp = ctx_.comp;
    auto& rd = rd_;
    const long n = n_;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            rd.What("Parameter des Paares " + std::to_string(i) + "-" + std::to_string(j));
            for (int k = 1; k <= 9; k += 2) {
                comp.GeBinaryParams[k][i][j] = rd.Real();
                comp.GeBinaryParams[k + 1][i][j] = rd.Real();
                comp.GeBinaryParams[k][j][i] = rd.Real();
                comp.GeBinaryParams[k + 1][j][i] = rd.Real();
            }
        }
    if (rd.failed()) return ReadFailure();
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const bool copy = mod.VapourModelCode == kBatchVirialWithKij;
            if (!copy && mod.VapourModelCode != kBatchVirialWithoutKij) continue;
            comp.VapourInteractionParams[1][i][j] = copy ? comp.GeBinaryParams[7][i][j] : 0.0;
            comp.VapourInteractionParams[2][i][j] = copy ? comp.GeBinaryParams[8][i][j] : 0.0;
            comp.VapourInteractionParams[1][j][i] = copy ? comp.GeBinaryParams[7][j][i] : 0.0;
            comp.VapourInteractionParams[2][j][i] = copy ? comp.GeBinaryParams[8][j][i] : 0.0;
        }
    return true;
}

// Still charge, kmol per component.
bool InputSections::Charge() {
    auto& set = ctx_.set;
    auto& rd = rd_;
    const long n = n_;
    const std::size_t chargeLine = rd.Line() + 1;
    ComponentArray amount{};
    double total = 0.0;
    for (int i = 1; i <= n; ++i) {
        rd.What("Blasenfüllung der Komponente " + std::to_string(i));
        amount[i] = rd.Real();
        rd.Require(amount[i] >= 0.0);
        total += amount[i];
    }
    if (rd.failed()) return ReadFailure();
    // The counts call for every line of the file: one more is a shifted or
    // doubled line, and the values read before it may be shifted too.
    if (const std::size_t extra = rd.LeftOver())
        return Fail(kReadFailure, rd.LeftOverReason(kInputFileName, extra));
    // The charge must be positive and leave something to distil above the residue.
    if (!(total > 0.0) || !std::isfinite(total))
        return Fail(kReadFailure, std::string(kInputFileName) + ", Zeile " +
                                      std::to_string(chargeLine) + " bis " +
                                      std::to_string(rd.Line()) + ": die Blase ist nicht gefüllt");
    const double residue = set.ResidueAmount <= 1e-20 ? 1e-10 : set.ResidueAmount;
    if (!(residue < total))
        return Refuse(residueLine_, "Restmenge",
                      Number(set.ResidueAmount) + " kmol nicht kleiner als die Blasenfüllung " +
                          Number(total) + " kmol");
    set.InitialStillAmount = total;
    for (int i = 1; i <= n; ++i) {
        set.StillChargeComposition[i] = amount[i] / total;
        ctx_.col.PreviousLiquidComposition[i][1] = amount[i] / total;
    }
    for (int j = set.PositionCount; j >= 1; --j) ctx_.col.MurphreeEfficiency[j] = 1.0;
    return true;
}

}  // namespace

void NBEG2(BatchContext& ctx, std::string& message) {
    const std::filesystem::path file = common::NewestFileNoCase(ctx.workDir, kInputFileName);
    auto fail = [&](const char* caption, const std::string& text) {
        Report(ctx, caption, text);
        message = TextField("-1", 80);
    };
    if (file.empty()) return fail(kNotFound, kInputFileName);
    // The lines read and the identity the result names are of the same bytes.
    std::string content;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return fail(kOpenFailure, kInputFileName);
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) return fail(kOpenFailure, kInputFileName);
    }
    ctx.inputIdentity = common::InputIdentity(content);
    std::vector<std::string> lines;
    std::istringstream text(content);
    for (std::string line; std::getline(text, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    RecordReader rd(lines);
    InputSections sections(ctx, message, rd);
    using Section = bool (InputSections::*)();
    for (Section section :
         {&InputSections::Header, &InputSections::Components, &InputSections::Groups,
          &InputSections::BinaryParams, &InputSections::Charge})
        if (!(sections.*section)()) return;
}

}  // namespace batchsim
