#pragma once
// Helpers of the UNIFAC tests: a scratch folder that is both the current and
// the program folder, a reader of the parameter files in place of the
// program's, subgroup lines of the parameter files, and a mixture of
// components given by their group strings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/testsupport/tempfolder.h"
#include "folder_reader.h"
#include "common/textfile.h"
#include "thermo/state.h"

namespace unifactest {

namespace fs = std::filesystem;

inline const std::string kShippedDir = std::string(OSTREL_SOURCE_DIR) + "/data/unifac";

// Subgroup line of the modified file: number 1-5, name 7-16, R 19-26, Q 29-35,
// main group 37-39; without a name the subgroup is called G<k>.
inline std::string ModLine(int k, const char* name, double R, double Q, int main) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5d %-10s  %8.4f  %7.4f %3d\r\n", k, name, R, Q, main);
    return buf;
}
inline std::string ModLine(int k, double R, double Q, int main) {
    char name[16];
    std::snprintf(name, sizeof name, "G%d", k);
    return ModLine(k, name, R, Q, main);
}
// Of the UNIFAC file: number 1-5, name 7-17, R 19-25, Q 28-34, main group 36-38.
inline std::string OrigLine(int k, const char* name, double R, double Q, int main) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%5d %-11s %7.4f  %7.4f %3d\r\n", k, name, R, Q, main);
    return buf;
}
inline std::string OrigLine(int k, double R, double Q, int main) {
    char name[16];
    std::snprintf(name, sizeof name, "G%d", k);
    return OrigLine(k, name, R, Q, main);
}

// Current folder and program folder point to a fresh scratch folder, so that
// no parameter file lying elsewhere is found first.
class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = fs::current_path();
        scratch_ = std::make_unique<testsupport::TempFolder>("unifac_test");
        dir_ = scratch_->path();
        fs::current_path(dir_);
        st.models.ProgramDir = dir_.string();
        st.models.ParameterFiles = FolderReader();
        // The program's choice at start-up when the file is there.
        st.models.UnifacFile = "OUNIF6PLUS.PAR";
    }
    void TearDown() override {
        fs::current_path(old_);
        scratch_.reset();
    }
    void Write(const std::string& name, const std::string& text) { scratch_->Write(name, text); }
    void CopyShipped(const std::string& name) {
        fs::copy_file(fs::path(kShippedDir) / name, dir_ / name,
                      fs::copy_options::overwrite_existing);
    }
    // Loads a mixture: modified-UNIFAC and UNIFAC group strings per component.
    void SetMixture(const std::vector<std::string>& mod, const std::vector<std::string>& orig) {
        const int n = static_cast<int>(mod.size() > orig.size() ? mod.size() : orig.size());
        thermo::ReDimComponentArrays(st, n);
        st.mix.NumComponents = n;
        for (int i = 1; i <= n; ++i) {
            if (i <= static_cast<int>(mod.size()))
                st.mix.ComponentInfo[i].ModUnifacGroups = mod[i - 1];
            if (i <= static_cast<int>(orig.size()))
                st.mix.ComponentInfo[i].UnifacGroups = orig[i - 1];
        }
        st.models.UnifacReinit = thermo::kTrue;
    }
    std::vector<std::string> OrigStrings() const {
        std::vector<std::string> s(st.mix.NumComponents + 1);
        for (int i = 1; i <= st.mix.NumComponents; ++i)
            s[i] = st.mix.ComponentInfo[i].UnifacGroups.str();
        return s;
    }

    thermo::ThermoState st;
    std::unique_ptr<testsupport::TempFolder> scratch_;
    fs::path dir_, old_;
};

}  // namespace unifactest
