#include "platform/textconsole/forcedend.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace textconsole {

namespace {

// The path is kept preformatted, so the signal handler only calls unlink.
// Two buffers: a new name is written into the one not in use, then published
// by one atomic store, so a handler never reads a half-written name.
constexpr std::size_t kMaxPath = 4096;
char gPaths[2][kMaxPath];
std::atomic<int> gActive{-1};  // buffer in use, -1: no file
static_assert(std::atomic<int>::is_always_lock_free);
std::mutex gWriter;

extern "C" void OnEndSignal(int sig) {
    ForcedEndCleanup();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace

void RemoveAtForcedEnd(const std::filesystem::path& file) {
    std::lock_guard<std::mutex> lock(gWriter);
    const std::string& name = file.native();
    if (name.empty() || name.size() >= kMaxPath) {
        gActive.store(-1);
        return;
    }
    const int next = gActive.load() == 0 ? 1 : 0;
    std::memcpy(gPaths[next], name.c_str(), name.size() + 1);
    gActive.store(next);
}

void ForcedEndCleanup() noexcept {
    const int k = gActive.load();
    if (k >= 0) ::unlink(gPaths[k]);
}

void ForcedExit(int code) noexcept {
    ForcedEndCleanup();
    std::_Exit(code);
}

void InstallEndSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

}  // namespace textconsole
