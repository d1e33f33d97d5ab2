#pragma once
// The nesting busy pointer: the hourglass from the outermost BeginBusy until
// the matching EndBusy. The nesting depth is the caller's counter.
namespace platform {

// savedPointer receives the cursor shape before the outermost call (0 for
// the normal pointer).
void BeginBusy(int& busyCount, int& savedPointer);
// A surplus EndBusy (count below 1 again) restores the pointer again.
void EndBusy(int& busyCount, int savedPointer);

}  // namespace platform
