/*
 * Reads whole files into strings and replaces files through a temporary one renamed over the
 * target. Both replacing functions share one routine and differ only in the exception raised when
 * the temporary file cannot be created.
 */
#include "platform/fs/FileIo.h"

#include "platform/Exceptions.h"

#include <cerrno>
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
    // Gives up ownership: with -1 left behind, the destructor closes nothing.
    int Release() {
        const int fd = FFd;
        FFd = -1;
        return fd;
    }

private:
    int FFd;
};

} // namespace

std::optional<std::string> ReadFileIfExists(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    // Linux lets a folder be opened read-only, so the type from stat is checked as well.
    if (fd.Get() < 0 || S_ISDIR(info.st_mode))
        throw EFOpenError(CannotOpenFileText(path));
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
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

namespace {

enum class TCreateFailure { CannotCreate, SystemText };

void Replace(const std::string& path, std::string_view bytes, TCreateFailure failure) {
    std::vector<char> tempName(path.begin(), path.end());
    const std::string suffix = ".XXXXXX";
    // mkstemp writes the final name over the X's, hence the writable, NUL-terminated copy. Lying
    // beside the target keeps the rename within one folder.
    tempName.insert(tempName.end(), suffix.begin(), suffix.end());
    tempName.push_back('\0');
    TFd fd(::mkstemp(tempName.data()));
    if (fd.Get() < 0) {
        if (failure == TCreateFailure::SystemText)
            throw EInOutError(OsErrorText(errno));
        throw EFCreateError(CannotCreateFileText(path));
    }
    const std::string temp(tempName.data());
    // Takes the error by value because unlink may change errno.
    const auto fail = [&temp](int error) {
        ::unlink(temp.c_str());
        throw EInOutError(OsErrorText(error));
    };
    // Keep the permissions an existing file had; a new one gets the usual rw-r--r-- less umask.
    struct stat old {};
    // The umask can only be read by setting it, so it is put back at once. With 022, a new file
    // gets 0666 & ~022 = 0644.
    const mode_t umaskNow = ::umask(0);
    ::umask(umaskNow);
    ::fchmod(fd.Get(),
             ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~umaskNow));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        // A write may take only part: after 4 of 10 bytes, the next call starts at offset 4 with 6
        // left.
        done += static_cast<std::size_t>(put);
    }
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // incomplete content.
    if (::fsync(fd.Get()) != 0)
        fail(errno);
    // Released first so that the destructor does not close the same number twice, even when this
    // close fails.
    if (::close(fd.Release()) != 0)
        fail(errno);
    if (::rename(temp.c_str(), path.c_str()) != 0)
        fail(errno);
}

} // namespace

void ReplaceFile(const std::string& path, std::string_view bytes) {
    Replace(path, bytes, TCreateFailure::CannotCreate);
}

void ReplaceTextFile(const std::string& path, std::string_view bytes) {
    Replace(path, bytes, TCreateFailure::SystemText);
}

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool DeleteFileIfExists(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}
