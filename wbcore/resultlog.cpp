#include "resultlog.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/textfile.h"
#include "dialogs.h"
#include "filetext.h"
#include "numtext.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {
const char* const kGeLegend =
    "GE-Model: 0 = Ideal mixture; 1 = Wilson   2 = NRTL   4 = Redlich-Kister   9 = UNIQUAC   20 = "
    "Modif.UNIFAC (Do)   21 = UNIFAC";

std::string twoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v % 100);
    return buf;
}
}  // namespace

namespace {

bool sameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return std::tolower(static_cast<unsigned char>(p)) ==
                      std::tolower(static_cast<unsigned char>(q));
           });
}

std::string dayStem(const CalendarDate& today) {
    return twoDigits(today.Year) + twoDigits(today.Month) + twoDigits(today.Day);
}

// The first log name of the day that no file of folder has (ignoring case)
// and that is not except.
std::string FirstFreeLogName(const fs::path& folder, const CalendarDate& today,
                             const std::string& except = {}) {
    const std::string stem = dayStem(today);
    for (int k = 1; k <= 99; ++k) {
        const std::string name = stem + twoDigits(k) + ".CSV";
        if (!except.empty() && sameNoCase(name, fs::path(except).filename().string())) continue;
        std::error_code ec;
        if (common::FindFileNoCase(folder, name).empty() &&
            !fs::exists(fs::symlink_status(folder / name, ec)))
            return name;
    }
    return {};
}

}  // namespace

std::string NoFreeLogNameText(const WorkbenchState& ws, const CalendarDate& today) {
    const std::string stem = dayStem(today);
    return "Für heute gibt es schon 99 Protokolldateien (" + stem + "01.CSV bis " + stem +
           "99.CSV) im Arbeitsordner " + WorkFolder(ws).string() +
           ".\r\nEs wird nichts protokolliert, bis eine davon entfernt oder umbenannt ist.";
}

std::string MakeLogFileName(const WorkbenchState& ws, const CalendarDate& today, Dialogs* ui) {
    const std::string name = FirstFreeLogName(WorkFolder(ws), today);
    if (name.empty() && ui)
        ui->ShowMessage(MsgIcon::Exclamation, "Warnung", NoFreeLogNameText(ws, today));
    return name;
}

std::string MakeLogFileName(const WorkbenchState& ws, Dialogs* ui) {
    return MakeLogFileName(ws, Now(), ui);
}

void RefreshLogFileName(const WorkbenchState& ws, std::string& name, const std::string& except) {
    const bool excepted = !except.empty() && sameNoCase(fs::path(name).filename().string(),
                                                        fs::path(except).filename().string());
    if (!name.empty() && !excepted && common::FindFileNoCase(ResolveWorkFile(ws, name)).empty())
        return;
    name = FirstFreeLogName(WorkFolder(ws), Now(), except);
}

bool EnsureLogFileName(const WorkbenchState& ws, std::string& name, Dialogs& ui,
                       const std::string& except) {
    RefreshLogFileName(ws, name, except);
    if (name.empty()) ui.ShowMessage(MsgIcon::Exclamation, "Warnung", NoFreeLogNameText(ws, Now()));
    return !name.empty();
}

bool EnsureLogFileName(WorkbenchState& ws, Dialogs& ui) {
    const DistProtocolLog& dist = ws.DistLog;
    return EnsureLogFileName(ws, ws.LogFileName, ui, dist.Count > 0 ? dist.FileName : "");
}

LogMixture MixtureOfSession(const WorkbenchState& ws) {
    const thermo::MixtureData& mix = ws.thermo.mix;
    LogMixture m;
    m.Names.assign(1, {});
    m.MolarMasses.assign(1, 0.0f);
    for (int i = 1; i <= mix.NumComponents; ++i) {
        const auto k = static_cast<std::size_t>(i);
        m.Names.push_back(k < mix.ComponentInfo.size() ? mix.ComponentInfo[k].Name.str()
                                                       : std::string(40, ' '));
        m.MolarMasses.push_back(k < mix.MolarMass.size() ? mix.MolarMass[k] : 0.0f);
    }
    return m;
}

namespace {

// The mixture of the log's rows: the one they were taken with, or without
// rows the session's.
LogMixture LogRowsMixture(const WorkbenchState& ws) {
    return ws.LogRowCount > 0 && !ws.LogMix.Names.empty() ? ws.LogMix : MixtureOfSession(ws);
}

// The rows' width tells their layout, which the calculation menu may have
// changed since they were taken.
int LogRowsWidth(const WorkbenchState& ws) {
    return ws.LogRowCount > 0 ? ws.LogTable.upper1() : ws.LogRecordLength;
}

}  // namespace

int CalcLogWidth(int kind, int n) {
    if (kind == kFlashCalc) return 7 * n + 9;
    if (kind == kActivityCalc) return 3 * n + 4;
    return 0;
}

int LogKindOfWidth(int width, int n) {
    if (width == CalcLogWidth(kFlashCalc, n)) return kFlashCalc;
    if (width == CalcLogWidth(kActivityCalc, n)) return kActivityCalc;
    return 0;
}

int CalcLogKind(const WorkbenchState& ws) {
    return LogKindOfWidth(LogRowsWidth(ws), static_cast<int>(LogRowsMixture(ws).Names.size()) - 1);
}

std::vector<std::string> LogColumnNames(int calcKind, int n) {
    std::vector<std::string> names;
    auto perComponent = [&](std::initializer_list<const char*> prefixes) {
        for (const char* p : prefixes)
            for (int i = 1; i <= n; ++i) names.push_back(std::string(p) + std::to_string(i) + ")");
    };
    if (calcKind == kFlashCalc) {
        names = {"Line#", "Concept", "GE-model", "EOS",    "Mix. Rule",
                 "T",     "p",       "eta(V)",   "rho(L)", "rho(V)"};
        perComponent({"p0(", "v0(", "n0(", "x0(", "xL(", "xV(", "f("});
    } else {
        names = {"Line#", "gE-model", "T", "gE/RT", " del(M)g/RT"};
        perComponent({"xL(", "f(", "p0("});
    }
    return names;
}

std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now) {
    return LogCsvLines(ws, now, ws.ListSeparator);
}

std::vector<std::string> LogCsvLines(const WorkbenchState& ws, const CalendarDate& now,
                                     const std::string& separator) {
    const std::string& S = separator;
    // A decimal comma would split every number of a comma-separated file.
    const bool comma = ws.DecimalComma != 0 && S != ",";
    const LogMixture mix = LogRowsMixture(ws);
    const int n = static_cast<int>(mix.Names.size()) - 1;
    const int width = LogRowsWidth(ws);
    const int kind = LogKindOfWidth(width, n);
    const bool flash = kind == kFlashCalc;
    std::vector<std::string> out;
    out.push_back("Phase Equilibria Ostrel - protocol from " + MonthDayYear(now) + ", " +
                  TimeOfDay(now));
    out.emplace_back();
    auto substanceLines = [&] {
        for (int i = 1; i <= n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            out.push_back(std::to_string(i) + S + mix.Names[k] + S +
                          FormatLocaleSingle(mix.MolarMasses[k], comma));
        }
    };
    if (flash) {
        out.push_back(
            "Units: [T] = K   [p] = kPa   [v] = m^3/kmol   [rho] = kg/m^3   [n] = kmol   [m] = kg");
        out.push_back("activity coefficients [f(i)] = 1");
        out.push_back(
            "Concept : 1 = gamma - phi (partial concept)   2 = phi - phi (global concept)");
        out.push_back(kGeLegend);
        out.push_back(
            "EOS - Equation of State: 3 = Redlich-Kwong   4 = Soave-Redlich-kwong   5 = "
            "Peng-Robinson   6 = van der Waals");
        out.push_back(
            "MR - Mixing Rule (in the case of phi-phi concept): 1 = vdW-arithm. mean   2 = "
            "vdW-geom. mean   5 = GE (p=>oo)   6 = GE (P=>0)");
        out.emplace_back();
        out.push_back(" No." + S + "Substance" + S + " Mol. Mass");
    } else {
        out.push_back("Units: [T] = K  [p] = kPa  [gE/RT] = 1   [del(M)g/RT] = 1");
        out.push_back(kGeLegend);
        out.emplace_back();
        out.push_back("No." + S + "Substance" + S + "Mol. Mass");
    }
    substanceLines();
    out.emplace_back();

    std::string header;
    for (const std::string& name : LogColumnNames(kind, n)) header += name + S;
    out.push_back(header);

    // Rows and columns beyond the table's bounds are not there to write.
    const int lastCol = std::min(width, ws.LogTable.upper1());
    const int lastRow = std::min(ws.LogRowCount, ws.LogTable.upper2());
    for (int row = 1; row <= lastRow; ++row) {
        std::string line;
        for (int col = 0; col <= lastCol; ++col)
            line += FormatLocaleSingle(ws.LogTable(col, row), comma) + S;
        out.push_back(line);
    }
    return out;
}

bool WriteNewLogFile(WorkbenchState& ws, const CalendarDate& now,
                     const std::vector<std::string>& lines, std::string& error) {
    return WriteNewLogFile(ws, ws.LogFileName, now, lines, error);
}

bool WriteNewLogFile(const WorkbenchState& ws, std::string& name, const CalendarDate& now,
                     const std::vector<std::string>& lines, std::string& error) {
    error.clear();
    // A session that found no free name takes the first one freed since.
    if (name.empty()) name = FirstFreeLogName(WorkFolder(ws), now);
    if (name.empty()) {
        error = NoFreeLogNameText(ws, now);
        return false;
    }
    const std::string text = common::JoinCrlf(lines);
    // A name given with a folder keeps its folder when another is chosen.
    const fs::path given(name);
    for (int tries = 0; tries <= 99; ++tries) {
        const fs::path file = ResolveWorkFile(ws, name);
        std::error_code ec;
        // A name another program took meanwhile (compared without regard to
        // case) gives way to the next free one of the day.
        const bool taken = !common::FindFileNoCase(file).empty();
        if (!taken && WriteNewAnsiFile(file, text, ec)) return true;
        if (!taken && ec.value() != EEXIST) {
            error = common::WriteFailureText(file, ec);
            return false;
        }
        const std::string next = FirstFreeLogName(file.parent_path(), now);
        if (next.empty()) {
            error = common::WriteFailureText(file, {EEXIST, std::generic_category()}) + "\r\n" +
                    NoFreeLogNameText(ws, now);
            return false;
        }
        name = given.has_parent_path() ? (given.parent_path() / next).string() : next;
    }
    error = "Der Protokolldatei fehlt ein freier Name.";
    return false;
}

void ForgetLogRows(WorkbenchState& ws) {
    ws.LogTable = thermo::Matrix<float>();
    ws.LogTable.resize(ws.LogRecordLength, 1);
    ws.LogRowCount = 0;
    ws.LogMix = {};
    ws.LogFileOpen = kFalse;
}

bool WriteLogCsv(WorkbenchState& ws, const CalendarDate& now, std::string& error) {
    return WriteNewLogFile(ws, now, LogCsvLines(ws, now), error);
}

std::string LogRenamedText(const std::string& planned, const std::string& written) {
    return "Die Protokolldatei " + planned +
           " gibt es inzwischen schon (aus einer anderen Sitzung im selben Ordner).\r\n"
           "Das Protokoll wurde als " +
           written + " gespeichert.";
}

bool WriteLogCsv(WorkbenchState& ws, const CalendarDate& now) {
    std::string error;
    return WriteLogCsv(ws, now, error);
}

bool WriteLogCsv(WorkbenchState& ws) { return WriteLogCsv(ws, Now()); }

}  // namespace wbcore
