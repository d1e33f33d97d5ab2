#include "common/fortranio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct IntCase {
    const char* record;
    int col, width;
    bool ok;
    long value;
};

TEST(FortranIo, ReadsIntegerFields) {
    const IntCase cases[] = {
        {"  -1", 1, 4, true, -1},     {"0", 1, 4, true, 0},  // record shorter than the field
        {"", 1, 4, true, 0},                                 // empty field reads 0
        {"1 2", 1, 4, true, 12},                             // embedded blanks are ignored
        {"   7xyz", 1, 4, true, 7},                          // only the field's columns count
        {"20000", 1, 6, true, 20000}, {"+42", 1, 4, true, 42},
        {"1.5", 1, 4, false, 0},      {"abc", 1, 4, false, 0},
        {"xx  12", 5, 2, true, 12},   {"xx", 5, 2, true, 0},  // field beyond the record end
    };
    for (const auto& c : cases) {
        long v = -99;
        EXPECT_EQ(common::ReadFortranInt(c.record, c.col, c.width, v), c.ok) << c.record;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.record;
        }
    }
}

struct RealCase {
    const char* record;
    int col, width, decimals;
    bool ok;
    double value;
};

TEST(FortranIo, ReadsRealFieldsWithImpliedDecimals) {
    const RealCase cases[] = {
        {".3500000E+03", 1, 25, 0, true, 350.0},
        {"-.1500000E+01", 1, 25, 0, true, -1.5},
        {"12", 1, 25, 0, true, 12.0},         // d = 0: taken as written
        {"12", 1, 15, 8, true, 12e-8},        // D15.8: eight implied decimals
        {"12E2", 1, 15, 8, true, 12e-6},      // implied decimals and an exponent
        {"1.5D+03", 1, 15, 8, true, 1500.0},  // a written point overrides d
        {"1.5d-3", 1, 25, 0, true, 1.5e-3},
        {"1.5+03", 1, 25, 0, true, 1500.0},     // exponent without a letter
        {"  1 . 5 E 1", 1, 25, 0, true, 15.0},  // blanks ignored
        {"", 1, 25, 0, true, 0.0},
        {"-", 1, 25, 0, true, 0.0},
        {".5000000E+00  .6", 1, 12, 0, true, 0.5},
        {".3500000E+03  .1000000E+03", 15, 12, 0, true, 100.0},
        {"1.2.3", 1, 25, 0, false, 0.0},
        {"1.0E", 1, 25, 0, false, 0.0},
        {"abc", 1, 25, 0, false, 0.0},
        {"1E999", 1, 25, 0, false, 0.0},  // would overflow a double
    };
    for (const auto& c : cases) {
        double v = -99.0;
        EXPECT_EQ(common::ReadFortranReal(c.record, c.col, c.width, c.decimals, v), c.ok)
            << c.record;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.record;
        }
    }
}

TEST(FortranIo, ReadsTextPaddedWithBlanks) {
    EXPECT_EQ(common::ReadFortranText("AUGxyz", 1, 3), "AUG");
    EXPECT_EQ(common::ReadFortranText("A", 1, 3), "A  ");
    EXPECT_EQ(common::ReadFortranText("", 1, 3), "   ");
}

TEST(FortranIo, WritesIntegerFields) {
    EXPECT_EQ(common::FormatI(3, 4), "   3");
    EXPECT_EQ(common::FormatI(20000, 6), " 20000");
    EXPECT_EQ(common::FormatI(-7, 3), " -7");
    EXPECT_EQ(common::FormatI(1000, 3), "***");  // too wide: asterisks
    EXPECT_EQ(common::FormatI(-100, 3), "***");
    EXPECT_EQ(common::FormatI(7, 3), "  7");
}

struct ECase {
    double value;
    int width, decimals;
    char letter;
    const char* text;
};

TEST(FortranIo, WritesExponentFields) {
    const ECase cases[] = {
        {500.0, 14, 7, 'E', " 0.5000000E+03"},
        {-1.5, 14, 7, 'E', "-0.1500000E+01"},
        {0.0, 14, 7, 'E', " 0.0000000E+00"},
        {0.0003, 14, 7, 'E', " 0.3000000E-03"},
        {0.0, 14, 4, 'E', "    0.0000E+00"},
        {1.234567, 13, 6, 'E', " 0.123457E+01"},
        {0.12345, 11, 5, 'E', "0.12345E+00"},
        {0.1, 13, 6, 'E', " 0.100000E+00"},
        {9.99999999, 14, 7, 'E', " 0.1000000E+02"},  // rounding carries into the exponent
        {1e100, 14, 7, 'E', " 0.1000000+101"},       // three-digit exponent drops the letter
        {1.5e-120, 14, 7, 'E', " 0.1500000-119"},
        {-0.5, 13, 7, 'E', "-.5000000E+00"},  // leading zero dropped when tight
        {-0.5, 12, 7, 'E', "************"},
        {0.75, 15, 8, 'D', " 0.75000000D+00"},
        {1.5, 15, 8, 'D', " 0.15000000D+01"},
        {0.0, 15, 8, 'D', " 0.00000000D+00"},
        {NAN, 14, 7, 'E', "           NaN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::FormatE(c.value, c.width, c.decimals, c.letter), c.text) << c.value;
    EXPECT_EQ(common::FormatD(0.75, 15, 8), " 0.75000000D+00");
}

// Fields for another program keep "E" and two exponent digits: what no
// reader could keep is zero, what no reader could take is refused.
TEST(FortranIo, ExchangeFieldsKeepTheirLetter) {
    const ECase cases[] = {
        {0.36979, 13, 6, 'E', " 0.369790E+00"},
        {3.6979e-101, 13, 6, 'E', " 0.000000E+00"},  // Fortran's E would write 0.369790-100
        {-3.1008e-105, 13, 6, 'E', " 0.000000E+00"},
        {1e-100, 13, 6, 'E', " 0.100000E-99"},       // the smallest two-digit exponent
        {9.9999996e-101, 13, 6, 'E', " 0.100000E-99"},  // rounds up into it
        {9.99994e-101, 13, 6, 'E', " 0.000000E+00"},
        {1.5e-30, 11, 5, 'E', "0.15000E-29"},
        {9.9e98, 14, 7, 'E', " 0.9900000E+99"},
        {1e99, 14, 7, 'E', "**************"},  // 0.1E+100
        {-2e150, 14, 4, 'E', "**************"},
        {NAN, 13, 6, 'E', "*************"},
        {INFINITY, 13, 6, 'E', "*************"},
        {1.5e-120, 15, 8, 'D', " 0.00000000D+00"},
        {1.5, 15, 8, 'D', " 0.15000000D+01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::FormatExchangeE(c.value, c.width, c.decimals, c.letter), c.text)
            << c.value;
}

// Whatever the value, a field that is read at all gives the value back to
// the field's digits; a value below 1E-99 gives 0.
TEST(FortranIo, ExchangeFieldsReadBackAsTheValue) {
    for (double v : {0.36979, 3.6979e-101, -3.1008e-105, 1e-100, 2.5e-99, 80.125, -1.5e98, 0.0}) {
        const std::string field = common::FormatExchangeE(v, 13, 6);
        double back = -1.0;
        ASSERT_TRUE(common::ReadFortranReal(field, 1, 13, 0, back)) << field;
        const double meant = std::fabs(v) < 1e-100 ? 0.0 : v;
        EXPECT_NEAR(back, meant, std::fabs(v) * 5e-7) << field;
    }
}

TEST(FortranIo, WrittenValuesReadBack) {
    for (double v : {350.0, -1.5, 1.2345678e-7, 8.31451, 0.0}) {
        double back = 0.0;
        ASSERT_TRUE(common::ReadFortranReal(common::FormatE(v, 14, 7), 1, 14, 0, back));
        EXPECT_NEAR(back, v, std::fabs(v) * 5e-7);  // seven significant digits
    }
}

}  // namespace
