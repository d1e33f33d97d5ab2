#pragma once
// The nesting busy pointer: the hourglass from the outermost BeginBusy until
// the matching EndBusy. The nesting depth is kept here, beside the pointer.
namespace platform {

void BeginBusy();
// A surplus EndBusy (depth below 1 again) restores the pointer again.
void EndBusy();

// The hourglass for the lifetime of the scope.
class BusyScope {
public:
    BusyScope() { BeginBusy(); }
    ~BusyScope() { EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace platform
