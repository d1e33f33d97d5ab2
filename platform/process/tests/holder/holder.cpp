// Test holder: holds the exchange files of OSTRELBATCH in the folder argv[2]
// as the workbench does for a run, and runs the program argv[1] there with
// the hold passed on, waiting for its end.
#include <string>

#include "common/exchangelock.h"
#include "platform/process/externalprogram.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    common::ExchangeLock hold;
    std::string refusal;
    if (!hold.Take(argv[2], "OSTRELBATCH", refusal)) return 1;
    const auto run = platform::RunAndWait(argv[1], argv[2], -1, hold.Descriptor());
    return run.status == platform::RunStatus::Finished ? 0 : 3;
}
