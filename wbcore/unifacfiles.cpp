#include "unifacfiles.h"

#include "common/textfile.h"

namespace wbcore {

namespace fs = std::filesystem;

fs::path FindUnifacFile(const std::string& programDir, const std::string& name) {
    if (name.empty() || programDir.empty()) return {};
    try {
        return common::FindFileNoCase(fs::path(programDir), name);
    } catch (...) {
        return {};
    }
}

thermo::ParameterFileReader UnifacFileReader() {
    thermo::ParameterFileReader reader;
    reader.Read = [](const std::string& folder, const std::string& name,
                     std::vector<std::string>& lines) {
        const fs::path file = FindUnifacFile(folder, name);
        return !file.empty() && common::ReadTextLines(file, lines);
    };
    reader.Exists = [](const std::string& folder, const std::string& name) {
        return !FindUnifacFile(folder, name).empty();
    };
    return reader;
}

void ChooseUnifacFiles(thermo::ModelState& models) {
    models.ModUnifacFile.clear();
    for (const char* name : {"MODUNIF4.PAR", "MODUNIF4A.PAR", "MODUNIF4B.PAR", "MODUNIF5PLUS.PAR"})
        if (!FindUnifacFile(models.ProgramDir, name).empty()) models.ModUnifacFile = name;
    models.UnifacFile =
        FindUnifacFile(models.ProgramDir, "OUNIF6PLUS.PAR").empty() ? "" : "OUNIF6PLUS.PAR";
}

}  // namespace wbcore
