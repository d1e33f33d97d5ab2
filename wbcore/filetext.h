#pragma once
// Pieces shared by the readers and writers of the workbench's text files.
// The files hold Windows-1252; inside, texts are UTF-8. Every text file of the
// workbench is read and written through the functions here, which convert.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace wbcore {

class Dialogs;

// Without leading and trailing blanks and tabs.
std::string TrimBlanks(const std::string& s);

// One line of text: line breaks would shift every later item.
std::string OneLine(std::string s);

// A text as a message shows it: at most maxChars characters, a longer one
// cut with "…" at its end.
std::string ShownText(const std::string& utf8, std::size_t maxChars = 80);

// The characters of a UTF-8 text (continuation bytes aside), and its first n.
std::size_t CharCount(const std::string& utf8);
std::string FirstChars(const std::string& utf8, std::size_t n);

// Reads all lines of a Windows-1252 file as UTF-8 (CRLF or LF); false when
// it cannot be opened or read.
bool ReadAnsiLines(const std::filesystem::path& file, std::vector<std::string>& lines);
// Reads the whole file as UTF-8, line breaks as they are.
bool ReadAnsiText(const std::filesystem::path& file, std::string& text);

// Writes a UTF-8 text as Windows-1252 through a temporary file beside the
// target (characters the code page lacks become '?'); ec receives the cause
// of a failure.
bool WriteAnsiFile(const std::filesystem::path& file, std::string_view utf8, std::error_code& ec);

// The same as a new file that never replaces another (common::WriteNewFileAtomic):
// ec is EEXIST when a file of that name exists.
bool WriteNewAnsiFile(const std::filesystem::path& file, std::string_view utf8,
                      std::error_code& ec);

// ReadAnsiLines; when the file is missing or cannot be read, says so in a
// "FEHLER" box and returns false.
bool ReadFileLines(const std::filesystem::path& file, std::vector<std::string>& lines, Dialogs& ui);

// Writes lines with CRLF through WriteAnsiFile; on failure shows the cause
// in a box with the given title and returns false.
bool WriteFileLines(const std::filesystem::path& file, const std::vector<std::string>& lines,
                    const std::string& title, Dialogs& ui);

}  // namespace wbcore
