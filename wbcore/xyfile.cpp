#include "xyfile.h"

#include <fstream>
#include <iterator>

#include "common/freeformat.h"
#include "common/numformat.h"
#include "dialogs.h"
#include "filetext.h"
#include "workfolder.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {

// A field is one finite number that a 32-bit real holds; "," is read as the
// decimal point, blanks and tabs around it are allowed.
bool fieldValue(std::string field, float& v) {
    for (char& c : field)
        if (c == ',')
            c = '.';
        else if (c == '\t')
            c = ' ';
    double d = 0;
    return common::ParseFreeNumber(field, d) == common::FreeStatus::Ok &&
           common::RoundToSingle(d, v);
}

bool readText(const fs::path& path, std::string& text) { return ReadAnsiText(path, text); }

// The chosen file's folder with a trailing separator.
std::string folderOf(const std::string& path) {
    std::string dir = fs::path(path).parent_path().string();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

std::string DetectXySeparator(const std::string& line) {
    std::string sep;
    for (const char* s : {" ", ",", ";", "\t"})
        if (line.find(s) != std::string::npos) sep = s;
    return sep;
}

std::string DetectXySeparator(const fs::path& path) {
    std::string text;
    if (!readText(path, text)) return {};
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.empty()) return {};
    return DetectXySeparator(lines.size() > 1 ? lines[1] : lines[0]);
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) lines.push_back(cur);
    return lines;
}

int ParseXyLines(const std::vector<std::string>& lines, std::string& comment,
                 std::vector<CurvePointRec>& points) {
    comment = lines.empty() ? std::string() : lines[0];
    points.assign(1, {});
    const std::string sep = DetectXySeparator(lines.size() > 1 ? lines[1] : comment);
    for (std::size_t i = 1; i < lines.size() && points.size() <= 32767; ++i) {
        std::string line = lines[i];
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        if (sep == " " || sep == "\t") {
            // Blanks and tabs around the pair are no separators.
            line.erase(0, line.find_first_not_of(" \t"));
            line.erase(line.find_last_not_of(" \t") + 1);
        }
        const std::size_t cut = sep.empty() ? std::string::npos : line.find(sep);
        if (cut == std::string::npos) return static_cast<int>(i) + 1;
        const std::string xField = line.substr(0, cut);
        std::string rest = line.substr(cut + sep.size());
        if (sep == " ") rest.erase(0, rest.find_first_not_of(' '));
        const std::string yField = rest.substr(0, rest.find(sep));
        CurvePointRec p;
        if (!fieldValue(xField, p.X) || !fieldValue(yField, p.Y)) return static_cast<int>(i) + 1;
        points.push_back(p);
    }
    return 0;
}

std::vector<std::string> XyFileLines(const std::string& comment,
                                     const std::vector<CurvePointRec>& points, int count,
                                     const std::string& sep) {
    std::vector<std::string> lines{OneLine(comment)};
    const int n = std::min(count, static_cast<int>(points.size()) - 1);
    for (int i = 1; i <= n; ++i) {
        const CurvePointRec& p = points[static_cast<std::size_t>(i)];
        if (p.Z == -1) continue;
        lines.push_back(common::ExchangeReal(p.X) + sep + common::ExchangeReal(p.Y));
    }
    return lines;
}

void ReadXyFile(WorkbenchState& ws, std::string& comment, std::vector<CurvePointRec>& points,
                std::string& fileTitle, bool& cancelled, Dialogs& ui) {
    cancelled = false;
    FileDialogRequest req;
    req.Title = "(Kurven)punkte vom File laden";
    req.Filter = "x-y-Daten (*.XY)|*.XY|(*.LRG)|*LRG";
    req.DefaultExt = "*.XY";
    req.InitialName = ws.XyFileName;
    req.InitialDir = ws.XyDirectory;
    std::string path;
    if (!ui.OpenFileDialog(req, path) || path.empty()) {
        cancelled = true;
        return;
    }
    std::string text;
    if (!readText(path, text)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       "Die Datei " + path + " konnte nicht gelesen werden.");
        cancelled = true;
        return;
    }
    std::string readComment;
    std::vector<CurvePointRec> read;
    if (const int bad = ParseXyLines(SplitTextLines(text), readComment, read); bad != 0) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       "Die Datei " + path + " wurde nicht geladen: Zeile " + std::to_string(bad) +
                           " enthält kein Zahlenpaar x, y.");
        cancelled = true;
        return;
    }
    ws.XyFileName = path;
    ws.XyDirectory = folderOf(path);
    fileTitle = fs::path(path).filename().string();
    comment = std::move(readComment);
    points = std::move(read);
    ws.XyPointCount = static_cast<int>(points.size()) - 1;
}

bool WriteXyFile(WorkbenchState& ws, const std::string& comment,
                 const std::vector<CurvePointRec>& points, bool& cancelled, Dialogs& ui,
                 void (*beep)()) {
    cancelled = false;
    if (ws.XyPointCount <= 0) {
        if (beep) beep();
        return false;
    }
    SaveDialogRequest req;
    req.Title = "(Kurven)punkte speichern unter ...";
    req.Filter = "x-y-Daten (*.XY)|*.XY";
    req.DefaultExt = ".XY";
    req.InitialName = ws.XyFileName;
    req.InitialDir = ws.XyDirectory;
    req.OverwritePrompt = true;
    std::string path;
    if (!ChooseSavePath(ws, ui, req, path)) {
        cancelled = true;
        return false;
    }
    ws.XyFileName = path;
    ws.XyDirectory = folderOf(path);
    return WriteFileLines(path, XyFileLines(comment, points, ws.XyPointCount, ws.ListSeparator),
                          "FEHLER", ui);
}

}  // namespace wbcore
