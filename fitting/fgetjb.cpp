// The fitting task from its input file: parameters with bounds, liquid and
// vapour models, fit type, measured T-p-x-y points and the pure-component
// data; everything checked against what the fields hold before a fit.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <vector>

#include "common/fortranio.h"
#include "common/liquidmodels.h"
#include "common/newestfile.h"
#include "common/textfile.h"
#include "common/vapourmodels.h"
#include "common/vapourpressure.h"
#include "fitting/fitcore.h"

namespace fitting {

namespace {

// Sequential reader over the records of "to_fit.dat"; the first failure sticks.
struct RecordReader {
    explicit RecordReader(const std::vector<std::string>& file) : lines(file) {}
    const std::vector<std::string>& lines;
    std::size_t next = 0;
    bool failed = false;

    bool ended = false;  // the file ended before all records were read
    std::string reason;  // why the record read last was refused, when it was read whole

    const std::string* Next() {
        if (failed || next >= lines.size()) {
            ended = ended || !failed;
            failed = true;
            return nullptr;
        }
        return &lines[next++];
    }
    // Where reading stopped: the record read last and its text, or the end.
    std::string Where() const {
        if (ended) return " Die Datei endet nach Zeile " + std::to_string(lines.size()) + ".";
        if (next == 0) return "";
        if (!reason.empty())
            return " Zeile " + std::to_string(next) + ": Wert \"" + Trimmed(lines[next - 1]) +
                   "\" nicht zulässig (" + reason + ").";
        return Refused(lines[next - 1]);
    }
    // A value of the record read last that is refused, named with its line.
    std::string Refused(const std::string& value) const { return RefusedAt(next, value); }
    // The same for the record of line (from 1).
    static std::string RefusedAt(std::size_t line, const std::string& value) {
        return " Zeile " + std::to_string(line) + ": Wert \"" + Trimmed(value) +
               "\" nicht zulässig.";
    }
    static std::string Trimmed(const std::string& value) {
        const std::size_t begin = value.find_first_not_of(" \t");
        return begin == std::string::npos
                   ? std::string()
                   : value.substr(begin, value.find_last_not_of(" \t") - begin + 1);
    }
    // A flag of "to_fit.dat": -1 or 0.
    long Flag() {
        const long v = Int4();
        if (!failed && v != -1 && v != 0) failed = true;
        return failed ? 0 : v;
    }
    // A record of one number and nothing else: a blank record is no 0, and
    // "2,5" is no 2.
    long Int4() {
        long v = 0;
        const std::string* r = Next();
        if (r && !common::ReadRecordInt(*r, 4, v)) failed = true;
        return failed ? 0 : v;
    }
    double Real25() {
        double v = 0.0;
        const std::string* r = Next();
        if (r && !common::ReadRecordReal(*r, 25, v)) failed = true;
        return failed ? 0.0 : v;
    }
    // A real of the workbench's fields, which are 32-bit reals, and of the
    // sign the quantity has.
    enum class Sign { Any, NotNegative, Positive };
    double Real(Sign sign = Sign::Any) {
        const double v = Real25();
        if (failed) return 0.0;
        if (!(std::fabs(v) <= FLT_MAX))
            Refuse("außerhalb des Bereichs einfach genauer Zahlen");
        else if (sign == Sign::NotNegative && v < 0.0)
            Refuse("verlangt: nicht negativ");
        else if (sign == Sign::Positive && !(v > 0.0))
            Refuse("verlangt: größer als 0");
        return failed ? 0.0 : v;
    }
    void Refuse(const char* why) {
        failed = true;
        reason = why;
    }
    // The first record after the last one read that is not blank (blank
    // records at the end carry nothing), or 0.
    std::size_t LeftOver() const {
        for (std::size_t k = next; k < lines.size(); ++k)
            if (lines[k].find_first_not_of(" \t") != std::string::npos) return k + 1;
        return 0;
    }
    std::string Text3() {
        const std::string* r = Next();
        return r ? common::ReadFortranText(*r, 1, 3) : std::string();
    }
};

constexpr const char* kOpenFailure = "Fehler beim öffnen der Datei >to_fit.dat< !";

// The task file as the messages name it: ">TO_FIT.DAT<" for the file read.
std::string Named(const FitContext& ctx) { return ">" + ctx.TaskFileName + "<"; }
std::string ReadFailure(const FitContext& ctx) {
    return "Fehler beim lesen der Datei " + Named(ctx) + " !";
}

// A measured value that a 32-bit real holds.
bool FitsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

// A point that the objective terms can evaluate: T and p positive, mole
// fractions within 0..1, every value within the range of a 32-bit real. The
// first value (0 T, 1 p, 2 x, 3 y) that is not so, or -1.
int UnusableValue(const double (&v)[4]) {
    if (!FitsFloat(v[0]) || !(v[0] > 0.0)) return 0;
    if (!FitsFloat(v[1]) || !(v[1] > 0.0) || !FitsFloat(v[1] * 1000.0)) return 1;
    for (int k = 2; k < 4; ++k)
        if (!FitsFloat(v[k]) || !(v[k] >= 0.0 && v[k] <= 1.0)) return k;
    return -1;
}

// A point's value stands in columns 1 to 12 of its 14-column zone. A number
// that runs on into columns 13 and 14 (a sign and seven digits, a
// three-digit exponent) is read whole, never cut to 12 columns.
int FieldWidth(const std::string& record, int zone) {
    const std::size_t from = 14 * static_cast<std::size_t>(zone) + 12;
    if (record.size() <= from) return 12;
    return record.substr(from, 2).find_first_not_of(' ') == std::string::npos ? 12 : 14;
}

// The coefficients that follow a vapour-pressure code; -1 for an unknown code.
int CoefficientCount(const std::string& code) {
    const common::VapourPressureForm* form = common::VapourPressureFormOf(code);
    return form ? form->coefficients : -1;
}

// The point count for which the records after the count line (points, then
// the two component blocks with their vapour-pressure codes) fill the file
// exactly; -1 when no count or more than one does.
int PointsTheFileHolds(const std::vector<std::string>& lines, std::size_t countLine) {
    std::size_t size = lines.size();
    while (size > 0 && lines[size - 1].find_first_not_of(" \t") == std::string::npos) --size;
    int found = -1;
    for (std::size_t n = 0; countLine + n < size; ++n) {
        std::size_t at = countLine + n;  // first record of component 1 (index)
        bool fits = true;
        for (int c = 0; c < 2 && fits; ++c) {
            const std::size_t code = at + 17;
            const int count =
                code < size ? CoefficientCount(common::ReadFortranText(lines[code], 1, 3)) : -1;
            fits = count >= 0;
            at = code + 1 + static_cast<std::size_t>(std::max(count, 0));
        }
        if (!fits || at != size) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(n);
    }
    return found;
}

constexpr const char* kPointRange =
    "unbrauchbar: verlangt sind T > 0, p > 0, x und y von 0 bis 1, alles im Bereich einfach "
    "genauer Zahlen !";

// The liquid models with an activity routine and the number of parameter
// slots each uses.
struct LiquidModelEntry {
    long code;
    short paramCount;
};
constexpr LiquidModelEntry kLiquidModels[] = {
    {common::kWilson, 6}, {common::kNrtl, 9}, {common::kRedlichKister, 12}, {common::kUniquac, 6}};

// The sections of "to_fit.dat" in their order. A section returns 0 to go on,
// else the status FGETJB returns; a read failure is kept in the reader and
// reported once after the last section.
class TaskSections {
public:
    TaskSections(FitContext& ctx, RecordReader& rd) : ctx_(ctx), rd_(rd) {}

    void Defaults();
    short ParameterBlocks();
    short Models();
    short FitType();
    short Points();
    short PureComponents();
    short Checks();

private:
    FitContext& ctx_;
    RecordReader& rd_;
    std::array<int, 13> blockOfSlot_{};
};

// What the file does not set: one data set, the program's own optimizer.
void TaskSections::Defaults() {
    auto& set = ctx_.set;
    auto& dat = ctx_.dat;
    dat.DataSetCount = 1;
    dat.DataSetId = {0, 1, 0, 0, 0};
    set.ObjectiveMode = 1;
    set.OptimizerCode = kOptDirectSearch;
    set.ModelParamCount = 9;
    set.OptimizerInts.fill(0);
    set.OptimizerInts[1] = 20000;
    set.EvaluationCount() = 2087;
    set.OptimizerReals.fill(0.0);
    set.OptimizerReals[1] = 1e-10;
    for (int k = 3; k <= 11; ++k) set.OptimizerReals[k] = 0.07;
    set.ObjectiveValue() = 0.0003;
    dat.ObjectiveEntryCount = 1;
    dat.ObjectiveEntryDataSet.fill(0);
    dat.ObjectiveEntryDataSet[1] = 1;
    for (int e = 2; e <= kMaxEntries; ++e) dat.ObjectiveEntryKind[e] = 0;
}

// Twelve blocks of flag, start, lower and upper bound, in the file's order.
short TaskSections::ParameterBlocks() {
    auto& par = ctx_.par;
    auto& rd = rd_;
    static constexpr int kSlotOfBlock[13] = {0, 1, 3, 7, 2, 4, 8, 5, 6, 9, 10, 11, 12};
    for (int b = 1; b <= 12; ++b) {
        const int s = kSlotOfBlock[b];
        blockOfSlot_[s] = b;
        ctx_.SlotOfBlock[b] = static_cast<short>(s);
        const long flag = rd.Flag();  // -1 fixed, 0 free
        const double start = rd.Real();
        const double lower = rd.Real();
        const double upper = rd.Real();
        if (rd.failed) break;
        par.ParamFree[s] = static_cast<short>(flag + 1);
        par.ParamStart[s] = par.ParamInitial[s] = start;
        par.ParamLower[s] = lower;
        par.ParamUpper[s] = upper;
    }
    return 0;
}

// The liquid model, the vapour model and its interaction parameters.
short TaskSections::Models() {
    auto& set = ctx_.set;
    auto& par = ctx_.par;
    auto& rd = rd_;
    if (!rd.failed) {
        const long model = rd.Int4();
        // Only the listed models have an activity routine.
        const auto* entry =
            std::find_if(std::begin(kLiquidModels), std::end(kLiquidModels),
                         [model](const LiquidModelEntry& e) { return e.code == model; });
        if (!rd.failed && entry == std::end(kLiquidModels)) rd.failed = true;
        if (!rd.failed) {
            set.GEModelCode = static_cast<short>(model);
            set.ModelParamCount = entry->paramCount;
            set.FreeParamCount = 0;
            for (int s = 1; s <= set.ModelParamCount; ++s) set.FreeParamCount += par.ParamFree[s];
        }
    }
    if (!rd.failed) {
        const long vap = rd.Int4();
        if (!rd.failed && !common::FitVapourModel(vap)) rd.failed = true;
        if (!rd.failed)
            set.VapourModelCode = static_cast<short>(vap - common::kIdealGas + kFitIdealGas);
    }
    if (!rd.failed) {
        double kij[4];
        for (double& v : kij) v = rd.Real();
        if (!rd.failed) {
            par.FitBinaryParams[7][1][2] = kij[0];
            par.FitBinaryParams[8][1][2] = kij[1];
            par.FitBinaryParams[7][2][1] = kij[2];
            par.FitBinaryParams[8][2][1] = kij[3];
            if (set.VapourModelCode == kFitVirial) {
                par.FitBinaryParams[7][1][2] = par.FitBinaryParams[8][1][2] = 0.0;
                par.FitBinaryParams[7][2][1] = par.FitBinaryParams[8][2][1] = 0.0;
            } else if (set.VapourModelCode == kFitVirialWithKij) {
                set.VapourModelCode = kFitVirial;
            }
        }
    }
    return 0;
}

short TaskSections::FitType() {
    auto& rd = rd_;
    if (rd.failed) return 0;
    const long type = rd.Int4();
    if (!rd.failed) {
        // Only the three fit types have an objective term.
        if (type < 0 || type > 2) {
            ctx_.console.Report("Unbekannter Anpassungstyp in " + Named(ctx_) + " !" +
                                rd.Refused(rd.lines[rd.next - 1]));
            return 3;
        }
        static constexpr short kKind[3] = {'i', 'g', 'k'};
        ctx_.dat.ObjectiveEntryKind[1] = kKind[type];
    }
    return 0;
}

// The point count and the measured points, T, p, x2, y2 in 14-column zones.
short TaskSections::Points() {
    auto& dat = ctx_.dat;
    auto& rd = rd_;
    long points = 0;
    if (!rd.failed) {
        points = rd.Int4();
        if (!rd.failed && points < 1) rd.failed = true;  // nothing to fit
        if (!rd.failed && points > kMaxPoints) {
            // The point arrays hold 100 points; more would overrun them.
            ctx_.console.Report("Zu viele Messpunkte in " + Named(ctx_) + " (höchstens 100) !" +
                                rd.Refused(rd.lines[rd.next - 1]));
            return 3;
        }
        // A count that does not match the points of the file would read a
        // component's data as a point, or a point as a component's data.
        if (!rd.failed) {
            const int held = PointsTheFileHolds(rd.lines, rd.next);
            if (held >= 0 && held != points) {
                ctx_.console.Report(ReadFailure(ctx_) + rd.Refused(rd.lines[rd.next - 1]) +
                                    " Die Datei enthält " + std::to_string(held) + " Messpunkte.");
                return 2;
            }
        }
        if (!rd.failed) dat.DataSetPoints[1] = static_cast<short>(points);
    }
    for (int i = 1; i <= points && !rd.failed; ++i) {
        const std::string* r = rd.Next();
        if (!r) break;
        double v[4];
        std::string text[4];
        int end = 1;  // the column after the last field
        for (int k = 0; k < 4; ++k) {
            const int width = FieldWidth(*r, k);
            text[k] = common::ReadFortranText(*r, 1 + 14 * k, width);
            end = 1 + 14 * k + width;
            // Every value is given: a missing y is no 0.
            static constexpr const char* kName[4] = {"T", "p", "x", "y"};
            const bool missing = RecordReader::Trimmed(text[k]).empty();
            if (missing || text[k].find_first_of("0123456789") == std::string::npos ||
                !common::ReadFortranReal(*r, 1 + 14 * k, width, 0, v[k])) {
                ctx_.console.Report(
                    "Messpunkt " + std::to_string(i) + " in " + Named(ctx_) + " nicht lesbar !" +
                    (missing ? " Zeile " + std::to_string(rd.next) + ": " + kName[k] + " fehlt."
                             : rd.Refused(text[k])));
                return 2;
            }
        }
        if (!common::BlankFrom(*r, end)) {
            ctx_.console.Report("Messpunkt " + std::to_string(i) + " in " + Named(ctx_) +
                                " nicht lesbar !" +
                                rd.Refused(r->substr(static_cast<std::size_t>(end - 1))));
            return 2;
        }
        if (const int bad = UnusableValue(v); bad >= 0) {
            ctx_.console.Report("Messpunkt " + std::to_string(i) + " in " + Named(ctx_) + " " +
                                kPointRange + rd.Refused(text[bad]));
            return 2;
        }
        dat.PointT[1][i] = static_cast<float>(v[0]);
        dat.PointP[1][i] = static_cast<float>(v[1]) * 1000.0f;
        dat.PointX[1][2][i] = static_cast<float>(v[2]);
        dat.PointX[1][1][i] = 1.0f - static_cast<float>(v[2]);
        dat.PointY[1][2][i] = static_cast<float>(v[3]);
        dat.PointY[1][1][i] = 1.0f - static_cast<float>(v[3]);
    }
    return 0;
}

// The pure-component block of each component: constants, liquid density,
// Wilson volume and the vapour-pressure equation.
short TaskSections::PureComponents() {
    using Sign = RecordReader::Sign;
    auto& dat = ctx_.dat;
    auto& rd = rd_;
    const short ge = ctx_.set.GEModelCode;
    for (int c = 1; c <= 2 && !rd.failed; ++c) {
        // Molar mass, critical data (0: not known), acentric factor, UNIQUAC
        // r and q, which UNIQUAC divides by.
        static constexpr int kConst[7] = {1, 15, 16, 17, 18, 11, 12};
        const Sign rq = ge == common::kUniquac ? Sign::Positive : Sign::NotNegative;
        static constexpr Sign kAny = Sign::Any, kNotNeg = Sign::NotNegative;
        const Sign sign[7] = {kNotNeg, kNotNeg, kNotNeg, kNotNeg, kAny, rq, rq};
        for (int j = 0; j < 7; ++j) {
            const double v = rd.Real(sign[j]);
            if (!rd.failed) dat.PureConst[c][kConst[j]] = static_cast<float>(v);
        }
        // Seven coefficients of the liquid density and its critical temperature.
        for (int k = 23; k <= 30; ++k) {
            const double v = rd.Real(k == 30 ? Sign::NotNegative : Sign::Any);
            if (!rd.failed) dat.PureConst[c][k] = static_cast<float>(v);
        }
        const long flag = rd.Flag();
        if (!rd.failed) dat.WilsonVolumeMode[c] = static_cast<std::int32_t>(flag + 1);
        // Wilson divides by the fixed volume it uses.
        const double vw =
            rd.Real(ge == common::kWilson && flag == -1 ? Sign::Positive : Sign::NotNegative);
        if (!rd.failed) dat.WilsonVolume[c] = vw / 1000.0;
        const std::string code = rd.Text3();
        if (rd.failed) break;
        // Without a known equation the component has no vapour pressure.
        const common::VapourPressureForm* form = common::VapourPressureFormOf(code);
        if (!form) {
            rd.failed = true;
            break;
        }
        dat.VapPressureCode[c] = form->equation;
        for (int j = 1; j <= form->coefficients; ++j) {
            // Wagner's Tc and pc, which its sum divides by.
            const bool wagnerCritical = form->equation == common::kWagner && j >= 9;
            const double v = rd.Real(wagnerCritical ? Sign::Positive : Sign::Any);
            if (!rd.failed) dat.VapPressureCoeff[c][j] = static_cast<float>(v);
        }
    }
    return 0;
}

// What the values must satisfy together, and what follows from the model.
short TaskSections::Checks() {
    auto& set = ctx_.set;
    auto& par = ctx_.par;
    auto& dat = ctx_.dat;
    // The virial correction needs each component's critical data and molar
    // mass (its critical volume), Redlich-Kwong the critical temperature and
    // pressure.
    const bool virial = set.VapourModelCode == kFitVirial;
    if (virial || set.VapourModelCode == kFitRedlichKwong)
        for (int c = 1; c <= 2; ++c) {
            const auto& pc = dat.PureConst[c];
            const bool volume = pc[1] > 0.0f && pc[17] > 0.0f;
            if (!(pc[15] > 0.0f && pc[16] > 0.0f && (volume || !virial))) {
                ctx_.console.Report("Realgaskorrektur für Komponente " + std::to_string(c) +
                                    " nicht berechenbar: kritische Daten fehlen in " + Named(ctx_) +
                                    " !");
                return 2;
            }
        }

    for (int i = 1; i <= dat.DataSetPoints[1]; ++i) dat.PointWeight[1][i] = 1.0;
    if (set.GEModelCode == common::kWilson || set.GEModelCode == common::kUniquac) {
        for (int s : {5, 6, 9, 10, 11, 12}) {
            par.ParamStart[s] = par.ParamInitial[s] = 0.0;
            par.ParamLower[s] = par.ParamUpper[s] = 0.0;
            par.ParamFree[s] = 0;
        }
    }
    // A free parameter is held within its bounds: crossed bounds leave no value.
    for (int s = 1; s <= 12; ++s)
        if (par.ParamFree[s] == 1 && par.ParamLower[s] > par.ParamUpper[s]) {
            // Block b's bounds stand on lines 4 b - 1 and 4 b.
            const std::size_t lower = 4 * static_cast<std::size_t>(blockOfSlot_[s]) - 1;
            ctx_.console.Report("Untergrenze über Obergrenze bei Parameter " +
                                std::to_string(blockOfSlot_[s]) + " in " + Named(ctx_) +
                                " ! Zeile " + std::to_string(lower) + ": Untergrenze \"" +
                                RecordReader::Trimmed(rd_.lines[lower - 1]) + "\" über Zeile " +
                                std::to_string(lower + 1) + ": Obergrenze \"" +
                                RecordReader::Trimmed(rd_.lines[lower]) + "\".");
            return 2;
        }
    // The search starts where the bounds hold a free parameter.
    for (int s = 1; s <= 12; ++s)
        if (par.ParamFree[s] == 1 &&
            !(par.ParamStart[s] >= par.ParamLower[s] && par.ParamStart[s] <= par.ParamUpper[s])) {
            // Block b's start and bounds stand on lines 4 b - 2 to 4 b.
            const std::size_t start = 4 * static_cast<std::size_t>(blockOfSlot_[s]) - 2;
            auto at = [this](std::size_t line, const char* what) {
                return "Zeile " + std::to_string(line) + ": " + what + " \"" +
                       RecordReader::Trimmed(rd_.lines[line - 1]) + "\"";
            };
            ctx_.console.Report(
                "Startwert außerhalb der Grenzen bei Parameter " + std::to_string(blockOfSlot_[s]) +
                " in " + Named(ctx_) + " ! " + at(start, "Startwert") + " nicht zwischen " +
                at(start + 1, "Untergrenze") + " und " + at(start + 2, "Obergrenze") + ".");
            return 2;
        }
    dat.KindWeight[1][4] = dat.KindWeight[1][6] = dat.KindWeight[1][8] = 1.0;
    if (set.GEModelCode == common::kRedlichKister) {
        auto rotate = [](auto& a) {
            const auto old3 = a[3], old4 = a[4], old5 = a[5];
            a[3] = old5;
            a[4] = old3;
            a[5] = old4;
        };
        rotate(par.ParamLower);
        rotate(par.ParamUpper);
        rotate(par.ParamInitial);
        rotate(par.ParamFree);
        rotate(par.ParamStart);
        for (short& slot : ctx_.SlotOfBlock)
            slot = slot == 5 ? 3 : slot == 3 ? 4 : slot == 4 ? 5 : slot;
    }
    return 0;
}

}  // namespace

short FGETJB(FitContext& ctx, const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    RecordReader rd{lines};
    TaskSections sections(ctx, rd);
    sections.Defaults();

    // A missing file is reported; it is never created. Where several spellings
    // lie in the folder (an old "to_fit.dat" beside the workbench's new
    // "TO_FIT.DAT"), the newest is this fit's task.
    const std::filesystem::path file = common::NewestFileNoCase(folder, "to_fit.dat");
    if (file.empty() || !common::ReadTextLines(file, lines)) {
        ctx.console.Report(kOpenFailure);
        return 1;
    }
    ctx.TaskFileName = file.filename().string();
    using Section = short (TaskSections::*)();
    for (Section section :
         {&TaskSections::ParameterBlocks, &TaskSections::Models, &TaskSections::FitType,
          &TaskSections::Points, &TaskSections::PureComponents})
        if (const short status = (sections.*section)(); status != 0) return status;
    if (rd.failed) {
        ctx.console.Report(ReadFailure(ctx) + rd.Where());
        return 2;
    }
    // The counts call for every line of the file: one more is a shifted or
    // doubled line, and the values read before it may be shifted too.
    if (const std::size_t extra = rd.LeftOver()) {
        ctx.console.Report(ReadFailure(ctx) + " Zeile " + std::to_string(extra) + ": Wert \"" +
                           RecordReader::Trimmed(lines[extra - 1]) +
                           "\" nach dem Ende der Eingabe.");
        return 2;
    }
    return sections.Checks();
}

}  // namespace fitting
