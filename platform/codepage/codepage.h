#pragma once
// Code pages of the data files: the synonym file is written in the OEM code
// page 850, the databank and the other text files in Windows-1252. Inside,
// every program text is UTF-8; the readers and writers of the files convert
// here and nowhere else. A character the target cannot hold becomes '?', so
// one character always gives one byte and fixed-width fields keep their width.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// OEM (CP850) bytes to Windows-1252 bytes (what OemToCharA did for the files).
std::string OemToAnsi(std::string_view oem);
// Windows-1252 bytes to CP850 bytes.
std::string AnsiToOem(std::string_view ansi);

// Windows-1252 bytes to UTF-8 and back (undefined 1252 positions pass as the
// C1 control of the same number, so every byte string survives the round trip).
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
// OEM (CP850) bytes to UTF-8.
std::string OemToUtf8(std::string_view oem);

// Whether Windows-1252 holds every character of a UTF-8 text.
bool AnsiCanHold(std::string_view utf8);
// The characters of a UTF-8 text that Windows-1252 lacks, each once, in the
// order of their first appearance (each a UTF-8 text of one character).
std::vector<std::string> AnsiUnheldCharacters(std::string_view utf8);
// A fixed-width field of a file: the text in Windows-1252, cut or padded with
// blanks to exactly `width` bytes.
std::string AnsiField(std::string_view utf8, std::size_t width);

// Upper case of UTF-8 text as the search keys need it: ASCII letters and the
// Latin-1 letters à..þ (except ÷) become upper case; ß and ÿ stay.
std::string UpperUmlaut(std::string_view utf8);

}  // namespace platform
