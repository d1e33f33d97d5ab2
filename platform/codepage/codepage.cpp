/*
 * Converts byte strings between CP850, Windows-1252 and UTF-8. Bytes below 128 are the same in all
 * three, so only the upper half needs the two tables, read by index in one direction and searched
 * by value in the other. Windows-1252 is the hub: CP850 reaches UTF-8 through it, and the later
 * helpers are built on the UTF-8 pair. A character the target lacks becomes '?' with no error, so
 * a caller who must not lose text asks AnsiCanHold or AnsiUnheldCharacters first.
 */
#include "platform/codepage/codepage.h"

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Unicode code points of bytes 128..255 of CP850.
constexpr std::uint16_t kOem850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// Unicode code points of bytes 128..255 of Windows-1252.
constexpr std::uint16_t kAnsi1252[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Byte of Windows-1252 for a code point, or -1.
int AnsiByteOf(std::uint32_t cp) {
    if (cp < 128) return static_cast<int>(cp);
    // The five bytes without a character of their own stand in the table as themselves, so U+0081
    // finds byte 0x81, while U+0080 is in no entry and gives -1.
    for (int b = 0; b < 128; ++b)
        if (kAnsi1252[b] == cp) return b + 128;
    return -1;
}

// Writes one to three bytes, enough for the 16-bit table entries: U+20AC becomes E2 82 AC. A code
// point above 0xFFFF would need a fourth byte.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string OemToAnsi(std::string_view oem) {
    std::string out;
    out.reserve(oem.size());
    for (const char c : oem) {
        // Plain char may be signed; without the cast a byte such as 0x84 could be negative, pass
        // the test below 128 and never reach the table.
        const auto b = static_cast<unsigned char>(c);
        if (b < 128) {
            out += c;
            continue;
        }
        // Two steps by way of Unicode: CP850 byte 0x84 is entry 4, U+00E4, which Windows-1252
        // holds as byte 0xE4.
        const int a = AnsiByteOf(kOem850[b - 128]);
        out += a < 0 ? '?' : static_cast<char>(a);
    }
    return out;
}

std::string AnsiToOem(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 128) {
            out += c;
            continue;
        }
        const std::uint16_t cp = kAnsi1252[b - 128];
        // Stays '?' when the search finds nothing, as for the euro sign (byte 0x80), which the
        // CP850 table lacks.
        char o = '?';
        for (int k = 0; k < 128; ++k)
            if (kOem850[k] == cp) {
                o = static_cast<char>(k + 128);
                break;
            }
        out += o;
    }
    return out;
}

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size() + ansi.size() / 4);
    for (const char c : ansi) {
        const auto b = static_cast<unsigned char>(c);
        AppendUtf8(out, b < 128 ? b : kAnsi1252[b - 128]);
    }
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t cp = b;
        int extra = 0;
        // Tested from the highest lead byte down, since each test relies on the larger ones having
        // failed.
        if (b >= 0xF0) {
            cp = b & 0x07;
            extra = 3;
        } else if (b >= 0xE0) {
            cp = b & 0x0F;
            extra = 2;
        } else if (b >= 0xC0) {
            cp = b & 0x1F;
            extra = 1;
        } else if (b >= 0x80) {
            out += '?';  // stray continuation byte
            ++i;
            continue;
        }
        ++i;
        // Each further byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC, which is byte
        // 0x80. The bound on i keeps a sequence cut off at the end from being read past it.
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        const int a = AnsiByteOf(cp);
        out += a < 0 ? '?' : static_cast<char>(a);
    }
    return out;
}

// Box-drawing characters come out as '?', although UTF-8 could hold them, because Windows-1252
// cannot.
std::string OemToUtf8(std::string_view oem) { return AnsiToUtf8(OemToAnsi(oem)); }

// Compares a round trip instead of looking for '?', which may be a genuine character of the text.
// Malformed UTF-8 never compares equal, as AnsiToUtf8 writes only well-formed sequences.
bool AnsiCanHold(std::string_view utf8) { return AnsiToUtf8(Utf8ToAnsi(utf8)) == utf8; }

std::vector<std::string> AnsiUnheldCharacters(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        // One character: a lead byte and its continuation bytes.
        std::size_t end = i + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
        const std::string ch(utf8.substr(i, end - i));
        // Each character is tested alone, and listed once, in order of first appearance.
        if (!AnsiCanHold(ch) && std::find(out.begin(), out.end(), ch) == out.end())
            out.push_back(ch);
        i = end;
    }
    return out;
}

std::string AnsiField(std::string_view utf8, std::size_t width) {
    std::string out = Utf8ToAnsi(utf8);
    // Pads or cuts after the conversion, so width counts characters and no cut can split one: "Öl"
    // at width 4 is D6, 'l' and two spaces.
    out.resize(width, ' ');
    return out;
}

// Works in place, since each capital it writes is as long as its small letter. Bytes of other
// multi-byte characters are never a..z or C3, so they stay untouched.
std::string UpperUmlaut(std::string_view utf8) {
    std::string out(utf8);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 'a' && b <= 'z') {
            out[i] = static_cast<char>(b - 32);
        } else if (b == 0xC3 && i + 1 < out.size()) {
            // U+00E0..U+00FE are C3 A0..C3 BE; their capitals lie 0x20 below.
            const auto c = static_cast<unsigned char>(out[i + 1]);
            // C3 A4 (ä) becomes C3 84 (Ä). C3 B7 is the division sign, which would turn into the
            // multiplication sign; ß (C3 9F) and ÿ (C3 BF) lie outside the range and stay.
            if (c >= 0xA0 && c <= 0xBE && c != 0xB7) out[i + 1] = static_cast<char>(c - 32);
            ++i;
        }
    }
    return out;
}

}  // namespace platform
