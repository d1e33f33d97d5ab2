#pragma once
// Shared by the exchange file tests: CRLF line splitting, and running a
// program of the build's program folder in a folder of its own, with no
// arguments and no shell, as the workbench starts it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace wbtest {

// The CRLF-ended lines of an exchange file text (a last line without CRLF is dropped).
inline std::vector<std::string> CrlfLines(const std::string& text) {
    std::vector<std::string> l;
    std::size_t s = 0;
    for (std::size_t e; (e = text.find("\r\n", s)) != std::string::npos; s = e + 2)
        l.push_back(text.substr(s, e - s));
    return l;
}

// Exit code, or -1 when the program is missing or did not end normally.
inline int RunInFolder(const std::string& program, const std::filesystem::path& dir) {
    const std::filesystem::path exe = std::filesystem::path(OSTREL_PROGRAM_DIR) / program;
    if (!std::filesystem::exists(exe)) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(127);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::setenv("OSTREL_CONSOLE", "headless", 1);
        ::execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The test target depends on the programs it runs.
inline bool ProgramBuilt(const std::string& program) {
    return std::filesystem::exists(std::filesystem::path(OSTREL_PROGRAM_DIR) / program);
}

}  // namespace wbtest
