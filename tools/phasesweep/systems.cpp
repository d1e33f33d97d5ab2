#include "systems.h"

#include <filesystem>
#include <string>
#include <vector>

#include "common/textfile.h"

namespace sweep {

bool TableBinary(const char* cas1, const char* cas2, int geModel, thermo::ThermoState& st) {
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
    return namedmix::TableBinary(cas1, cas2, geModel, std::move(reader), st);
}

}  // namespace sweep
