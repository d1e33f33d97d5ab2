#pragma once
// The exchange files of a calculation program (GRADUX, OSTRELBATCH) in a work
// folder have fixed names: one run of a program at a time may use them. The
// workbench holds them while it writes an input and its program runs; a
// program started on its own holds them for its run. And the identity of an
// input, which a result names so that the one who wrote the input knows the
// result answers it.
#include <filesystem>
#include <string>
#include <string_view>

namespace common {

// Holds a work folder's exchange files of one program. Another holder (another
// process, or another object in this one) that wants them meanwhile is refused
// and told which run holds them; the hold ends with the object, or with its
// process.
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
    // The program's own hold at its start: as Take, but files held by the
    // process that started this one (the workbench, for this run), or by the
    // hold it passed on to this process (Descriptor), are this run's, and
    // nothing more is taken.
    bool TakeForRun(const std::filesystem::path& folder, const std::string& program,
                    std::string& refusal);
    // The open descriptor of the hold, -1 when nothing is held. A program
    // started for the run inherits it (without close-on-exec): the hold then
    // lasts as long as either of them runs, also when the holder ends first.
    int Descriptor() const { return fd_; }

private:
    bool TakeAs(const std::filesystem::path& folder, const std::string& program,
                bool startedByHolder, std::string& refusal);
    int fd_ = -1;
    std::filesystem::path about_;  // the file that names the run
};

// The identity of an input file's content: 16 hexadecimal digits (64-bit
// FNV-1a of its bytes).
std::string InputIdentity(std::string_view content);

}  // namespace common
