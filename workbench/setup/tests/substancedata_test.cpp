// What an edited pure-component value or group row must be to be stored.
#include "workbench/setup/substancedata.h"

#include <gtest/gtest.h>

namespace {

// Outside the 16-bit case a value has to survive as a single-precision number, so both ends of
// that range are probed. 1e50 is too large, and 1e-50 would collapse to zero. -1e-45 is refused as
// well, although 1e-37 and an exact 0 pass.
TEST(SubstanceData, ValuesTheRecordCannotHoldAreNamed) {
    struct Case {
        double v;
        bool int16;
        bool fits;
    };
    const Case cases[] = {
        {562.05, false, true},  {0, false, true},      {1e-37, false, true},  {3.4e38, false, true},
        {-3.4e38, false, true}, {1e50, false, false},  {-1e40, false, false}, {1e-50, false, false},
        {-1e-45, false, false}, {32767, true, true},   {-32768, true, true},  {32767.4, true, true},
        {32767.5, true, false},  // halves go to the even neighbour, 32768
        {40000, true, false},   {-32769, true, false},
    };
    for (const Case& c : cases) {
        const std::string why = wbsetup::StoredValueProblem(c.v, c.int16);
        EXPECT_EQ(why.empty(), c.fits) << c.v << " " << c.int16;
        // The message must quote the range that was broken, so the expected text follows the int16
        // flag. A value that is too small, like 1e-50, gets the 3.4E+38 text too.
        if (!c.fits) {
            EXPECT_NE(why.find(c.int16 ? "-32768 bis 32767" : "3.4E+38"), std::string::npos) << why;
        }
    }
}

TEST(SubstanceData, GroupRowsThatDoNotFitFiveDigitsAreNamed) {
    struct Case {
        // Both are doubles so that fractions and huge entries such as 1e9 reach the check
        // unchanged.
        double count, group;
        const char* why;  // nullptr: the row fits
    };
    // A row is stored as count * 1000 + group in 16 bits. 32 and 767 give 32767 and fit, while 32
    // and 768 give 32768, so with that group the count may be 31 at most.
    const Case cases[] = {
        {1, 1, nullptr},
        {0, 0, nullptr},
        {32, 767, nullptr},  // 32767
        {31, 999, nullptr},
        {2.0, 15, nullptr},
        {0.4, 15, "Anzahl muss eine ganze Zahl sein"},  // would be stored as 0
        {2.5, 1, "Anzahl muss eine ganze Zahl sein"},
        {1, 1.5, "Gruppennummer muss eine ganze Zahl sein"},
        {32, 768, "Anzahl höchstens 31"},
        {40, 1, "Anzahl höchstens 32"},
        {1e9, 1, "Anzahl zu groß"},
        {1, 1234, "Gruppennummer zu groß"},
        {1, 1e9, "Gruppennummer zu groß"},
        {-1, 5, "nicht negativ"},
        {2, -1e9, "nicht negativ"},
    };
    for (const Case& c : cases) {
        const std::string why = wbsetup::GroupRowProblem(c.count, c.group);
        if (!c.why)
            EXPECT_TRUE(why.empty()) << c.count << " " << c.group << ": " << why;
        else
            EXPECT_NE(why.find(c.why), std::string::npos)
                << c.count << " " << c.group << ": " << why;
    }
}

}  // namespace
