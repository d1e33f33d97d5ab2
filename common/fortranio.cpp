#include "fortranio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace common {

namespace {

// The field's characters without blanks (BN); tabs count as blanks.
std::string FieldNoBlanks(std::string_view record, int col, int width) {
    std::string out;
    if (col < 1 || width <= 0) return out;
    const std::size_t begin = static_cast<std::size_t>(col - 1);
    for (std::size_t k = begin; k < begin + static_cast<std::size_t>(width) && k < record.size();
         ++k) {
        const char c = record[k];
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadFortranInt(std::string_view record, int col, int width, long& value) {
    const std::string f = FieldNoBlanks(record, col, width);
    value = 0;
    if (f.empty()) return true;
    std::size_t k = 0;
    bool negative = false;
    if (f[0] == '+' || f[0] == '-') {
        negative = f[0] == '-';
        k = 1;
    }
    if (k == f.size()) return true;  // a lone sign reads as 0
    long v = 0;
    for (; k < f.size(); ++k) {
        if (!IsDigit(f[k])) return false;
        if (v > 100000000000000L) return false;  // beyond any field we read
        v = v * 10 + (f[k] - '0');
    }
    value = negative ? -v : v;
    return true;
}

bool ReadFortranReal(std::string_view record, int col, int width, int decimals, double& value) {
    const std::string f = FieldNoBlanks(record, col, width);
    value = 0.0;
    if (f.empty()) return true;
    std::size_t k = 0;
    bool negative = false;
    if (f[k] == '+' || f[k] == '-') negative = f[k++] == '-';
    std::string digits;
    bool point = false;
    int fractionDigits = 0;
    for (; k < f.size(); ++k) {
        const char c = f[k];
        if (IsDigit(c)) {
            digits += c;
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    long exponent = 0;
    if (k < f.size()) {
        char c = f[k];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
            ++k;
            if (k == f.size()) return false;
        } else if (c != '+' && c != '-') {
            return false;
        }
        std::size_t e = k;
        bool eneg = false;
        if (f[e] == '+' || f[e] == '-') eneg = f[e++] == '-';
        if (e == f.size()) return false;
        long ev = 0;
        for (; e < f.size(); ++e) {
            if (!IsDigit(f[e])) return false;
            if (ev < 100000) ev = ev * 10 + (f[e] - '0');
        }
        exponent = eneg ? -ev : ev;
    }
    if (digits.empty()) {
        // "." or a sign alone reads as 0; an exponent without a mantissa does not.
        return exponent == 0 && k == f.size();
    }
    const long scale = point ? -fractionDigits : -decimals;
    const std::string text = digits + "e" + std::to_string(exponent + scale);
    double v = std::strtod(text.c_str(), nullptr);
    value = negative ? -v : v;
    return std::isfinite(value);
}

namespace {

// The field of a record's lone number: columns 1..width, or up to a comma;
// false when it holds no digit or more than blanks follows it.
bool LoneField(std::string_view record, int width, std::string_view& field) {
    field = record.substr(0, std::min(record.size(), static_cast<std::size_t>(width)));
    std::size_t end = field.size();
    if (const std::size_t comma = field.find(','); comma != std::string_view::npos) {
        field = field.substr(0, comma);
        end = comma + 1;
    }
    // A sign or a point alone is no number.
    return field.find_first_of("0123456789") != std::string_view::npos &&
           BlankFrom(record, static_cast<int>(end) + 1);
}

}  // namespace

bool BlankFrom(std::string_view record, int col) {
    if (col < 1) col = 1;
    if (static_cast<std::size_t>(col - 1) >= record.size()) return true;
    return record.substr(static_cast<std::size_t>(col - 1)).find_first_not_of(" \t\r") ==
           std::string_view::npos;
}

bool ReadRecordInt(std::string_view record, int width, long& value) {
    std::string_view field;
    value = 0;
    return LoneField(record, width, field) &&
           ReadFortranInt(field, 1, static_cast<int>(field.size()), value);
}

bool ReadRecordReal(std::string_view record, int width, double& value) {
    std::string_view field;
    value = 0.0;
    return LoneField(record, width, field) &&
           ReadFortranReal(field, 1, static_cast<int>(field.size()), 0, value) &&
           std::isfinite(value);
}

std::string ReadFortranText(std::string_view record, int col, int width) {
    std::string out;
    if (width <= 0) return out;
    if (col >= 1 && static_cast<std::size_t>(col - 1) < record.size())
        out = std::string(
            record.substr(static_cast<std::size_t>(col - 1), static_cast<std::size_t>(width)));
    out.resize(static_cast<std::size_t>(width), ' ');
    return out;
}

std::string FormatI(long value, int width) {
    std::string s = std::to_string(value);
    if (static_cast<int>(s.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

namespace {

// The decimal exponent of value written as 0.ddd (d significant digits,
// correctly rounded) and those digits; 0 and d zeros for 0.
long Mantissa(double value, int decimals, std::string& mantissa) {
    mantissa.assign(static_cast<std::size_t>(decimals), '0');
    if (value == 0.0) return 0;
    // d.ddd e±x, then shifted to 0.dddd.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", decimals - 1, std::fabs(value));
    const std::string t(buf);
    const std::size_t epos = t.find('e');
    mantissa.clear();
    for (std::size_t k = 0; k < epos; ++k)
        if (IsDigit(t[k])) mantissa += t[k];
    return std::strtol(t.c_str() + epos + 1, nullptr, 10) + 1;
}

}  // namespace

std::string FormatExchangeE(double value, int width, int decimals, char letter) {
    const auto w = static_cast<std::size_t>(width);
    if (!std::isfinite(value) || decimals < 1) return std::string(w, '*');
    std::string mantissa;
    const long exponent = Mantissa(value, decimals, mantissa);
    if (exponent < -99) return FormatE(0.0, width, decimals, letter);
    if (exponent > 99) return std::string(w, '*');
    return FormatE(value, width, decimals, letter);
}

std::string FormatE(double value, int width, int decimals, char letter) {
    const auto w = static_cast<std::size_t>(width);
    std::string s;
    if (!std::isfinite(value)) {
        s = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        if (s.size() > w) return std::string(w, '*');
        return std::string(w - s.size(), ' ') + s;
    }
    if (decimals < 1) return std::string(w, '*');
    const bool negative = std::signbit(value) && value != 0.0;
    std::string mantissa;
    const long exponent = Mantissa(value, decimals, mantissa);
    std::string exp;
    const long ea = std::labs(exponent);
    if (ea <= 99) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%c%02ld", letter, exponent < 0 ? '-' : '+', ea);
        exp = buf;
    } else if (ea <= 999) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%c%03ld", exponent < 0 ? '-' : '+', ea);
        exp = buf;
    } else {
        return std::string(w, '*');
    }
    const std::string body = "." + mantissa + exp;
    s = (negative ? "-" : "") + std::string("0") + body;
    if (s.size() > w) s = (negative ? "-" : "") + body;  // optional leading zero
    if (s.size() > w) return std::string(w, '*');
    return std::string(w - s.size(), ' ') + s;
}

}  // namespace common
