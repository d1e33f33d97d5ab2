/*
 * Checks that fixed-width text keeps its length in characters and that redimensioning the
 * component arrays wipes their old contents.
 */
#include "thermo/state.h"

#include <gtest/gtest.h>

using namespace thermo;

TEST(FixedText, CutsAndPads) {
    FixedText<5> t("abcdefg");
    EXPECT_EQ(t.str(), "abcde");
    t = "ab";
    EXPECT_EQ(t.str(), "ab   ");
    EXPECT_EQ(t.trimmed(), "ab");
}

// The field counts characters, not bytes: "Ö" and "€" take one place each.
TEST(FixedText, CountsCharactersOfUtf8) {
    FixedText<5> t("Öl €–„x");
    // The five characters kept take ten bytes (2+1+1+3+3), so a cut at five bytes would split the
    // euro sign.
    EXPECT_EQ(t.str(), "Öl €–");
    t = "€";
    EXPECT_EQ(t.str(), "€    ");
    EXPECT_EQ(t.trimmed(), "€");
}

TEST(ReDimComponentArrays, ClearsEverythingEvenForSameSize) {
    ThermoState st;
    ReDimComponentArrays(st, 3);
    st.models.BinaryParams(1, 1, 2) = 5.0;
    st.models.BinaryParamsOther(12, 3, 1) = 2.0;
    st.mix.CriticalTemperature[3] = 500.0f;
    // Same count again: a plain vector resize would keep the values set above.
    ReDimComponentArrays(st, 3);
    EXPECT_EQ(st.models.BinaryParams(1, 1, 2), 0.0);
    EXPECT_EQ(st.models.BinaryParamsOther(12, 3, 1), 0.0);
    // Three components need four elements, because components are indexed from 1.
    EXPECT_EQ(st.mix.CriticalTemperature.size(), 4u);
    EXPECT_EQ(st.mix.CriticalTemperature[3], 0.0f);
    EXPECT_EQ(st.work.PhaseComposition.upper2(), 1);
    EXPECT_EQ(st.mix.TcIJ.upper1(), 3);
}
