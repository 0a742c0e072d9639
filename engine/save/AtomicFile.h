#pragma once
// Crash-safe file replacement for the save files. A reader of `target` sees either the old contents or
// the new ones, never a mix, even if the program or the device dies half way:
//   1. write "<target>.tmp" in the same folder, fsync it;
//   2. optionally hard-link the current target as "<target>.bak" (the last good copy);
//   3. rename the temporary file over the target, fsync the folder.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

struct AtomicWriteResult {
    std::string error;        // empty when the new contents are in place
    std::string backupError;  // the last good copy could not be kept; the write itself went on
    bool Ok() const { return error.empty(); }
};

// Creates the folder when missing. With keepBackup the existing target becomes "<target>.bak".
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                      bool keepBackup);

// Save files are small; anything much larger is not one of ours, and reading it whole could exhaust
// the memory (a link to /dev/zero, say).
inline constexpr std::size_t kMaxReadBytes = std::size_t{16} << 20;

// The whole file. Returns false and sets missing (no such file or a dangling link) or error
// (anything else, including a file that is not a regular file or is larger than maxBytes). Never
// blocks on a FIFO.
bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, bool& missing,
                   std::string& error, std::size_t maxBytes = kMaxReadBytes);

// Writes all of contents to fd, going on after short writes and interrupts. Returns 0 or the errno of
// the failure; written (when given) is how much reached the file.
int WriteAll(int fd, std::string_view contents, std::size_t* written = nullptr);

// Removes the file if present; "not there" counts as success. Returns the reason on failure.
std::string RemoveFileIfPresent(const std::filesystem::path& path);

// "<path><suffix>", e.g. "IdleData.save" -> "IdleData.save.bak".
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

}  // namespace eng
