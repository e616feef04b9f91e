// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FindFile.h"

#include "core/fs/PathParts.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {

TFindData::TTime FromTimestamp(const struct statx_timestamp& time) {
    return {time.tv_sec, static_cast<long>(time.tv_nsec)};
}

// What name names in the folder open as folderFd (AT_FDCWD: name is a path), through a link
// when the link leads somewhere; a link that points nowhere is found as itself. An empty name is
// the folder itself.
bool StatEntryAt(int folderFd, const char* name, unsigned mask, struct statx& info) {
    const int empty = name[0] == '\0' ? AT_EMPTY_PATH : 0;
    return statx(folderFd, name, empty, mask, &info) == 0 ||
           statx(folderFd, name, empty | AT_SYMLINK_NOFOLLOW, mask, &info) == 0;
}

// StatEntryAt of a path of any length: one the system takes at once as it stands, a longer one
// relative to its folder, opened in pieces.
bool StatEntry(const std::string& path, unsigned mask, struct statx& info) {
    if (path.size() < PATH_MAX)
        return StatEntryAt(AT_FDCWD, path.c_str(), mask, info);
    const std::size_t delimiter = path.rfind(PathDelim);
    const int folderFd = OpenFolder(path.substr(0, delimiter + 1), O_PATH);
    if (folderFd < 0)
        return false;
    const bool found = StatEntryAt(folderFd, path.c_str() + delimiter + 1, mask, info);
    close(folderFd);
    return found;
}

TFindData FindDataOf(const struct statx& info, std::string name) {
    TFindData data;
    data.Name = std::move(name);
    const mode_t mode = info.stx_mode;
    if (S_ISDIR(mode))
        data.Attributes |= faDirectory;
    else if (S_ISREG(mode))
        data.Attributes |= faArchive;
    else if (!S_ISLNK(mode))
        data.Attributes |= faSysFile;
    if (!(mode & S_IWUSR))
        data.Attributes |= faReadOnly;
    if (!data.Name.empty() && data.Name[0] == '.')
        data.Attributes |= faHidden;
    data.Size = S_ISDIR(mode) ? 0 : static_cast<std::int64_t>(info.stx_size);
    data.CreationTime =
        FromTimestamp((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime);
    data.LastAccessTime = FromTimestamp(info.stx_atime);
    data.LastWriteTime = FromTimestamp(info.stx_mtime);
    data.Device = (std::uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    data.Inode = info.stx_ino;
    return data;
}

unsigned char FoldedCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

bool FolderNameLess(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char left = FoldedCase(a[i]);
        const unsigned char right = FoldedCase(b[i]);
        if (left != right)
            return left < right;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

std::vector<std::size_t> FolderOrder(const std::vector<std::string_view>& names) {
    // The first eight folded bytes, big end first, decide most comparisons at once.
    struct TKey {
        std::uint64_t Prefix;
        std::size_t Index;
    };
    std::vector<TKey> keys(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint64_t prefix = 0;
        for (std::size_t b = 0; b < 8; ++b)
            prefix = (prefix << 8) | (b < names[i].size() ? FoldedCase(names[i][b]) : 0u);
        keys[i] = {prefix, i};
    }
    std::sort(keys.begin(), keys.end(), [&names](const TKey& a, const TKey& b) {
        if (a.Prefix != b.Prefix)
            return a.Prefix < b.Prefix;
        return FolderNameLess(names[a.Index], names[b.Index]);
    });
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].Index;
    return order;
}

int OpenFolder(const std::string& path, int flags) {
    flags |= O_DIRECTORY | O_CLOEXEC;
    if (path.size() < PATH_MAX)
        return open(path.c_str(), flags);
    // Pieces that end at a delimiter and fit the system's limit; no name is longer than a piece,
    // so a path that names a folder always splits.
    int fd = AT_FDCWD;
    std::size_t at = 0;
    const auto through = [&fd](int next) {
        if (fd != AT_FDCWD)
            close(fd);
        fd = next;
        return next >= 0;
    };
    while (path.size() - at >= PATH_MAX) {
        const std::size_t cut = path.rfind(PathDelim, at + PATH_MAX - 2);
        if (cut == std::string::npos || cut < at) {
            through(-1);
            errno = ENAMETOOLONG;
            return -1;
        }
        if (!through(openat(fd, path.substr(at, cut + 1 - at).c_str(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC)))
            return -1;
        // The next piece must not begin with a delimiter: it would name the root folder.
        at = path.find_first_not_of(PathDelim, cut);
        if (at == std::string::npos)
            at = path.size();
    }
    through(openat(fd, at == path.size() ? "." : path.c_str() + at, flags));
    return fd;
}

std::optional<TFindData> FindEntry(const std::string& path) {
    if (path.empty())
        return std::nullopt;
    struct statx info {};
    if (!StatEntry(path, STATX_BASIC_STATS | STATX_BTIME, info))
        return std::nullopt;
    return FindDataOf(info, NamePart(path));
}

std::optional<TFindData> FindEntryAt(int folderFd, const std::string& name) {
    if (name.empty())
        return std::nullopt;
    struct statx info {};
    if (!StatEntryAt(folderFd, name.c_str(), STATX_BASIC_STATS | STATX_BTIME, info))
        return std::nullopt;
    return FindDataOf(info, name);
}

TEntryKind FindEntryKind(const std::string& path) {
    if (path.empty())
        return TEntryKind::Missing;
    // Left unset: a call that succeeds fills it, and only then is it read.
    struct statx info;
    if (!StatEntry(path, STATX_TYPE, info))
        return TEntryKind::Missing;
    return S_ISDIR(info.stx_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

namespace {

std::vector<std::string> InFolderOrder(std::vector<std::string> names) {
    const std::vector<std::size_t> order =
        FolderOrder(std::vector<std::string_view>(names.begin(), names.end()));
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : order)
        sorted.push_back(std::move(names[i]));
    return sorted;
}

bool IsDotOrDotDot(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

} // namespace

std::optional<std::vector<std::string>> ListFolder(const std::string& path) {
    const int fd = OpenFolder(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::vector<std::string>> names = ListFolderAt(fd);
    close(fd);
    return names;
}

std::optional<std::vector<std::string>> ListFolderAt(int folderFd) {
    // A listing of its own: the caller's descriptor keeps its place and stays open.
    const int own = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (own < 0)
        return std::nullopt;
    DIR* folder = fdopendir(own);
    if (!folder) {
        close(own);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        if (!IsDotOrDotDot(entry->d_name))
            names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return InFolderOrder(std::move(names));
}

std::optional<std::vector<std::string>> ListSubFolders(const std::string& path) {
    const int fd = OpenFolder(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    DIR* folder = fdopendir(fd);
    if (!folder) {
        close(fd);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        if (IsDotOrDotDot(entry->d_name))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            isFolder = fstatat(fd, entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        if (isFolder)
            names.emplace_back(entry->d_name);
    }
    closedir(folder);
    return InFolderOrder(std::move(names));
}
