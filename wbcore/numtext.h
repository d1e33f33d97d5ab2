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

}  // namespace wbcore
