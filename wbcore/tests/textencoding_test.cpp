// The files hold Windows-1252; inside, texts are UTF-8. Each format read with
// umlauts and the characters where Windows-1252 differs from Latin-1
// (0x80 €, 0x84 „, 0x96 –) gives the right UTF-8, and written again gives the
// same bytes.
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"
#include "wbcore/batchexchange.h"
#include "wbcore/databank.h"
#include "wbcore/expdatafile.h"
#include "wbcore/privatebank.h"
#include "wbcore/projectfile.h"
#include "wbcore/resultlog.h"
#include "wbcore/workbench_state.h"
#include "wbcore/xyfile.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::ReadAll;
using wbtest::TempDir;

namespace {

// "Öl €–„x" as the files hold it and as the program holds it.
const std::string kAnsi = "\xD6l \x80\x96\x84x";
// The same seven characters in both strings: 7 bytes in kAnsi but 14 here, because Ö takes two
// bytes and €, – and „ take three each.
const std::string kUtf8 = "Öl €–„x";

// The stream is a temporary, so the file is flushed and closed at the end of the statement and can
// be read straight away.
void WriteRaw(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

// A databank whose second substance bears the name in Windows-1252 bytes.
void WriteAnsiBank(const std::filesystem::path& file) {
    // The name is patched in as raw bytes after writing, so the reading tests do not depend on the
    // encoder in toBytes.
    wbtest::WriteBank(file, wbtest::SampleSubstances(), 4);
    std::string bytes = ReadAll(file);
    // Skips the header and the first substance; the German name starts at byte 52 of a record.
    const std::size_t name = 2 * kBankRecordLength + 52;
    // Seven bytes replace seven, "Wasser" and one padding space, so the record length and the
    // fields behind the name stay as they were.
    bytes.replace(name, kAnsi.size(), kAnsi);
    WriteRaw(file, bytes);
}

// Gives a session with the patched bank opened and indexed. The folder must outlive the session's
// file accesses.
WorkbenchState BankSession(const TempDir& dir) {
    WriteAnsiBank(dir.path() / "BANK.Z05");
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), false});
    std::string path = "BANK.Z05";
    bool failed = false, readError = false;
    OpenBankIndex(ws, path, failed, readError);
    // A non-fatal check, because ASSERT macros cannot be used in a function that returns a value.
    EXPECT_FALSE(failed || readError);
    ws.BankFileName = "BANK.Z05";
    return ws;
}

// A mixture of the bank's substances 1 and 2, set up as the loader leaves it.
void TakeMixture(WorkbenchState& ws) {
    auto& mix = ws.thermo.mix;
    mix.NumComponents = 2;
    // The component arrays must be sized before the loop writes to them.
    thermo::ReDimComponentArrays(ws.thermo, 2);
    // Components count from 1, so slot 0 is a filler; component i is bank substance i.
    ws.CompBankIndex = {0, 1, 2};
    for (int i = 1; i <= 2; ++i) {
        mix.ComponentInfo[i].CasNo = ws.BankCasNo[i].str();
        mix.ComponentInfo[i].Name = ws.BankName[i].str();
        mix.FeedAmounts[i] = 1;
        mix.P0EquationCode[i] = "ANT";
    }
}

}  // namespace

TEST(TextEncoding, DatabankNamesAndRecordBytes) {
    TempDir dir;
    WorkbenchState ws = BankSession(dir);
    EXPECT_EQ(ws.BankName[2].trimmed(), kUtf8);
    // The width is counted in characters and not bytes: 14 bytes for the name plus 33 padding
    // spaces give 47.
    EXPECT_EQ(ws.BankName[2].str().size(), kUtf8.size() + 40 - 7);  // 40 characters

    // Every byte of a text field survives reading and writing the record.
    std::array<unsigned char, kBankRecordLength> bytes{};
    // The 186 bytes run from 0x20 to 0xD9 and so cover the whole range 0x80 to 0x9F, where
    // Windows-1252 differs from Latin-1. The rest of the record stays zero.
    for (std::size_t k = 0; k < 186; ++k) bytes[k] = static_cast<unsigned char>(0x20 + k % 0xE0);
    EXPECT_EQ(DatabankRecord::fromBytes(bytes.data()).toBytes(), bytes);

    // A private databank of the mixture holds the name's bytes as they were.
    TakeMixture(ws);
    const auto priv = dir.path() / "PRIV.Z05";
    std::string error;
    ASSERT_TRUE(WriteZ05File(ws, priv.string(), {2026, 12, 13, 0, 0, 0}, error)) << error;
    const std::string out = ReadAll(priv);
    // The second substance has the same offset as in the source bank. Its field must hold the 7
    // name bytes and 33 spaces, 40 in all.
    EXPECT_EQ(out.substr(2 * kBankRecordLength + 52, 40), kAnsi + std::string(33, ' '));
}

// What Windows-1252 cannot hold is written as '?', one byte a character, so
// the field keeps its width; the rest of the record is untouched.
TEST(TextEncoding, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    DatabankRecord r;
    r.NameGerman = "α-Pinen €";
    r.CasNo = "80-56-8";
    const auto b = r.toBytes();
    // The two UTF-8 bytes of α become one '?' and the three of € become 0x80, so the text takes 9
    // bytes and 31 spaces fill the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[52]), 40),
              "?-Pinen \x80" + std::string(31, ' '));
    // The CAS number follows directly at 52 + 40 = 92. Finding it there shows that the multi-byte
    // characters did not shift it.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[92]), 12), "80-56-8     ");
}

TEST(TextEncoding, ProjectFileRoundTrip) {
    TempDir dir;
    WorkbenchState ws = BankSession(dir);
    TakeMixture(ws);
    FakeDialogs ui;
    // The text typed into the save dialog, expected as the second line of the file.
    ui.inputAnswer = "Prüfung " + kUtf8;
    const auto file = dir.path() / "P.OSC";
    const CalendarDate day{2026, 12, 13, 1, 0, 0};
    ASSERT_TRUE(SaveProjectFile(ws, file.string(), ui, day));
    const std::vector<std::string> lines = wbtest::ReadLines(file);
    // Fatal, because lines[8] is read below.
    ASSERT_GT(lines.size(), 8u);
    // The literal is split after \xFC because the following f is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(lines[1],
              "Pr\xFC"
              "fung " +
                  kAnsi);
    EXPECT_EQ(lines[8], kAnsi + std::string(33, ' '));  // 40 bytes

    // The names come from the databank, as the mixture loader takes them.
    auto loader = [](WorkbenchState& s) {
        for (int i = 1; i <= s.thermo.mix.NumComponents; ++i) {
            const auto b = static_cast<std::size_t>(s.CompBankIndex[i]);
            s.thermo.mix.ComponentInfo[i].Name = s.BankName[b].str();
            s.thermo.mix.ComponentInfo[i].CasNo = s.BankCasNo[b].str();
        }
        return true;
    };
    // A fresh session, so the names compared below cannot be left over from the one that was
    // saved.
    WorkbenchState back = BankSession(dir);
    bool ok = false;
    LoadProjectFile(back, file.string(), ok, ui, loader);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back.thermo.mix.ComponentInfo[2].Name.trimmed(), kUtf8);
    // Read before the next save overwrites the same file. Using the same day and dialog answer
    // leaves the loaded data as the possible source of a difference.
    const std::string first = ReadAll(file);
    ASSERT_TRUE(SaveProjectFile(back, file.string(), ui, day));
    EXPECT_EQ(ReadAll(file), first);
}

TEST(TextEncoding, ExperimentalDataFileRoundTrip) {
    TempDir dir;
    WorkbenchState ws = BankSession(dir);
    TakeMixture(ws);
    // Laid out as SaveExpData writes it, with padded CAS numbers and CRLF, because the saved copy
    // is compared byte for byte at the end.
    const std::string raw =
        "1, 64-17-5     , \"Ethanol;Alkohol\"\r\n"
        "2, 7732-18-5   , \"" +
        kAnsi + "\"\r\n" + kAnsi +
        "\r\n"
        "\x84zitiert\x93 \x96 S. 3\r\n"
        "T/K, p/kPa, x2(L), x2(V)\r\n"
        "1\r\n"
        "298.15,101.325,0.5,0.6\r\n";
    const auto file = dir.path() / "E.EX5";
    WriteRaw(file, raw);
    FakeDialogs ui;
    ui.openName = "E.EX5";
    ui.openDir = dir.str();
    bool loaded = false, cancelled = false;
    std::string name;
    LoadExpData(ws, false, loaded, name, cancelled, ui);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ws.ExpComment1, kUtf8);
    EXPECT_EQ(ws.ExpComment2, "„zitiert“ – S. 3");
    EXPECT_EQ(ws.ExpCaption, "(1) Ethanol;Alkohol   (2) " + kUtf8);

    ui.savePath = (dir.path() / "F.EX5").string();
    // Preset to true, so the test passes just when the call really clears it.
    bool failed = true;
    SaveExpData(ws, failed, ui);
    ASSERT_FALSE(failed);
    EXPECT_EQ(ReadAll(ui.savePath), raw);
}

TEST(TextEncoding, XyFileRoundTrip) {
    // Adds the single-path open dialog that ReadXyFile uses, which FakeDialogs does not script.
    struct XyDialogs : FakeDialogs {
        std::string openPath;
        bool OpenFileDialog(const FileDialogRequest&, std::string& path) override {
            path = openPath;
            return true;
        }
    };
    TempDir dir;
    WorkbenchState ws;
    InitSessionDefaults(ws, {dir.str(), dir.str(), true});
    // The numbers are in the writer's own notation, so that the copy can match exactly.
    const std::string raw = kAnsi + "\r\n.1500000E+01;.2000000E+01\r\n";
    XyDialogs ui;
    ui.openPath = (dir.path() / "a.XY").string();
    WriteRaw(ui.openPath, raw);
    std::string comment, title;
    std::vector<CurvePointRec> points;
    // Preset to true so that a call which leaves it untouched is noticed.
    bool cancelled = true;
    ReadXyFile(ws, comment, points, title, cancelled, ui);
    ASSERT_FALSE(cancelled);
    EXPECT_EQ(comment, kUtf8);
    ui.savePath = (dir.path() / "b.XY").string();
    ASSERT_TRUE(WriteXyFile(ws, comment, points, cancelled, ui));
    EXPECT_EQ(ReadAll(ui.savePath), raw);
}

// The protocols are written for other programs: names in Windows-1252.
TEST(TextEncoding, ProtocolsCarryTheNamesInWindows1252) {
    TempDir dir;
    WorkbenchState ws = BankSession(dir);
    TakeMixture(ws);
    // Ten values in a single row; the table's size has to agree with LogRecordLength and
    // LogRowCount.
    ws.LogRecordLength = 3 * 2 + 4;
    ws.LogRowCount = 1;
    ws.LogTable.resize(ws.LogRecordLength, 1);
    ws.LogFileName = "P.CSV";
    ASSERT_TRUE(WriteLogCsv(ws, {2026, 12, 13, 1, 0, 0}));
    const std::string csv = ReadAll(dir.path() / "P.CSV");
    EXPECT_NE(csv.find(kAnsi + std::string(33, ' ')), std::string::npos);
    // The first check alone would also pass if the UTF-8 form appeared elsewhere in the file.
    EXPECT_EQ(csv.find(kUtf8), std::string::npos);

    ws.LogFileName = "D.CSV";
    std::string error;
    DistProtocolLog batch;
    batch.Mode = ProtocolMode::Batch;
    batch.Fractions = 1;
    // The lines are built with UTF-8 names from the session, and the conversion shows in the bytes
    // read back.
    ASSERT_TRUE(WriteNewLogFile(ws, {2026, 12, 13, 1, 0, 0},
                                DistProtocolLines(ws, batch, "13-12-2026"), error));
    const std::string d = ReadAll(dir.path() / "D.CSV");
    EXPECT_NE(d.find(kAnsi), std::string::npos);
    // The degree sign is the single byte 0xB0. The literal is split because C is a hex digit and
    // would extend the escape.
    EXPECT_NE(d.find("t(B)/\xB0"
                     "C"),
              std::string::npos);
}

TEST(TextEncoding, FractionListOfTheSimulator) {
    TempDir dir;
    WriteRaw(dir.path() / "from_batch.dat",
             "1\r\n D e s t i l l a t f r a k t i o n e n\r\n 1  " + kAnsi + "\r\n");
    std::string text;
    ASSERT_TRUE(ReadBatchFractionList(dir.path(), text));
    // The number line and the spaced heading are left out; the fraction line keeps its leading
    // blank and its CRLF.
    EXPECT_EQ(text, " 1  " + kUtf8 + "\r\n");
}
