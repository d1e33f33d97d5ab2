#include "workfolder.h"

#include <cstdlib>
#include <system_error>

#include "common/textfile.h"
#include "dialogs.h"
#include "workbench_state.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

fs::path canonical(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(fs::absolute(p, ec), ec);
    return ec ? p.lexically_normal() : c;
}

}  // namespace

bool IsOpenBank(const WorkbenchState& ws, const std::string& path) {
    if (!ws.BankLoaded || ws.BankPath.empty() || path.empty()) return false;
    std::error_code ec;
    if (fs::equivalent(path, ws.BankPath, ec)) return true;
    return canonical(path) == canonical(ws.BankPath);
}

namespace {

// Whether path lies in folder or is that folder (both made canonical).
bool withinFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    fs::path p = canonical(path), f = canonical(folder);
    if (!f.has_filename()) f = f.parent_path();
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *pi != *fi) return false;
    return true;
}

// The work folder when the user placed it in the program folder: it stays
// writable there. Empty otherwise.
std::string sparedFolder(const WorkbenchState& ws) {
    const std::string work = WorkFolder(ws).string();
    return withinFolder(work, ws.thermo.models.ProgramDir) ? work : std::string();
}

// A folder of the program folder's tree, outside a work folder placed in it.
bool isProgramFolder(const WorkbenchState& ws, const std::string& dir) {
    const std::string spared = sparedFolder(ws);
    return withinFolder(dir, ws.thermo.models.ProgramDir) &&
           (spared.empty() || !withinFolder(dir, spared));
}

}  // namespace

fs::path DefaultWorkFolder() {
    if (const std::string w = env("OSTREL_WORKDIR"); !w.empty()) return fs::path(w);
    if (const std::string x = env("XDG_DATA_HOME"); !x.empty()) return fs::path(x) / "ostrel";
    const std::string home = env("HOME");
    return fs::path(home.empty() ? "." : home) / ".local" / "share" / "ostrel";
}

bool EnsureWorkFolder(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

bool IsBareName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    return (fs::path(dir) / name).make_preferred().string();
}

fs::path WorkFolder(const WorkbenchState& ws) {
    return ws.WorkDir.empty() ? DefaultWorkFolder() : fs::path(ws.WorkDir);
}

fs::path ResolveWorkFile(const WorkbenchState& ws, const std::string& name) {
    if (!IsBareName(name)) return fs::path(name);
    const fs::path dir = WorkFolder(ws);
    EnsureWorkFolder(dir);
    return dir / name;
}

void ProtectProgramFolder(const WorkbenchState& ws) {
    common::ProtectProgramFolder(ws.thermo.models.ProgramDir, WorkFolder(ws));
}

namespace {

enum class Refused { No, Bank, ProgramFolder, HardLink };

// Why path must not be written, without the advice; what refuses it.
std::string refusalReason(const WorkbenchState& ws, const std::string& path, Refused& kind) {
    kind = Refused::No;
    // A link is judged by the file a save through it writes, even one not there yet.
    const fs::path target = common::WriteTarget(path);
    if (IsOpenBank(ws, target.string())) {
        kind = Refused::Bank;
        return "Die Datei " + path + " ist die geöffnete Datenbank und wird nicht überschrieben.";
    }
    const std::string& prog = ws.thermo.models.ProgramDir;
    const fs::path written = common::FileOfTree(prog, path, sparedFolder(ws));
    if (written.empty()) return {};
    const std::string dir = canonical(target.string()).parent_path().string();
    // A folder of the program folder, also under another path (a mount).
    std::error_code ec;
    if (isProgramFolder(ws, dir) || fs::equivalent(dir, written.parent_path(), ec)) {
        kind = Refused::ProgramFolder;
        return "In den Programmordner " + canonical(prog).string() +
               " wird nicht geschrieben:\r\n" + path;
    }
    kind = Refused::HardLink;
    return "Die Datei " + path + " ist dieselbe Datei wie " + written.string() +
           " im Programmordner (ein harter Link) und wird nicht überschrieben.";
}

// Whether the work folder itself may be written (it is no folder of the
// program folder, also not under another path): judged by a new file in it.
bool workFolderWritable(const WorkbenchState& ws) {
    Refused kind = Refused::No;
    refusalReason(ws, (WorkFolder(ws) / ".ostrel-new-file").string(), kind);
    return kind != Refused::ProgramFolder;
}

}  // namespace

std::string WriteRefusal(const WorkbenchState& ws, const std::string& path) {
    Refused kind = Refused::No;
    const std::string why = refusalReason(ws, path, kind);
    switch (kind) {
        case Refused::No:
            return {};
        case Refused::ProgramFolder:
            // The work folder is offered only where it may be written.
            return why + "\r\nBitte einen anderen Ordner wählen" +
                   (workFolderWritable(ws) ? ", z. B. den Arbeitsordner " + WorkFolder(ws).string()
                                           : std::string()) +
                   ".";
        default:
            return why + "\r\nBitte einen anderen Dateinamen wählen.";
    }
}

std::string LastSessionRefusal(const WorkbenchState& ws, const std::string& path) {
    Refused kind = Refused::No;
    const std::string why = refusalReason(ws, path, kind);
    if (kind == Refused::No) return {};
    std::string text = "Die Sitzung wird nicht als letzte Sitzung gespeichert.\r\n" + why;
    if (kind == Refused::ProgramFolder && !workFolderWritable(ws))
        text +=
            "\r\nDer Arbeitsordner ist ein Ordner des Programmordners; einen anderen "
            "Arbeitsordner wählt beim nächsten Start die Umgebungsvariable OSTREL_WORKDIR.";
    return text;
}

bool ChooseSavePath(const WorkbenchState& ws, Dialogs& ui, SaveDialogRequest request,
                    std::string& path) {
    const fs::path name(request.InitialName);
    if (IsOpenBank(ws, request.InitialName)) {
        request.InitialName.clear();
    } else if (!IsBareName(request.InitialName) && name.has_parent_path()) {
        request.InitialDir = name.parent_path().string();
        request.InitialName = name.filename().string();
    }
    if (request.InitialDir.empty() || isProgramFolder(ws, request.InitialDir)) {
        const fs::path work = WorkFolder(ws);
        EnsureWorkFolder(work);
        request.InitialDir = work.string();
    }
    std::string chosen;
    if (!ui.SaveFileDialog(request, chosen) || chosen.empty()) return false;
    if (const std::string why = WriteRefusal(ws, chosen); !why.empty()) {
        ui.ShowMessage(MsgIcon::Exclamation, "Ausführung nicht möglich", why);
        return false;
    }
    path = chosen;
    return true;
}

}  // namespace wbcore
