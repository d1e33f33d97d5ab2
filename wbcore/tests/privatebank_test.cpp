// The private databank: header, records in mixture order with the current
// values, a shorter file replacing a longer one, failures reported.
#include "wbcore/privatebank.h"

#include <gtest/gtest.h>

#include <fstream>

#include "thermo/state.h"
#include "wbcore/calendar.h"
#include "wbcore/databank.h"
#include "wbcore/tests/test_support.h"
#include "wbcore/workbench_state.h"

namespace fs = std::filesystem;

namespace {

class PrivateBank : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path bank = dir_.path() / "SRC.Z05";
        wbtest::WriteBank(bank, wbtest::SampleSubstances(), 4);
        std::string path = bank.string();
        bool failed = false, readError = false;
        wbcore::OpenBankIndex(ws_, path, failed, readError);
        ASSERT_FALSE(failed);
        ws_.WorkDir = dir_.str();
        // Mixture: Aceton (bank 3), Ethanol (bank 1).
        thermo::ReDimComponentArrays(ws_.thermo, 2);
        ws_.thermo.mix.NumComponents = 2;
        ws_.CompBankIndex = {0, 3, 1};
        auto& m = ws_.thermo.mix;
        m.ComponentInfo[1].Name = "Aceton";
        m.ComponentInfo[1].CasNo = "67-64-1";
        m.ComponentInfo[1].UnifacGroups = "01001,01018,00000,00000,00000,00000,00000";
        m.ComponentInfo[2].Name = "Ethanol";
        m.MolarMass[1] = 0;  // missing in the workbench, present in the bank
        m.MolarMass[2] = thermo::kExplicitZero;
        m.CriticalTemperature[1] = 508.1f;
        m.AntoineLowCoeffs[1] = {6.25478f, 1216.69f, 230.275f, 259, 351};
        m.WagnerCoeffs[2].THi = 513;
    }
    std::vector<wbcore::DatabankRecord> readBack(const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::vector<wbcore::DatabankRecord> out;
        unsigned char buf[wbcore::kBankRecordLength];
        while (in.read(reinterpret_cast<char*>(buf), sizeof buf))
            out.push_back(wbcore::DatabankRecord::fromBytes(buf));
        return out;
    }
    wbtest::TempDir dir_;
    wbcore::WorkbenchState ws_;
};

TEST_F(PrivateBank, HeaderAndRecordsInMixtureOrder) {
    const fs::path f = dir_.path() / "MINI.Z05";
    std::string error;
    ASSERT_TRUE(wbcore::WriteZ05File(ws_, f.string(), {2026, 3, 7}, error)) << error;
    const auto r = readBack(f);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].Formula.trimmed(), "03-07-2026");
    EXPECT_EQ(r[0].Number, 2);
    EXPECT_TRUE(r[0].NameGerman.blank());
    EXPECT_EQ(r[0].CasNo.str(), std::string(12, '\0'));
    EXPECT_EQ(r[1].NameGerman.trimmed(), "Aceton");
    EXPECT_EQ(r[1].NameEnglish.trimmed(), "Aceton");  // kept from the bank record
    EXPECT_EQ(r[1].Number, 1);
    EXPECT_EQ(r[2].Number, 2);
    EXPECT_FLOAT_EQ(r[1].Values[0], 0);  // missing stays missing
    EXPECT_FLOAT_EQ(r[2].Values[0], thermo::kExplicitZero);
    EXPECT_FLOAT_EQ(r[1].Values[6], 508.1f);
    EXPECT_FLOAT_EQ(r[1].Values[36], 6.25478f);
    EXPECT_FLOAT_EQ(r[1].Values[39], 259);
    EXPECT_FLOAT_EQ(r[1].Values[40], 351);
    EXPECT_FLOAT_EQ(r[2].Values[59], 513);
    EXPECT_EQ(r[1].UnifacGroups.str(), "01001,01018,00000,00000,00000,00000,00000");
    // The databank reader opens it like any databank.
    wbcore::BankIndex index;
    std::string path = f.string();
    bool failed = true, readError = true;
    wbcore::ReadBankIndex(dir_.str(), path, index, failed, readError);
    EXPECT_FALSE(failed);
    EXPECT_EQ(index.BankCount, 2);
    EXPECT_EQ(index.BankCasNo[1].trimmed(), "67-64-1");
}

// A longer old file is replaced as a whole: no stale records stay behind.
TEST_F(PrivateBank, ReplacesALongerFileAndReportsFailures) {
    const fs::path f = dir_.path() / "OLD.Z05";
    wbtest::WriteBank(f, wbtest::SampleSubstances(), 4);
    std::string error;
    ASSERT_TRUE(wbcore::WriteZ05File(ws_, f.string(), {2026, 1, 1}, error));
    EXPECT_EQ(fs::file_size(f), 3u * 684u);
    EXPECT_FALSE(fs::exists(dir_.path() / "OLD.Z05.tmp"));

    // A folder that does not exist: reported, nothing written.
    EXPECT_FALSE(
        wbcore::WriteZ05File(ws_, (dir_.path() / "no" / "X.Z05").string(), {2026, 1, 1}, error));
    EXPECT_FALSE(error.empty());
    // A component whose source record cannot be read: reported, old file kept.
    ws_.CompBankIndex[2] = 9;
    EXPECT_FALSE(wbcore::WriteZ05File(ws_, f.string(), {2026, 1, 1}, error));
    EXPECT_EQ(fs::file_size(f), 3u * 684u);

    // Through the dialog: cancelling writes nothing, a failure shows a box.
    wbtest::FakeDialogs ui;
    ui.saveOk = false;
    wbcore::WriteZ05Databank(ws_, ui);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.lastSave.DefaultExt, ".Z05");
    ui.saveOk = true;
    ui.savePath = f.string();
    wbcore::WriteZ05Databank(ws_, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "FEHLER");
}

// The bank's name field carries synonyms after ";": kept whole unless the
// name was edited in the session.
TEST_F(PrivateBank, SynonymsStayUnlessTheNameWasEdited) {
    const fs::path f = dir_.path() / "SYN.Z05";
    std::string error;
    ASSERT_TRUE(wbcore::WriteZ05File(ws_, f.string(), {2026, 3, 7}, error)) << error;
    EXPECT_EQ(readBack(f)[2].NameGerman.trimmed(), "Ethanol;Alkohol");
    ws_.thermo.mix.ComponentInfo[2].Name = "Ethylalkohol";
    ASSERT_TRUE(wbcore::WriteZ05File(ws_, f.string(), {2026, 3, 7}, error)) << error;
    EXPECT_EQ(readBack(f)[2].NameGerman.trimmed(), "Ethylalkohol");
    EXPECT_EQ(readBack(f)[1].NameGerman.trimmed(), "Aceton");
}

// The databank in use is never written over: its four substances stay.
TEST_F(PrivateBank, TheOpenDatabankIsNotOverwritten) {
    const fs::path bank = dir_.path() / "SRC.Z05";
    const auto size = fs::file_size(bank);
    std::string error;
    EXPECT_FALSE(wbcore::WriteZ05File(ws_, bank.string(), {2026, 1, 1}, error));
    EXPECT_NE(error.find("geöffnete Datenbank"), std::string::npos) << error;
    wbtest::FakeDialogs ui;
    ui.savePath = bank.string();
    wbcore::WriteZ05Databank(ws_, ui);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui.messages[0].text, "Die Datei " + bank.string() +
                                       " ist die geöffnete Datenbank und wird nicht "
                                       "überschrieben.\r\nBitte einen anderen Dateinamen wählen.");
    EXPECT_EQ(fs::file_size(bank), size);
    EXPECT_EQ(readBack(bank).size(), 5u);
}

}  // namespace
