// GRADUX: fits activity-model parameters to binary T-p-x(-y) data; reads
// "to_fit.dat" and writes "from_fit.dat" in the current directory.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include "common/textfile.h"
#include "fitting/fitcore.h"

int main() {
    auto ctx = std::make_unique<fitting::FitContext>();
    ctx->console.out = &std::cout;
    ctx->console.in = &std::cin;
    ctx->console.pauseAfterReport = ::isatty(STDIN_FILENO) != 0;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    if (ec) {
        ctx->console.Report("Fehler beim öffnen der Datei >to_fit.dat< !");
        return 1;
    }
    // Its own folder is only read.
    common::ProtectProgramFolder(std::filesystem::canonical("/proc/self/exe", ec).parent_path(),
                                 folder);
    return fitting::GRADUX(*ctx, folder);
}
