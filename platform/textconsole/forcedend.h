#pragma once
// A partly written file must not outlive the process when it is ended from
// outside the computation: by the fallback after the abort command, or by
// SIGTERM or SIGINT. The program names that file here while it is written.
#include <filesystem>

namespace textconsole {

// The file to remove at a forced end; an empty path clears it.
void RemoveAtForcedEnd(const std::filesystem::path& file);
// Removes the file last named by RemoveAtForcedEnd. Async-signal-safe.
void ForcedEndCleanup() noexcept;
// ForcedEndCleanup, then ends the process at once with this exit code.
[[noreturn]] void ForcedExit(int code) noexcept;
// SIGTERM and SIGINT: ForcedEndCleanup, then the signal's default action.
void InstallEndSignalHandlers();

}  // namespace textconsole
