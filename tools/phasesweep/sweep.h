#pragma once
#include <string>

namespace sweep {

// Runs the sweep over the systems whose name contains only (all when empty);
// prints the counts, returns 0 when nothing was found wrong.
int RunSweep(const std::string& only);

}  // namespace sweep
