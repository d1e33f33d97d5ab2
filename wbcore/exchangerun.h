#pragma once
// A run of a calculation program (GRADUX, OSTRELBATCH) through the fixed
// exchange files of a work folder: one run of a program at a time in a
// folder, and what to say when a run ended without a result.
#include <filesystem>
#include <string>

namespace wbcore {

// Holds a work folder's exchange files of one program for a run. Another
// workbench (another process, or another holder in this one) that wants to
// run the same program in the same folder meanwhile is refused and told
// which run holds them; the hold ends with the object, or with its process.
class ExchangeLock {
public:
    ExchangeLock() = default;
    ~ExchangeLock();
    ExchangeLock(const ExchangeLock&) = delete;
    ExchangeLock& operator=(const ExchangeLock&) = delete;

    // Takes the exchange files of program ("OSTRELBATCH") in folder. False
    // when another run holds them (refusal: why, naming that run). In a
    // folder where no lock can be made (nor any input file) nothing is held
    // and the result is true: the writer of the input says why it fails.
    bool Take(const std::filesystem::path& folder, const std::string& program,
              std::string& refusal);

private:
    int fd_ = -1;
    std::filesystem::path about_;  // the file that names the run
};

// The message of a console program's output that says why it ended: the
// text of its last message box ("[Titel] Text -> OK" in its text output,
// over the lines up to the answer), else its last lines; empty when it
// wrote nothing.
std::string ConsoleMessage(const std::string& output);

// Why a run of program gave no result: ended by a signal or a crash, ended
// with a code other than 0 (and the message it gave), or ended without a
// readable result file.
std::string EndedWithoutResult(const std::string& program, bool crashed, int exitCode,
                               const std::string& output, const std::string& resultFile);

}  // namespace wbcore
