/*
 * Saves a session as a text file of one value per line and restores it from there. The lines carry
 * no keys, so the writer and the two parse functions must keep exactly the same order. Loading
 * first parses into a ProjectData, then looks for the databank and finds each component in it by
 * CAS number; only when all that has succeeded does it change the session. A loader passed in by
 * the caller then has the last word, and its refusal brings the former session back.
 */
#include "projectfile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "common/codepage.h"
#include "common/freeformat.h"
#include "common/liquidmodels.h"
#include "common/mixturesize.h"
#include "common/textfile.h"
#include "databank.h"
#include "dialogs.h"
#include "fileerrors.h"
#include "filetext.h"
#include "numtext.h"
#include "resultlog.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {

using common::kMaxComponents;

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can have.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool endsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && upper(s.substr(s.size() - tail.size())) == upper(tail);
}

// Reads an element, or a default value when i lies outside v. The writer can thus put out a full
// set of lines even when a component array is shorter than the component count.
template <class V>
auto at(const V& v, int i) -> typename V::value_type {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : typename V::value_type{};
}

// Everything a project file carries, read before the session is touched.
struct ProjectData {
    std::string BankName;
    std::string BankPath;  // line after the parameter block; empty in older files
    int Concept = 0;
    int N = 0;
    // Per-component vectors run from 1 to N like the mixture's arrays; parseBody gives them N + 1
    // elements and element 0 stays unused.
    std::vector<std::string> Cas, Names;
    std::vector<float> FeedAmounts;
    double FixedTemperature = 0, FixedPressure = 0;
    float FixedX2 = 0;
    double CalcT = 0, CalcP = 0, CalcEtaV = 0;
    int CalcKind = 0;  // the calculation log's kind
    int CalcGivenPair = 0, FeedUnit = 0, McBatch = 0;
    double TInOffset = 0, TOutOffset = 0;
    int CompositionBasis = 0, FuncUnit = 0, CurveSteps = 0;
    float BatchRefluxRatio = 0, BatchPressureDrop = 0;
    int BatchStageCount = 0, BatchFractionCount = 0, BatchTimeSteps = 0;
    float BatchTolerance = 0, BatchMaxIterations = 0;
    int BatchResiduePercent = 0;
    float BatchDuration = 0;
    int ModelCode = 0, ModelUnit = 0, VapourModel = 0;
    std::vector<std::string> P0Codes;
    int EosCode = 0, MixingRuleCode = 0, LnGammaPlot = 0, Draw3DTieLines = 0;
    thermo::BinaryParamTable Par;
};

// Turns the reader's status codes into bools, so that callers can chain reads with &&. The chain
// stops at the first failure and error() then holds its text; a read after a failure would go on
// from wherever the reader stands.
class Parser {
public:
    explicit Parser(std::vector<std::string> lines) : r_(std::move(lines)) {}
    bool line(std::string& s) { return check(r_.ReadLine(s)); }
    bool skipLine() {
        std::string s;
        return line(s);
    }
    // A line that older files do not have: false at their end, no error.
    bool optionalLine(std::string& s) { return r_.ReadLine(s) == common::FreeStatus::Ok; }
    bool i16(int& v) { return check(r_.ReadInt16(v)); }
    bool f32(float& v) { return check(r_.ReadSingle(v)); }
    bool f64(double& v) { return check(r_.ReadDouble(v)); }
    const std::string& error() const { return error_; }

private:
    bool check(common::FreeStatus st) {
        if (st == common::FreeStatus::Ok) return true;
        error_ = ReadFailureText(st, r_);
        return false;
    }
    common::FreeFormatReader r_;
    std::string error_;
};

// Header up to the component count.
bool parseHeader(Parser& p, ProjectData& d) {
    std::string bank;
    // The date and the comment are skipped, the third line names the databank. The count read
    // after it is not checked here: callers must test it against 1..kMaxComponents before
    // parseBody sizes its vectors with it.
    if (!p.skipLine() || !p.skipLine() || !p.line(bank)) return false;
    d.BankName = TrimBlanks(bank);
    return p.i16(d.Concept) && p.i16(d.N);
}

// Reads everything behind the count, in the order in which ProjectFileLines writes it. On false, d
// is only partly filled, with the fields before the failing line already set.
bool parseBody(Parser& p, ProjectData& d) {
    const int n = d.N;
    d.Cas.assign(n + 1, {});
    d.Names.assign(n + 1, {});
    d.FeedAmounts.assign(n + 1, 0.0f);
    d.P0Codes.assign(n + 1, {});
    for (int i = 1; i <= n; ++i) {
        std::string s;
        if (!p.line(s)) return false;
        // Leading blanks are dropped: "  64-17-5" is cut at position 2. A blank line gives npos,
        // which min turns into the string's length, so the result is empty and substr does not
        // throw.
        d.Cas[i] = s.substr(std::min(s.size(), s.find_first_not_of(" \t")));
    }
    for (int i = 1; i <= n; ++i)
        if (!p.line(d.Names[i])) return false;
    for (int i = 1; i <= n; ++i)
        if (!p.f32(d.FeedAmounts[i])) return false;
    if (!(p.f64(d.FixedTemperature) && p.f64(d.FixedPressure) && p.f32(d.FixedX2) &&
          p.f64(d.CalcT) && p.f64(d.CalcP) && p.f64(d.CalcEtaV) && p.i16(d.CalcKind) &&
          p.i16(d.CalcGivenPair) && p.i16(d.FeedUnit) && p.i16(d.McBatch) && p.f64(d.TInOffset) &&
          p.f64(d.TOutOffset) && p.i16(d.CompositionBasis) && p.i16(d.FuncUnit) &&
          p.i16(d.CurveSteps) && p.f32(d.BatchRefluxRatio) && p.f32(d.BatchPressureDrop) &&
          p.i16(d.BatchStageCount) && p.i16(d.BatchFractionCount) && p.i16(d.BatchTimeSteps) &&
          p.f32(d.BatchTolerance) && p.f32(d.BatchMaxIterations) && p.i16(d.BatchResiduePercent) &&
          p.f32(d.BatchDuration) && p.i16(d.ModelCode) && p.i16(d.ModelUnit) &&
          p.i16(d.VapourModel)))
        return false;
    for (int i = 1; i <= n; ++i) {
        std::string s;
        if (!p.line(s)) return false;
        d.P0Codes[i] = TrimBlanks(s);
    }
    // Three singles and two integers have no field in the session. They must still be read, or
    // every value behind them would shift; the writer puts zeros in their places.
    float reserved = 0;
    int reservedInt = 0;
    if (!(p.f32(reserved) && p.f32(reserved) && p.f32(reserved) && p.i16(d.EosCode) &&
          p.i16(d.MixingRuleCode) && p.i16(d.LnGammaPlot) && p.i16(d.Draw3DTieLines) &&
          p.i16(reservedInt) && p.i16(reservedInt)))
        return false;
    d.Par.resize(n);
    // Each pair i < j has 24 values: for k = 1, 3, .. 11 the parameters k and k + 1 of i,j, then
    // the same two of j,i. Three components make three pairs and so 72 values.
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = 1; k <= 11; k += 2)
                if (!(p.f64(d.Par(k, i, j)) && p.f64(d.Par(k + 1, i, j)) && p.f64(d.Par(k, j, i)) &&
                      p.f64(d.Par(k + 1, j, i))))
                    return false;
    std::string path;
    if (p.optionalLine(path)) d.BankPath = TrimBlanks(path);
    return true;
}

// Where a project's databank may be: its stored path, then its name in the
// project's folder, the work folder, the program folder and the folder of
// the databank in use.
std::vector<std::string> bankCandidates(const WorkbenchState& ws, const std::string& name,
                                        const std::string& path, const fs::path& projectFile) {
    std::vector<std::string> out;
    // FileTitleOf cuts its argument, so it works on copies; the full name and path are still
    // needed as candidates below.
    std::string title = name, pathTitle = path;
    FileTitleOf(title);
    FileTitleOf(pathTitle);
    // The stored path counts only while it names the file of line 3 (a file
    // edited by hand may name another bank there).
    if (!path.empty() && (title.empty() || upper(pathTitle) == upper(title))) out.push_back(path);
    if (!name.empty() && !IsBareName(name)) out.push_back(name);
    // With no name in the file, the stored path still supplies a title to look for in the folders.
    // With neither, there is nothing to search.
    if (title.empty()) title = pathTitle;
    if (title.empty()) return out;
    // The order of the folders is the order of preference, since the first usable bank is taken.
    // An empty folder is skipped because the bare title would then be looked up in the current
    // directory.
    for (const std::string& dir : {projectFile.parent_path().string(), WorkFolder(ws).string(),
                                   ws.thermo.models.ProgramDir, ws.BankDir})
        if (!dir.empty()) out.push_back((fs::path(dir) / title).string());
    return out;
}

// Only -1 counts as true; 1 or any other number in the file is read as false.
Flag asFlag(int v) { return v == -1 ? kTrue : kFalse; }

// Copies the parsed project into the session. It has no way to report failure, so all checks must
// be done before. bankIndex needs N + 1 elements that refer to the bank in use at this moment, and
// d.Par is moved out, so d must not be used for parameters afterwards.
void commit(WorkbenchState& ws, ProjectData& d, const std::vector<int>& bankIndex) {
    thermo::MixtureData& mix = ws.thermo.mix;
    thermo::ModelState& m = ws.thermo.models;
    const int n = d.N;
    m.PhiPhiConcept = asFlag(d.Concept);
    mix.NumComponents = n;
    // The arrays get their size for n before the loops below write to elements 1..n.
    thermo::ReDimComponentArrays(ws.thermo, n);
    ws.CompBankIndex = bankIndex;
    for (int i = 1; i <= n; ++i) mix.FeedAmounts[i] = d.FeedAmounts[i];
    ws.FixedTemperature = d.FixedTemperature;
    ws.FixedPressure = d.FixedPressure;
    ws.FixedX2 = d.FixedX2;
    ws.CalcT = d.CalcT;
    ws.CalcP = d.CalcP;
    ws.CalcEtaV = d.CalcEtaV;
    // The calculation log takes the project's kind for its next rows; rows
    // still pending keep their own.
    if (ws.LogRowCount <= 0) ws.LogRecordLength = CalcLogWidth(d.CalcKind, n);
    ws.CalcGivenPair = d.CalcGivenPair;
    ws.FeedUnit = d.FeedUnit;
    ws.McBatch = asFlag(d.McBatch);
    ws.TInOffset = d.TInOffset;
    ws.TOutOffset = d.TOutOffset;
    ws.CompositionBasis = d.CompositionBasis;
    ws.FuncUnit = d.FuncUnit;
    ws.CurveSteps = d.CurveSteps;
    ws.BatchRefluxRatio = d.BatchRefluxRatio;
    ws.BatchPressureDrop = d.BatchPressureDrop;
    ws.BatchStageCount = d.BatchStageCount;
    ws.BatchFractionCount = d.BatchFractionCount;
    ws.BatchTimeSteps = d.BatchTimeSteps;
    ws.BatchTolerance = d.BatchTolerance;
    ws.BatchMaxIterations = d.BatchMaxIterations;
    ws.BatchResiduePercent = d.BatchResiduePercent;
    ws.BatchDuration = d.BatchDuration;
    // The file has one model code for both concepts. It goes to the field that the concept set
    // above uses, and the other field keeps its session value.
    if (m.PhiPhiConcept)
        m.GeRuleModelCode = d.ModelCode;
    else
        m.GEModel = d.ModelCode;
    // The unit is stored per model, so only the unit of the project's model changes.
    // Redlich-Kister is set to dimensionless whatever the file holds, and for a code not listed
    // the unit is dropped.
    switch (d.ModelCode) {
        case common::kWilson:
            m.WilsonUnit = d.ModelUnit;
            break;
        case common::kNrtl:
            m.NrtlUnit = d.ModelUnit;
            break;
        case common::kRedlichKister:
            m.RedlichKisterUnit = common::kUnitDimensionless;
            break;
        case common::kUniquac:
            m.UniquacUnit = d.ModelUnit;
            break;
        default:
            break;
    }
    m.VapourModel = d.VapourModel;
    for (int i = 1; i <= n; ++i) mix.P0EquationCode[i] = d.P0Codes[i];
    m.EosCode = d.EosCode;
    m.MixingRuleCode = d.MixingRuleCode;
    ws.LnGammaPlot = asFlag(d.LnGammaPlot);
    ws.Draw3DTieLines = asFlag(d.Draw3DTieLines);
    m.BinaryParams = std::move(d.Par);
}

}  // namespace

// Cuts the argument itself and also returns the result, so pass a copy where the full path is
// still needed. Both separators count: "a/b\c.z05" becomes "c.z05". A path that ends in a
// separator becomes empty.
std::string FileTitleOf(std::string& Path) {
    const auto cut = Path.find_last_of("\\/");
    if (cut != std::string::npos) Path.erase(0, cut + 1);
    return Path;
}

// Tries the candidates in order and stops at the first that can be read. If none can, the first
// fault other than NotFound is reported with its path: for missing, empty, missing the result is
// Empty and the second path. Use out only when None comes back.
BankFault FindProjectBank(const WorkbenchState& ws, const std::string& projectFile,
                          const std::string& name, const std::string& path, BankIndex& out,
                          std::string& faultPath) {
    BankFault worst = BankFault::NotFound;
    faultPath = name.empty() ? path : name;
    for (std::string candidate : bankCandidates(ws, name, path, fs::path(projectFile))) {
        const BankFault f = ReadBankIndex(ws.BankDir, candidate, out);
        if (f == BankFault::None) return f;
        // A file that is there but unusable is worth more words than a miss.
        if (f != BankFault::NotFound && worst == BankFault::NotFound) {
            worst = f;
            faultPath = candidate;
        }
    }
    return worst;
}

std::string OverlongProjectLine(const std::vector<std::string>& lines) {
    // The comment is only skipped; every other line is at most a path.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Index 1 is the comment line. The length in bytes is a cheap first test; only a line
        // above the limit in bytes has its characters counted, as characters of several bytes may
        // still bring it within the limit.
        if (k == 1 || lines[k].size() <= kMaxProjectLine) continue;
        const std::size_t chars = CharCount(lines[k]);
        if (chars > kMaxProjectLine)
            return "Zeile " + std::to_string(k + 1) + " ist zu lang (" + std::to_string(chars) +
                   " Zeichen, höchstens " + std::to_string(kMaxProjectLine) + "): „" +
                   ShownText(lines[k], 40) + "“";
    }
    return {};
}

std::string ProjectCommentOf(const std::string& line) { return FirstChars(line, kMaxProjectLine); }

// Finds out which databank a project names without touching a session. On false, name and path are
// left as they were.
bool PeekProjectBank(const std::vector<std::string>& lines, std::string& name, std::string& path) {
    if (!OverlongProjectLine(lines).empty()) return false;
    ProjectData d;
    Parser p(lines);
    if (!parseHeader(p, d)) return false;
    // The body is parsed only because the bank's path stands behind it. Its result is ignored on
    // purpose: if the body is damaged or the count out of range, path comes back empty and the
    // name from the header still serves.
    if (d.N > 0 && d.N <= kMaxComponents) parseBody(p, d);
    name = d.BankName;
    path = d.BankPath;
    return true;
}

// Builds the whole file in memory. A line added, dropped or moved here needs the same change in
// parseHeader or parseBody, and a new line anywhere but at the end makes existing files
// unreadable.
std::vector<std::string> ProjectFileLines(const WorkbenchState& ws, const std::string& comment,
                                          const CalendarDate& today) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    const thermo::ModelState& m = ws.thermo.models;
    const int n = mix.NumComponents;
    std::vector<std::string> L;
    auto num = [&](double v) { L.push_back(FormatDouble(v)); };
    auto sgl = [&](float v) { L.push_back(FormatSingle(v)); };
    auto integer = [&](int v) { L.push_back(FormatInteger(v)); };
    auto flag = [&](Flag v) { L.push_back(FormatFlag(v)); };

    L.push_back(ShortDate(today));
    L.push_back(OneLine(comment));
    std::string bank = ws.BankFileName;
    L.push_back(OneLine(FileTitleOf(bank)));
    flag(m.PhiPhiConcept);
    integer(n);
    for (int i = 1; i <= n; ++i) L.push_back(at(mix.ComponentInfo, i).CasNo.str());
    for (int i = 1; i <= n; ++i) L.push_back(at(mix.ComponentInfo, i).Name.str());
    for (int i = 1; i <= n; ++i) sgl(at(mix.FeedAmounts, i));
    num(ws.FixedTemperature);
    num(ws.FixedPressure);
    sgl(ws.FixedX2);
    num(ws.CalcT);
    num(ws.CalcP);
    num(ws.CalcEtaV);
    // The kind of the calculation log is worked out from the session when saving; commit turns it
    // back into a record length through CalcLogWidth.
    integer(CalcLogKind(ws));
    integer(ws.CalcGivenPair);
    integer(ws.FeedUnit);
    flag(ws.McBatch);
    num(ws.TInOffset);
    num(ws.TOutOffset);
    integer(ws.CompositionBasis);
    integer(ws.FuncUnit);
    integer(ws.CurveSteps);
    sgl(ws.BatchRefluxRatio);
    sgl(ws.BatchPressureDrop);
    integer(ws.BatchStageCount);
    integer(ws.BatchFractionCount);
    integer(ws.BatchTimeSteps);
    sgl(ws.BatchTolerance);
    sgl(ws.BatchMaxIterations);
    integer(ws.BatchResiduePercent);
    sgl(ws.BatchDuration);
    const int code = m.PhiPhiConcept ? m.GeRuleModelCode : m.GEModel;
    integer(code);
    integer(m.ParameterUnit(code));
    integer(m.VapourModel);
    for (int i = 1; i <= n; ++i) L.push_back(at(mix.P0EquationCode, i).str());
    for (int r = 0; r < 3; ++r) sgl(0);
    integer(m.EosCode);
    integer(m.MixingRuleCode);
    flag(ws.LnGammaPlot);
    flag(ws.Draw3DTieLines);
    integer(0);
    integer(0);
    const int upperPar = m.BinaryParams.upper();
    // The parameter table may be smaller than the component count. Pairs outside it are written as
    // 0, so that the number of lines still fits n.
    auto par = [&](int k, int i, int j) {
        return i <= upperPar && j <= upperPar ? m.BinaryParams(k, i, j) : 0.0;
    };
    for (int i = 1; i <= n - 1; ++i)
        for (int j = i + 1; j <= n; ++j)
            for (int k = 1; k <= 11; k += 2) {
                num(par(k, i, j));
                num(par(k + 1, i, j));
                num(par(k, j, i));
                num(par(k + 1, j, i));
            }
    // The databank's full path after everything older readers read, so that
    // a project finds its bank wherever it is loaded from. A path the file's
    // code page cannot hold is left out; the name then has to do.
    L.push_back(common::AnsiCanHold(ws.BankPath) ? OneLine(ws.BankPath) : std::string());
    return L;
}

bool SaveProjectFile(WorkbenchState& ws, const std::string& Path, Dialogs& ui,
                     const CalendarDate& today) {
    const fs::path file = ResolveWorkFile(ws, Path);
    // The last session is recognised by the end of the path, ignoring case. The test for an empty
    // name is needed because every path ends with an empty string, and each save would then count
    // as the last session.
    const bool lastSession =
        !ws.LastSessionFile.empty() && endsWithNoCase(Path, ws.LastSessionFile);
    // The last session, which no save dialog checks: a link of it to a file
    // of the program folder or to the databank would write that file.
    if (const std::string why = lastSession ? LastSessionRefusal(ws, file.string()) : std::string();
        !why.empty()) {
        ui.ShowMessage(MsgIcon::Critical, "Fehler beim Abspeichern der Sitzungs-Datei", why);
        return false;
    }
    std::string comment;
    // The last session is saved without questions and with an empty comment line;
    // ws.ProjectComment keeps its text.
    if (!lastSession) {
        std::string answer = ws.ProjectComment;
        // A comment longer than the input box shows is kept whole unless the
        // user, told so, chooses to edit its start.
        const std::size_t chars = CharCount(answer);
        const bool keepWhole =
            chars > kMaxProjectLine &&
            ui.AskYesNo(" Datei-Kommentar (optional) ",
                        "Der Kommentar hat " + std::to_string(chars) +
                            " Zeichen, mehr als das Eingabefeld zeigt.\r\n<Ja> = den ganzen "
                            "Kommentar unverändert speichern\r\n<Nein> = die ersten " +
                            std::to_string(kMaxProjectLine) +
                            " Zeichen bearbeiten; der Rest entfällt");
        if (!keepWhole) {
            answer = ProjectCommentOf(answer);
            // Cancelling the input box does not cancel the save: the project is written without a
            // comment.
            if (ui.InputText(" Datei-Kommentar (optional) ",
                             "Eingabe Kommentartext\r\n<Abbrechen> = kein Kommentar", answer))
                answer = OneLine(answer);
            else
                answer.clear();
        }
        // The session takes the comment before the file is written, so it keeps the new text even
        // when writing fails.
        ws.ProjectComment = answer;
        comment = ws.ProjectComment;
    }
    const std::vector<std::string> lines = ProjectFileLines(ws, comment, today);
    // Called for its effect on the session: after a load BankFileName holds a full path, and from
    // here on only the title.
    FileTitleOf(ws.BankFileName);
    return WriteFileLines(file, lines, "Fehler beim Abspeichern der Sitzungs-Datei", ui);
}

bool SaveProjectFile(WorkbenchState& ws, const std::string& Path, Dialogs& ui) {
    return SaveProjectFile(ws, Path, ui, Now());
}

// Every return before the bank is switched leaves the session as it was, with OK false and the
// cause shown. New checks therefore belong above that point.
void LoadProjectFile(WorkbenchState& ws, const std::string& Path, bool& OK, Dialogs& ui,
                     const MixtureLoader& loadMixtureData) {
    OK = false;
    const fs::path file = ResolveWorkFile(ws, Path);
    std::vector<std::string> lines;
    if (!ReadFileLines(file, lines, ui)) return;
    const std::string inFile = "\r\nin Datei " + ShownText(file.string(), 200);
    // Refused before any name is looked up.
    if (const std::string overlong = OverlongProjectLine(lines); !overlong.empty()) {
        ui.ShowMessage(MsgIcon::Critical, "Ausführung nicht möglich",
                       "ungültiges Projektfile: " + overlong + inFile);
        return;
    }

    ProjectData d;
    Parser p(std::move(lines));
    if (!parseHeader(p, d)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER", p.error() + inFile);
        return;
    }
    // The range test comes first so that a bad count never reaches parseBody, which sizes vectors
    // with it. With N = 0 the body is skipped and the message below reports an invalid project
    // file.
    const bool validCount = d.N > 0 && d.N <= kMaxComponents;
    if (validCount && !parseBody(p, d)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER", p.error() + inFile);
        return;
    }
    if (!validCount) {
        ui.ShowMessage(MsgIcon::Critical, "Ausführung nicht möglich",
                       "ungültiges Projektfile" + inFile);
        return;
    }

    // The project's databank, read aside; the bank in use stays until commit.
    const std::string& shownName = d.BankName;
    BankIndex bank;
    std::string faultPath;
    const BankFault fault =
        FindProjectBank(ws, file.string(), shownName, d.BankPath, bank, faultPath);
    const bool newBank = fault == BankFault::None;
    if (!newBank) {
        const bool notThere = fault == BankFault::NotFound || fault == BankFault::Empty;
        // Without any bank loaded there is nothing to look the components up in, so loading ends.
        // Otherwise the bank in use stands in, and the project loads if it contains all the
        // components.
        if (!ws.BankLoaded) {
            ui.ShowMessage(
                MsgIcon::Critical, "Ausführung nicht möglich",
                notThere ? "Projekt-Datenbank " + ShownText(shownName) + " nicht gefunden"
                         : "Projekt-Datenbank: " + BankFaultText(fault, ShownText(faultPath, 200)));
            return;
        }
        ui.ShowMessage(
            MsgIcon::Exclamation, "Hinweis",
            (notThere
                 ? "Projekt-Datenbank " + ShownText(shownName) + " nicht gefunden bzw. leer."
                 : "Projekt-Datenbank: " + BankFaultText(fault, ShownText(faultPath, 200)) + ".") +
                "\r\nDie aktuelle Bank " + ws.BankFileName + " wird weiter verwendet.");
    }

    // casList may refer into bank, which is moved away further down, so it must not be read after
    // the switch.
    const auto& casList = newBank ? bank.BankCasNo : ws.BankCasNo;
    const int bankCount = newBank ? bank.BankCount : ws.BankCount;
    std::vector<int> bankIndex(d.N + 1, 0);
    std::string missing;
    // The loop runs to the end even after a miss, so that one message lists all missing
    // components. FindByCas gives 0 for a number it does not find.
    for (int i = 1; i <= d.N; ++i) {
        bankIndex[i] = FindByCas(casList, bankCount, d.Cas[i]);
        if (bankIndex[i] == 0)
            missing += "Stoff " + std::to_string(i) + " (" + ShownText(TrimBlanks(d.Names[i]), 40) +
                       ", CAS " + ShownText(d.Cas[i], 20) +
                       ") nicht in aktueller Datenbank enthalten\r\n";
    }
    if (!missing.empty()) {
        ui.ShowMessage(MsgIcon::Critical, "Ausführung nicht möglich", missing);
        return;
    }

    // The session is copied only when there is a loader, as that is the one step after the switch
    // that can fail.
    WorkbenchState before;
    if (loadMixtureData) before = ws;
    if (newBank) {
        // The path is copied out before bank is moved from.
        const std::string found = bank.Path;
        UseBankIndex(ws, std::move(bank));
        ws.BankFileName = found;
        // Synonyms and later bare names follow the bank.
        std::string dir = fs::path(found).parent_path().string();
        if (dir.empty() || dir.back() != '/') dir += '/';
        ws.BankDir = dir;
    }
    // The positions in bankIndex count in the project's bank, so commit runs after that bank has
    // been put in place.
    commit(ws, d, bankIndex);
    if (loadMixtureData && !loadMixtureData(ws)) {
        ws = std::move(before);
        return;
    }
    OK = true;
}

// Tests for the file itself first, so that a missing last session brings a plain notice in place
// of a read error.
void LoadLastSession(WorkbenchState& ws, bool& OK, Dialogs& ui,
                     const MixtureLoader& loadMixtureData) {
    OK = false;
    const fs::path file = ResolveWorkFile(ws, ws.LastSessionFile);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        ui.ShowMessage(MsgIcon::Information, "Hinweis",
                       "Es gibt noch keine letzte Sitzung (" + file.string() +
                           " nicht vorhanden).\r\nSie wird beim Beenden gespeichert, wenn ein "
                           "Gemisch geladen ist.");
        return;
    }
    LoadProjectFile(ws, file.string(), OK, ui, loadMixtureData);
}

void OpenProject(WorkbenchState& ws, bool& OK, Dialogs& ui, const MixtureLoader& loadMixtureData) {
    // The dialog works on copies, so cancelling leaves the session's project name and folder
    // alone.
    std::string name = ws.ProjectFileName;
    std::string dir = ws.ProjectDir;
    if (!ui.RunOpenDialog(name, dir, "*.OSC", "Projekt laden")) return;
    const std::string path = JoinPath(dir, name);
    // The folder is remembered even if the load fails, since LoadProjectFile takes its backup of
    // the session after this line. The file name is taken over only on success.
    ws.ProjectDir = fs::path(path).parent_path().string();
    LoadProjectFile(ws, path, OK, ui, loadMixtureData);
    if (OK) ws.ProjectFileName = path;
}

}  // namespace wbcore
