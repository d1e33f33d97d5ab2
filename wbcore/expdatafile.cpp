#include "expdatafile.h"

#include <filesystem>

#include "common/freeformat.h"
#include "common/numformat.h"
#include "dialogs.h"
#include "fileerrors.h"
#include "filetext.h"
#include "numtext.h"
#include "workbench_state.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {

constexpr const char* kColumnLine = "T/K, p/kPa, x2(L), x2(V)";

// "1, <CAS>, "<name>"": the name is the rest of the line, so commas and
// quotes inside it survive.
void splitComponentLine(const std::string& line, std::string& cas, std::string& name) {
    cas.clear();
    name.clear();
    const auto c1 = line.find(',');
    if (c1 == std::string::npos) return;
    const auto c2 = line.find(',', c1 + 1);
    if (c2 == std::string::npos) {
        cas = TrimBlanks(line.substr(c1 + 1));
        return;
    }
    cas = TrimBlanks(line.substr(c1 + 1, c2 - c1 - 1));
    name = TrimBlanks(line.substr(c2 + 1));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
}

std::string componentCas(const WorkbenchState& ws, int i) {
    const auto& info = ws.thermo.mix.ComponentInfo;
    return i < static_cast<int>(info.size()) ? TrimBlanks(info[i].CasNo.str()) : std::string();
}

std::string componentName(const WorkbenchState& ws, int i) {
    const auto& info = ws.thermo.mix.ComponentInfo;
    return i < static_cast<int>(info.size()) ? TrimBlanks(info[i].Name.str()) : std::string();
}

std::string componentLine(const WorkbenchState& ws, int i) {
    const auto& info = ws.thermo.mix.ComponentInfo;
    const std::string cas =
        i < static_cast<int>(info.size()) ? info[i].CasNo.str() : std::string(12, ' ');
    return std::to_string(i) + ", " + cas + ", \"" + componentName(ws, i) + "\"";
}

}  // namespace

void ClearExpData(WorkbenchState& ws) {
    ws.ExpCount = 0;
    ws.ExpFileName.clear();
    ws.ExpCaption.clear();
}

std::vector<std::string> ExpDataLines(const WorkbenchState& ws) {
    std::vector<std::string> L;
    L.push_back(componentLine(ws, 1));
    L.push_back(componentLine(ws, 2));
    L.push_back(OneLine(ws.ExpComment1));
    L.push_back(OneLine(ws.ExpComment2));
    L.push_back(kColumnLine);
    const int count = std::min(ws.ExpCount, static_cast<int>(ws.ExpPoints.size()) - 1);
    L.push_back(FormatInteger(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        const ExpPointRec& p = ws.ExpPoints[i];
        L.push_back(FormatSingle(p.T) + "," + FormatSingle(p.P) + "," + FormatSingle(p.X2L) + "," +
                    FormatSingle(p.X2V));
    }
    return L;
}

void ReadExpDataFile(WorkbenchState& ws, bool Append, const std::string& folder,
                     const std::string& name, bool& Loaded, Dialogs& ui) {
    Loaded = false;
    // The session changes only when the file was read to its end; a failed
    // read leaves the points, comments, caption and file name as they were.
    const fs::path file = folder.empty() ? ResolveWorkFile(ws, name) : fs::path(folder) / name;

    std::vector<std::string> lines;
    if (!ReadFileLines(file, lines, ui)) return;
    if (lines.size() < 2) {
        ui.ShowMessage(
            MsgIcon::Critical, "FEHLER",
            ReadFailureText(common::FreeStatus::EndOfFile, static_cast<int>(lines.size()) + 1) +
                "\r\nin Datei " + file.string());
        return;
    }
    std::string cas1, name1, cas2, name2;
    splitComponentLine(lines[0], cas1, name1);
    splitComponentLine(lines[1], cas2, name2);
    std::string caption = "(1) " + name1 + "   (2) " + name2;

    // The mixture's components must be the file's: each CAS number equal to
    // one of the file's (a search in the joined numbers would also accept
    // "64-17-5" inside "164-17-5", or an empty number).
    const std::string f1 = TrimBlanks(cas1), f2 = TrimBlanks(cas2);
    const std::string c1 = componentCas(ws, 1), c2 = componentCas(ws, 2);
    auto occurs = [&](const std::string& c) { return !c.empty() && (c == f1 || c == f2); };
    bool reversed = false;
    if (!occurs(c1) || !occurs(c2)) {
        if (!ui.AskYesNo("Warnung",
                         "Die Stoffe dieses Datenfiles sind nicht identisch mit den gegenwärtig "
                         "gewählten Stoffen\r\n\r\nTrotzdem weiter?")) {
            // Declining the other substances starts an empty set (the
            // user's choice, not a failure).
            if (!Append) ClearExpData(ws);
            ws.ExpFileName = name;
            ws.ExpCaption = caption;
            return;
        }
    } else {
        reversed = f1 != c1;
    }

    common::FreeFormatReader r(std::vector<std::string>(lines.begin() + 2, lines.end()));
    auto fail = [&](common::FreeStatus st) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       ReadFailureText(st, r, 2) + "\r\nin Datei " + file.string());
    };
    std::string comment1, comment2, columns;
    common::FreeStatus st = r.ReadLine(comment1);
    if (st == common::FreeStatus::Ok) st = r.ReadLine(comment2);
    if (st == common::FreeStatus::Ok) st = r.ReadLine(columns);
    int m = 0;
    if (st == common::FreeStatus::Ok) st = r.ReadInt16(m);
    if (st != common::FreeStatus::Ok) return fail(st);
    const int kept = Append ? ws.ExpCount : 0;
    if (m < 0) {
        ui.ShowMessage(
            MsgIcon::Critical, "FEHLER",
            "Ungültige Punktzahl " + std::to_string(m) + " (Zeile 6)\r\nin Datei " + file.string());
        return;
    }
    // The file is sound; the list it would join has no room for it.
    if (kept + m > 32767) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       "Die " + std::to_string(m) + " Punkte der Datei " + file.string() +
                           " wurden nicht angefügt:\r\nDie Liste hat schon " +
                           std::to_string(kept) + " Punkte und hätte dann " +
                           std::to_string(kept + m) + ", mehr als 32767.");
        return;
    }
    std::vector<ExpPointRec> points(m);
    for (ExpPointRec& p : points) {
        for (float* v : {&p.T, &p.P, &p.X2L, &p.X2V}) {
            st = r.ReadSingle(*v);
            if (st != common::FreeStatus::Ok) return fail(st);
        }
        p.Active = 0;
    }

    if (!Append) {
        ClearExpData(ws);
        ws.ExpComment1 = comment1;
        ws.ExpComment2 = comment2;
    }
    ws.ExpFileName = name;
    ws.ExpCaption = caption;
    Loaded = true;

    if (reversed &&
        ui.AskYesNo("Warnung",
                    "Die Indizierung der beiden Stoffe in diesem Datenfile\r\nstimmt nicht mit "
                    "ihrer Indizierung im Programm überein.\r\n\r\n\r\nIndizierung jetzt "
                    "angleichen?")) {
        for (ExpPointRec& p : points) {
            p.X2L = common::Complement(p.X2L);
            p.X2V = common::Complement(p.X2V);
        }
        ws.ExpCaption = "(1) " + componentName(ws, 1) + "   (2) " + componentName(ws, 2);
    }
    ws.ExpPoints.resize(static_cast<std::size_t>(ws.ExpCount) + 1);
    ws.ExpPoints.insert(ws.ExpPoints.end(), points.begin(), points.end());
    ws.ExpCount += m;
}

void LoadExpData(WorkbenchState& ws, bool Append, bool& Loaded, std::string& FileName,
                 bool& Cancelled, Dialogs& ui) {
    Loaded = false;
    FileName = ws.ExpFileName;
    // The dialog opens where the last file came from, so that its name there
    // is found again ("Addiere File").
    std::string dir = ws.ExpDir;
    if (!IsBareName(FileName)) {
        const fs::path last(FileName);
        dir = last.parent_path().string();
        FileName = last.filename().string();
    }
    Cancelled =
        !ui.RunOpenDialog(FileName, dir, "*.EX5",
                          Append ? "Daten aus gewähltem File anfügen" : "T-p-x(L)-x(V)-Datenfile");
    if (Cancelled) return;
    ws.ExpDir = dir;
    ReadExpDataFile(ws, Append, dir, FileName, Loaded, ui);
}

void SaveExpData(WorkbenchState& ws, bool& Failed, Dialogs& ui) {
    Failed = false;
    SaveDialogRequest req;
    req.Title = "Experimentelle Daten speichern unter ...";
    req.Filter = "Datenfile (*.EX5)|*.EX5";
    req.DefaultExt = ".EX5";
    req.InitialName = ws.ExpFileName;
    req.InitialDir = ws.ExpDir;
    std::string path;
    if (!ChooseSavePath(ws, ui, req, path)) {
        Failed = true;
        return;
    }
    ws.ExpFileName = path;
    ws.ExpDir = fs::path(path).parent_path().string();
    if (!WriteFileLines(ResolveWorkFile(ws, path), ExpDataLines(ws), "FEHLER", ui)) Failed = true;
}

}  // namespace wbcore
