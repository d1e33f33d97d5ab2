#pragma once
// The reader of the UNIFAC parameter files the tests (and the consistency
// sweep) hand the engine in place of the program's.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/textfile.h"
#include "thermo/state.h"

namespace unifactest {

// The program's part: the file of exactly that name in the folder. (How the
// program finds a file is tested with its lookup in wbcore.)
inline thermo::ParameterFileReader FolderReader() {
    namespace fs = std::filesystem;
    thermo::ParameterFileReader reader;
    reader.Read = [](const std::string& folder, const std::string& name,
                     std::vector<std::string>& lines) {
        return !folder.empty() && common::ReadTextLines(fs::path(folder) / name, lines);
    };
    reader.Exists = [](const std::string& folder, const std::string& name) {
        std::error_code ec;
        return !folder.empty() && fs::is_regular_file(fs::path(folder) / name, ec);
    };
    return reader;
}

}  // namespace unifactest
