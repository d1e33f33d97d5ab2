#include "common/numformat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct PatternCase {
    double value;
    const char* pattern;
    const char* text;
};

TEST(NumFormat, ExchangeRealPattern) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {273.15, ".2731500E+03"},
        {0.0, ".0000000E+00"},
        {-5000.0, "-.5000000E+04"},
        {101.325, ".1013250E+03"},
        {0.25, ".2500000E+00"},
        {0.5, ".5000000E+00"},
        {353.15, ".3531500E+03"},
        {-5.0, "-.5000000E+01"},
        {0.0001, ".1000000E-03"},
        {100.0, ".1000000E+03"},
        {0.1, ".1000000E+00"},
        {2.5, ".2500000E+01"},
        {-0.5, "-.5000000E+00"},
        {1.5, ".1500000E+01"},
        {-0.25, "-.2500000E+00"},
        {1000.0, ".1000000E+04"},
        // 32-bit values as the files get them
        {static_cast<double>(353.15f), ".3531500E+03"},
        {static_cast<double>(101.325f), ".1013250E+03"},
        {static_cast<double>(0.6f), ".6000000E+00"},
        // Rounding carries into the exponent: 0.99999996 -> 1.000000 -> .1000000E+01.
        {0.99999996, ".1000000E+01"},
        // Half of the last digit rounds away from zero: 0.12345675 -> .1234568.
        {0.12345675, ".1234568E+00"},
        {-0.12345675, "-.1234568E+00"},
        // Exponent with two digits at least, three when needed.
        {1e-37, ".1000000E-36"},
        {1e300, ".1000000E+301"},
        {-0.0, ".0000000E+00"},
        {std::numeric_limits<double>::quiet_NaN(), ".0000000E+00"},
        {std::numeric_limits<double>::infinity(), ".0000000E+00"},
    };
    for (const auto& c : cases) {
        const std::string text = common::ExchangeReal(c.value);
        EXPECT_EQ(text, c.text) << "value " << c.value;
        // A non-negative value with a two-digit exponent takes exactly 12 characters.
        if (text[0] != '-' && std::fabs(c.value) < 1e99) {
            EXPECT_EQ(text.size(), 12u) << text;
        }
    }
}

TEST(NumFormat, DigitAndExponentPatterns) {
    const PatternCase cases[] = {
        {0.5, "#####.0##", ".5"},
        {12.0, "#####.0##", "12.0"},
        {3.12, "#####.0##", "3.12"},
        {25.0, "#####.0##", "25.0"},
        {1.5, "###.000##", "1.500"},
        {0.5, "#.0######", ".5"},
        {0.5, "#.0##", ".5"},
        {25.0, "####0.####", "25."},
        {298.15, "####0.####", "298.15"},
        {0.0, ".00000E+00", ".00000E+00"},
        {0.00005, ".00000E+00", ".50000E-04"},
        {25.0, "#####.000", "25.000"},
        {78.456, "###.00", "78.46"},
        {0.0, "###.00", ".00"},
        {0.5, "0.00000####", "0.50000"},
        {0.123456789012, "0.00000####", "0.123456789"},
        {0.5, "0.00#", "0.50"},
        {0.125, "0.00#", "0.125"},
        {0.12345, "0.0000", "0.1235"},
        {-1.5, "###.000##", "-1.500"},
        // Literal text after the digits stays.
        {298.15, "######0.00# K", "298.15 K"},
        {25.0, "######0.00# K", "25.00 K"},
        // 2.675 is stored as 2.67499999999999982...; its 15-digit decimal form
        // 2.67500000000000 rounds up, as a user reading the number expects.
        {2.675, "0.00", "2.68"},
        {0.006, "0.00", "0.01"},
        {0.004, "0.00", "0.00"},
        {-0.001, "0.00", "-0.00"},
        {1234.5, "0.000E+00", "1.235E+03"},
        {0.0012345, "0.00E-00", "1.23E-03"},
        {1234.5, "0.00E-00", "1.23E03"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::FormatPattern(c.value, c.pattern), c.text)
            << c.value << " under " << c.pattern;
    // The locale's decimal sign, where it is kept.
    EXPECT_EQ(common::FormatPattern(0.75, "0.00", ','), "0,75");
    EXPECT_EQ(common::FormatPattern(25.0,
                                    "#####0.00# \xB0"
                                    "C",
                                    ','),
              "25,00 \xB0"
              "C");
}

TEST(NumFormat, PlainAndGeneralNumberTexts) {
    using common::kDoubleDigits;
    using common::kSingleDigits;
    const struct {
        double value;
        int digits;
        const char* plain;
        const char* general;
    } cases[] = {
        {0.5, kSingleDigits, " .5", "0.5"},
        {1e10, kSingleDigits, " 1E+10", "1E+10"},
        {1e7, kSingleDigits, " 1E+07", "1E+07"},
        {12.0, kSingleDigits, " 12", "12"},
        {24.0, kSingleDigits, " 24", "24"},
        {500.0, kSingleDigits, " 500", "500"},
        {6.0, kSingleDigits, " 6", "6"},
        {0.0, kSingleDigits, " 0", "0"},
        {0.25, kSingleDigits, " .25", "0.25"},
        {-0.5, kSingleDigits, "-.5", "-0.5"},
        {-1.0, kSingleDigits, "-1", "-1"},
        {1.5e-5, kSingleDigits, " 1.5E-05", "1.5E-05"},
        {1e-37, kSingleDigits, " 1E-37", "1E-37"},
        {static_cast<double>(-1e-37f), kSingleDigits, "-1E-37", "-1E-37"},
        {0.0001, kSingleDigits, " .0001", "0.0001"},
        {1234567.0, kSingleDigits, " 1234567", "1234567"},
        {12345678.0, kSingleDigits, " 1.234568E+07", "1.234568E+07"},
        {static_cast<double>(0.1f), kSingleDigits, " .1", "0.1"},
        {static_cast<double>(101.325f), kSingleDigits, " 101.325", "101.325"},
        {static_cast<double>(0.1f), kDoubleDigits, " .100000001490116", "0.100000001490116"},
        {1e10, kDoubleDigits, " 10000000000", "10000000000"},
        {1e14, kDoubleDigits, " 100000000000000", "100000000000000"},
        {1e15, kDoubleDigits, " 1E+15", "1E+15"},
        {-0.0, kDoubleDigits, " 0", "0"},
        {std::numeric_limits<double>::quiet_NaN(), kDoubleDigits, " 0", "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::PlainNumber(c.value, c.digits), c.plain) << c.value;
        EXPECT_EQ(common::GeneralNumber(c.value, c.digits), c.general) << c.value;
    }
    EXPECT_EQ(common::GeneralNumber(0.75, kSingleDigits, ','), "0,75");
}

TEST(NumFormat, IntegerPrintAndPlainForms) {
    const struct {
        long long value;
        const char* print;
        const char* plain;
    } cases[] = {
        {0, " 0", "0"},       {10, " 10", "10"},
        {500, " 500", "500"}, {-1, "-1", "-1"},
        {20, " 20", "20"},    {-32768, "-32768", "-32768"},
        {6, " 6", "6"},       {2147483647, " 2147483647", "2147483647"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::PrintInt(c.value), c.print);
        EXPECT_EQ(common::PlainInt(c.value), c.plain);
    }
}

TEST(NumFormat, LeadingNumberScan) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {" .5", 0.5},
        {" 0", 0.0},
        {"12a", 12.0},
        {"<>", 0.0},
        {"1E-37", 1e-37},
        {"1,5", 1.0},
        {" 1 2 3", 123.0},
        {"\t7\n", 7.0},
        {"-.5", -0.5},
        {"- 5", -5.0},
        {"+5", 5.0},
        {"--5", 0.0},
        {"1.5E3", 1500.0},
        {"2.5e-3x", 0.0025},
        {"1e", 1.0},
        {"1E+", 1.0},
        {"1.2.3", 1.2},
        {"1.", 1.0},
        {"1D2", 100.0},
        {"abc", 0.0},
        {".", 0.0},
        {"-", 0.0},
        {".2731500E+03", 273.15},
        {"-.5000000E+04", -5000.0},
        {" 1E+10", 1e10},
        {"1e-400", 0.0},
        {"0000.000e999999999999", 0.0},
    };
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_TRUE(common::ScanLeadingNumber(c.text, value)) << c.text;
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        EXPECT_FALSE(std::signbit(common::LeadingNumber("-0")));
    }
    // Overflow is reported, not turned into infinity.
    double value = -99.0;
    EXPECT_FALSE(common::ScanLeadingNumber("1e400", value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(common::ScanLeadingNumber("-123456789e999999999999", value));
    EXPECT_EQ(common::LeadingNumber("1e400"), 0.0);

    // A value written by the formatters reads back to its digits.
    for (double v : {273.15, -5000.0, 1e-37, 0.0001, 0.6})
        EXPECT_NEAR(common::LeadingNumber(common::ExchangeReal(v)), v, std::fabs(v) * 5e-8);
    for (double v : {0.5, -0.25, 1.5e-5, 1234567.0, 1e10})
        EXPECT_EQ(static_cast<float>(common::LeadingNumber(common::PlainNumber(v, 7))),
                  static_cast<float>(v));
}

TEST(NumFormat, FixedColumnFields) {
    // Subgroup line: number in 1-5, name 7-16, R 19-26, Q 29-35, main group 37-39.
    std::string line(39, ' ');
    const auto put = [&line](int column, const std::string& text) {
        line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
    };
    put(5, "1");
    put(7, "CH3");
    put(19, "  0.6325");
    put(29, " 1.0608");
    put(39, "1");
    const struct {
        int first, last;
        double value;
    } cases[] = {{3, 5, 1.0}, {19, 26, 0.6325}, {29, 35, 1.0608}, {37, 39, 1.0},
                 {1, 5, 1.0}, {7, 16, 0.0},     {40, 45, 0.0}};
    for (const auto& c : cases) {
        double value = -99.0;
        EXPECT_TRUE(common::ReadFixedField(line, c.first, c.last, value));
        EXPECT_EQ(value, c.value) << c.first << "-" << c.last;
    }
    EXPECT_EQ(common::FixedColumns(line, 7, 16), "CH3       ");
    EXPECT_EQ(common::FixedColumns("  12", 3, 5), "12");
    EXPECT_EQ(common::FixedColumns("  12", 5, 9), "");

    // A short line lacks its later fields; blanks inside a field are skipped and
    // reading stops at the first character that cannot continue the number.
    double value = -99.0;
    EXPECT_TRUE(common::ReadFixedField("    1 CH3", 19, 26, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(common::ReadFixedField("  1 2", 3, 5, value));
    EXPECT_EQ(value, 12.0);
    EXPECT_TRUE(common::ReadFixedField("   0.5x7 ", 1, 9, value));
    EXPECT_EQ(value, 0.5);
    EXPECT_FALSE(common::ReadFixedField("1e999", 1, 5, value));
}

TEST(NumFormat, RoundingToSixteenBitsAndSingle) {
    const struct {
        double value;
        bool ok;
        std::int16_t result;
    } cases[] = {
        {2.5, true, 2},
        {3.5, true, 4},
        {-2.5, true, -2},
        {0.5, true, 0},
        {1.4999, true, 1},
        {1.5001, true, 2},
        {-0.6, true, -1},
        {32767.4, true, 32767},
        {32767.5, false, 0},
        {-32768.5, true, -32768},
        {-32769.0, false, 0},
        {1e10, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
    };
    for (const auto& c : cases) {
        std::int16_t out = 77;
        EXPECT_EQ(common::RoundToInt16(c.value, out), c.ok) << c.value;
        EXPECT_EQ(out, c.ok ? c.result : 77) << c.value;
    }
    float f = 5.0f;
    EXPECT_TRUE(common::RoundToSingle(0.6325, f));
    EXPECT_EQ(f, 0.6325f);
    EXPECT_FALSE(common::RoundToSingle(1e39, f));
    EXPECT_FALSE(common::RoundToSingle(std::numeric_limits<double>::infinity(), f));
    EXPECT_EQ(f, 0.6325f);
}

}  // namespace

// A float shown or complemented by the decimal it stands for, not by its
// binary expansion.
TEST(NumFormat, FloatsByTheirDecimalValue) {
    const struct {
        float v;
        double decimal;
    } cases[] = {{0.3f, 0.3},     {0.95f, 0.95},   {0.05f, 0.05}, {-1.1f, -1.1},
                 {1e-37f, 1e-37}, {340.5f, 340.5}, {0.0f, 0.0}};
    for (const auto& c : cases) EXPECT_EQ(common::DecimalValue(c.v), c.decimal) << c.v;
    EXPECT_EQ(common::FormatPattern(common::DecimalValue(0.3f), "0.00000####"), "0.30000");
    EXPECT_EQ(common::FormatPattern(0.3f, "0.00000####"), "0.300000012") << "the noise avoided";

    // 1 - 0.95 in float arithmetic is 0.05000001; by the decimal value 0.05,
    // and swapping twice gives the stored value back.
    EXPECT_NE(1.0f - 0.95f, 0.05f);
    for (const float x : {0.95f, 0.05f, 0.3f, 0.7f, 0.123f, 1.0f, 0.0f}) {
        const float y = common::Complement(x);
        EXPECT_EQ(y, static_cast<float>(1.0 - std::stod(std::to_string(x)))) << x;
        EXPECT_EQ(common::Complement(y), x) << x;
    }
    EXPECT_EQ(common::Complement(0.95f), 0.05f);
    EXPECT_EQ(common::GeneralNumber(common::Complement(0.95f), common::kSingleDigits), "0.05");
}
