#include "textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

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

fs::path AtomicTempPath(const fs::path& file) {
    fs::path tmp = file;
    tmp.replace_filename("." + file.filename().string() + ".tmp");
    return tmp;
}

bool WriteFileAtomic(const fs::path& file, std::string_view content, std::error_code& ec) {
    ec.clear();
    const auto fail = [&ec](int err) {
        ec.assign(err ? err : EIO, std::generic_category());
        return false;
    };
    if (file.filename().empty()) return fail(EISDIR);
    // One temporary name per target: a save that was killed leaves at most
    // this file, which the next save of the same target replaces.
    const fs::path tmp = AtomicTempPath(file);
    struct stat st {};
    if (::lstat(tmp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && ::unlink(tmp.c_str()) != 0)
        return fail(errno);
    // A file that is replaced keeps its permissions.
    bool replaces = false;
    if (::stat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return fail(EISDIR);
        replaces = true;
    }
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return fail(errno);
    int err = 0;
    if (replaces) (void)::fchmod(fd, st.st_mode & 07777);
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
    if (!err && ::rename(tmp.c_str(), file.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return fail(err);
    }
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

std::string WriteFailureText(const fs::path& file, const std::error_code& ec) {
    return "Die Datei " + file.string() + " konnte nicht geschrieben werden:\r\n" +
           (ec ? SystemErrorText(ec) : std::string("Schreibfehler")) + ".";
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

}  // namespace common
