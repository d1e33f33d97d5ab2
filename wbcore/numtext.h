#pragma once
// Numbers as the workbench's text files write them: general format with at
// most 7 (Single) or 15 (Double) significant digits, exponent as "1E-05",
// independent of the process locale. A Double whose 15-digit text would not
// read back (beyond the double range) is written with 17 digits.
#include <string>

namespace wbcore {

std::string FormatSingle(float v);
std::string FormatDouble(double v);
std::string FormatInteger(int v);
// A flag as "-1" or "0".
std::string FormatFlag(short v);
// Locale general format of the CSV log: as FormatSingle, with a decimal comma
// when the locale uses one.
std::string FormatLocaleSingle(float v, bool decimalComma);

// Short texts of boxes and labels: at most `digits` significant digits, a
// leading blank when not negative (common::PlainNumber): " .5", "-1.25",
// " 1E-37".
std::string FormatPlain(double v, int digits);
// The short text of v kept as a float (0 beyond the float range).
std::string PlainSingle(double v);
// The shortest decimal that reads back as the same float ("0.1", "1e-05").
std::string FormatShortest(float v);

}  // namespace wbcore
