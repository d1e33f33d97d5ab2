#include "databank_record.h"

#include <cstring>

#include "common/codepage.h"

namespace wbcore {

namespace {
// Text fields are Windows-1252 in the file, one byte a character.
template <std::size_t N>
void putText(unsigned char* dst, const thermo::FixedText<N>& t) {
    std::memcpy(dst, common::AnsiField(t.str(), N).data(), N);
}
template <std::size_t N>
void getText(const unsigned char* src, thermo::FixedText<N>& t) {
    t = common::AnsiToUtf8({reinterpret_cast<const char*>(src), N});
}
void putU32(unsigned char* dst, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dst[i] = static_cast<unsigned char>(v >> (8 * i));
}
std::uint32_t getU32(const unsigned char* src) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(src[i]) << (8 * i);
    return v;
}
}  // namespace

std::array<unsigned char, kBankRecordLength> DatabankRecord::toBytes() const {
    std::array<unsigned char, kBankRecordLength> b{};
    putText(&b[0], Formula);
    putText(&b[12], NameEnglish);
    putText(&b[52], NameGerman);
    putText(&b[92], CasNo);
    putText(&b[104], ModUnifacGroups);
    putText(&b[145], UnifacGroups);
    const auto n = static_cast<std::uint16_t>(Number);
    b[186] = static_cast<unsigned char>(n & 0xff);
    b[187] = static_cast<unsigned char>(n >> 8);
    for (int k = 0; k < kBankValueCount; ++k) {
        std::uint32_t u;
        std::memcpy(&u, &Values[k], 4);
        putU32(&b[188 + 4 * k], u);
    }
    return b;
}

DatabankRecord DatabankRecord::fromBytes(const unsigned char* b) {
    DatabankRecord r;
    getText(&b[0], r.Formula);
    getText(&b[12], r.NameEnglish);
    getText(&b[52], r.NameGerman);
    getText(&b[92], r.CasNo);
    getText(&b[104], r.ModUnifacGroups);
    getText(&b[145], r.UnifacGroups);
    r.Number = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[186] | (b[187] << 8)));
    for (int k = 0; k < kBankValueCount; ++k) {
        const std::uint32_t u = getU32(&b[188 + 4 * k]);
        std::memcpy(&r.Values[k], &u, 4);
    }
    return r;
}

}  // namespace wbcore
