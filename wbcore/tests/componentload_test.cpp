#include "wbcore/componentload.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "thermo/properties/vapourpressure.h"
#include "wbcore/tests/test_support.h"

using namespace wbcore;
using thermo::ThermoState;

namespace {

using FakeMessages = wbtest::FakeDialogs;

// A databank in memory: position b holds bank[b].
struct FakeBank {
    std::map<int, DatabankRecord> bank;
    BankRecordSource Source() {
        return [this](int b, DatabankRecord& r) {
            auto it = bank.find(b);
            if (it == bank.end()) return false;
            r = it->second;
            return true;
        };
    }
};

DatabankRecord Water() {
    DatabankRecord r;
    r.Formula = "H2O";
    r.NameEnglish = "WATER";
    r.NameGerman = "Wasser;Water";
    r.CasNo = "7732-18-5";
    r.ModUnifacGroups = "01016,00000,00000,00000,00000,00000,00000";
    r.UnifacGroups = "01017,00000,00000,00000,00000,00000,00000";
    auto& v = r.Values;
    v[0] = 18.01525f;  // stored as 18.0152493
    v[1] = 18.07f;
    v[2] = 0.92f;
    v[3] = 1.4f;
    v[6] = 647.096f;
    v[7] = 22064.0f;
    v[8] = 322.0f;
    v[9] = 0.3443f;
    v[10] = 373.15f;
    // Antoine, lg(p/kPa), t in °C (8.07131/1730.63/233.426 in mmHg).
    v[36] = 7.19621f;
    v[37] = 1730.63f;
    v[38] = 233.426f;
    v[39] = 274;
    v[40] = 373;
    // Density, DIPPR 105 in kg/m³ (Perry's 8th ed.: 5.459, 0.30542, 647.13, 0.081).
    v[14] = 5.459f * 18.015f;
    v[15] = 0.30542f;
    v[16] = 0.081f;
    v[20] = 647.13f;
    v[21] = 273;
    v[22] = 333;
    v[93] = 273.15f;
    return r;
}

// Only the critical point and the boiling point.
DatabankRecord CriticalOnly() {
    DatabankRecord r;
    r.NameGerman = "Kritisch";
    r.Values[0] = 16.043f;
    r.Values[6] = 190.56f;
    r.Values[7] = 4599.0f;
    r.Values[8] = 162.66f;
    r.Values[9] = 0.011f;
    r.Values[10] = 111.66f;
    return r;
}

struct Fixture {
    ThermoState st;
    std::vector<short> compBankIndex;
    DatabankRecord bankRecord;
    FakeBank bank;
    FakeMessages messages;

    explicit Fixture(std::vector<DatabankRecord> comps) {
        const int n = static_cast<int>(comps.size());
        thermo::ReDimComponentArrays(st, n);
        st.mix.NumComponents = n;
        compBankIndex.assign(n + 1, 0);
        for (int i = 1; i <= n; ++i) {
            compBankIndex[i] = static_cast<short>(10 + i);
            bank.bank[10 + i] = comps[i - 1];
        }
    }
    ComponentLoadContext Context() {
        return {st, compBankIndex, bankRecord, bank.Source(), messages};
    }
};

}  // namespace

TEST(LoadComponentData, CopiesAndConvertsTheRecord) {
    Fixture f({Water()});
    ComponentLoadContext ctx = f.Context();
    LoadComponentData(ctx, 1, 0);
    const auto& m = f.st.mix;
    EXPECT_TRUE(f.messages.messages.empty());
    EXPECT_EQ(m.ComponentInfo[1].Name.trimmed(), "Wasser");
    EXPECT_EQ(m.ComponentInfo[1].Formula.trimmed(), "H2O");
    EXPECT_EQ(m.ComponentInfo[1].CasNo.trimmed(), "7732-18-5");
    EXPECT_EQ(m.ComponentInfo[1].UnifacGroups.str(), "01017,00000,00000,00000,00000,00000,00000");
    EXPECT_EQ(m.MolarMass[1], 18.0152f);
    EXPECT_EQ(m.CriticalTemperature[1], 647.096f);
    EXPECT_EQ(m.TcMax, static_cast<double>(647.096f));
    EXPECT_EQ(m.ComponentInfo[1].MeltingPoint, 273.15f);
    EXPECT_EQ(m.AntoineLowCoeffs[1].TLo, 274);
    EXPECT_EQ(m.P0EquationCode[1].str(), "ALP");
    EXPECT_EQ(m.WilsonVolumes[1], 18.07f);
    EXPECT_EQ(f.bankRecord.NameGerman.trimmed(), "Wasser;Water");  // the buffer holds the record
}

TEST(LoadComponentData, WorkedValuesOfTheConversions) {
    DatabankRecord r = Water();
    r.Values[2] = 0;
    r.Values[4] = 0.05f;  // r = 0.05 * 65.919578 = 3.29598 -> 3.296
    r.Values[3] = 0;
    r.Values[5] = 3.0e8f;  // q = 3e8 * 4e-9 = 1.2
    r.Values[93] = 0;
    r.Values[91] = 273.15f;
    const struct {
        float stored, loaded;
    } masses[] = {{46.06844f, 46.0684f}, {2.00005f, 2.0001f}, {18.01525f, 18.0152f}};
    for (const auto& c : masses) {
        r.Values[0] = c.stored;
        Fixture f({r});
        ComponentLoadContext ctx = f.Context();
        LoadComponentData(ctx, 1, 0);
        EXPECT_EQ(f.st.mix.MolarMass[1], c.loaded) << c.stored;
        EXPECT_EQ(f.st.mix.ComponentInfo[1].UniquacR, 3.296f);
        EXPECT_EQ(f.st.mix.ComponentInfo[1].UniquacQ, 1.2f);
        EXPECT_EQ(f.st.mix.ComponentInfo[1].MeltingPoint, 273.15f);
    }
}

TEST(LoadComponentData, EquationCodeChoice) {
    DatabankRecord r = Water();
    r.Values[24] = 1;  // a Frost-Kalkwarf set whose lower limit is negative
    r.Values[33] = -10;
    r.Values[34] = 600;
    r.Values[48] = -7.7f;  // and a Wagner set
    r.Values[58] = 275;
    r.Values[59] = 647;
    {
        Fixture f({r});  // fresh selection: FRO wins
        ComponentLoadContext ctx = f.Context();
        LoadComponentData(ctx, 1, 0);
        EXPECT_EQ(f.st.mix.P0EquationCode[1].str(), "FRO");
    }
    {
        Fixture f({r});  // a code from a project survives
        f.st.mix.P0EquationCode[1] = "WAG";
        ComponentLoadContext ctx = f.Context();
        LoadComponentData(ctx, 1, 0);
        EXPECT_EQ(f.st.mix.P0EquationCode[1].str(), "WAG");
    }
    {
        Fixture f({CriticalOnly()});  // a fallback line of an earlier load
        f.st.mix.AugustCoeffs[1].A = 8.4f;
        ComponentLoadContext ctx = f.Context();
        LoadComponentData(ctx, 1, 0);
        EXPECT_EQ(f.st.mix.P0EquationCode[1].str(), "AUG");
    }
}

TEST(LoadComponentData, BadValueIsReportedAndLoadingGoesOn) {
    DatabankRecord r = Water();
    r.Values[40] = 40000;  // upper Antoine limit beyond 16 bits
    r.Values[9] = std::nanf("");
    Fixture f({r});
    f.st.mix.AntoineLowCoeffs[1] = {1, 2, 3, 4, 5};
    f.st.mix.AcentricFactor[1] = 0.5f;
    ComponentLoadContext ctx = f.Context();
    LoadComponentData(ctx, 1, 0);
    ASSERT_EQ(f.messages.messages.size(), 2u);
    EXPECT_EQ(f.messages.messages[0].title, "Warnung");
    EXPECT_EQ(f.messages.messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(f.messages.messages[0].text, "Fehlerhaften Datenbankwert für Wasser" +
                                               std::string(34, ' ') +
                                               " gefunden;\r\nbitte an Autoren berichten");
    EXPECT_EQ(f.st.mix.AntoineLowCoeffs[1].A, 1.0f);  // the failing step's target is untouched
    EXPECT_EQ(f.st.mix.AntoineLowCoeffs[1].THi, 5);
    EXPECT_EQ(f.st.mix.AcentricFactor[1], 0.5f);
    EXPECT_EQ(f.st.mix.CriticalPressure[1], 22064.0f);  // later steps ran
    EXPECT_EQ(f.st.mix.LiquidDensityCoeffs[1].Tc, 647.13f);
}

// Names reach the message texts (UTF-8, CR LF line breaks) with their
// blanks; the record's bytes in the file are Windows-1252.
TEST(LoadComponentData, NamesReachTheMessages) {
    auto bytes = Water().toBytes();
    const std::string german = "Essigs\xE4ure;Acetic acid";
    std::copy(german.begin(), german.end(), bytes.begin() + 52);
    DatabankRecord r = DatabankRecord::fromBytes(bytes.data());
    r.Values[40] = 40000;  // a bad value to report
    Fixture f({r});
    ComponentLoadContext ctx = f.Context();
    LoadComponentData(ctx, 1, 0);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].text, "Fehlerhaften Datenbankwert für Essigs\xC3\xA4ure" +
                                               std::string(30, ' ') +
                                               " gefunden;\r\nbitte an Autoren berichten");

    DatabankRecord none = CriticalOnly();
    none.NameGerman = "Öl";
    none.Values[6] = 0;
    Fixture g({none});
    ComponentLoadContext gctx = g.Context();
    thermo::Flag ok = thermo::kTrue;
    LoadMixtureData(gctx, ok);
    EXPECT_EQ(ok, thermo::kFalse);
    ASSERT_EQ(g.messages.messages.size(), 1u);
    EXPECT_EQ(g.messages.messages[0].text,
              "Für eine Komponente wurde weder eine Dampfdruckgleichung noch T(cr) und p(cr) "
              "gefunden:\r\n\xC3\x96l" +
                  std::string(38, ' '));
}

TEST(LoadComponentData, UnreadableRecordLeavesTheSlot) {
    Fixture f({Water()});
    f.bank.bank.clear();
    f.st.mix.MolarMass[1] = 5.0f;
    ComponentLoadContext ctx = f.Context();
    LoadComponentData(ctx, 1, 0);
    EXPECT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.st.mix.MolarMass[1], 5.0f);
}

TEST(LoadComponentData, WilsonVolumeFromTheLiquidDensity) {
    DatabankRecord r = Water();
    r.Values[1] = 0;
    // Two components: the first one is loaded while the second is still empty.
    Fixture f({r, r});
    f.bank.bank[99] = r;  // browse slot
    ComponentLoadContext ctx = f.Context();
    thermo::Flag ok = 0;
    LoadMixtureData(ctx, ok);
    EXPECT_EQ(ok, thermo::kTrue);
    // DIPPR 105 gives 995.0 kg/m³ at 298.15 K: 18.0152/995.0*1000 = 18.106 cm³/mol
    // (the measured 997.05 kg/m³ would give 18.069).
    for (int i = 1; i <= 2; ++i) EXPECT_NEAR(f.st.mix.WilsonVolumes[i], 18.106, 0.01) << i;
    EXPECT_EQ(f.st.mix.WilsonVolKnown, thermo::kTrue);
    EXPECT_EQ(f.st.mix.ComponentInfo[1].WilsonVolumeDb, 0.0f);
    EXPECT_NEAR(f.bankRecord.Values[1], 18.106, 0.01);

    LoadComponentData(ctx, 0, 99);
    EXPECT_NEAR(f.st.mix.WilsonVolumes[0], 18.106, 0.01);

    r.Values[20] = 0;  // no density function either
    f.bank.bank[99] = r;
    LoadComponentData(ctx, 0, 99);
    EXPECT_EQ(f.st.mix.WilsonVolKnown, thermo::kFalse);
    EXPECT_EQ(f.st.mix.VLiqOK, thermo::kFalse);
}

TEST(LoadMixtureData, RefusesAComponentWithoutEquationAndCriticalPoint) {
    DatabankRecord none = CriticalOnly();
    none.NameGerman = "Nichts";
    none.Values[6] = 0;  // no Tc
    DatabankRecord antoineOnly = Water();
    antoineOnly.Values[6] = 0;
    {
        Fixture f({antoineOnly, Water()});  // an Antoine set is enough
        ComponentLoadContext ctx = f.Context();
        thermo::Flag ok = 0;
        LoadMixtureData(ctx, ok);
        EXPECT_EQ(ok, thermo::kTrue);
        EXPECT_TRUE(f.messages.messages.empty());
    }
    Fixture f({Water(), none});
    ComponentLoadContext ctx = f.Context();
    thermo::Flag ok = thermo::kTrue;
    LoadMixtureData(ctx, ok);
    EXPECT_EQ(ok, thermo::kFalse);
    ASSERT_EQ(f.messages.messages.size(), 1u);
    EXPECT_EQ(f.messages.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(f.messages.messages[0].title, "keine Berechnung möglich");
    EXPECT_EQ(f.messages.messages[0].text,
              "Für eine Komponente wurde weder eine Dampfdruckgleichung noch T(cr) und p(cr) "
              "gefunden:\r\nNichts" +
                  std::string(34, ' '));
    EXPECT_EQ(f.st.mix.MolarMass[2], 16.043f);        // loaded anyway
    EXPECT_EQ(f.st.mix.BoilingTemperature[1], 0.0f);  // nothing after the check ran
}

TEST(LoadMixtureData, FallbackLineThroughBoilingAndCriticalPoint) {
    Fixture f({Water(), CriticalOnly()});
    ComponentLoadContext ctx = f.Context();
    thermo::Flag ok = 0;
    LoadMixtureData(ctx, ok);
    ASSERT_EQ(ok, thermo::kTrue);
    const auto& m = f.st.mix;
    EXPECT_EQ(m.AllCriticalKnown, thermo::kTrue);
    EXPECT_EQ(m.AllAcentricKnown, thermo::kTrue);
    EXPECT_EQ(m.TcMax, static_cast<double>(647.096f));
    EXPECT_EQ(m.PcMax, 22064.0);
    EXPECT_EQ(m.BoilingTemperature[2], 111.66f);  // databank value
    // Hand calculation: B = 111.66*190.56*ln(4599/101.325)/(111.66 - 190.56)
    // = 21278.0*3.81527/(-78.90) = -1028.91 K, A = ln 4599 - B/190.56 = 8.43359 + 5.39940
    // = 13.8330.
    const thermo::AntoineRec& aug = m.AugustCoeffs[2];
    EXPECT_NEAR(aug.B, -1028.91, 0.05);
    EXPECT_NEAR(aug.A, 13.8330, 1e-3);
    EXPECT_EQ(aug.TLo, 112);
    EXPECT_EQ(aug.THi, 191);
    short dev = 0;
    EXPECT_NEAR(thermo::VapourPressure(f.st, 2, 111.66, "AUG", dev), 101.325, 0.01);
    EXPECT_NEAR(thermo::VapourPressure(f.st, 2, 190.56, "AUG", dev), 4599.0, 0.5);
    EXPECT_NEAR(m.TcIJ(1, 2), std::sqrt(647.096 * 190.56), 1e-3);

    // Water has a databank boiling point; with none it comes from its equation.
    DatabankRecord noTb = Water();
    noTb.Values[10] = 0;
    Fixture g({noTb, CriticalOnly()});
    ComponentLoadContext gctx = g.Context();
    LoadMixtureData(gctx, ok);
    EXPECT_NEAR(g.st.mix.BoilingTemperature[1], 373.15, 0.05);
}

TEST(LoadMixtureData, FallbackEdgeCases) {
    DatabankRecord noTb = CriticalOnly();
    noTb.Values[10] = 0;  // boiling point unknown: B = 0, A = ln pc
    DatabankRecord noDensity = CriticalOnly();
    noDensity.Values[8] = 0;
    DatabankRecord tbIsTc = CriticalOnly();
    tbIsTc.Values[10] = 190.56f;  // no line through a single point
    Fixture f({noTb, noDensity, tbIsTc});
    f.st.mix.AugustCoeffs[3].A = 9.0f;
    ComponentLoadContext ctx = f.Context();
    thermo::Flag ok = 0;
    LoadMixtureData(ctx, ok);
    EXPECT_EQ(ok, thermo::kTrue);
    const auto& m = f.st.mix;
    EXPECT_EQ(m.AugustCoeffs[1].B, 0.0f);
    EXPECT_NEAR(m.AugustCoeffs[1].A, std::log(4599.0), 1e-5);
    EXPECT_EQ(m.AllCriticalKnown, thermo::kFalse);
    EXPECT_EQ(m.AugustCoeffs[3].A, 0.0f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(std::isfinite(m.AugustCoeffs[i].A));
        EXPECT_TRUE(std::isfinite(m.AugustCoeffs[i].B));
    }
}

TEST(GroupString, ParseAndFormat) {
    std::array<short, 8> counts{}, groups{};
    ParseGroupString("02015,01001,00000,00000,00000,00000,00000", counts, groups);
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(groups[1], 15);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(groups[2], 1);
    EXPECT_EQ(counts[3], 0);
    EXPECT_EQ(groups[7], 0);

    ParseGroupString(" 2015,     ", counts, groups);  // blanks and a short text
    EXPECT_EQ(counts[1], 2);
    EXPECT_EQ(groups[1], 15);
    EXPECT_EQ(counts[2], 0);
    EXPECT_EQ(groups[6], 0);

    thermo::FixedText<41> s;
    counts = {0, 1, 0, 12, 0, 0, 0, 0};
    groups = {0, 5, 7, 123, 0, 0, 0, 0};
    ASSERT_TRUE(FormatGroupString(counts, groups, s));
    EXPECT_EQ(s.str(), "01005,00007,12123,00000,00000,00000,00000");
    std::array<short, 8> c2{}, g2{};
    ParseGroupString(s.str(), c2, g2);
    EXPECT_EQ(c2, counts);
    EXPECT_EQ(g2, groups);

    counts[2] = 32;  // the largest count of a 16-bit cell
    groups[2] = 767;
    ASSERT_TRUE(FormatGroupString(counts, groups, s));
    EXPECT_EQ(s.str().substr(6, 5), "32767");

    // 33 groups (33000 and more) overflow the 16-bit cell, as do 32 groups of a
    // subgroup above 767; negative counts and groups outside 0..999 are refused.
    for (const auto& [c, g] : {std::pair<short, short>{33, 0},
                               {32, 768},
                               {99, 999},
                               {100, 1},
                               {-1, 1},
                               {1, 1000},
                               {1, -1}}) {
        counts[1] = c;
        groups[1] = g;
        EXPECT_FALSE(FormatGroupString(counts, groups, s)) << c << " " << g;
    }
    ParseGroupString(s.str(), c2, g2);
    EXPECT_EQ(c2[2], 32);  // the string of the last accepted call
    EXPECT_EQ(c2[1], 1);

    // A cell beyond 16 bits is refused when read, and reads 0 and 0.
    EXPECT_FALSE(ParseGroupString("33001,01002", c2, g2));
    EXPECT_EQ(c2[1], 0);
    EXPECT_EQ(g2[1], 0);
    EXPECT_EQ(c2[2], 1);
    EXPECT_EQ(g2[2], 2);
    EXPECT_TRUE(ParseGroupString("32767,01002", c2, g2));
    EXPECT_EQ(c2[1], 32);
}

// Every substance of the sample databank loads without a warning and has a
// vapour pressure at its boiling temperature.
TEST(SampleDatabankLoading, EverySubstanceLoads) {
    const std::filesystem::path file = std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no sample databank at " << file;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(kBankRecordLength));
    const int count = DatabankRecord::fromBytes(bytes.data()).Number;
    ASSERT_GT(count, 0);
    ASSERT_GE(bytes.size(), static_cast<std::size_t>(count + 1) * kBankRecordLength);
    auto source = [&](int b, DatabankRecord& r) {
        if (b < 1 || b > count) return false;
        r = DatabankRecord::fromBytes(bytes.data() +
                                      static_cast<std::size_t>(b) * kBankRecordLength);
        return true;
    };
    for (int b = 1; b <= count; ++b) {
        ThermoState st;
        thermo::ReDimComponentArrays(st, 1);
        st.mix.NumComponents = 1;
        std::vector<short> index{0, static_cast<short>(b)};
        DatabankRecord buffer;
        FakeMessages messages;
        ComponentLoadContext ctx{st, index, buffer, source, messages};
        thermo::Flag ok = 0;
        LoadMixtureData(ctx, ok);
        const std::string name = st.mix.ComponentInfo[1].Name.trimmed();
        EXPECT_EQ(ok, thermo::kTrue) << name;
        EXPECT_TRUE(messages.messages.empty()) << name << ": " << messages.messages.front().text;
        const float tb = st.mix.BoilingTemperature[1];
        EXPECT_GT(tb, 0.0f) << name;
        EXPECT_GT(st.mix.MolarMass[1], 0.0f) << name;
        if (!st.mix.P0EquationCode[1].blank()) {
            short dev = 0;
            const float p =
                thermo::VapourPressure(st, 1, tb, thermo::CodeView(st.mix.P0EquationCode[1]), dev);
            // Only where the boiling point lies in the equation's range: for
            // carbon dioxide it lies on the liquid line extrapolated below the
            // triple point (see below).
            if (dev == 0) {
                EXPECT_NEAR(p, 101.325, 0.05 * 101.325)
                    << name << " " << st.mix.P0EquationCode[1].str();
            }
        }
    }
}

// Carbon dioxide has no normal boiling point (triple point 216.59 K at
// 517.95 kPa, Span and Wagner, J. Phys. Chem. Ref. Data 25 (1996) 1509); the
// databank gives none, so the boiling temperature is the liquid's vapour-
// pressure line extrapolated to 101.325 kPa, and the fallback line through it
// and the critical point stays close to the liquid: at the triple point it
// gives the measured pressure within 5 % (through the sublimation point,
// 194.7 K, it would give 338 kPa).
TEST(SampleDatabankLoading, CarbonDioxideHasNoNormalBoilingPoint) {
    const std::filesystem::path file = std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no sample databank at " << file;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    const int count = DatabankRecord::fromBytes(bytes.data()).Number;
    int co2 = 0;
    for (int b = 1; b <= count && co2 == 0; ++b) {
        const DatabankRecord r = DatabankRecord::fromBytes(
            bytes.data() + static_cast<std::size_t>(b) * kBankRecordLength);
        if (r.CasNo.trimmed() == "124-38-9") co2 = b;
    }
    ASSERT_GT(co2, 0);
    FakeBank bank;
    bank.bank[co2] =
        DatabankRecord::fromBytes(bytes.data() + static_cast<std::size_t>(co2) * kBankRecordLength);
    ThermoState st;
    thermo::ReDimComponentArrays(st, 1);
    st.mix.NumComponents = 1;
    std::vector<short> index{0, static_cast<short>(co2)};
    DatabankRecord buffer;
    FakeMessages messages;
    ComponentLoadContext ctx{st, index, buffer, bank.Source(), messages};
    thermo::Flag ok = 0;
    LoadMixtureData(ctx, ok);
    ASSERT_EQ(ok, thermo::kTrue);
    EXPECT_EQ(st.mix.ComponentInfo[1].BoilingPointDb, 0.0f);
    const float tb = st.mix.BoilingTemperature[1];
    EXPECT_GT(tb, 150.0f);
    EXPECT_LT(tb, 216.59f);
    short dev = 0;
    EXPECT_NEAR(thermo::VapourPressure(st, 1, tb, "WAG", dev), 101.325, 0.001 * 101.325);
    const thermo::AntoineRec& aug = st.mix.AugustCoeffs[1];
    const double pTriple = std::exp(aug.A + aug.B / 216.59);
    EXPECT_NEAR(pTriple, 517.95, 0.05 * 517.95);
}
