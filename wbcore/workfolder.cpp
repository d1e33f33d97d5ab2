#include "workfolder.h"

#include <cstdlib>
#include <system_error>

#include "workbench_state.h"

namespace fs = std::filesystem;

namespace wbcore {

namespace {
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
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

}  // namespace wbcore
