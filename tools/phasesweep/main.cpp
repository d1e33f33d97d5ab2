// phasesweep sweep [system]: the consistency sweep of the engine's binary
// dew and bubble points (sweep.h); SWEEP_PRINT=n lists up to n cases of
// each kind of fault (3 by default).
#include <cstdio>
#include <cstring>

#include "sweep.h"
#include "../usage.h"

int main(int argc, char** argv) {
    static const char kUsage[] = "usage: phasesweep sweep [part of a system's name]\n";
    tools::UsageOnRequest(argc, argv, kUsage);
    if (argc < 2 || argc > 3 || std::strcmp(argv[1], "sweep") != 0)
        tools::RefuseArguments("\"sweep\" expected", kUsage);
    return sweep::RunSweep(argc > 2 ? argv[2] : "");
}
