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
    EXPECT_EQ(OemToUtf8("ESSIGS\x8ERE \xE1"), "ESSIGSÄRE ß");
}

TEST(Codepage, Utf8RoundTripAndEuro) {
    EXPECT_EQ(AnsiToUtf8("\xC4th\xE4nol \x80"), "Äthänol €");
    EXPECT_EQ(Utf8ToAnsi("Äthänol €"), "\xC4th\xE4nol \x80");
    EXPECT_EQ(Utf8ToAnsi("日"), "?");
}

// 0x80..0x9F are where Windows-1252 and Latin-1 differ.
TEST(Codepage, Windows1252PunctuationIsNotLatin1) {
    EXPECT_EQ(AnsiToUtf8("\x80\x84\x96\x93\x94\x85\x8A\x9F"), "€„–“”…ŠŸ");
    EXPECT_EQ(Utf8ToAnsi("€„–“”…ŠŸ"), "\x80\x84\x96\x93\x94\x85\x8A\x9F");
}

TEST(Codepage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(Codepage, FieldsKeepTheirByteWidth) {
    // One character, one byte: a UTF-8 "€" (3 bytes) takes one byte of the field.
    EXPECT_EQ(AnsiField("Öl €", 6), "\xD6l \x80  ");
    EXPECT_EQ(AnsiField("€€€€", 2), "\x80\x80");
    // What Windows-1252 cannot hold becomes '?', one byte each.
    EXPECT_EQ(AnsiField("α-日", 4), "?-? ");
    EXPECT_TRUE(AnsiCanHold("Äthanol €–„"));
    EXPECT_FALSE(AnsiCanHold("α"));
}

TEST(Codepage, UnheldCharactersNamedOnceInTheirOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(AnsiUnheldCharacters("Метанол Ω€ 甲醇"),
              (V{"М", "е", "т", "а", "н", "о", "л", "Ω", "甲", "醇"}));
    EXPECT_EQ(AnsiUnheldCharacters("Äthanol €–„ ÿ"), V{});
    EXPECT_EQ(AnsiUnheldCharacters("αβα 😀"), (V{"α", "β", "😀"}));
}

TEST(Codepage, UpperUmlautKeepsSharpS) {
    EXPECT_EQ(UpperUmlaut("äthanol"), "ÄTHANOL");
    EXPECT_EQ(UpperUmlaut("Straße öl ü"), "STRAßE ÖL Ü");
    EXPECT_EQ(UpperUmlaut("÷ÿ€"), "÷ÿ€");
}
