#include "common/exchangelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "common/textfile.h"

namespace fs = std::filesystem;

namespace common {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string ClockTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%H:%M:%S", &local);
    return buf;
}

// The process named in the first line of a run file ("Prozess 4711, ..."), or 0.
long HolderProcess(const std::string& line) {
    long pid = 0;
    return std::sscanf(line.c_str(), "Prozess %ld", &pid) == 1 ? pid : 0;
}

// Whether this process has a descriptor of file that its starter passed on:
// open without close-on-exec (a holder's own descriptors close on exec).
bool InheritedDescriptorOf(const fs::path& file) {
    struct stat want {};
    if (::stat(file.c_str(), &want) != 0) return false;
    std::error_code ec;
    for (fs::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        char* rest = nullptr;
        const long fd = std::strtol(name.c_str(), &rest, 10);
        struct stat st {};
        if (rest && *rest == '\0' && ::fcntl(static_cast<int>(fd), F_GETFD) == 0 &&
            ::fstat(static_cast<int>(fd), &st) == 0 && st.st_dev == want.st_dev &&
            st.st_ino == want.st_ino)
            return true;
    }
    return false;
}

}  // namespace

ExchangeLock::~ExchangeLock() {
    if (fd_ < 0) return;
    std::error_code ec;
    fs::remove(about_, ec);
    ::close(fd_);  // releases the lock
}

bool ExchangeLock::Take(const fs::path& folder, const std::string& program, std::string& refusal) {
    return TakeAs(folder, program, false, refusal);
}

bool ExchangeLock::TakeForRun(const fs::path& folder, const std::string& program,
                              std::string& refusal) {
    return TakeAs(folder, program, true, refusal);
}

bool ExchangeLock::TakeAs(const fs::path& folder, const std::string& program, bool startedByHolder,
                          std::string& refusal) {
    refusal.clear();
    if (fd_ >= 0) return true;
    const std::string stem = "." + Lower(program);
    const fs::path lock = folder / (stem + ".lock");
    const fs::path about = folder / (stem + ".run");
    std::error_code ec;
    // A folder where no lock can be made is one where no input file can be
    // written either: the writer of the input says why.
    if (!MayWrite(lock, ec)) return true;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) return true;
        // The hold passed on by the one that started this run.
        if (startedByHolder && InheritedDescriptorOf(lock)) return true;
        std::vector<std::string> lines;
        const bool named = ReadTextLines(about, lines) && !lines.empty();
        // The workbench holds the files for the run it started.
        if (startedByHolder && named && HolderProcess(lines[0]) == static_cast<long>(::getppid()))
            return true;
        const std::string who = named ? " (" + lines[0] + ")" : "";
        refusal = "Im Arbeitsordner " + folder.string() + " rechnet gerade " + program +
                  " für eine andere Sitzung" + who +
                  ".\r\nIhre Ein- und Ausgabedateien haben dort feste Namen: Bitte warten Sie, "
                  "bis diese Rechnung beendet ist, und starten Sie dann erneut.";
        return false;
    }
    fd_ = fd;
    about_ = about;
    // Who holds it, for the one refused: written whole or not at all.
    WriteFileAtomic(
        about_, "Prozess " + std::to_string(::getpid()) + ", gestartet " + ClockTime() + "\r\n");
    return true;
}

std::string InputIdentity(std::string_view content) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : content) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

}  // namespace common
