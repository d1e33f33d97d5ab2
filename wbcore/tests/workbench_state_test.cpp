#include "wbcore/workbench_state.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/testsupport/bindmount.h"
#include "test_support.h"
#include "wbcore/dialogs.h"
#include "wbcore/helpers.h"
#include "wbcore/workfolder.h"

using namespace wbcore;
using wbtest::FakeDialogs;
using wbtest::TempDir;
using wbtest::Touch;

namespace {

struct EnvGuard {
    std::string name;
    std::string old;
    bool had;
    explicit EnvGuard(const char* n) : name(n) {
        const char* v = std::getenv(n);
        had = v != nullptr;
        if (had) old = v;
    }
    ~EnvGuard() {
        if (had)
            setenv(name.c_str(), old.c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
}  // namespace

TEST(SessionDefaults, StartUpValues) {
    TempDir prog, work;
    WorkbenchState ws;
    InitSessionDefaults(ws, {prog.str(), work.str(), false});
    const auto& m = ws.thermo.models;
    const auto& mix = ws.thermo.mix;
    // Before any mixture: no components, but arrays for two.
    EXPECT_EQ(mix.NumComponents, 0);
    EXPECT_EQ(mix.ComponentInfo.size(), 3u);
    EXPECT_EQ(m.BinaryParams.upper(), 2);
    EXPECT_EQ(ws.CompBankIndex.size(), 3u);
    EXPECT_EQ(ws.ExpPoints.size(), 2u);
    EXPECT_EQ(ws.ExpCount, 0);
    EXPECT_EQ(m.GEModel, 0);
    EXPECT_EQ(m.PhiPhiConcept, 0);
    // Fixed conditions wait for the first mixture; the calculation dialog has its own.
    EXPECT_EQ(ws.FixedPressure, 0);
    EXPECT_EQ(ws.FixedX2, 0);
    EXPECT_EQ(ws.FixedTemperature, 298.15);
    EXPECT_EQ(ws.CalcT, 298.15);
    EXPECT_EQ(ws.CalcP, 101.325);
    EXPECT_EQ(ws.TInOffset, 273.15);
    EXPECT_EQ(ws.TOutOffset, 273.15);
    EXPECT_EQ(ws.LnGammaPlot, -1);
    EXPECT_EQ(ws.ListSeparator, ";");
    EXPECT_EQ(ws.FuncUnitFactor, 1.0f);
    EXPECT_EQ(ws.CurveSteps, 600);
    EXPECT_EQ(ws.FitNotTDependent, -1);
    EXPECT_EQ(ws.McBatch, -1);
    EXPECT_EQ(ws.BatchFractionCount, 5);
    EXPECT_EQ(ws.BatchGraphKind, 0);
    EXPECT_EQ(ws.DiagramMode, wbcore::kIsotherm);
    EXPECT_EQ(ws.Component1Index, 1);
    EXPECT_EQ(ws.Component2Index, 2);
    EXPECT_EQ(m.RedlichKisterUnit, 2);
    EXPECT_EQ(m.WilsonUnit, 2);
    EXPECT_EQ(m.NrtlUnit, 0);
    EXPECT_EQ(m.UniquacUnit, 0);
    EXPECT_EQ(m.MixingRuleCode, 2);
    EXPECT_EQ(m.GeRuleModelCode, 2);
    EXPECT_EQ(m.EosCode, 4);
    EXPECT_EQ(m.WilsonVolumeFixed, -1);
    EXPECT_EQ(m.UnifacReinit, -1);
    EXPECT_EQ(ws.LastSessionFile, "OSTRELLASTSESSION2.OSC");
    EXPECT_EQ(ws.BankLoaded, 0);
    EXPECT_EQ(ws.BankCount, 0);
    EXPECT_TRUE(ws.BankFileName.empty());
    EXPECT_EQ(ws.BankDir, prog.str());
    // The user's own files start in the work folder, never the program folder.
    EXPECT_EQ(ws.ProjectDir, work.str());
    EXPECT_EQ(ws.XyDirectory, work.str());
    EXPECT_EQ(ws.Chart2DTemplateDir, work.str());
    EXPECT_EQ(ws.Chart3DTemplateDir, work.str());
    EXPECT_EQ(ws.WorkDir, work.str());
    EXPECT_EQ(ws.DecimalComma, 0);
    // A fresh log name: yymmdd01.CSV in the empty work folder.
    ASSERT_EQ(ws.LogFileName.size(), 12u);
    EXPECT_EQ(ws.LogFileName.substr(6), "01.CSV");
    EXPECT_TRUE(m.ModUnifacFile.empty());
    EXPECT_TRUE(m.UnifacFile.empty());
}

TEST(SessionDefaults, DecimalCommaAndFreshState) {
    TempDir prog, work;
    WorkbenchState ws;
    ws.ExpCount = 7;
    ws.BankCount = 3;
    InitSessionDefaults(ws, {prog.str(), work.str(), true});
    EXPECT_EQ(ws.DecimalComma, -1);
    EXPECT_EQ(ws.ExpCount, 0);
    EXPECT_EQ(ws.BankCount, 0);
}

TEST(SessionDefaults, UnifacParameterFilesLastExistingWins) {
    struct Case {
        std::vector<const char*> present;
        const char* modUnifac;
        const char* unifac;
    };
    const Case cases[] = {
        {{"MODUNIF4.PAR", "MODUNIF4B.PAR"}, "MODUNIF4B.PAR", ""},
        {{"MODUNIF5PLUS.PAR", "MODUNIF4A.PAR"}, "MODUNIF5PLUS.PAR", ""},
        {{"MODUNIF4.PAR", "OUNIF6PLUS.PAR"}, "MODUNIF4.PAR", "OUNIF6PLUS.PAR"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        TempDir prog, work;
        for (const char* f : c.present) Touch(prog.path() / f);
        WorkbenchState ws;
        InitSessionDefaults(ws, {prog.str(), work.str(), false});
        EXPECT_EQ(ws.thermo.models.ModUnifacFile, c.modUnifac);
        EXPECT_EQ(ws.thermo.models.UnifacFile, c.unifac);
    }
}

TEST(SessionDefaults, ReDimBankArrays) {
    WorkbenchState ws;
    ws.BankCount = 4;
    ws.BankName.assign(2, thermo::FixedText<40>("alt"));
    ReDimBankArrays(ws);
    EXPECT_EQ(ws.BankFormula.size(), 5u);
    EXPECT_EQ(ws.BankName.size(), 5u);
    EXPECT_EQ(ws.BankCasNo.size(), 5u);
    EXPECT_EQ(ws.BankSysNo.size(), 5u);
    EXPECT_TRUE(ws.BankName[1].blank());
}

TEST(WorkFolder, EnvironmentDecides) {
    EnvGuard g1("OSTREL_WORKDIR"), g2("XDG_DATA_HOME"), g3("HOME");
    setenv("OSTREL_WORKDIR", "/tmp/ow", 1);
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(DefaultWorkFolder(), std::filesystem::path("/tmp/ow"));
    setenv("OSTREL_WORKDIR", "", 1);
    EXPECT_EQ(DefaultWorkFolder(), std::filesystem::path("/tmp/xdg/ostrel"));
    unsetenv("OSTREL_WORKDIR");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DefaultWorkFolder(), std::filesystem::path("/tmp/home/.local/share/ostrel"));
}

TEST(WorkFolder, BareNamesMeanTheWorkFolderCreatedOnDemand) {
    TempDir tmp;
    WorkbenchState ws;
    ws.WorkDir = (tmp.path() / "sub" / "work").string();
    const auto p = ResolveWorkFile(ws, "OSTRELLASTSESSION2.OSC");
    EXPECT_EQ(p, tmp.path() / "sub" / "work" / "OSTRELLASTSESSION2.OSC");
    EXPECT_TRUE(std::filesystem::is_directory(ws.WorkDir));
    EXPECT_EQ(ResolveWorkFile(ws, "/x/y.OSC"), std::filesystem::path("/x/y.OSC"));
    EXPECT_FALSE(IsBareName("dir\\name.osc"));
}

TEST(Helpers, FileExistsLooksIntoTheProgramFolder) {
    TempDir prog;
    Touch(prog.path() / "MODUNIF4.PAR");
    std::filesystem::create_directory(prog.path() / "Ordner");
    EXPECT_TRUE(FileExists(prog.str(), "MODUNIF4.PAR"));
    EXPECT_TRUE(FileExists(prog.str(), "modunif4.par"));  // case-blind
    EXPECT_TRUE(FileExists("/nowhere", (prog.path() / "MODUNIF4.PAR").string()));
    EXPECT_FALSE(FileExists(prog.str(), "Ordner"));  // folders are not found
    EXPECT_FALSE(FileExists(prog.str(), ""));
    EXPECT_FALSE(FileExists(prog.str(), "MODUNIF4A.PAR"));
    EXPECT_FALSE(FileExists(prog.str(), "/no/such/folder/x"));
}

TEST(Helpers, FilterNumericKeyTable) {
    struct Case {
        int key;
        bool accepted;
        int after;
    };
    const Case cases[] = {
        {'0', true, '0'},  {'9', true, '9'},  {'E', true, 'E'},  {'e', true, 'e'},
        {',', true, '.'},  {'.', true, '.'},  {'-', true, '-'},  {13, true, 13},
        {8, true, 8},      {127, true, 127},  {'a', false, 'a'}, {'D', false, 'D'},
        {'+', false, '+'}, {' ', false, ' '}, {3, false, 3},     {22, false, 22},
    };
    for (const Case& c : cases) {
        int k = c.key;
        EXPECT_EQ(FilterNumericKey(k), c.accepted) << c.key;
        EXPECT_EQ(k, c.after) << c.key;
    }
}

TEST(Helpers, ResetProjectClearsModelChoiceOnly) {
    WorkbenchState ws;
    auto& mix = ws.thermo.mix;
    auto& m = ws.thermo.models;
    mix.NumComponents = 3;
    thermo::ReDimComponentArrays(ws.thermo, 3);
    ws.CompBankIndex = {0, 5, 6, 7};
    m.GEModel = common::kNrtl;
    m.UnifacReinit = 0;
    for (int i = 1; i <= 3; ++i) {
        mix.P0EquationCode[i] = "WAG";
        mix.MolarMass[i] = 18.0f;
    }
    m.BinaryParams(1, 1, 2) = 5;
    m.BinaryParams(12, 3, 1) = 6;
    m.BinaryParamsOther(1, 1, 2) = 7;
    ResetProject(ws);
    EXPECT_EQ(m.GEModel, -1);
    EXPECT_EQ(m.UnifacReinit, -1);
    EXPECT_EQ(mix.NumComponents, 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(mix.P0EquationCode[i].blank());
        EXPECT_EQ(ws.CompBankIndex[i], 0);
        EXPECT_EQ(mix.MolarMass[i], 18.0f);
    }
    EXPECT_EQ(m.BinaryParams(1, 1, 2), 0);
    EXPECT_EQ(m.BinaryParams(12, 3, 1), 0);
    EXPECT_EQ(m.BinaryParamsOther(1, 1, 2), 7);
}

// Save dialogs start where the file came from, else in the work folder, and
// never offer the program folder; a place there is refused with a box.
TEST(WorkFolder, SaveDialogsKeepOutOfTheProgramFolder) {
    TempDir prog, work, other;
    WorkbenchState ws;
    InitSessionDefaults(ws, {prog.str(), work.str(), false});
    FakeDialogs ui;
    ui.saveOk = false;
    struct Case {
        std::string initialName, initialDir, expectedDir, expectedName;
    };
    const Case cases[] = {
        {"", "", work.str(), ""},
        {"", prog.str(), work.str(), ""},
        {(prog.path() / "A.OSC").string(), "", work.str(), "A.OSC"},
        {(other.path() / "B.OSC").string(), prog.str(), other.str(), "B.OSC"},
        {"C.EX5", other.str(), other.str(), "C.EX5"},
    };
    for (const Case& c : cases) {
        SaveDialogRequest r;
        r.InitialName = c.initialName;
        r.InitialDir = c.initialDir;
        std::string path;
        EXPECT_FALSE(ChooseSavePath(ws, ui, r, path));
        EXPECT_EQ(ui.lastSave.InitialDir, c.expectedDir) << c.initialName << " " << c.initialDir;
        EXPECT_EQ(ui.lastSave.InitialName, c.expectedName) << c.initialName;
    }
    EXPECT_TRUE(ui.messages.empty());

    ui.saveOk = true;
    std::string path;
    ui.savePath = (prog.path() / "P.OSC").string();
    EXPECT_FALSE(ChooseSavePath(ws, ui, {}, path));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Ausführung nicht möglich");
    EXPECT_EQ(ui.messages[0].text.rfind(
                  "In den Programmordner " + prog.str() + " wird nicht geschrieben", 0),
              0u)
        << ui.messages[0].text;
    EXPECT_TRUE(path.empty());
    // A link in the work folder to a file of the program folder, there or
    // not yet there, is refused as that file would be.
    { std::ofstream(prog.path() / "ALT.OSC") << "alt"; }
    std::filesystem::create_symlink(prog.path() / "ALT.OSC", work.path() / "ALT.OSC");
    std::filesystem::create_symlink(prog.path() / "NEU.OSC", work.path() / "NEU.OSC");
    for (const char* link : {"ALT.OSC", "NEU.OSC"}) {
        ui.messages.clear();
        ui.savePath = (work.path() / link).string();
        EXPECT_FALSE(ChooseSavePath(ws, ui, {}, path)) << link;
        ASSERT_EQ(ui.messages.size(), 1u) << link;
        EXPECT_EQ(ui.messages[0].text.rfind(
                      "In den Programmordner " + prog.str() + " wird nicht geschrieben", 0),
                  0u)
            << ui.messages[0].text;
    }
    // The program folder's subfolders too, reached by any name or link: a
    // page of its help, a hard link of one, a folder linked to its help.
    std::filesystem::create_directories(prog.path() / "help");
    { std::ofstream(prog.path() / "help" / "17000.htm") << "Hilfe"; }
    std::filesystem::create_hard_link(prog.path() / "help" / "17000.htm", work.path() / "H.OSC");
    std::filesystem::create_directory_symlink(prog.path() / "help", work.path() / "hilfe");
    for (const std::filesystem::path& target :
         {prog.path() / "help" / "12345.htm", work.path() / "H.OSC",
          work.path() / "hilfe" / "20242.XY", work.path() / "hilfe" / "17000.htm"}) {
        ui.messages.clear();
        ui.savePath = target.string();
        EXPECT_FALSE(ChooseSavePath(ws, ui, {}, path)) << target;
        ASSERT_EQ(ui.messages.size(), 1u) << target;
        EXPECT_NE(ui.messages[0].text.find("Programmordner"), std::string::npos)
            << ui.messages[0].text;
    }
    ui.messages.clear();
    ui.savePath = (work.path() / "P.OSC").string();
    EXPECT_TRUE(ChooseSavePath(ws, ui, {}, path));
    EXPECT_EQ(path, ui.savePath);
    // A user who made the program folder the work folder may write there.
    ws.WorkDir = prog.str();
    ui.savePath = (prog.path() / "P.OSC").string();
    EXPECT_TRUE(ChooseSavePath(ws, ui, {}, path));
    EXPECT_TRUE(ui.messages.empty());
}

// The program folder's help mounted into the work folder (mount --bind
// <program folder>/help <work>/h): a project or measured data saved there as
// a help page's name is refused as a place in the program folder.
TEST(WorkFolder, SaveDialogsKeepOutOfTheProgramFolderThroughAMount) {
    TempDir prog, work;
    std::filesystem::create_directories(prog.path() / "help");
    std::filesystem::create_directories(work.path() / "h");
    std::ofstream(prog.path() / "help" / "12345.htm") << "Hilfe";
    WorkbenchState ws;
    InitSessionDefaults(ws, {prog.str(), work.str(), false});
    const auto check = [&]() -> std::string {
        std::string failed;
        for (const char* name : {"12345.htm", "20242.htm"}) {
            FakeDialogs ui;
            ui.saveOk = true;
            ui.savePath = (work.path() / "h" / name).string();
            std::string path;
            if (ChooseSavePath(ws, ui, {}, path)) failed += ui.savePath + " chosen\n";
            const std::string expected = "In den Programmordner " + prog.str() +
                                         " wird nicht geschrieben:\r\n" + ui.savePath + "\r\n";
            if (ui.messages.size() != 1 || ui.messages[0].text.rfind(expected, 0) != 0)
                failed += ui.savePath + ": " +
                          (ui.messages.empty() ? std::string("no message") : ui.messages[0].text) +
                          "\n";
        }
        return failed;
    };
    std::string failures;
    if (testsupport::RunWithBindMounts({{prog.path() / "help", work.path() / "h"}}, check,
                                       failures) == testsupport::MountRun::NotPermitted)
        GTEST_SKIP() << "this process may not mount";
    EXPECT_EQ(failures, "");
}
