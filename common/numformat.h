#pragma once
// Number texts shared by the three programs: the exchange-file pattern
// ".0000000E+00", digit patterns such as "####0.####", the short (plain) and
// general number texts, integer texts, and the leading-number scan of boxes,
// grid cells and fixed-column file fields.
//
// Every formatter writes a non-finite value as 0, so no "nan" or "inf" text
// ever reaches a file or a box.
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Significant digits of the plain and general number texts.
inline constexpr int kSingleDigits = 7;   // 32-bit values
inline constexpr int kDoubleDigits = 15;  // 64-bit values

// Formats value with a number pattern of one section:
//   [prefix] digits [. digits] [E+00 | E-00] [suffix]
// In the digit part "0" is a required and "#" an optional digit; an integer
// part of 0 under "#" prints nothing (0.5 under "#.0##" gives ".5"); trailing
// fraction digits under "#" are dropped, the point stays (25 under
// "####0.####" gives "25."). With an exponent the mantissa has as many integer
// digits as the pattern has placeholders before the point (none: the mantissa
// lies in [0.1, 1)); "E+" always writes the exponent's sign, "E-" only a minus;
// the exponent has at least as many digits as "0"s follow the sign.
// Digits beyond the pattern are rounded half away from zero on the value's
// 15-digit decimal form. A negative value gets a leading "-", also when it
// rounds to zero (-0.001 under "0.00" gives "-0.00"). Prefix and suffix
// (e.g. " K") are copied as they stand. decimalSign replaces the point.
std::string FormatPattern(double value, std::string_view pattern, char decimalSign = '.');

// A real of an exchange file: pattern ".0000000E+00" with a point,
// e.g. 273.15 -> ".2731500E+03", 0 -> ".0000000E+00", -5000 -> "-.5000000E+04".
std::string ExchangeReal(double value);

// Plain (short) number text: at most `digits` significant digits
// (kSingleDigits or kDoubleDigits), a point as decimal sign, a leading blank
// when not negative, no 0 before the point, exponent form below 1E-4 and from
// 10^digits on: 0.5 -> " .5", -0.25 -> "-.25", 12 -> " 12", 1E10 -> " 1E+10"
// (32-bit), 1.5E-05 -> " 1.5E-05".
std::string PlainNumber(double value, int digits);

// General number text of a locale: like PlainNumber but without the leading
// blank, with the 0 before the point, and with the given decimal sign:
// 0.5 -> "0.5" (or "0,5"), -1 -> "-1", 1E-37 -> "1E-37".
std::string GeneralNumber(double value, int digits, char decimalSign = '.');

// Integer in print form: a blank in the sign place when not negative
// (0 -> " 0", 500 -> " 500", -1 -> "-1").
std::string PrintInt(long long value);

// Integer in plain form: the digits only, with "-" when negative (20 -> "20").
std::string PlainInt(long long value);

// Leading number of a text: blanks, tabs and line feeds anywhere are skipped;
// then an optional sign, digits with at most one point ("." only), and an
// optional exponent (E, e, D or d, optional sign, digits); reading stops at the
// first character that cannot continue the number ("12a" -> 12, "1,5" -> 1).
// A text without a number reads 0; a magnitude too small for a double reads 0.
// Returns false, with value 0, only when the number overflows a double.
bool ScanLeadingNumber(std::string_view text, double& value);

// ScanLeadingNumber's value; 0 also on overflow.
double LeadingNumber(std::string_view text);

// Columns first..last (1-based, inclusive) of a line; the part beyond the end
// of a short line is absent (empty when the field starts beyond the end).
std::string_view FixedColumns(std::string_view line, int first, int last);

// Fixed-column field read as its leading number; an empty field reads 0.
// Returns false only on overflow (see ScanLeadingNumber).
bool ReadFixedField(std::string_view line, int first, int last, double& value);

// Nearest 16-bit integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Returns false, leaving out unchanged, when the result is outside
// -32768..32767 or the value is not finite.
bool RoundToInt16(double value, std::int16_t& out);

// The number a 32-bit value stands for: the double of its shortest decimal
// text (0.3f gives 0.3, not 0.30000001192092896), so that a pattern with more
// digits than a float holds shows no noise.
double DecimalValue(float value);

// 1 - x of a stored 32-bit fraction, taken on its decimal value: 0.95 gives
// 0.05 (not 0.05000001) and swaps back to 0.95.
float Complement(float x);

// Value as a 32-bit float. Returns false, leaving out unchanged, when the
// value is not finite or beyond the float range.
bool RoundToSingle(double value, float& out);

}  // namespace common
