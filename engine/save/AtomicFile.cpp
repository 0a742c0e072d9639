#include "engine/save/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace eng {
namespace {

std::string Describe(std::string_view what, const std::filesystem::path& path, int error) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(error);
    return text;
}

std::string WriteAndSync(const std::filesystem::path& path, std::string_view contents) {
    // A new file of our own: never through a link or into a FIFO left in its place (see the caller).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return Describe("cannot create", path, errno);
    int error = WriteAll(fd, contents);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // close() can report a delayed write error (NFS, quotas), so it counts too.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return Describe("cannot write", path, error);
    return {};
}

// Best effort: some file systems refuse to fsync a directory, and the rename has happened anyway.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string KeepBackup(const std::filesystem::path& target, const std::filesystem::path& backup) {
    if (std::string error = RemoveFileIfPresent(backup); !error.empty()) return error;
    if (::link(target.c_str(), backup.c_str()) == 0) return {};
    if (errno == ENOENT) return {};  // no previous copy to keep
    // File systems without hard links: fall back to a copy.
    std::error_code ec;
    std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) return "cannot keep " + backup.string() + ": " + ec.message();
    return {};
}

}  // namespace

int WriteAll(int fd, std::string_view contents, std::size_t* written) {
    std::size_t done = 0;
    int error = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (written) *written = done;
    return error;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& target, std::string_view contents,
                                      bool keepBackup) {
    AtomicWriteResult result;
    const std::filesystem::path folder = target.parent_path();
    std::error_code ec;
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            result.error = "cannot create the folder " + folder.string() + ": " + ec.message();
            return result;
        }
    }

    const std::filesystem::path temporary = WithSuffix(target, ".tmp");
    // Whatever a stopped run or anyone else left there goes: writing through a stray link would
    // overwrite another file, and opening a FIFO would wait for ever.
    ::unlink(temporary.c_str());
    result.error = WriteAndSync(temporary, contents);
    if (!result.Ok()) {
        ::unlink(temporary.c_str());
        return result;
    }
    if (keepBackup) result.backupError = KeepBackup(target, WithSuffix(target, ".bak"));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        result.error = Describe("cannot replace", target, errno);
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return result;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& contents, bool& missing,
                   std::string& error, std::size_t maxBytes) {
    missing = false;
    contents.clear();
    // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: a part of the folder path is a plain file, so the file cannot exist either.
        if (errno == ENOENT || errno == ENOTDIR) {
            missing = true;
        } else {
            error = Describe("cannot open", path, errno);
        }
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = Describe("cannot inspect", path, errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = path.string() + " is too large (" + std::to_string(info.st_size) + " bytes)";
        ::close(fd);
        return false;
    }
    char buffer[16384];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            error = Describe("cannot read", path, errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        // The file may grow while it is read.
        if (contents.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = path.string() + " is too large (over " + std::to_string(maxBytes) + " bytes)";
            ::close(fd);
            contents.clear();
            return false;
        }
        contents.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

std::string RemoveFileIfPresent(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return {};
    return Describe("cannot remove", path, errno);
}

}  // namespace eng
