#include "textfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace common {

bool ReadTextLines(const fs::path& file, std::vector<std::string>& lines) {
    lines.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return !in.bad();
}

bool WriteFileAtomic(const fs::path& file, std::string_view content) {
    std::error_code ec;
    return WriteFileAtomic(file, content, ec);
}

namespace {

constexpr std::string_view kTempTag = ".ostrel-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kMaxFileName = 255;  // bytes, as Linux file systems allow

// This machine's name in a form fit for a file name.
const std::string& HostTag() {
    static const std::string tag = [] {
        char buf[256] = {};
        if (::gethostname(buf, sizeof buf - 1) != 0) buf[0] = 0;
        std::string t;
        for (const char* c = buf; *c && t.size() < 16; ++c)
            t += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
        return t.empty() ? std::string("host") : t;
    }();
    return tag;
}

// Whether process pid of this machine has ended: it no longer exists, or it
// is a zombie its parent has not waited for yet (it writes nothing more).
bool ProcessEnded(long pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // "pid (name) S ...": the state follows the name, which may hold blanks.
    const std::size_t end = line.rfind(')');
    return end != std::string::npos && end + 2 < line.size() &&
           (line[end + 2] == 'Z' || line[end + 2] == 'X');
}

// Host and process id of a temporary file's name; false for any other name.
bool ParseTempName(const std::string& name, std::string& host, long& pid) {
    if (name.size() < 2 + kTempTag.size() + kTempEnd.size() || name[0] != '.' ||
        name.compare(name.size() - kTempEnd.size(), kTempEnd.size(), kTempEnd) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - kTempEnd.size());
    const std::size_t tag = stem.rfind(kTempTag);
    if (tag == std::string::npos || tag < 2) return false;
    const std::string rest = stem.substr(tag + kTempTag.size());
    const std::size_t dash = rest.rfind('-');
    if (dash == std::string::npos || dash == 0) return false;
    host = rest.substr(0, dash);
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    const std::string digits = rest.substr(dash + 1);
    if (digits.empty() || digits.size() > 9) return false;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    pid = std::stol(digits);
    return pid > 0;
}

// The file a write to `file` replaces: symbolic links of the last component
// followed, so the link stays and the file it names gets the content.
bool ResolveLinks(const fs::path& file, fs::path& target, int& err) {
    target = file;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::error_code ec;
        const fs::path to = fs::read_symlink(target, ec);
        if (ec) {
            err = ec.value();
            return false;
        }
        target = to.is_absolute() ? to : target.parent_path() / to;
        if (target.filename().empty()) {
            err = EISDIR;
            return false;
        }
    }
    err = ELOOP;
    return false;
}

}  // namespace

fs::path WriteTarget(const fs::path& file) {
    fs::path target;
    int err = 0;
    return ResolveLinks(file, target, err) ? target : file;
}

namespace {

std::mutex& TreeMutex() {
    static std::mutex m;
    return m;
}
// The protected tree and its writable subfolder, canonical.
struct TreeGuard {
    fs::path tree, except;
};
TreeGuard& TreeStore() {
    static TreeGuard guard;
    return guard;
}

fs::path CanonicalFolder(const fs::path& folder) {
    if (folder.empty()) return {};
    std::error_code ec;
    const fs::path abs = fs::absolute(folder, ec);
    if (ec) return folder.lexically_normal();
    fs::path c = fs::weakly_canonical(abs, ec);
    if (ec || c.empty()) c = abs.lexically_normal();
    if (!c.has_filename() && c.has_parent_path() && c != c.root_path()) c = c.parent_path();
    return c;
}

// The absolute path with every symbolic link of its folders resolved; the
// last component kept as it is.
fs::path RealFolderPath(const fs::path& file) {
    std::error_code ec;
    const fs::path abs = fs::absolute(file, ec);
    if (ec) return file.lexically_normal();
    const fs::path folder = fs::weakly_canonical(abs.parent_path(), ec);
    return ec ? abs.lexically_normal() : folder / abs.filename();
}

// Whether path lies in folder (both absolute and normal).
bool Within(const fs::path& path, const fs::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

class GuardCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "ostrel.readonlytree"; }
    std::string message(int) const override { return "Datei des Programmordners"; }
};

const GuardCategory& Guard() {
    static const GuardCategory c;
    return c;
}

}  // namespace

void SetReadOnlyTree(const fs::path& folder, const fs::path& except) {
    TreeGuard guard{CanonicalFolder(folder), CanonicalFolder(except)};
    if (!guard.except.empty() && !Within(guard.except, guard.tree)) guard.except.clear();
    if (!guard.tree.empty() && guard.except == guard.tree) guard = {};
    const std::lock_guard<std::mutex> lock(TreeMutex());
    TreeStore() = guard;
}

void ProtectProgramFolder(const fs::path& programFolder, const fs::path& workFolder) {
    SetReadOnlyTree(programFolder, workFolder);
}

fs::path ReadOnlyTree() {
    const std::lock_guard<std::mutex> lock(TreeMutex());
    return TreeStore().tree;
}

namespace {

// A folder's identity: its device and inode, which every path to it shares,
// also one through a bind mount.
struct FolderId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FolderId&) const = default;
};

bool IdOfFolder(const fs::path& folder, FolderId& id) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

// The file of the tree that real (a path whose folders are resolved) is when
// a folder above it is a folder of the tree under another path, as a bind
// mount shows one. The nearest such folder decides: empty when it lies in
// spared, or when there is none.
fs::path TreeFileThroughFolder(const fs::path& root, const fs::path& spared, const fs::path& real) {
    // The folders above real, nearest first, each with the path below it.
    std::vector<std::pair<FolderId, fs::path>> above;
    fs::path below = real.filename();
    for (fs::path a = real.parent_path(); !a.empty(); a = a.parent_path()) {
        if (FolderId id; IdOfFolder(a, id)) above.emplace_back(id, below);
        if (a == a.parent_path()) break;
        below = a.filename() / below;
    }
    std::size_t nearest = above.size();
    fs::path folder;
    bool inSpared = false;
    const auto consider = [&](const fs::path& f) {
        FolderId id;
        if (!IdOfFolder(f, id)) return;
        for (std::size_t k = 0; k < nearest; ++k)
            if (above[k].first == id) {
                nearest = k;
                folder = f;
                inSpared = !spared.empty() && Within(f, spared);
                return;
            }
    };
    consider(root);
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) consider(it->path());
    if (nearest == above.size() || inSpared) return {};
    return folder / above[nearest].second;
}

}  // namespace

fs::path FileOfTree(const fs::path& tree, const fs::path& file, const fs::path& except) {
    if (tree.empty() || file.empty()) return {};
    const fs::path root = CanonicalFolder(tree);
    fs::path spared = CanonicalFolder(except);
    if (!spared.empty() && !Within(spared, root)) spared.clear();
    if (spared == root) return {};
    fs::path target;
    int err = 0;
    if (!ResolveLinks(file, target, err)) target = file;
    const fs::path real = RealFolderPath(target);
    if (Within(real, root) && (spared.empty() || !Within(real, spared))) return real;
    if (const fs::path through = TreeFileThroughFolder(root, spared, real); !through.empty())
        return through;
    // A hard link of a file of the tree: the same file.
    struct stat st {};
    if (::stat(real.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return {};
    std::error_code ec;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!spared.empty() && it->path() == spared) {
            it.disable_recursion_pending();
            continue;
        }
        struct stat other {};
        if (::lstat(it->path().c_str(), &other) == 0 && S_ISREG(other.st_mode) &&
            other.st_dev == st.st_dev && other.st_ino == st.st_ino)
            return it->path();
    }
    return {};
}

std::error_code ReadOnlyTreeError() { return {1, Guard()}; }

bool MayWrite(const fs::path& file, std::error_code& ec) {
    ec.clear();
    TreeGuard guard;
    {
        const std::lock_guard<std::mutex> lock(TreeMutex());
        guard = TreeStore();
    }
    if (FileOfTree(guard.tree, file, guard.except).empty()) return true;
    ec = ReadOnlyTreeError();
    return false;
}

fs::path AtomicTempPath(const fs::path& file) {
    const std::string suffix = std::string(kTempTag) + HostTag() + "-" +
                               std::to_string(static_cast<long>(::getpid())) +
                               std::string(kTempEnd);
    std::string name = file.filename().string();
    // A long name is shortened so the temporary name stays a valid one.
    if (1 + name.size() + suffix.size() > kMaxFileName)
        name.resize(kMaxFileName > 1 + suffix.size() ? kMaxFileName - 1 - suffix.size() : 1);
    fs::path tmp = file;
    tmp.replace_filename("." + name + suffix);
    return tmp;
}

int RemoveStaleTemporaries(const fs::path& folder) {
    constexpr long kWriteGraceSeconds = 10;        // a save in progress is never older
    constexpr long kAbandonedSeconds = 24 * 3600;  // no save lasts a day
    int removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
    if (ec) return 0;
    const std::time_t now = std::time(nullptr);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        std::string host;
        long pid = 0;
        if (!ParseTempName(p.filename().string(), host, pid)) continue;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        const long age = static_cast<long>(now - st.st_mtime);
        bool stale = age > kAbandonedSeconds;
        if (!stale && age > kWriteGraceSeconds && host == HostTag() &&
            pid != static_cast<long>(::getpid())) {
            // The writer on this machine has ended without renaming it.
            stale = ProcessEnded(pid);
        }
        if (stale && ::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}

int RemoveAbandonedTemporaries(const fs::path& file) {
    // The name part every temporary of `file` begins with (shortened as
    // AtomicTempPath shortens it).
    const std::string own = AtomicTempPath(file).filename().string();
    const std::string prefix = own.substr(0, own.rfind(kTempTag));
    int removed = 0;
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    fs::directory_iterator it(folder, ec);
    if (ec) return 0;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        const std::string name = p.filename().string();
        std::string host;
        long pid = 0;
        if (!ParseTempName(name, host, pid) || host != HostTag() ||
            pid == static_cast<long>(::getpid()) || name.rfind(kTempTag) != prefix.size() ||
            name.compare(0, prefix.size(), prefix) != 0)
            continue;
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (!ProcessEnded(pid)) continue;  // still runs
        if (::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}

namespace {

// Writes content to tmp, a new file, and flushes it to the disk; mode, when
// not negative, becomes its permissions. 0 or the errno of the failure; on
// failure tmp is gone.
int WriteTemporary(const fs::path& tmp, std::string_view content, int mode) {
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(tmp.c_str()) != 0)
        return errno;
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int err = 0;
    if (mode >= 0) (void)::fchmod(fd, static_cast<mode_t>(mode));
    for (std::size_t done = 0; done < content.size() && !err;) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            err = n < 0 ? errno : ENOSPC;
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (err) ::unlink(tmp.c_str());
    return err;
}

// Writes all of content at the start of the open file fd and cuts it there.
int Overwrite(int fd, std::string_view content) {
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n =
            ::pwrite(fd, content.data() + done, content.size() - done, static_cast<off_t>(done));
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (!(n < 0 && errno == EINTR))
            return n < 0 ? errno : ENOSPC;
    }
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) return errno;
    return ::fsync(fd) != 0 ? errno : 0;
}

// A file with more than one hard link keeps its identity, so that every
// name shows the new content: the content is written in place. It is first
// written in full to tmp, so a full disk is found before the file is
// touched; a failure of the copy puts the old content back.
int WriteInPlace(const fs::path& file, const fs::path& tmp, std::string_view content) {
    if (int err = WriteTemporary(tmp, content, -1)) return err;
    ::unlink(tmp.c_str());  // its room is needed if the file grows
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno;
    std::string old;
    char buf[65536];
    int err = 0;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n > 0) {
            old.append(buf, static_cast<std::size_t>(n));
            at += n;
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            break;
        }
    }
    if (!err) {
        err = Overwrite(fd, content);
        if (err) (void)Overwrite(fd, old);
    }
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

}  // namespace

bool WriteFileAtomic(const fs::path& requested, std::string_view content, std::error_code& ec) {
    ec.clear();
    const auto fail = [&ec](int err) {
        ec.assign(err ? err : EIO, std::generic_category());
        return false;
    };
    if (requested.filename().empty()) return fail(EISDIR);
    if (!MayWrite(requested, ec)) return false;
    fs::path file;
    if (int err = 0; !ResolveLinks(requested, file, err)) return fail(err);
    // One temporary name per target and process: a save that was killed
    // leaves at most this file, removed by a later save into the folder.
    const fs::path tmp = AtomicTempPath(file);
    // A file that is replaced keeps its permissions.
    struct stat st {};
    int mode = -1;
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        if (S_ISREG(st.st_mode) && st.st_nlink > 1) {
            if (int err = WriteInPlace(file, tmp, content)) return fail(err);
            RemoveStaleTemporaries(file.parent_path());
            return true;
        }
        mode = static_cast<int>(st.st_mode & 07777);
    }
    if (int err = WriteTemporary(tmp, content, mode)) return fail(err);
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail(err);
    }
    RemoveStaleTemporaries(file.parent_path());
    return true;
}

bool WriteNewFileAtomic(const fs::path& file, std::string_view content, std::error_code& ec) {
    ec.clear();
    const auto fail = [&ec](int err) {
        ec.assign(err ? err : EIO, std::generic_category());
        return false;
    };
    if (file.filename().empty()) return fail(EISDIR);
    if (!MayWrite(file, ec)) return false;
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0) return fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
    const fs::path tmp = AtomicTempPath(file);
    if (int err = WriteTemporary(tmp, content, -1)) return fail(err);
    // A hard link appears whole and only where no file of the name exists.
    int err = ::link(tmp.c_str(), file.c_str()) == 0 ? 0 : errno;
    if (err && err != EEXIST) {
        // Without hard links: the name is taken first, then the content moved onto it.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        err = fd < 0 ? errno : 0;
        if (fd >= 0) ::close(fd);
        if (!err && ::rename(tmp.c_str(), file.c_str()) != 0) {
            err = errno;
            ::unlink(file.c_str());
        }
    }
    ::unlink(tmp.c_str());
    if (err) return fail(err);
    RemoveStaleTemporaries(file.parent_path());
    return true;
}

bool SyncFile(const fs::path& file, std::error_code& ec) {
    ec.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (!err && ::fsync(fd) != 0) err = errno;
    if (fd >= 0) ::close(fd);
    if (err) ec.assign(err, std::generic_category());
    return !err;
}

std::string SystemErrorText(const std::error_code& ec) {
    if (ec == ReadOnlyTreeError()) return "Datei des Programmordners, der nur gelesen wird";
    if (ec.category() == std::generic_category() || ec.category() == std::system_category()) {
        switch (ec.value()) {
            case ENOSPC:
                return "Kein Speicherplatz auf dem Gerät";
            case EDQUOT:
                return "Speicherkontingent überschritten";
            case EACCES:
            case EPERM:
                return "Zugriff verweigert";
            case EROFS:
                return "Schreibgeschütztes Dateisystem";
            case ENOENT:
                return "Ordner oder Datei nicht gefunden";
            case ENOTDIR:
                return "Ein Teil des Pfades ist kein Ordner";
            case EISDIR:
                return "Unter diesem Namen steht ein Ordner";
            case EFBIG:
                return "Datei zu groß";
            case ENAMETOOLONG:
                return "Dateiname zu lang";
            case EIO:
                return "Ein-/Ausgabefehler";
            case EBUSY:
            case ETXTBSY:
                return "Datei oder Gerät belegt";
            case EEXIST:
                return "Datei existiert bereits";
            case EMFILE:
            case ENFILE:
                return "Zu viele offene Dateien";
            case ELOOP:
                return "Zu viele symbolische Verknüpfungen";
            case EXDEV:
                return "Ziel liegt auf einem anderen Dateisystem";
            case EINVAL:
                return "Ungültiger Dateiname";
            default:
                break;
        }
    }
    return "Systemfehler " + std::to_string(ec.value());
}

std::string WriteFailureReason(const fs::path& file, const std::error_code& ec) {
    if (ec != ReadOnlyTreeError()) return ec ? SystemErrorText(ec) : std::string("Schreibfehler");
    TreeGuard guard;
    {
        const std::lock_guard<std::mutex> lock(TreeMutex());
        guard = TreeStore();
    }
    const fs::path written = FileOfTree(guard.tree, file, guard.except);
    return "Sie ist " + (written.empty() ? file : written).string() + " im Programmordner " +
           guard.tree.string() + ", der nur gelesen wird";
}

std::string WriteFailureText(const fs::path& file, const std::error_code& ec) {
    return "Die Datei " + file.string() + " konnte nicht geschrieben werden:\r\n" +
           WriteFailureReason(file, ec) + ".";
}

std::string JoinCrlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

std::vector<fs::path> FilesNamedNoCase(const fs::path& folder, const std::string& name) {
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return s;
    };
    const std::string want = lower(name);
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc) && lower(it->path().filename().string()) == want)
            found.push_back(it->path());
    }
    return found;
}

fs::path FindFileNoCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::vector<fs::path> found = FilesNamedNoCase(folder, name);
    return found.empty() ? fs::path() : found.front();
}

fs::path FindFileNoCase(const fs::path& file) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) return file;
    return FindFileNoCase(file.has_parent_path() ? file.parent_path() : fs::path("."),
                          file.filename().string());
}

void RemoveFileNoCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    for (const auto& p : FilesNamedNoCase(folder, name)) fs::remove(p, ec);
}

}  // namespace common
