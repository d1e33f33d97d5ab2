#pragma once
// An input file another program writes may lie in a folder under more than one
// spelling of its name (an old "to_fit.dat" beside a new "TO_FIT.DAT"): the
// newest of them is the task to run.
#include <filesystem>
#include <string>

namespace common {

// The most recently written regular file in folder whose name equals name
// without regard to case; empty when there is none.
std::filesystem::path NewestFileNoCase(const std::filesystem::path& folder,
                                       const std::string& name);

}  // namespace common
