/*
 * Turns numbers into decimal text and text back into numbers, with std::to_chars and
 * std::from_chars because these ignore the locale. Pattern output goes through Decimal: ToDecimal
 * takes 15 digits, RoundDigits cuts them to what the pattern shows, and FormatPattern lays them
 * out around the point. The general and plain texts take their digits from GeneralText instead.
 * Reading rests on ScanLeadingNumber, which rebuilds the number in one canonical spelling before
 * parsing it. The functions share no state, so they can be called in any order.
 */
#include "common/numformat.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace common {
namespace {

// Non-negative decimal number 0.d1d2d3... * 10^exp; digits empty for zero.
struct Decimal {
    std::string digits;
    // The point stands before the first digit: 273.15 is digits "27315" with exp 3, and 0.05 is
    // "5" with exp -1.
    int exp = 0;
};

// Decimal form of |value| to 15 significant digits, the precision of a double,
// so that 0.15 counts as 0.15 and not as 0.1499999... when rounded further.
Decimal ToDecimal(double value) {
    Decimal dec;
    value = std::fabs(value);
    // The negated comparison also catches NaN. Zero, NaN and infinity all return with no digits,
    // which the callers print as zero.
    if (!(value > 0.0) || !std::isfinite(value)) return dec;
    char buf[40];
    // One digit before the point and 14 after it make the 15 significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    // text: d.ddddddddddddde[+-]xx
    dec.digits.push_back(text[0]);
    const std::size_t ePos = text.find('e');
    for (std::size_t i = 2; i < ePos; ++i) dec.digits.push_back(text[i]);
    int x = 0;
    // std::from_chars takes a minus but no plus, so a "+" is stepped over together with the "e".
    std::from_chars(text.data() + ePos + (text[ePos + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    x);
    // The text has one digit before the point and Decimal has none, hence one more: 2.7315e+02
    // gives exp 3.
    dec.exp = x + 1;
    while (!dec.digits.empty() && dec.digits.back() == '0') dec.digits.pop_back();
    return dec;
}

// Rounds to `keep` significant digits, halves away from zero.
void RoundDigits(Decimal& dec, int keep) {
    if (dec.digits.empty() || keep >= static_cast<int>(dec.digits.size())) return;
    // With keep below 0 the value is less than a tenth of the last place shown, so it becomes
    // zero. Keep 0 must go on: 0.6 without fraction digits is rounded up to 1 by the carry below.
    if (keep < 0) {
        dec = Decimal{};
        return;
    }
    const bool up = dec.digits[static_cast<std::size_t>(keep)] >= '5';
    dec.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && dec.digits[static_cast<std::size_t>(i)] == '9') {
            dec.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++dec.digits[static_cast<std::size_t>(i)];
        } else {
            // The carry ran out at the front, so a new leading 1 moves the point: 9.96 to two
            // digits goes from "99" to "00" to "100", and exp from 1 to 2, which is 10.
            dec.digits.insert(dec.digits.begin(), '1');
            ++dec.exp;
        }
    }
    while (!dec.digits.empty() && dec.digits.back() == '0') dec.digits.pop_back();
    if (dec.digits.empty()) dec.exp = 0;
}

char DigitAt(const Decimal& dec, int index) {
    return index >= 0 && index < static_cast<int>(dec.digits.size())
               ? dec.digits[static_cast<std::size_t>(index)]
               : '0';
}

bool IsPlaceholder(char c) { return c == '#' || c == '0'; }

// Shortest text of the value to `digits` significant digits, as printf's %G
// writes it in the C locale ("0.5", "1E+10", "1.5E-05"); -0 and non-finite give "0".
std::string GeneralText(double value, int digits) {
    // std::to_chars would write "-0", "nan" or "inf" for these.
    if (!std::isfinite(value) || value == 0.0) return "0";
    digits = std::clamp(digits, 1, 17);
    char buf[48];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    std::string text(buf, res.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text;
}

}  // namespace

// Splits the pattern from left to right into prefix, integer places, fraction places, exponent and
// suffix, rounds the digits once, and then builds the integer, fraction and exponent texts
// separately before joining them.
std::string FormatPattern(double value, std::string_view pattern, char decimalSign) {
    if (!std::isfinite(value) || value == 0.0) value = 0.0;  // also turns -0 into 0
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n && !IsPlaceholder(pattern[i]) && pattern[i] != '.') ++i;
    const std::string_view prefix = pattern.substr(0, i);

    int intPlaces = 0, intZeros = 0;
    for (; i < n && IsPlaceholder(pattern[i]); ++i) {
        ++intPlaces;
        if (pattern[i] == '0') ++intZeros;
    }
    bool hasPoint = false;
    int fracPlaces = 0, fracZeros = 0;
    if (i < n && pattern[i] == '.') {
        hasPoint = true;
        for (++i; i < n && IsPlaceholder(pattern[i]); ++i) {
            ++fracPlaces;
            // Holds the position of the last "0", not their number, so a "#" to the left of a "0"
            // is required too: "0.#0" keeps two fraction digits.
            if (pattern[i] == '0') fracZeros = fracPlaces;
        }
    }
    bool hasExp = false, expPlus = false;
    char expLetter = 'E';
    int expZeros = 0;
    // An E counts as an exponent only when a sign and a placeholder follow; otherwise it begins
    // the suffix.
    if (i + 2 < n && (pattern[i] == 'E' || pattern[i] == 'e') &&
        (pattern[i + 1] == '+' || pattern[i + 1] == '-') && IsPlaceholder(pattern[i + 2])) {
        hasExp = true;
        expLetter = pattern[i];
        expPlus = pattern[i + 1] == '+';
        for (i += 2; i < n && IsPlaceholder(pattern[i]); ++i)
            if (pattern[i] == '0') ++expZeros;
    }
    const std::string_view suffix = pattern.substr(i);
    // A pattern with neither a digit place nor a point gives the general number text, without any
    // of the pattern's own characters.
    if (intPlaces == 0 && fracPlaces == 0 && !hasPoint)
        return GeneralNumber(value, kDoubleDigits, decimalSign);

    Decimal dec = ToDecimal(value);
    std::string intText, fracText, expText;
    if (hasExp) {
        int shownExp = 0;
        if (!dec.digits.empty()) {
            // Rounding comes before the exponent is read because a carry raises dec.exp:
            // 9.99999999 under ".0000000E+00" becomes .1000000E+02.
            RoundDigits(dec, std::max(intPlaces + fracPlaces, 1));
            // Each integer place takes one power of ten out of the exponent: 273.15 shows 3 with
            // no integer place and 2 with one.
            shownExp = dec.exp - intPlaces;
            for (int k = 0; k < intPlaces; ++k) intText.push_back(DigitAt(dec, k));
            for (int k = 0; k < fracPlaces; ++k) fracText.push_back(DigitAt(dec, intPlaces + k));
        } else {
            intText.assign(static_cast<std::size_t>(intZeros), '0');
            fracText.assign(static_cast<std::size_t>(fracPlaces), '0');
        }
        std::string expDigits = std::to_string(std::abs(shownExp));
        if (static_cast<int>(expDigits.size()) < expZeros)
            expDigits.insert(0, static_cast<std::size_t>(expZeros) - expDigits.size(), '0');
        expText.push_back(expLetter);
        if (shownExp < 0)
            expText.push_back('-');
        else if (expPlus)
            expText.push_back('+');
        expText += expDigits;
    } else {
        // dec.exp digits stand before the point, so this keeps just the fraction places asked for:
        // 273.15 with one place keeps 3 + 1 digits and gives 273.2.
        RoundDigits(dec, dec.exp + fracPlaces);
        if (!dec.digits.empty())
            for (int k = 0; k < dec.exp; ++k) intText.push_back(DigitAt(dec, k));
        if (static_cast<int>(intText.size()) < intZeros)
            intText.insert(0, static_cast<std::size_t>(intZeros) - intText.size(), '0');
        // The j-th fraction digit has index dec.exp - 1 + j. For 0.05 (exp -1) the first is index
        // -1, read as '0', and the second is index 0, the '5'.
        for (int j = 1; j <= fracPlaces; ++j)
            fracText.push_back(dec.digits.empty() ? '0' : DigitAt(dec, dec.exp - 1 + j));
    }
    // Zeros are dropped from the right only down to the last required place.
    while (static_cast<int>(fracText.size()) > fracZeros && fracText.back() == '0')
        fracText.pop_back();

    std::string out;
    // The sign comes from the value, not from the rounded digits, and stands ahead of the prefix.
    if (value < 0.0) out.push_back('-');
    out += prefix;
    out += intText;
    if (hasPoint) out.push_back(decimalSign);
    out += fracText;
    out += expText;
    out += suffix;
    return out;
}

std::string ExchangeReal(double value) { return FormatPattern(value, ".0000000E+00"); }

std::string PlainNumber(double value, int digits) {
    std::string text = GeneralText(value, digits);
    if (text.starts_with("0."))
        text.erase(0, 1);
    else if (text.starts_with("-0."))
        text.erase(1, 1);
    // GeneralText returns at least "0", so there is a first character to test.
    if (text[0] != '-') text.insert(0, 1, ' ');
    return text;
}

std::string GeneralNumber(double value, int digits, char decimalSign) {
    std::string text = GeneralText(value, digits);
    std::replace(text.begin(), text.end(), '.', decimalSign);
    return text;
}

std::string PrintInt(long long value) {
    return value < 0 ? std::to_string(value) : " " + std::to_string(value);
}

std::string PlainInt(long long value) { return std::to_string(value); }

bool ScanLeadingNumber(std::string_view text, double& value) {
    value = 0.0;
    // Blanks are removed before the scan, so "1 2" reads 12. A carriage return is kept and ends
    // the number.
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);

    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string intDigits, fracDigits;
    while (i < s.size() && isDigit(s[i])) intDigits.push_back(s[i++]);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) fracDigits.push_back(s[i++]);
    }
    if (intDigits.empty() && fracDigits.empty()) return true;

    // Exponent only when at least one digit follows the letter and its sign.
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) expNegative = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            // The cap keeps a long run of exponent digits from overflowing the integer while the
            // rest of the run is still consumed.
            for (; j < s.size() && isDigit(s[j]); ++j)
                exponent = std::min(exponent * 10 + (s[j] - '0'), 1000000LL);
            if (expNegative) exponent = -exponent;
        }
    }

    const std::string allDigits = intDigits + fracDigits;
    const std::size_t firstNonZero = allDigits.find_first_not_of('0');
    // Returning here keeps a zero with a huge exponent, such as 0E999999, out of the range
    // decision below.
    if (firstNonZero == std::string::npos) return true;  // zero

    // std::from_chars accepts neither a leading "+" nor a D exponent, so the number is respelled
    // with "-" or nothing, a digit before the point, and "e".
    std::string canonical = negative ? "-" : "";
    canonical += intDigits.empty() ? "0" : intDigits;
    canonical += '.';
    canonical += fracDigits;
    canonical += 'e';
    canonical += std::to_string(exponent);
    double parsed = 0.0;
    const auto res = std::from_chars(canonical.data(), canonical.data() + canonical.size(), parsed);
    if (res.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit decides between overflow and underflow.
        const long long magnitude = exponent + static_cast<long long>(intDigits.size()) -
                                    static_cast<long long>(firstNonZero);
        // 1E-400 gives -400 + 1 - 0 = -399, an underflow that succeeds with 0; 1E400 gives 401, an
        // overflow that fails.
        return magnitude <= 0;  // underflow reads 0
    }
    if (res.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed + 0.0;  // no negative zero
    return true;
}

double LeadingNumber(std::string_view text) {
    double value = 0.0;
    ScanLeadingNumber(text, value);
    return value;
}

// The result points into the characters of line, so it must not outlive them. Columns 3 to 5 of
// "abcd" give "cd".
std::string_view FixedColumns(std::string_view line, int first, int last) {
    if (first < 1) first = 1;
    if (last < first || static_cast<std::size_t>(first) > line.size()) return {};
    const std::size_t begin = static_cast<std::size_t>(first) - 1;
    const std::size_t end = std::min(line.size(), static_cast<std::size_t>(last));
    return line.substr(begin, end - begin);
}

bool ReadFixedField(std::string_view line, int first, int last, double& value) {
    return ScanLeadingNumber(FixedColumns(line, first, last), value);
}

bool RoundToInt16(double value, std::int16_t& out) {
    if (!std::isfinite(value)) return false;
    const double lower = std::floor(value);
    const double frac = value - lower;
    double rounded = lower;
    // Because lower is the floor, this works for negative values too: -2.5 has lower -3 and frac
    // 0.5, and since -3 is odd it goes up to -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(lower, 2.0) != 0.0)) rounded = lower + 1.0;
    // The range is tested on the rounded value and before the cast, which is undefined outside it:
    // 32767.4 passes as 32767, while 32767.5 rounds to 32768 and is refused.
    if (rounded < -32768.0 || rounded > 32767.0) return false;
    out = static_cast<std::int16_t>(rounded);
    return true;
}

double DecimalValue(float value) {
    if (!std::isfinite(value)) return value;
    char buf[32];
    // The float overload is needed here: it writes the shortest text that reads back as the same
    // float. A double argument would bring out the extra digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = value;
    std::from_chars(buf, res.ptr, d);
    return d;
}

float Complement(float x) { return static_cast<float>(1.0 - DecimalValue(x)); }

bool RoundToSingle(double value, float& out) {
    // Tested before the cast, so out keeps its old value on failure.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace common
