#pragma once
// Test helpers: a temporary folder and the task writer of fit_task.h.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/testsupport/tempfolder.h"
#include "common/textfile.h"
#include "fit_task.h"

namespace fittest {

using testsupport::TempFolder;

// The values of the result file in dir, one a record; empty without one.
inline std::vector<double> ReadResultValues(const fs::path& dir) {
    std::vector<std::string> lines;
    std::vector<double> v;
    if (!common::ReadTextLines(common::FindFileNoCase(dir, "from_fit.dat"), lines)) return v;
    for (const auto& l : lines) v.push_back(std::strtod(l.c_str(), nullptr));
    return v;
}

}  // namespace fittest
