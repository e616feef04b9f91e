// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FileIo.h"

#include "core/text/Exceptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// Closes a descriptor on every way out of a scope.
class TFd {
public:
    explicit TFd(int fd) : FFd(fd) {}
    ~TFd() {
        if (FFd >= 0)
            ::close(FFd);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }
    void Reset(int fd) {
        if (FFd >= 0)
            ::close(FFd);
        FFd = fd;
    }

private:
    int FFd;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save really replaces: every link followed to its final target, which need not
// exist yet (a dangling link gets its target created).
std::string FinalTarget(const std::string& path) {
    std::string at = path;
    std::vector<char> buffer(4096);
    for (int hops = 0; hops < 40; ++hops) {
        ssize_t got = ::readlink(at.c_str(), buffer.data(), buffer.size());
        while (got >= 0 && static_cast<std::size_t>(got) == buffer.size()) {
            buffer.resize(buffer.size() * 2);
            got = ::readlink(at.c_str(), buffer.data(), buffer.size());
        }
        if (got < 0)
            return at; // not a link, or nothing there: this is the file to write
        std::string to(buffer.data(), static_cast<std::size_t>(got));
        at = to.front() == '/' ? to : FolderOf(at) + "/" + to;
    }
    throw EInOutError(OsErrorText(ELOOP));
}

void WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(OsErrorText(errno));
        }
        done += static_cast<std::size_t>(put);
    }
}

// Gives the unnamed file open at fd the name temp. A leftover of a save that was killed at
// just that moment is in the way: it is taken away and the link tried once more.
int LinkUnnamed(int fd, const std::string& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // Without /proc, the descriptor itself can be linked where the process may do so.
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, temp.c_str(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
        ::unlink(temp.c_str());
    }
    return EEXIST;
}

enum class TCreateFailure { CannotCreate, SystemText };

void Replace(const std::string& path, std::string_view bytes, TCreateFailure failure,
             TLinkAtPath link) {
    const auto refuse = [&path, failure](int error) {
        if (failure == TCreateFailure::SystemText && error != 0)
            throw EInOutError(OsErrorText(error));
        throw EFCreateError(CannotCreateFileText(path));
    };
    const std::string target = link == TLinkAtPath::Follow ? FinalTarget(path) : path;
    const std::string folder = FolderOf(target);
    const std::string temp = SaveTempName(target);

    struct stat old {};
    // A link that is to be replaced is no file of ours to keep the permissions of; the rename
    // takes the link's name and leaves what it pointed to alone.
    const bool exists = ::lstat(target.c_str(), &old) == 0 && !S_ISLNK(old.st_mode);
    if (exists && !S_ISREG(old.st_mode))
        refuse(0); // a folder, FIFO or device is never replaced by a file
    // A file without its owner's write bit is read-only to everybody, as it would be for an
    // administrator on the desktop the program was first made for; root's bypass of the mode
    // is no reason to replace it.
    if (exists && ((old.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0))
        refuse(EACCES);

    // A new file gets rw-rw-rw- less the umask, as the kernel applies it to the open.
    bool named = false;
    TFd fd(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd.Get() < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one instead, removed on every failure.
        ::unlink(temp.c_str());
        fd.Reset(::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
        named = true;
    }
    if (fd.Get() < 0)
        refuse(errno);
    try {
        if (exists) {
            // Root saving a user's file gives it back to that user; anyone else cannot, and the
            // new file is then theirs with the old permissions.
            if (::geteuid() == 0 && ::fchown(fd.Get(), old.st_uid, old.st_gid) != 0) {
                // Still the user's bytes; only the owner differs.
            }
            ::fchmod(fd.Get(), old.st_mode & 07777);
        }
        WriteAll(fd.Get(), bytes);
        if (::fdatasync(fd.Get()) != 0)
            throw EInOutError(OsErrorText(errno));
        if (named && ::close(fd.Release()) != 0)
            throw EInOutError(OsErrorText(errno));
        if (!named) {
            // Named and renamed straight after each other: the moment a kill could leave the
            // name behind is as short as it can be.
            if (const int error = LinkUnnamed(fd.Get(), temp))
                throw EInOutError(OsErrorText(error));
            named = true;
        }
        if (::rename(temp.c_str(), target.c_str()) != 0)
            throw EInOutError(OsErrorText(errno));
    } catch (...) {
        if (named)
            ::unlink(temp.c_str());
        throw;
    }
    // The rename itself reaches the disk with the folder; a failure here loses nothing that the
    // next save would not write again.
    TFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() >= 0)
        ::fsync(dir.Get());
}

} // namespace

TReadableFile OpenRegularFile(const std::string& path, TOpenFailure failure) {
    struct stat info {};
    // Looked at before opening: opening a FIFO waits for a writer, and opening a device can act
    // on it.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw EFOpenError(CannotOpenFileText(path));
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) {
        if (failure == TOpenFailure::SystemText)
            throw EInOutError(OsErrorText(errno));
        throw EFOpenError(CannotOpenFileText(path));
    }
    // Something else may have been put in its place between the two looks.
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EFOpenError(CannotOpenFileText(path));
    return {fd.Release(), static_cast<std::uint64_t>(info.st_size)};
}

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    const TReadableFile file = OpenRegularFile(path, TOpenFailure::CannotOpen);
    TFd fd(file.Fd);
    std::string content;
    content.reserve(static_cast<std::size_t>(file.Size));
    char buffer[65536];
    while (content.size() < file.Size) {
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(sizeof buffer, file.Size - content.size()));
        const ssize_t got = ::read(fd.Get(), buffer, want);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(OsErrorText(errno));
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

void ReplaceFile(const std::string& path, std::string_view bytes, TLinkAtPath link) {
    Replace(path, bytes, TCreateFailure::CannotCreate, link);
}

void ReplaceTextFile(const std::string& path, std::string_view bytes, TLinkAtPath link) {
    Replace(path, bytes, TCreateFailure::SystemText, link);
}

std::string SaveTempName(const std::string& path) {
    // A short name whatever the target's length, so a name of 255 bytes can still be replaced;
    // fixed for each target, so a leftover is found again. FNV-1a over the target's name.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char byte : NameOf(path)) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    const std::string folder = FolderOf(path);
    return (folder == "/" ? std::string() : folder) + "/.~" + hex + ".saving";
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DeleteFileIfExists(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}
