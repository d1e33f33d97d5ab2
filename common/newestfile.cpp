/*
 * Among the files FilesNamedNoCase yields for a folder and name, picks the one written last.
 */
#include "common/newestfile.h"

#include "common/textfile.h"

namespace common {

std::filesystem::path NewestFileNoCase(const std::filesystem::path& folder,
                                       const std::string& name) {
    namespace fs = std::filesystem;
    fs::path best;
    fs::file_time_type bestTime{};
    for (const fs::path& file : FilesNamedNoCase(folder, name)) {
        std::error_code ec;
        const fs::file_time_type t = fs::last_write_time(file, ec);
        // A file whose time cannot be read is passed over; the search goes on.
        if (ec) continue;
        // Of equal times the first one listed stays.
        if (best.empty() || t > bestTime) {
            best = file;
            bestTime = t;
        }
    }
    return best;
}

}  // namespace common
