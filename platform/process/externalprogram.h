#pragma once
// Starting one of the workbench's external programs (GRADUX, OSTRELBATCH):
// the program file of the program folder by its absolute path, no shell, no
// arguments, the work folder as working directory. While it runs, the caller's
// windows keep being painted; user input waits until it has ended.
#include <string>

namespace platform {

enum class RunStatus {
    Finished,    // the program ended (its exit code is not judged)
    NotStarted,  // missing, not executable, or the start failed
    TimedOut,    // still running at the limit: it has been ended and waited for
};

struct RunResult {
    RunStatus status = RunStatus::NotStarted;
    int exitCode = -1;
    bool crashed = false;  // ended by a signal (killed from outside) or a crash
    std::string output;    // what it wrote to standard output and error
};

// The program file `name` in programDir, found without regard to case; empty
// when there is none.
std::string ProgramFile(const std::string& programDir, const std::string& name);

// Runs program (an absolute path) in workDir and waits: at most limitMs
// milliseconds, or without limit when limitMs < 0. The program's standard
// input is empty; what it writes to its standard output and error is kept in
// the result and passed on to the workbench's own when it has ended. A
// descriptor `passedOn` (>= 0) stays open in the program (the hold of the
// work folder's exchange files, common::ExchangeLock::Descriptor), so that
// the program keeps it should the caller end first.
RunResult RunAndWait(const std::string& program, const std::string& workDir, int limitMs,
                     int passedOn = -1);

}  // namespace platform
