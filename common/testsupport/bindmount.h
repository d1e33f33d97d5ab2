#pragma once
// Runs a check in a child process with a mount namespace of its own, in
// which folders are bind-mounted elsewhere (as `mount --bind FROM TO` does),
// so that tests of a folder reached through a mount leave the machine's
// mounts alone. As root the namespace is the process's own; otherwise a
// user namespace is tried. Where neither may be made (a container without
// the rights) the check does not run and the test skips.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

enum class MountRun { Ran, NotPermitted };

namespace detail {

inline bool WriteProcFile(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of the calling process's own, where it may mount.
inline bool OwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    (void)WriteProcFile("/proc/self/setgroups", "deny");
    return WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

}  // namespace detail

// Mounts each (from, to) folder pair in the child and runs check there; its
// text (empty: passed) comes back in failures. The check must not use the
// test framework's assertions: it runs in another process.
inline MountRun RunWithBindMounts(
    const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& mounts,
    const std::function<std::string()>& check, std::string& failures) {
    constexpr int kNotPermitted = 77;
    failures.clear();
    int pipe[2];
    if (::pipe(pipe) != 0) {
        failures = "no pipe";
        return MountRun::Ran;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        bool mounted = detail::OwnMountNamespace() &&
                       ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        for (const auto& [from, to] : mounts)
            mounted = mounted && ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (!mounted) ::_exit(kNotPermitted);
        const std::string text = check();
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(pipe[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::_exit(text.empty() ? 0 : 1);
    }
    ::close(pipe[1]);
    if (child < 0) {
        ::close(pipe[0]);
        failures = "no child process";
        return MountRun::Ran;
    }
    char buf[4096];
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;)
        failures.append(buf, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNotPermitted) return MountRun::NotPermitted;
    if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && failures.empty()))
        failures += "the check's process ended abnormally";
    return MountRun::Ran;
}

}  // namespace testsupport
