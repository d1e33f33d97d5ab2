// phasesweep sweep [system]: the consistency sweep of the engine's binary
// dew and bubble points (sweep.h); SWEEP_PRINT=n lists up to n cases of
// each kind of fault (3 by default).
#include <cstdio>
#include <cstring>

#include "sweep.h"

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "sweep") != 0) {
        std::fprintf(stderr, "usage: phasesweep sweep [part of a system's name]\n");
        return 2;
    }
    return sweep::RunSweep(argc > 2 ? argv[2] : "");
}
