#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

using namespace platform;

// Byte values from the published CP850 and Windows-1252 tables.
TEST(Codepage, OemUmlautsBecomeAnsi) {
    // CP850: 0x84 ä, 0x94 ö, 0x81 ü, 0x8E Ä, 0x99 Ö, 0x9A Ü, 0xE1 ß, 0xF8 °.
    EXPECT_EQ(OemToAnsi("\x84\x94\x81\x8E\x99\x9A\xE1\xF8"), "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xB0");
    EXPECT_EQ(OemToAnsi("ESSIGS\x8ERE-64"), "ESSIGS\xC4RE-64");
    // A box-drawing character has no ANSI form.
    EXPECT_EQ(OemToAnsi("\xC4"), "?");
    EXPECT_EQ(AnsiToOem("S\xC4URE"), "S\x8EURE");
}

TEST(Codepage, Utf8RoundTripAndEuro) {
    EXPECT_EQ(AnsiToUtf8("\xC4th\xE4nol \x80"), "Äthänol €");
    EXPECT_EQ(Utf8ToAnsi("Äthänol €"), "\xC4th\xE4nol \x80");
    EXPECT_EQ(Utf8ToAnsi("日"), "?");
}

TEST(Codepage, UpperUmlautKeepsSharpS) {
    EXPECT_EQ(UpperUmlaut("\xE4thanol"), "\xC4THANOL");
    EXPECT_EQ(UpperUmlaut("Stra\xDF"
                          "e \xF6l \xFC"),
              "STRA\xDF"
              "E \xD6L \xDC");
    EXPECT_EQ(UpperUmlaut("\xF7"), "\xF7");
}
