#pragma once
// Whether a process still runs with a given working folder (Linux: read from
// /proc), for tests that must know a child has ended before they look at
// what it left behind.
#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace processtest {

inline bool AnyProcessRunsIn(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path want = fs::weakly_canonical(dir, ec);
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        // An ended process (a zombie too) has no working folder to read.
        const fs::path cwd = fs::read_symlink(it->path() / "cwd", e);
        if (!e && cwd == want) return true;
    }
    return false;
}

// Waits until no process runs in dir; false when one still does after limit
// (a generous bound: the wait ends as soon as the last one has ended).
inline bool WaitUntilNoProcessRunsIn(const std::filesystem::path& dir,
                                     std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (AnyProcessRunsIn(dir)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits until a process runs in dir; false when none does after limit.
inline bool WaitUntilAProcessRunsIn(const std::filesystem::path& dir,
                                    std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!AnyProcessRunsIn(dir)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace processtest
