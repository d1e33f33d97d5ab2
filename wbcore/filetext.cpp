#include "filetext.h"

#include <system_error>

#include "common/textfile.h"
#include "dialogs.h"
#include "fileerrors.h"

namespace fs = std::filesystem;

namespace wbcore {

std::string TrimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

bool ReadFileLines(const fs::path& file, std::vector<std::string>& lines, Dialogs& ui) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       std::string(kFileNotFoundText) + ":\r\n" + file.string());
        return false;
    }
    if (!common::ReadTextLines(file, lines)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       std::string(kFileAccessText) + ":\r\n" + file.string());
        return false;
    }
    return true;
}

bool WriteFileLines(const fs::path& file, const std::vector<std::string>& lines,
                    const std::string& title, Dialogs& ui) {
    std::error_code ec;
    if (common::WriteFileAtomic(file, common::JoinCrlf(lines), ec)) return true;
    ui.ShowMessage(MsgIcon::Critical, title, common::WriteFailureText(file, ec));
    return false;
}

}  // namespace wbcore
