#pragma once
// Code pages of the data files: the synonym file is written in the OEM code
// page 850, the databank and the other text files in Windows-1252, which the
// workbench keeps as bytes in its state. Conversions are byte-wise; a
// character the target cannot hold becomes '?'.
#include <string>
#include <string_view>

namespace platform {

// OEM (CP850) bytes to Windows-1252 bytes (what OemToCharA did for the files).
std::string OemToAnsi(std::string_view oem);
// Windows-1252 bytes to CP850 bytes.
std::string AnsiToOem(std::string_view ansi);

// Windows-1252 bytes to UTF-8 and back (undefined 1252 positions pass as the
// C1 control of the same number).
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);

// Upper case of Windows-1252 text: ASCII letters and the Latin-1 letters
// à..þ (except ÷) become upper case; ß and ÿ stay.
std::string UpperUmlaut(std::string_view ansi);

}  // namespace platform
