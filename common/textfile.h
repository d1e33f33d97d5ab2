#pragma once
// Text-file helpers shared by the three programs: line reading (CRLF or LF),
// writing through a temporary file and rename, case-blind lookup. Bytes pass
// unchanged; the code page of a file's texts is its reader's and writer's business.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace common {

// Reads all lines of a file; a trailing CR is dropped from every line.
// Returns false when the file cannot be opened or read.
bool ReadTextLines(const std::filesystem::path& file, std::vector<std::string>& lines);

// The folder tree no write of this process may change: the program folder,
// with its subfolders. Set once at start-up by each program; an empty path
// protects nothing, and a folder `except` within the tree stays writable.
// WriteFileAtomic, WriteNewFileAtomic and every writer that asks MayWrite
// refuse a file of the tree, whatever name, symbolic link, linked or mounted
// folder or hard link leads to it, with ReadOnlyTreeError(). `except` counts
// by its path only: the tree mounted elsewhere is no work folder in it.
void SetReadOnlyTree(const std::filesystem::path& folder, const std::filesystem::path& except = {});
// Protects programFolder (SetReadOnlyTree). A work folder, where the program
// writes its files, that the user has placed in it stays writable; when it is
// the program folder itself, nothing is protected.
void ProtectProgramFolder(const std::filesystem::path& programFolder,
                          const std::filesystem::path& workFolder);
// The protected tree (canonical), empty when none.
std::filesystem::path ReadOnlyTree();
// The file of `tree` (a folder), outside its subfolder `except`, that a write
// to `file` would change: `file` itself, or the file its symbolic links lead
// to, when it lies there (also through a linked folder, or a folder that is
// one of the tree by its device and inode, as a bind mount shows it); else
// the file there it is a hard link of. Empty when the write changes nothing
// of the tree.
std::filesystem::path FileOfTree(const std::filesystem::path& tree,
                                 const std::filesystem::path& file,
                                 const std::filesystem::path& except = {});
// The error of a write refused for the protected tree.
std::error_code ReadOnlyTreeError();
// False (ec = ReadOnlyTreeError()) when a write to `file` would change a file
// of the protected tree.
bool MayWrite(const std::filesystem::path& file, std::error_code& ec);

// Writes content to a temporary file beside the target (AtomicTempPath),
// flushes it to the disk and renames it over the target; on any failure the
// target is left as it was and the temporary file is removed. A replaced
// file keeps its permissions. A target that is a symbolic link stays one:
// the file it names is replaced. After a write the folder's stale temporary
// files are removed (RemoveStaleTemporaries). A file with more than one hard
// link keeps its identity, so every name shows the new content: the content
// is written in full to the temporary file first (a full disk leaves the
// file as it was), then copied into the file, whose old content comes back
// when the copy fails; only a crash during that copy can leave it incomplete.
// A file of the protected tree is never written (MayWrite).
// Returns false on failure.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content);
// The same; ec receives the cause of a failure.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view content,
                     std::error_code& ec);

// Writes content as a new file: it appears whole under its name, and only
// when no file of that name exists (else EEXIST, EISDIR for a folder, and
// nothing is written); never replaces a file another program created meanwhile.
bool WriteNewFileAtomic(const std::filesystem::path& file, std::string_view content,
                        std::error_code& ec);

// Flushes a file that was written through a stream to the disk (fsync), so
// that a rename after it never leaves an empty file behind a crash.
bool SyncFile(const std::filesystem::path& file, std::error_code& ec);

// The file a write to `file` replaces: the symbolic links of its last
// component followed; `file` itself when they loop or cannot be read.
std::filesystem::path WriteTarget(const std::filesystem::path& file);

// The temporary file of a write to file by this process, in the same folder:
// ".<name>.ostrel-<host>-<pid>.tmp" (host: this machine's name, letters,
// digits and "-" only; a very long name is shortened to fit).
std::filesystem::path AtomicTempPath(const std::filesystem::path& file);

// Removes the temporary files of writes that never finished (a program
// killed while it saved) from folder and returns their count. Only regular
// files named as AtomicTempPath names them count, and only when their writer
// is known to be gone: a process of this machine that no longer exists and
// a file untouched for more than 10 seconds, or a file untouched for a day
// (another machine's, or a process id used again). Other files, links and
// folders are never touched.
int RemoveStaleTemporaries(const std::filesystem::path& folder);

// Removes the temporary files that writes of `file` left when their process
// on this machine was killed (AtomicTempPath's names for `file`, of a process
// id that no longer runs or has ended unwaited for), whatever their age, and
// returns their count. For a program that writes `file` and starts anew: the
// file of a writer that still runs, this process's own, another machine's and
// every other file stay.
int RemoveAbandonedTemporaries(const std::filesystem::path& file);

// A system error (errno) in German words, e.g. "Kein Speicherplatz auf dem Gerät".
std::string SystemErrorText(const std::error_code& ec);
// The cause of a failed write of file in German: SystemErrorText, or for the
// protected tree the file of the tree that the write would change.
std::string WriteFailureReason(const std::filesystem::path& file, const std::error_code& ec);
// "Die Datei <file> konnte nicht geschrieben werden:" and WriteFailureReason.
std::string WriteFailureText(const std::filesystem::path& file, const std::error_code& ec);

// Joins lines with CRLF, each line terminated.
std::string JoinCrlf(const std::vector<std::string>& lines);

// The file look-up of the three programs: Linux names are case-sensitive,
// the exchange files are spelt differently on their two sides.
// Every regular file of folder (the current folder when empty) whose name
// equals `name` ignoring ASCII case, in directory order.
std::vector<std::filesystem::path> FilesNamedNoCase(const std::filesystem::path& folder,
                                                    const std::string& name);
// Finds a file named like `name` (ignoring case) in folder; returns the real
// path or an empty path when there is none. An exact match wins.
std::filesystem::path FindFileNoCase(const std::filesystem::path& folder, const std::string& name);
// The same for a file path: the path itself when it names a regular file,
// else a file of its folder named like it; empty when there is none.
std::filesystem::path FindFileNoCase(const std::filesystem::path& file);
// Removes every file of folder named like `name` (ignoring case).
void RemoveFileNoCase(const std::filesystem::path& folder, const std::string& name);

}  // namespace common
