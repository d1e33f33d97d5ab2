// OSTRELBATCH: batch distillation simulator. Reads "to_batch.dat" and writes
// "from_batch.dat" in the current directory; shows its progress in the
// "Batchdestillation" window, or on standard error without a display.
#include <filesystem>
#include <memory>

#include "batchsim/batchcore.h"
#include "common/textfile.h"
#include "platform/textconsole/window.h"

int main(int argc, char** argv) {
    auto ctx = std::make_unique<batchsim::BatchContext>();
    std::error_code ec;
    ctx->workDir = std::filesystem::current_path(ec);
    ctx->programDir = std::filesystem::canonical("/proc/self/exe", ec).parent_path();
    // Its own folder is only read.
    common::ProtectProgramFolder(ctx->programDir, ctx->workDir);
    return textconsole::RunConsoleProgram(argc, argv, "A B B R U C H ",
                                          [&ctx](textconsole::Console& console) {
                                              ctx->screen = &console;
                                              const int code = batchsim::OSTRELBATCH(*ctx);
                                              ctx->screen = nullptr;
                                              return code;
                                          });
}
