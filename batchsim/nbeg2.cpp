// Reads "to_batch.dat": the mixture, its models, the column and the run
// settings, one value per record, into the shared records.
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "batchsim/batchcore.h"
#include "batchsim/equilibrium.h"
#include "batchsim/fieldcursor.h"
#include "common/fortranio.h"
#include "common/textfile.h"

namespace batchsim {

namespace {

// The input file in any spelling of its name; where several spellings lie in
// the folder (an old "to_batch.dat" beside the workbench's new "TO_BATCH.DAT"),
// the newest is this run's input.
std::filesystem::path FindInputFile(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::path best;
    fs::file_time_type bestTime{};
    for (const fs::path& file : common::FilesNamedNoCase(folder, kInputFileName)) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(file, ec);
        if (ec) continue;
        if (best.empty() || t > bestTime) {
            best = file;
            bestTime = t;
        }
    }
    return best;
}

constexpr const char* kNotFound = "kann die Datei nicht finden: ";
constexpr const char* kOpenFailure = "Fehler beim Öffnen der Datei: ";
constexpr const char* kReadFailure = "Fehler beim Lesen der Datei: ";

// Sequential records of the input file; the first failure sticks.
class RecordReader {
public:
    explicit RecordReader(const std::vector<std::string>& lines) : lines_(lines) {}

    bool failed() const { return failed_; }
    void Fail() { failed_ = true; }

    // A record of one value holds a number: an empty or blank field is
    // damaged, not a zero.
    long Int() {
        const std::string* r = Next();
        long v = 0;
        if (r && (Blank(*r, 6) || !FieldCursor(*r).Int(6, v))) failed_ = true;
        return failed_ ? 0 : v;
    }
    double Real() {
        const std::string* r = Next();
        if (!r) return 0.0;
        double v = 0.0;
        if (Blank(*r, 25) || !FieldCursor(*r).Real(25, 0, v) || !std::isfinite(v)) failed_ = true;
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
            if (!fields.Int(6, x)) failed_ = true;
        return v;
    }

private:
    static bool Blank(const std::string& record, std::size_t width) {
        const std::string_view f = FieldCursor(record).Numeric(width);
        return f.find_first_not_of(" \t") == std::string_view::npos;
    }
    const std::string* Next() {
        if (failed_ || next_ >= lines_.size()) {
            failed_ = true;
            return nullptr;
        }
        return &lines_[next_++];
    }

    const std::vector<std::string>& lines_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

int CoefficientCount(int code) {
    switch (code) {
        case 1:
            return 2;
        case 2:
        case 3:
            return 3;
        case 4:
            return 9;
        case 5:
            return 10;
        default:
            return 0;
    }
}

void Report(BatchContext& ctx, const char* caption, const std::string& text) {
    if (ctx.screen) ctx.screen->Ask(text, caption, BoxButtons::Ok);
}

}  // namespace

void NBEG2(BatchContext& ctx, std::string& message) {
    auto& mod = ctx.mod;
    auto& set = ctx.set;
    auto& comp = ctx.comp;
    auto fail = [&](const char* caption, const std::string& text) {
        Report(ctx, caption, text);
        message = TextField("-1", 80);
    };

    const std::filesystem::path file = FindInputFile(ctx.workDir);
    if (file.empty()) return fail(kNotFound, kInputFileName);
    std::vector<std::string> lines;
    if (!common::ReadTextLines(file, lines)) return fail(kOpenFailure, kInputFileName);
    RecordReader rd(lines);
    auto readFailure = [&] { fail(kReadFailure, kInputFileName); };

    // Header.
    const long n = rd.Int();
    if (rd.failed() || n < 1 || n > kMaxComponents) return readFailure();
    mod.ComponentCount = static_cast<std::int32_t>(n);
    const long ge = rd.Int();
    if (rd.failed()) return readFailure();
    switch (ge) {
        case 0:
            mod.GeModelCode = 1;
            break;
        case 1:
            mod.GeModelCode = 2;
            break;
        case 2:
            mod.GeModelCode = 3;
            break;
        case 9:
            mod.GeModelCode = 4;
            break;
        case 21:
            mod.GeModelCode = 5;
            break;
        case 20:
            mod.GeModelCode = 6;
            break;
        case 4:
            return fail("OK", "Redlich-Kister nicht implementiert!!");
        default:
            return readFailure();
    }
    mod.GeUnitCode = static_cast<std::int32_t>(rd.Int());
    switch (rd.Int()) {
        case 0:
            mod.VapourModelCode = 16;
            break;
        case 1:
            mod.VapourModelCode = 1;
            break;
        case 2:
            mod.VapourModelCode = 2;
            break;
        default:
            rd.Fail();
    }
    set.HeadPressure = rd.Real();
    set.StagePressureDrop = rd.Real();
    const long stages = rd.Int();
    if (stages < 1 || stages > kMaxPositions - 2) rd.Fail();
    set.RefluxRatio = rd.Real();
    set.FractionCount = static_cast<std::int32_t>(rd.Int());
    const long steps = rd.Int();
    set.Duration = rd.Real();
    set.HeadTemperatureEstimate = rd.Real();
    set.BottomTemperatureEstimate = rd.Real();
    set.ResidueAmount = rd.Real();
    set.Tolerance = rd.Real();
    const long maxIterations = rd.Int();
    // A run needs time steps, a duration, a reflux, a working pressure and
    // room for iterations; the count field of the result file holds 4 digits.
    if (steps < 1 || steps > 9999 || !(set.Duration > 0.0) || !(set.RefluxRatio > 0.0) ||
        !(set.HeadPressure > 0.0) || maxIterations < 1 || maxIterations > 2000000000)
        rd.Fail();
    if (rd.failed()) return readFailure();
    set.TimeStepCount = static_cast<std::int32_t>(steps);
    set.MaxIterations = static_cast<std::int32_t>(maxIterations);
    mod.ComponentCountCopy = mod.ComponentCount;
    set.PositionCount = static_cast<std::int32_t>(stages + 2);

    // Property block of each component.
    for (int i = 1; i <= n; ++i) {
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
        const long flag = rd.Int();
        if (flag + 1 < std::numeric_limits<std::int16_t>::min() ||
            flag + 1 > std::numeric_limits<std::int16_t>::max())
            rd.Fail();
        comp.WilsonVolumeFlag[i] = static_cast<std::int16_t>(flag + 1);
        comp.WilsonVolume[i] = rd.Real() / 1000.0;  // cm3/mol -> m3/kmol
        const std::string code = rd.Text3();
        int c = 0;
        if (code == "AUG")
            c = 1;
        else if (code == "ALP")
            c = 2;
        else if (code == "AHP")
            c = 3;
        else if (code == "FRO")
            c = 4;
        else if (code == "WAG")
            c = 5;
        if (c == 0) rd.Fail();
        comp.VapourPressureCode[i] = c;
        for (int k = 1; k <= CoefficientCount(c); ++k) comp.VapourPressureCoeffs[k][i] = rd.Real();
        if (rd.failed()) return readFailure();
    }

    // Group lists and UNIFAC tables of the group-contribution models.
    if (mod.GeModelCode == 5 || mod.GeModelCode == 6) {
        for (int i = 1; i <= n; ++i) {
            const std::array<long, 8> g = rd.GroupLine();
            if (rd.failed() || g[0] < 0 || g[0] > kMaxGroupEntries) return readFailure();
            // Every entry names a subgroup of the tables (199: no UNIFAC assignment).
            for (int m = 1; m <= g[0]; ++m) {
                const long sub = g[m] % 1000;
                if (g[m] < 0 || ((sub < 1 || sub > kMaxSubgroups) && sub != 199))
                    return readFailure();
            }
            for (int m = 0; m <= kMaxGroupEntries; ++m)
                comp.ComponentGroups[i][m] = m <= g[0] ? static_cast<std::int32_t>(g[m]) : 0;
        }
        const std::string parameterFile = mod.GeModelCode == 6 ? "modunif4b.par" : "ounif1.par";
        if (UnifacParameterPath(ctx, parameterFile).empty())
            return fail(kOpenFailure, parameterFile);
        std::string matrixMessage;
        if (MATRIX(ctx, parameterFile, matrixMessage) != 0) {
            if (TRIMLEN(ctx, matrixMessage) == 0) ERROR(ctx, kEqMatrixOpen, matrixMessage);
            Report(ctx, "OK", matrixMessage);
            message = TextField(matrixMessage, 80);
            return;
        }
    }

    // Binary parameters, 20 records per pair i < j.
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = 1; k <= 9; k += 2) {
                comp.GeBinaryParams[k][i][j] = rd.Real();
                comp.GeBinaryParams[k + 1][i][j] = rd.Real();
                comp.GeBinaryParams[k][j][i] = rd.Real();
                comp.GeBinaryParams[k + 1][j][i] = rd.Real();
            }
    if (rd.failed()) return readFailure();
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j) {
            const bool copy = mod.VapourModelCode == 2;
            if (!copy && mod.VapourModelCode != 1) continue;
            comp.VapourInteractionParams[1][i][j] = copy ? comp.GeBinaryParams[7][i][j] : 0.0;
            comp.VapourInteractionParams[2][i][j] = copy ? comp.GeBinaryParams[8][i][j] : 0.0;
            comp.VapourInteractionParams[1][j][i] = copy ? comp.GeBinaryParams[7][j][i] : 0.0;
            comp.VapourInteractionParams[2][j][i] = copy ? comp.GeBinaryParams[8][j][i] : 0.0;
        }

    // Still charge, kmol per component.
    ComponentArray amount{};
    double total = 0.0;
    for (int i = 1; i <= n; ++i) {
        amount[i] = rd.Real();
        if (amount[i] < 0.0) rd.Fail();
        total += amount[i];
    }
    // The charge must be positive and leave something to distil above the residue.
    const double residue = set.ResidueAmount <= 1e-20 ? 1e-10 : set.ResidueAmount;
    if (rd.failed() || !(total > 0.0) || !(residue < total)) return readFailure();
    set.InitialStillAmount = total;
    for (int i = 1; i <= n; ++i) {
        set.StillChargeComposition[i] = amount[i] / total;
        ctx.col.PreviousLiquidComposition[i][1] = amount[i] / total;
    }
    for (int j = set.PositionCount; j >= 1; --j) ctx.col.MurphreeEfficiency[j] = 1.0;
}

}  // namespace batchsim
