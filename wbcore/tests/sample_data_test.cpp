// Checks of the sample databank written by the build (OSTRELDB.Z05) and of the
// table it is made from: file layout, identities, and the physics of the
// stored correlations against published values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "wbcore/databank_record.h"

namespace {

using wbcore::DatabankRecord;

// Property value indices of a databank record.
enum : int {
    // Indices are zero-based positions in Values. Where a set has several coefficients, the name
    // marks the first one and the helpers add an offset: kWagA1 + 3 = 51 is the exponent N3.
    kMolarMass = 0,
    kWilsonVolume = 1,
    kUniquacR = 2,
    kUniquacQ = 3,
    kTc = 6,
    kPc = 7,
    kRhoCrit = 8,
    kTb = 10,
    kDensA = 13,  // A..G = 13..19
    kDensTc = 20,
    kDensTLo = 21,
    kDensTHi = 22,
    kAntA = 36,
    kAntB = 37,
    kAntC = 38,
    kAntTLo = 39,
    kAntTHi = 40,
    kWagA1 = 48,  // A1, A2, A3, N3, A4, N4, A5, N5, Tc, Pc = 48..57
    kWagTc = 56,
    kWagPc = 57,
    kWagTLo = 58,
    kWagTHi = 59,
    kTm = 93,
    kHvA = 96,  // A..F = 96..101
    kHvTc = 102,
    kHvTLo = 103,
    kHvTHi = 104,
};

// With pressure in kPa, density in kg/m3 and molar mass in kg/kmol, this unit makes the critical
// compressibility factor below dimensionless without a conversion factor.
constexpr double kR = 8.31451;  // kJ/(kmol K)

// Result of one read of the databank file. A non-empty error means the read stopped early and the
// other members must not be relied on.
struct Bank {
    // Size in bytes as read, including a possible incomplete record at the end, so that the layout
    // test can notice one.
    std::size_t fileSize = 0;
    // The number of substances the header claims, kept apart from records.size() so that the two
    // can be compared.
    int count = 0;
    std::vector<DatabankRecord> records;  // substances only
    std::string error;
};

// The function-local static is filled on the first call and shared by the tests, so the file is
// read once per run. Failures are stored in error instead of being reported here; the fixture
// turns them into test failures.
const Bank& SampleBank() {
    static const Bank bank = [] {
        Bank b;
        const std::filesystem::path file =
            std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05";
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            b.error = "cannot open " + file.string() + " (built by the sample_databank target)";
            return b;
        }
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        b.fileSize = bytes.size();
        // Must come before the header is decoded, because fromBytes gets a bare pointer and no
        // length.
        if (bytes.size() < static_cast<std::size_t>(wbcore::kBankRecordLength)) {
            b.error = "file shorter than one record";
            return b;
        }
        // The first record is the header, and its Number field holds the substance count instead
        // of a system number.
        b.count = DatabankRecord::fromBytes(bytes.data()).Number;
        // Starts behind the header. The condition requires a whole record to be left, so a shorter
        // tail is not decoded; it still counts in fileSize.
        for (std::size_t off = wbcore::kBankRecordLength;
             off + wbcore::kBankRecordLength <= bytes.size(); off += wbcore::kBankRecordLength)
            b.records.push_back(DatabankRecord::fromBytes(bytes.data() + off));
        return b;
    }();
    return bank;
}

// Widens the stored float to double, so the correlations are evaluated in double precision. The
// index is not checked.
double V(const DatabankRecord& r, int k) { return r.Values[k]; }
// A value that is not given is stored as 0. Negative values also count as absent, so this suits
// quantities that must be positive, such as temperatures and limits, but not correlation
// coefficients.
bool Present(const DatabankRecord& r, int k) { return r.Values[k] > 1e-6f; }
std::string Name(const DatabankRecord& r) { return r.NameEnglish.trimmed(); }

// Linear search that returns the first match, or nullptr when there is none. The pointer refers to
// the static bank and stays valid for the rest of the run.
const DatabankRecord* FindCas(const std::string& cas) {
    for (const DatabankRecord& r : SampleBank().records)
        if (r.CasNo.trimmed() == cas) return &r;
    return nullptr;
}

// lg(p/kPa) = A - B/(C + t/degC)
double AntoineP(const DatabankRecord& r, double T) {
    // T is in kelvin, as in the other property helpers, and is shifted to degrees Celsius for the
    // C constant. The result is in kPa.
    return std::pow(10.0, V(r, kAntA) - V(r, kAntB) / (V(r, kAntC) + T - 273.15));
}

// ln(p/Pc) = (Tc/T)(A1 tau + A2 tau^1.5 + A3 tau^N3 + A4 tau^N4 + A5 tau^N5)
double WagnerP(const DatabankRecord& r, double T) {
    // Uses the critical temperature stored with the set, not kTc, because the coefficients were
    // fitted to it. T must not exceed it: tau would turn negative and its fractional powers would
    // be NaN. At T = tc, tau is 0 and the result is the set's own Pc.
    const double tc = V(r, kWagTc);
    const double tau = 1.0 - T / tc;
    const double s = V(r, kWagA1) * tau + V(r, kWagA1 + 1) * std::pow(tau, 1.5) +
                     V(r, kWagA1 + 2) * std::pow(tau, V(r, kWagA1 + 3)) +
                     V(r, kWagA1 + 4) * std::pow(tau, V(r, kWagA1 + 5)) +
                     V(r, kWagA1 + 6) * std::pow(tau, V(r, kWagA1 + 7));
    return V(r, kWagPc) * std::exp(s * tc / T);
}

// Liquid density in kg/m3, both stored forms.
double LiquidDensity(const DatabankRecord& r, double T) {
    const double a = V(r, kDensA), b = V(r, kDensA + 1), c = V(r, kDensA + 2), d = V(r, kDensA + 3),
                 e = V(r, kDensA + 4), f = V(r, kDensA + 5), g = V(r, kDensA + 6),
                 tc = V(r, kDensTc);
    // A non-zero A selects the polynomial form; A = 0 selects the form B / C^(1 + (1 - T/Tc)^D).
    // There is no separate flag in the record, so A decides alone.
    if (std::fabs(a) > 1e-6) {
        double rho = a + b * T + c * T * T + d * T * T * T;
        // The E and G terms are optional. Testing E first also keeps F + T out of a division when
        // the term is unused.
        if (std::fabs(e) > 1e-6) rho += e / (f + T);
        if (std::fabs(g) > 1e-6) rho += g * std::cbrt(1.0 - T / tc);
        return rho;
    }
    // Needs T <= Tc, since a negative base with a fractional D gives NaN. At T = Tc, with D
    // positive, the inner power is 0 and the density is B / C.
    return b / std::pow(c, 1.0 + std::pow(1.0 - T / tc, d));
}

// Enthalpy of vaporisation, kJ/kmol.
double VapHeat(const DatabankRecord& r, double T) {
    // The exponent x is itself a cubic in the reduced temperature with coefficients C to F, while
    // A scales the result and B sets the exponential decay. With x positive the heat falls to 0 at
    // the set's critical temperature.
    const double tr = T / V(r, kHvTc);
    const double x = V(r, kHvA + 2) + V(r, kHvA + 3) * tr + V(r, kHvA + 4) * tr * tr +
                     V(r, kHvA + 5) * tr * tr * tr;
    return V(r, kHvA) * std::exp(-V(r, kHvA + 1) * tr) * std::pow(1.0 - tr, x);
}

struct GroupCell {
    // The first two digits of a cell: how often the subgroup occurs in the molecule.
    int count;
    // The last three digits of a cell: the subgroup number in the UNIFAC table concerned.
    int subgroup;
};

// Splits a group string; false when it is not up to seven five-digit cells.
bool ParseGroups(const std::string& s, std::vector<GroupCell>& cells) {
    // Cleared first so that a vector can be reused. An empty string is valid and leaves no cells:
    // the substance has no group assignment. After a false return the vector may hold the cells
    // read so far.
    cells.clear();
    if (s.empty()) return true;
    std::stringstream in(s);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        // Five plain digits also guarantee that stoi below neither throws nor overflows; the
        // largest value is 99999.
        if (cell.size() != 5 || cell.find_first_not_of("0123456789") != std::string::npos)
            return false;
        // The cell "02014" becomes 2014, which splits into count 2014 / 1000 = 2 and subgroup 2014
        // % 1000 = 14.
        const int v = std::stoi(cell);
        cells.push_back({v / 1000, v % 1000});
    }
    // getline yields no empty last cell after a trailing comma, so "01001," would pass the loop
    // and has to be refused here.
    return !s.ends_with(",") && cells.size() <= 7;
}

// CAS check digit: sum of the other digits, each weighted by its position
// counted from the right, modulo 10.
bool CasCheckDigitValid(const std::string& cas) {
    const std::size_t d1 = cas.find('-');
    const std::size_t d2 = cas.rfind('-');
    // Requires two hyphens, two to seven digits in front, two between and one behind. For
    // 7732-18-5, d1 = 4, d2 = 7 and the length is 9, so d2 = 9 - 2 and d2 - d1 = 3 hold.
    if (d1 == std::string::npos || d1 == d2 || d2 != cas.size() - 2 || d2 - d1 != 3 || d1 < 2 ||
        d1 > 7)
        return false;
    std::string digits = cas.substr(0, d1) + cas.substr(d1 + 1, 2);
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        !std::isdigit(static_cast<unsigned char>(cas.back())))
        return false;
    int sum = 0;
    // The leftmost digit has the largest weight. For 7732-18-5 the digits 773218 give 6*7 + 5*7 +
    // 4*3 + 3*2 + 2*1 + 1*8 = 105, and 105 % 10 = 5 matches the last digit.
    for (std::size_t i = 0; i < digits.size(); ++i)
        sum += static_cast<int>(digits.size() - i) * (digits[i] - '0');
    return sum % 10 == cas.back() - '0';
}

// Fixture for the tests on the built databank. The fatal assertion in SetUp keeps a test body from
// running on a bank that could not be read, so each failure shows the cause instead of follow-on
// errors.
class SampleDatabank : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SampleBank().error.empty()) << SampleBank().error; }
    const std::vector<DatabankRecord>& Records() const { return SampleBank().records; }
};

TEST_F(SampleDatabank, FileHoldsHeaderAndOneRecordPerSubstance) {
    const Bank& b = SampleBank();
    EXPECT_GE(b.count, 30);
    // The added 1 is the header record. Comparing exact sizes also rejects a file with an
    // incomplete record at the end.
    EXPECT_EQ(b.fileSize, static_cast<std::size_t>(wbcore::kBankRecordLength) * (b.count + 1));
    // Fatal, because the loop below indexes records by the header's count.
    ASSERT_EQ(static_cast<int>(b.records.size()), b.count);
    for (int i = 0; i < b.count; ++i) {
        EXPECT_EQ(b.records[i].Number, i + 1) << "system numbers run 1..n";
        EXPECT_FALSE(b.records[i].NameGerman.blank());
        EXPECT_FALSE(b.records[i].Formula.blank());
    }
}

TEST_F(SampleDatabank, CommonSubstancesArePresentUnderTheirGermanNames) {
    // Windows-1252 in the file (\xE4 = a-umlaut), UTF-8 once read.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"7732-18-5", "Wasser"},
        {"67-56-1", "Methanol"},
        {"64-17-5", "Ethanol"},
        {"71-23-8", "1-Propanol"},
        {"67-63-0", "2-Propanol"},
        {"71-36-3", "1-Butanol"},
        {"67-64-1", "Aceton"},
        {"78-93-3", "2-Butanon"},
        {"64-19-7", "Essigsäure"},
        {"141-78-6", "Essigsäureethylester"},
        {"60-29-7", "Diethylether"},
        {"71-43-2", "Benzol"},
        {"108-88-3", "Toluol"},
        {"106-42-3", "p-Xylol"},
        {"110-82-7", "Cyclohexan"},
        {"109-66-0", "n-Pentan"},
        {"110-54-3", "n-Hexan"},
        {"142-82-5", "n-Heptan"},
        {"111-65-9", "n-Octan"},
        {"67-66-3", "Chloroform"},
        {"56-23-5", "Tetrachlormethan"},
        {"74-82-8", "Methan"},
        {"74-84-0", "Ethan"},
        {"74-98-6", "Propan"},
        {"106-97-8", "n-Butan"},
        {"124-38-9", "Kohlendioxid"},
        {"7727-37-9", "Stickstoff"},
    };
    for (const auto& [cas, name] : expected) {
        const DatabankRecord* r = FindCas(cas);
        ASSERT_NE(r, nullptr) << cas;
        const std::string german = r->NameGerman.trimmed();
        // The name field can list synonyms after semicolons, and the first one counts:
        // "Ethanol;Alkohol" gives "Ethanol". Without a semicolon find returns npos and substr
        // takes the whole name.
        EXPECT_EQ(german.substr(0, german.find(';')), name) << cas;
    }
}

TEST_F(SampleDatabank, CasNumbersAreUniqueAndCarryValidCheckDigits) {
    std::set<std::string> seen;
    for (const DatabankRecord& r : Records()) {
        const std::string cas = r.CasNo.trimmed();
        EXPECT_TRUE(CasCheckDigitValid(cas)) << Name(r) << " " << cas;
        // insert reports false in second when the number is already in the set, so a duplicate is
        // noticed at its second record.
        EXPECT_TRUE(seen.insert(cas).second) << "duplicate " << cas;
    }
    // The rule itself: 7732-18-5 is valid, a changed check digit is not.
    EXPECT_TRUE(CasCheckDigitValid("7732-18-5"));
    // The weighted sum still ends in 5, which no longer equals the last digit.
    EXPECT_FALSE(CasCheckDigitValid("7732-18-4"));
    // With one hyphen, find and rfind return the same position, which the layout test refuses.
    EXPECT_FALSE(CasCheckDigitValid("773218-5"));
}

TEST_F(SampleDatabank, GroupStringsParseIntoAtMostSevenCells) {
    for (const DatabankRecord& r : Records()) {
        std::vector<GroupCell> mod, orig;
        ASSERT_TRUE(ParseGroups(r.ModUnifacGroups.trimmed(), mod)) << Name(r);
        ASSERT_TRUE(ParseGroups(r.UnifacGroups.trimmed(), orig)) << Name(r);
        int nMod = 0, nOrig = 0;
        for (const GroupCell& c : mod) {
            // The parser accepts any five digits, including "00014" or "01000", so zero counts and
            // zero subgroups have to be caught separately.
            EXPECT_GT(c.count, 0) << Name(r);
            EXPECT_GT(c.subgroup, 0) << Name(r);
            nMod += c.count;
        }
        for (const GroupCell& c : orig) {
            EXPECT_GT(c.count, 0) << Name(r);
            EXPECT_GT(c.subgroup, 0) << Name(r);
            nOrig += c.count;
        }
        // Both models split the molecules studied here into the same number of groups.
        if (!mod.empty() && !orig.empty()) {
            // Compares the summed counts and not the number of cells, since the two models may use
            // different subgroups.
            EXPECT_EQ(nMod, nOrig) << Name(r);
        }
    }
    // Ethanol: CH3, CH2, OH (primary) in both numberings.
    const DatabankRecord* ethanol = FindCas("64-17-5");
    ASSERT_NE(ethanol, nullptr);
    EXPECT_EQ(ethanol->UnifacGroups.trimmed(), "01001,01002,01014");
    EXPECT_EQ(ethanol->ModUnifacGroups.trimmed(), "01001,01002,01014");
    // Group parser edge cases.
    std::vector<GroupCell> cells;
    // In turn: a cell of four digits, a trailing comma, and eight cells where seven are the limit.
    EXPECT_FALSE(ParseGroups("1001,01002", cells));
    EXPECT_FALSE(ParseGroups("01001,", cells));
    EXPECT_FALSE(ParseGroups("01001,01001,01001,01001,01001,01001,01001,01001", cells));
}

TEST_F(SampleDatabank, AntoineSetGivesOneAtmosphereAtTheNormalBoilingPoint) {
    int checked = 0;
    for (const DatabankRecord& r : Records()) {
        if (!Present(r, kAntTLo) || !Present(r, kTb)) continue;
        const double tb = V(r, kTb);
        // Outside its fitted range the equation would be extrapolated, and a deviation there would
        // say nothing about the stored coefficients.
        if (tb < V(r, kAntTLo) || tb > V(r, kAntTHi)) continue;
        EXPECT_NEAR(AntoineP(r, tb), 101.325, 0.01 * 101.325) << Name(r);
        ++checked;
    }
    // Skipped substances do not fail, so without this minimum the test would pass even if none had
    // been compared.
    EXPECT_GE(checked, 25);
}

TEST_F(SampleDatabank, WagnerSetAgreesWithAntoineAndTheBoilingPoint) {
    int checked = 0;
    for (const DatabankRecord& r : Records()) {
        if (!Present(r, kWagTLo)) continue;
        // The set's own critical point is close to the component's (compilations
        // differ by up to about 1.5 % in pc).
        EXPECT_NEAR(V(r, kWagTc), V(r, kTc), 0.01 * V(r, kTc)) << Name(r);
        EXPECT_NEAR(V(r, kWagPc), V(r, kPc), 0.02 * V(r, kPc)) << Name(r);
        const double tb = V(r, kTb);
        // A missing boiling point reads as 0, which lies below the positive lower limit, so this
        // range test also skips substances without one.
        if (tb >= V(r, kWagTLo) && tb <= V(r, kWagTHi)) {
            EXPECT_NEAR(WagnerP(r, tb), 101.325, 0.01 * 101.325) << Name(r);
        }
        if (!Present(r, kAntTLo)) continue;
        // The two sets are compared just where their validity ranges overlap: the higher of the
        // lower limits up to the lower of the upper limits.
        const double lo = std::max(V(r, kWagTLo), V(r, kAntTLo));
        const double hi = std::min(V(r, kWagTHi), V(r, kAntTHi));
        for (double T = lo; T <= hi; T += 1.0) {
            const double pa = AntoineP(r, T), pw = WagnerP(r, T);
            // The ratio puts the 2 % tolerance on the same footing from low pressures up to the
            // critical region. Being fatal, it reports the first bad temperature instead of one
            // failure per kelvin.
            ASSERT_NEAR(pw / pa, 1.0, 0.02) << Name(r) << " at " << T << " K";
        }
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

TEST_F(SampleDatabank, LiquidDensityAt25CMatchesPublishedValues) {
    // kg/m3 at 298.15 K (CRC Handbook; Riddick, Bunger & Sakano).
    const std::vector<std::pair<std::string, double>> published = {
        {"7732-18-5", 997.0}, {"64-17-5", 785.1},  {"71-43-2", 873.6},
        {"108-88-3", 862.3},  {"110-54-3", 654.8},
    };
    for (const auto& [cas, rho] : published) {
        const DatabankRecord* r = FindCas(cas);
        ASSERT_NE(r, nullptr) << cas;
        // A relative tolerance of 2 %; for water that is 997.0 plus or minus 19.94 kg/m3.
        EXPECT_NEAR(LiquidDensity(*r, 298.15), rho, 0.02 * rho) << Name(*r);
    }
    // Water follows the saturated-liquid density up to 100 C as well (IAPWS: 958.35).
    EXPECT_NEAR(LiquidDensity(*FindCas("7732-18-5"), 373.15), 958.35, 0.01 * 958.35);
}

TEST_F(SampleDatabank, WilsonVolumeIsTheLiquidVolumeAt25C) {
    int checked = 0;
    for (const DatabankRecord& r : Records()) {
        if (!Present(r, kWilsonVolume)) continue;
        // Checked before LiquidDensity is called: above the critical temperature no liquid exists,
        // and one of the density forms would yield NaN.
        ASSERT_GT(V(r, kDensTc), 298.15) << Name(r);
        // M/rho in m3/kmol, times 1000 for cm3/mol.
        const double v = V(r, kMolarMass) / LiquidDensity(r, 298.15) * 1000.0;
        EXPECT_NEAR(V(r, kWilsonVolume), v, 0.02 * v) << Name(r);
        ++checked;
    }
    EXPECT_GE(checked, 20);
}

TEST_F(SampleDatabank, EnthalpyOfVaporisationAtBoilingPointMatchesPublishedValues) {
    // kJ/mol at the normal boiling point (CRC Handbook).
    const std::vector<std::pair<std::string, double>> published = {
        {"7732-18-5", 40.65}, {"67-56-1", 35.21},  {"64-17-5", 38.56},
        {"71-43-2", 30.72},   {"110-54-3", 28.85}, {"74-98-6", 19.04},
    };
    for (const auto& [cas, hv] : published) {
        const DatabankRecord* r = FindCas(cas);
        ASSERT_NE(r, nullptr) << cas;
        // VapHeat returns kJ/kmol, and dividing by 1000 gives the kJ/mol of the table. The bank's
        // own boiling point is used, so an error in it also shows up here.
        EXPECT_NEAR(VapHeat(*r, V(*r, kTb)) / 1000.0, hv, 0.03 * hv) << Name(*r);
    }
}

TEST_F(SampleDatabank, CriticalDataAndLimitsAreConsistent) {
    for (const DatabankRecord& r : Records()) {
        for (int k : {kMolarMass, kTc, kPc, kRhoCrit, kTm, kUniquacR, kUniquacQ})
            EXPECT_TRUE(Present(r, k)) << Name(r) << " value " << k;
        // A normal boiling point is a liquid-vapour point above the melting
        // (triple) point. A substance whose triple-point pressure lies above
        // 101.325 kPa (carbon dioxide) has none, and the bank gives none.
        if (Present(r, kTb)) {
            EXPECT_GT(V(r, kTb), V(r, kTm)) << Name(r);
        } else {
            // The Wagner set is required in this case because the pressure at the melting point is
            // computed from it on the next line.
            ASSERT_TRUE(Present(r, kWagTLo)) << Name(r);
            EXPECT_GT(WagnerP(r, V(r, kTm)), 101.325) << Name(r);
        }
        // Critical compressibility factor of ordinary fluids: 0.2 to 0.32.
        const double zc = V(r, kPc) * V(r, kMolarMass) / (V(r, kRhoCrit) * kR * V(r, kTc));
        EXPECT_GT(zc, 0.2) << Name(r);
        EXPECT_LT(zc, 0.32) << Name(r);
        EXPECT_LT(V(r, kTm), V(r, kTc)) << Name(r);
        // Holds trivially for a substance without a boiling point, whose value is 0.
        EXPECT_LT(V(r, kTb), V(r, kTc)) << Name(r);
        // Each pair holds the indices of the lower and upper temperature limit of one correlation.
        // An absent lower limit means the set is absent, and its upper limit is not looked at.
        for (auto [lo, hi] : {std::pair{kAntTLo, kAntTHi}, std::pair{kWagTLo, kWagTHi},
                              std::pair{kDensTLo, kDensTHi}, std::pair{kHvTLo, kHvTHi}}) {
            if (!Present(r, lo)) continue;
            // Limits are stored as whole kelvins.
            EXPECT_EQ(V(r, lo), std::floor(V(r, lo))) << Name(r);
            EXPECT_EQ(V(r, hi), std::floor(V(r, hi))) << Name(r);
            EXPECT_LT(V(r, lo), V(r, hi)) << Name(r);
            // The slack of 1 K allows for a limit rounded up to a whole kelvin: with Tc = 647.1 K
            // an upper limit of 648 K is accepted.
            EXPECT_LE(V(r, hi), V(r, kTc) + 1.0) << Name(r);
        }
        // Unlike the limits above, this is not conditional: a stored 0 fails, so each substance
        // needs a critical temperature for its density and its vaporisation set.
        EXPECT_NEAR(V(r, kDensTc), V(r, kTc), 0.01 * V(r, kTc)) << Name(r);
        EXPECT_NEAR(V(r, kHvTc), V(r, kTc), 0.01 * V(r, kTc)) << Name(r);
        // Either vapour pressure equation is enough, but a substance with neither could not be
        // used for phase equilibria.
        EXPECT_TRUE(Present(r, kAntTLo) || Present(r, kWagTLo)) << Name(r);
    }
}

// --- The source table -------------------------------------------------------

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, '\t')) cells.push_back(cell);
    // getline drops an empty cell at the end of a line. Adding it back turns "a", tab, "b", tab
    // into three cells, so a row whose last column is empty still matches the header's length.
    if (!line.empty() && line.back() == '\t') cells.emplace_back();
    return cells;
}

TEST_F(SampleDatabank, BankHoldsTheTableRowsInOrder) {
    std::ifstream in(std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "substances.tsv");
    ASSERT_TRUE(in) << "data/substances.tsv";
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
    for (std::string line; std::getline(in, line);) {
        // Lets the table have CRLF line ends. It comes before the test for empty lines, because a
        // blank CRLF line still holds the carriage return.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> cells = SplitTabs(line);
        // The first line that is neither blank nor a comment names the columns.
        if (header.empty()) {
            header = cells;
            continue;
        }
        // Fatal, since header[c] below relies on equal lengths.
        ASSERT_EQ(cells.size(), header.size()) << line;
        std::map<std::string, std::string> row;
        // Keyed by column name, so the columns may be reordered in the table without changing this
        // test.
        for (std::size_t c = 0; c < cells.size(); ++c) row[header[c]] = cells[c];
        rows.push_back(row);
    }
    // Must hold before the loop, which pairs row i with record i and thereby checks the order as
    // well.
    ASSERT_EQ(rows.size(), Records().size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DatabankRecord& r = Records()[i];
        EXPECT_EQ(r.CasNo.trimmed(), rows[i]["CasNo"]);
        EXPECT_EQ(r.NameGerman.trimmed(), rows[i]["NameGerman"]);
        EXPECT_EQ(r.UnifacGroups.trimmed(), rows[i]["UnifacGroups"]);
        // The Tc cell must hold a number, since stof throws on empty text. The comparison allows a
        // few units in the last place of a float.
        EXPECT_FLOAT_EQ(r.Values[kTc], std::stof(rows[i]["Tc"]));
        // AntB may be left empty in the table; the bank then holds 0.
        EXPECT_FLOAT_EQ(r.Values[kAntB],
                        rows[i]["AntB"].empty() ? 0.0f : std::stof(rows[i]["AntB"]));
    }
}

// --- Cross-check with the independent UNIFAC subgroup tables -----------------

struct Subgroup {
    double R, Q;
};

// Adds the rows to out, keyed by subgroup number; a repeated number replaces the earlier entry.
// Returns false when the file cannot be opened or out is still empty at the end.
bool ReadSubgroups(const std::filesystem::path& file, std::map<int, Subgroup>& out) {
    std::ifstream in(file);
    if (!in) return false;
    std::string line;
    std::getline(in, line);  // header: subgroup, name, main group, main name, R, Q
    while (std::getline(in, line)) {
        const std::vector<std::string> c = SplitTabs(line);
        // Blank or short lines are passed over, because columns 4 and 5 are read below.
        if (c.size() < 6) continue;
        out[std::stoi(c[0])] = {std::stod(c[4]), std::stod(c[5])};
    }
    return !out.empty();
}

TEST_F(SampleDatabank, SubgroupsExistInThePublishedTablesAndGiveUniquacRQ) {
    const std::filesystem::path dir = std::filesystem::path(OSTREL_SHARED_DATA) / "unifac";
    std::map<int, Subgroup> original, dortmund;
    // Missing reference tables skip the test instead of failing it, as they are not part of the
    // databank. Both are needed.
    if (!ReadSubgroups(dir / "unifac_original_subgroups.tsv", original) ||
        !ReadSubgroups(dir / "unifac_dortmund_subgroups.tsv", dortmund))
        GTEST_SKIP() << "reference UNIFAC tables not available";
    for (const DatabankRecord& r : Records()) {
        std::vector<GroupCell> mod, orig;
        ASSERT_TRUE(ParseGroups(r.ModUnifacGroups.trimmed(), mod));
        ASSERT_TRUE(ParseGroups(r.UnifacGroups.trimmed(), orig));
        for (const GroupCell& c : mod)
            EXPECT_TRUE(dortmund.count(c.subgroup)) << Name(r) << " Dortmund " << c.subgroup;
        double sr = 0, sq = 0;
        for (const GroupCell& c : orig) {
            // Fatal and placed before the lookups, because operator[] would insert an unknown
            // subgroup with R = Q = 0 and falsify the sums.
            ASSERT_TRUE(original.count(c.subgroup)) << Name(r) << " UNIFAC " << c.subgroup;
            sr += c.count * original[c.subgroup].R;
            sq += c.count * original[c.subgroup].Q;
        }
        // UNIQUAC r and q are the sums of the original UNIFAC group volumes and areas.
        if (!orig.empty()) {
            EXPECT_NEAR(V(r, kUniquacR), sr, 1e-3) << Name(r);
            EXPECT_NEAR(V(r, kUniquacQ), sq, 1e-3) << Name(r);
        }
    }
}

}  // namespace
