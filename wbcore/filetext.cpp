#include "filetext.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

#include "common/codepage.h"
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

bool ReadAnsiLines(const fs::path& file, std::vector<std::string>& lines) {
    if (!common::ReadTextLines(file, lines)) return false;
    for (std::string& l : lines) l = common::AnsiToUtf8(l);
    return true;
}

bool ReadAnsiText(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) return false;
    text = common::AnsiToUtf8(bytes);
    return true;
}

std::string ShownText(const std::string& utf8, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        if (++chars == maxChars) {
            // The last place goes to the ellipsis when more follows.
            std::size_t end = i + 1;
            while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
                ++end;
            if (end == utf8.size()) return utf8;
            return utf8.substr(0, i) + "…";
        }
    }
    return utf8;
}

std::size_t CharCount(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string FirstChars(const std::string& utf8, std::size_t n) {
    std::size_t chars = 0, i = 0;
    for (; i < utf8.size(); ++i)
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) break;
    return utf8.substr(0, i);
}

bool WriteAnsiFile(const fs::path& file, std::string_view utf8, std::error_code& ec) {
    return common::WriteFileAtomic(file, common::Utf8ToAnsi(utf8), ec);
}

bool WriteNewAnsiFile(const fs::path& file, std::string_view utf8, std::error_code& ec) {
    return common::WriteNewFileAtomic(file, common::Utf8ToAnsi(utf8), ec);
}

bool ReadFileLines(const fs::path& file, std::vector<std::string>& lines, Dialogs& ui) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       std::string(kFileNotFoundText) + ":\r\n" + file.string());
        return false;
    }
    if (!ReadAnsiLines(file, lines)) {
        ui.ShowMessage(MsgIcon::Critical, "FEHLER",
                       std::string(kFileAccessText) + ":\r\n" + file.string());
        return false;
    }
    return true;
}

bool WriteFileLines(const fs::path& file, const std::vector<std::string>& lines,
                    const std::string& title, Dialogs& ui) {
    std::error_code ec;
    if (WriteAnsiFile(file, common::JoinCrlf(lines), ec)) return true;
    ui.ShowMessage(MsgIcon::Critical, title, common::WriteFailureText(file, ec));
    return false;
}

}  // namespace wbcore
