// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

// Gives a test a uniquely named folder on disk and clears it away again. The constructor stores
// the name mkdtemp made in FRoot, and the other members build their paths from it and hand the
// full path back for the test to use. Only the constructor throws for a failed system call; later
// failures are recorded as Google Test failures and the call still returns. Chain works through
// open descriptors instead of whole paths, and FileAt is meant for use in its callback.
TTempTree::TTempTree() {
    const std::string name = (fs::temp_directory_path() / "kestrova-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in NUL.
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::runtime_error("no temporary folder: " + std::string(std::strerror(errno)));
    FRoot = buffer.data();
}

TTempTree::~TTempTree() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of
    // the destructor.
    fs::remove_all(FRoot, ignored);
}

std::string TTempTree::Path(const std::string& relative) const {
    return FRoot + "/" + relative;
}

std::string TTempTree::File(const std::string& relative, const std::string& bytes) {
    const std::string path = Path(relative);
    std::error_code error;
    // The error isn't looked at here: if the folders are missing, the open below fails and reports
    // it.
    fs::create_directories(fs::path(path).parent_path(), error);
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        ADD_FAILURE() << "cannot make " << path << ": " << std::strerror(errno);
        return path;
    }
    // write may take fewer bytes than asked: if 4 of 10 go through, the next round asks for the
    // other 6. Empty bytes skip the loop and leave an empty file.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written <= 0) {
            ADD_FAILURE() << "cannot write " << path << ": " << std::strerror(errno);
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    ::close(fd);
    return path;
}

std::string TTempTree::Folder(const std::string& relative) {
    const std::string path = Path(relative);
    std::error_code error;
    // A folder that is already there is no error.
    fs::create_directories(path, error);
    EXPECT_FALSE(error) << "cannot make " << path << ": " << error.message();
    return path;
}

// Unlike File and Folder, this doesn't make the folders above the link; they must exist.
std::string TTempTree::Link(const std::string& target, const std::string& relative) {
    const std::string path = Path(relative);
    std::error_code error;
    fs::create_symlink(target, path, error);
    EXPECT_FALSE(error) << "cannot link " << path << ": " << error.message();
    return path;
}

void TTempTree::SetModified(const std::string& path, std::int64_t seconds) {
    // The first entry is the access time, the second the modification time.
    const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                               {static_cast<time_t>(seconds), 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0)
        << path << ": " << std::strerror(errno);
}

std::string TTempTree::Chain(
    int levels, const std::function<void(int folderFd, int level, const std::string& path)>& fill) {
    std::string path = FRoot;
    int fd = ::open(FRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "cannot open " << FRoot << ": " << std::strerror(errno);
        return path;
    }
    // The way out sits between fill and mkdirat, so 2 levels call fill for levels 0, 1 and 2 but
    // make two folders. As the test is for equality, levels must not be negative.
    for (int level = 0;; ++level) {
        if (fill)
            fill(fd, level, path);
        if (level == levels)
            break;
        // An existing "d" is accepted, so a second call can walk down the same chain.
        if (::mkdirat(fd, "d", 0755) != 0 && errno != EEXIST) {
            ADD_FAILURE() << "cannot make level " << level + 1 << ": " << std::strerror(errno);
            break;
        }
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        // Taken over before the check: if the open failed, fd is now negative and the close after
        // the loop is skipped. The path grows only after a successful open, so it names the last
        // folder entered.
        fd = next;
        if (fd < 0) {
            ADD_FAILURE() << "cannot open level " << level + 1 << ": " << std::strerror(errno);
            break;
        }
        path += "/d";
    }
    if (fd >= 0)
        ::close(fd);
    return path;
}

void TTempTree::FileAt(int folderFd, const std::string& name) {
    const int fd = ::openat(folderFd, name.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "x", 1) != 1)
        ADD_FAILURE() << "cannot make " << name << ": " << std::strerror(errno);
    if (fd >= 0)
        ::close(fd);
}
