#include "wbcore/unifacfiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "thermo/tests/unifac_testutil.h"
#include "wbcore/workbench_state.h"

using namespace thermo;
namespace fs = std::filesystem;
using unifactest::ModLine;

namespace {

const char* kModHeader = "1\r\n1, 2, 10, 0, 0, 20, 0, 0\r\n";

// A scratch program folder read through the workbench's lookup.
class UnifacFiles : public unifactest::ScratchDir {
protected:
    void SetUp() override {
        ScratchDir::SetUp();
        st.models.ParameterFiles = wbcore::UnifacFileReader();
    }
};

}  // namespace

// The parameter files come from the program folder only, there chosen and
// there read: a file of the same name in the work (current) folder is ignored.
TEST_F(UnifacFiles, ParameterFilesComeFromTheProgramFolderOnly) {
    const fs::path work = dir_ / "work";
    fs::create_directories(work);
    fs::current_path(work);
    Write("MODUNIF4B.PAR",
          "1\r\n1, 2, 10, 0, 0, 20, 0, 0\r\n1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1));
    const std::string stray = "1\r\n1, 2, 99, 0, 0, 99, 0, 0\r\n1\r\n" + ModLine(1, "CH3", 5, 5, 1);
    std::ofstream(work / "MODUNIF4B.PAR", std::ios::binary) << stray;
    std::ofstream(work / "MODUNIF5PLUS.PAR", std::ios::binary) << stray;
    std::ofstream(work / "OUNIF6PLUS.PAR", std::ios::binary) << "0\r\n0\r\n";

    st.models.ModUnifacFile = "stale";
    st.models.UnifacFile = "stale";
    wbcore::ChooseUnifacFiles(st.models);
    EXPECT_EQ(st.models.ModUnifacFile, "MODUNIF4B.PAR");
    EXPECT_EQ(st.models.UnifacFile, "");
    short err = 0;
    ReadModUnifacParameters(st, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(st.unifac.ModUnifacA(1, 2), 10.0f);
    EXPECT_EQ(st.unifac.ModUnifacR[1], 0.6325f);
    ReadUnifacParameters(st, err);
    EXPECT_EQ(err, -1);
    fs::current_path(dir_);
}

TEST_F(UnifacFiles, NameFoundWithoutRegardToCase) {
    Write("modunif4b.par", std::string(kModHeader) + "0\r\n");
    st.models.ModUnifacFile = "MODUNIF4B.PAR";
    short err = 0;
    ReadModUnifacParameters(st, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(st.unifac.ModUnifacA(2, 1), 20.0f);
}

TEST_F(UnifacFiles, StartUpPicksTheLastExistingModifiedFile) {
    wbcore::ChooseUnifacFiles(st.models);
    EXPECT_EQ(st.models.ModUnifacFile, "");
    EXPECT_EQ(st.models.UnifacFile, "");
    Write("MODUNIF4.PAR", "0\r\n0\r\n");
    Write("MODUNIF4B.PAR", "0\r\n0\r\n");
    Write("OUNIF6PLUS.PAR", "0\r\n0\r\n");
    wbcore::ChooseUnifacFiles(st.models);
    EXPECT_EQ(st.models.ModUnifacFile, "MODUNIF4B.PAR");
    EXPECT_EQ(st.models.UnifacFile, "OUNIF6PLUS.PAR");
    Write("MODUNIF5PLUS.PAR", "0\r\n0\r\n");
    wbcore::ChooseUnifacFiles(st.models);
    EXPECT_EQ(st.models.ModUnifacFile, "MODUNIF5PLUS.PAR");
}

// The session's engine reads the files it chose at start-up, and goes on
// reading from the program folder the session names later.
TEST_F(UnifacFiles, SessionEngineReadsThroughTheProgramLookup) {
    Write("modunif4b.par",
          std::string(kModHeader) + "1\r\n" + ModLine(1, "CH3", 0.6325, 1.0608, 1));
    wbcore::WorkbenchState ws;
    wbcore::InitSessionDefaults(ws, wbcore::StartupContext{dir_.string(), dir_.string(), false});
    ASSERT_EQ(ws.thermo.models.ModUnifacFile, "MODUNIF4B.PAR");
    short err = 0;
    ReadModUnifacParameters(ws.thermo, err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(ws.thermo.unifac.ModUnifacA(2, 1), 20.0f);
    EXPECT_TRUE(UnifacFileExists(ws.thermo.models, "MODUNIF4B.PAR"));

    ws.thermo.models.ProgramDir = (dir_ / "elsewhere").string();
    ReadModUnifacParameters(ws.thermo, err);
    EXPECT_EQ(err, -1);
    EXPECT_FALSE(UnifacFileExists(ws.thermo.models, "MODUNIF4B.PAR"));
}
