#include "numtext.h"

#include <charconv>
#include <cmath>

#include "common/freeformat.h"
#include "common/numformat.h"

namespace wbcore {

std::string FormatSingle(float v) { return common::GeneralNumber(v, common::kSingleDigits); }
std::string FormatDouble(double v) {
    std::string text = common::GeneralNumber(v, common::kDoubleDigits);
    // Near the end of the double range 15 digits can round beyond it
    // (1.7976931348623157E+308 to 1.79769313486232E+308, an overflow when read
    // back); 17 digits always read back as the same value.
    double back = 0;
    if (common::ParseFreeNumber(text, back) != common::FreeStatus::Ok)
        text = common::GeneralNumber(v, 17);
    return text;
}
std::string FormatInteger(int v) { return common::PlainInt(v); }
std::string FormatFlag(short v) { return v ? "-1" : "0"; }

std::string FormatLocaleSingle(float v, bool decimalComma) {
    return common::GeneralNumber(v, common::kSingleDigits, decimalComma ? ',' : '.');
}

std::string FormatPlain(double v, int digits) { return common::PlainNumber(v, digits); }

std::string PlainSingle(double v) {
    float f = 0;
    if (!common::RoundToSingle(v, f)) f = 0;
    return common::PlainNumber(f, common::kSingleDigits);
}

std::string FormatShortest(float v) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace wbcore
