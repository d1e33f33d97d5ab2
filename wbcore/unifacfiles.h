#pragma once
// The workbench's UNIFAC parameter files ("MODUNIF4B.PAR", "OUNIF6PLUS.PAR",
// ...): looked up in the program folder only, by the one lookup that the
// engine's reader, the start-up choice and the group tables use.
#include <filesystem>
#include <string>

#include "thermo/state.h"

namespace wbcore {

// Path of a parameter file in programDir, the name compared without regard
// to case; empty when there is none. A file of the same name in the work
// folder does not replace the one that comes with the program.
std::filesystem::path FindUnifacFile(const std::string& programDir, const std::string& name);

// The reader the engine parses the parameter files through: FindUnifacFile in
// the folder it names, then the file's lines.
thermo::ParameterFileReader UnifacFileReader();

// Start-up choice of the parameter files: ModUnifacFile := the last existing
// of MODUNIF4, 4A, 4B, 5PLUS (empty when none); UnifacFile := "OUNIF6PLUS.PAR"
// when it exists, else empty.
void ChooseUnifacFiles(thermo::ModelState& models);

}  // namespace wbcore
