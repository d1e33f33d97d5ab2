#pragma once
// Fortran-style fixed-format fields: reading with blanks ignored (BN) and the
// I, E and D edit descriptors for writing. Columns count from 1.
#include <string>
#include <string_view>

namespace common {

// Iw: an integer from columns col..col+width-1 of a record. Blanks are ignored,
// a field of blanks (or a record shorter than the field) reads as 0.
// Returns false when the field holds anything but an optionally signed integer.
bool ReadFortranInt(std::string_view record, int col, int width, long& value);

// Ew.d, Dw.d, Fw.d: a real from columns col..col+width-1. Blanks are ignored
// and an empty field reads as 0. A number without a decimal point has d
// implied decimals; the exponent may be written with E, D (either case) or as
// a bare signed integer after the mantissa ("1.5+03"). Returns false on a
// malformed field.
bool ReadFortranReal(std::string_view record, int col, int width, int decimals, double& value);

// A number that stands alone in a record of an input file: its field is
// columns 1..width, ended early by a comma. False when the field holds no
// digit (blank, or a sign alone), is not a number, or anything but blanks
// follows the number in the record ("2,5", "10 abc").
bool ReadRecordInt(std::string_view record, int width, long& value);
bool ReadRecordReal(std::string_view record, int width, double& value);

// Whether the record holds nothing but blanks from column col on.
bool BlankFrom(std::string_view record, int col);

// Aw: the characters col..col+width-1, padded with blanks to width.
std::string ReadFortranText(std::string_view record, int col, int width);

// Iw: right-justified in width columns; width asterisks when it does not fit.
std::string FormatI(long value, int width);

// Ew.d (letter 'E') and Dw.d (letter 'D'): [-]0.ddd...E+xx right-justified,
// mantissa rounded to d significant digits. Exponents of three digits drop the
// letter (0.1000000+101); a field too narrow, or a non-finite value that does
// not fit, gives width asterisks. The leading 0 is dropped when only it does
// not fit.
std::string FormatE(double value, int width, int decimals, char letter = 'E');
inline std::string FormatD(double value, int width, int decimals) {
    return FormatE(value, width, decimals, 'D');
}

// Ew.d (or Dw.d) for a file another program reads: every field keeps its
// exponent letter and a two-digit exponent. A value whose rounded exponent
// would need three digits below -99 is written as zero (no reader keeps such
// a magnitude: it is zero in single and at the field's precision); one above
// +99, and a value that is not finite, gives width asterisks, which every
// reader refuses instead of misreading.
std::string FormatExchangeE(double value, int width, int decimals, char letter = 'E');

}  // namespace common
