#include "wbcore/mixtureload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "test_support.h"
#include "thermo/properties/vapourpressure.h"
#include "wbcore/databank.h"

using namespace wbcore;

namespace {

// A session on a copy of the sample databank; skips when it is not built.
class SampleBankSession : public ::testing::Test {
protected:
    void SetUp() override {
        const auto bank = std::filesystem::path(OSTREL_PROGRAM_DIR) / "OSTRELDB.Z05";
        if (!std::filesystem::exists(bank)) GTEST_SKIP() << "sample databank not built";
        std::filesystem::copy_file(bank, dir.path() / "OSTRELDB.Z05");
        InitSessionDefaults(ws, {dir.str(), (dir.path() / "work").string(), false});
        std::string path = "OSTRELDB.Z05";
        bool failed = false, readError = false;
        OpenBankIndex(ws, path, failed, readError);
        ASSERT_FALSE(failed || readError);
        ws.BankFileName = "OSTRELDB.Z05";
    }
    int ByCas(const std::string& cas) const {
        for (int b = 1; b <= ws.BankCount; ++b)
            if (ws.BankCasNo[b].trimmed() == cas) return b;
        return 0;
    }
    wbtest::TempDir dir;
    wbtest::FakeDialogs ui;
    WorkbenchState ws;
};

// A project on the sample databank saved and opened again loads the
// substances' data from the bank: ethanol and water by their CAS numbers.
TEST_F(SampleBankSession, ProjectLoadsItsComponents) {
    const int ethanol = ByCas("64-17-5"), water = ByCas("7732-18-5");
    ASSERT_GT(ethanol, 0);
    ASSERT_GT(water, 0);
    // The index lists every substance of the bank, names taken whole.
    EXPECT_GE(ws.BankCount, 30);
    EXPECT_EQ(static_cast<int>(ws.BankName.size()), ws.BankCount + 1);
    EXPECT_EQ(ws.BankName[water].trimmed(), "Wasser");
    for (int b = 1; b <= ws.BankCount; ++b) EXPECT_FALSE(ws.BankName[b].blank()) << b;
    ws.thermo.mix.NumComponents = 2;
    thermo::ReDimComponentArrays(ws.thermo, 2);
    ws.CompBankIndex = {0, ethanol, water};
    ASSERT_TRUE(LoadMixtureFromBank(ws, ui));
    EXPECT_EQ(ws.thermo.mix.DataLoadedOK, thermo::kTrue);

    std::filesystem::create_directories(dir.path() / "work");
    const auto file = dir.path() / "work" / "ew.OSC";
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui));

    WorkbenchState back;
    InitSessionDefaults(back, {dir.str(), (dir.path() / "work").string(), false});
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui, BankMixtureLoader(ui));
    ASSERT_TRUE(ok);
    const auto& mix = back.thermo.mix;
    ASSERT_EQ(mix.NumComponents, 2);
    EXPECT_EQ(mix.ComponentInfo[1].CasNo.trimmed(), "64-17-5");
    // Published critical temperatures: ethanol 513.9 K, water 647.1 K.
    EXPECT_NEAR(mix.CriticalTemperature[1], 513.9, 0.5);
    EXPECT_NEAR(mix.CriticalTemperature[2], 647.1, 0.5);
    // Normal boiling points 351.4 K and 373.15 K.
    EXPECT_NEAR(mix.BoilingTemperature[1], 351.4, 0.5);
    EXPECT_NEAR(mix.BoilingTemperature[2], 373.15, 0.5);
    EXPECT_EQ(mix.AllCriticalKnown, thermo::kTrue);
}

// The sample bank's water, loaded as a component, boils at 100 °C:
// p0(373.15 K) within 0.5 % of 101.325 kPa by its chosen equation.
TEST_F(SampleBankSession, WaterBoilsAt100C) {
    const int water = ByCas("7732-18-5"), ethanol = ByCas("64-17-5");
    ws.thermo.mix.NumComponents = 2;
    thermo::ReDimComponentArrays(ws.thermo, 2);
    ws.CompBankIndex = {0, water, ethanol};
    ASSERT_TRUE(LoadMixtureFromBank(ws, ui));
    for (const char* code : {"WAG", "ALP"}) {
        short dev = 0;
        const float p = thermo::VapourPressure(ws.thermo, 1, 373.15, code, dev);
        EXPECT_NEAR(p, 101.325, 0.005 * 101.325) << code;
        EXPECT_EQ(dev, 0) << code;
    }
}

}  // namespace
