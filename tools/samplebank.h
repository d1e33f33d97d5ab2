#pragma once
// The sweeps' session: defaults for the program folder and a work folder in
// the temporary folder, with the sample databank open.
#include <cstdio>
#include <filesystem>
#include <string>

#include "wbcore/databank.h"
#include "wbcore/workbench_state.h"

namespace tools {

inline bool OpenSampleBank(wbcore::WorkbenchState& base, const char* programDir,
                           const char* workName) {
    const std::filesystem::path work = std::filesystem::temp_directory_path() / workName;
    wbcore::InitSessionDefaults(base, {programDir, work.string(), false});
    std::string path = "OSTRELDB.Z05";
    bool failed = false, readError = false;
    wbcore::OpenBankIndex(base, path, failed, readError);
    if (failed || readError) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
