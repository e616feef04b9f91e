#include "platform/fs/FolderWalk.h"

#include "platform/fs/FindFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Opening never blocks (a folder's name may have become a pipe's) and never takes a terminal.
constexpr int FolderOpenFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// Descriptors the walk keeps: every folder of the first levels, and then one in so many levels,
// so that a way back up is always near and a 100,000-deep tree stays far below the process's
// limit. Between those, only the folder being read holds one.
constexpr std::size_t ShallowLevels = 16;
constexpr std::size_t LevelsPerCheckpoint = 64;
constexpr std::size_t MaxCheckpoints = 200;

bool KeepsDescriptor(std::size_t level) {
    return level < ShallowLevels ||
           (level % LevelsPerCheckpoint == 0 && level / LevelsPerCheckpoint <= MaxCheckpoints);
}

struct TFolderId {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const TFolderId&) const = default;
};

struct TFolderIdHash {
    std::size_t operator()(const TFolderId& id) const {
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.Inode) *
                                              0x9E3779B97F4A7C15u ^
                                          static_cast<std::uint64_t>(id.Device));
    }
};

std::optional<TFolderId> IdOf(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0)
        return std::nullopt;
    return TFolderId{info.st_dev, info.st_ino};
}

struct TName {
    std::string Name;
    unsigned char Type = DT_UNKNOWN;
};

// The entries of the folder open as fd, sorted, or nothing when it cannot be read. fd stays open.
std::optional<std::vector<TName>> ReadNames(int fd) {
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return std::nullopt;
    DIR* folder = fdopendir(own);
    if (!folder) {
        close(own);
        return std::nullopt;
    }
    std::vector<TName> names;
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        names.push_back({name, entry->d_type});
    }
    const bool failed = errno != 0;
    closedir(folder);
    if (failed && names.empty())
        return std::nullopt;
    std::vector<std::string_view> views;
    views.reserve(names.size());
    for (const TName& name : names)
        views.emplace_back(name.Name);
    std::vector<TName> sorted;
    sorted.reserve(names.size());
    for (const std::size_t i : FolderOrder(views))
        sorted.push_back(std::move(names[i]));
    return sorted;
}

// Whether the mount of device is a devtmpfs, which reports itself as a tmpfs.
bool IsDevtmpfs(dev_t device) {
    std::ifstream mounts("/proc/self/mountinfo");
    const std::string number = std::to_string(major(device)) + ':' + std::to_string(minor(device));
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, deviceNumber;
        fields >> id >> parent >> deviceNumber;
        if (deviceNumber != number)
            continue;
        const std::size_t separator = line.find(" - ");
        if (separator != std::string::npos && line.compare(separator + 3, 9, "devtmpfs ") == 0)
            return true;
    }
    return false;
}

bool IsPseudoFileSystem(int fd, dev_t device) {
    struct statfs info {};
    if (fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case BPF_FS_MAGIC:
    case PSTOREFS_MAGIC:
    case EFIVARFS_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BINFMTFS_MAGIC:
    case NSFS_MAGIC:
        return true;
    case TMPFS_MAGIC:
        return IsDevtmpfs(device);
    default:
        return false;
    }
}

} // namespace

class TFolderWalk::TState {
public:
    explicit TState(TWalkSkips& skips) : FSkips(skips) {}

    TWalkEnd Run(const std::string& folder, const TWalkVisitor& visit) {
        const int fd = open(folder.c_str(), FolderOpenFlags);
        if (fd < 0)
            return TWalkEnd::Unlistable;
        const std::optional<TFolderId> id = IdOf(fd);
        if (!id) {
            close(fd);
            return TWalkEnd::Unlistable;
        }
        FPath = folder;
        if (FPath.empty() || FPath.back() != '/')
            FPath += '/';
        switch (Admit(fd, *id)) {
        case TAdmission::Enter:
            break;
        case TAdmission::Left:
            close(fd);
            return TWalkEnd::Finished;
        case TAdmission::Unreadable:
            close(fd);
            return TWalkEnd::Unlistable;
        }
        FLevels.clear();
        FLevels.push_back({fd, std::move(FNames), 0, FPath.size(), *id, true});
        const TWalkEnd end = Walk(visit);
        for (TLevel& level : FLevels)
            if (level.Fd >= 0)
                close(level.Fd);
        FLevels.clear();
        return end;
    }

private:
    struct TLevel {
        int Fd = -1; // -1 while the level is not being read and keeps no descriptor
        std::vector<TName> Names;
        std::size_t Next = 0;
        std::size_t PrefixLength = 0; // of FPath, up to and including this folder's "/"
        TFolderId Id;
        bool EnteredByName = false; // through a folder entry, not a link: its ".." is its parent
    };

    enum class TAdmission { Enter, Left, Unreadable };

    // Whether the folder open as fd is entered; when it is, its names are in FNames.
    TAdmission Admit(int fd, const TFolderId& id) {
        if (FEntered.count(id)) {
            ++FSkips.Repeated;
            return TAdmission::Left;
        }
        if (Pseudo(fd, id.Device)) {
            ++FSkips.PseudoFolders;
            return TAdmission::Left;
        }
        std::optional<std::vector<TName>> names = ReadNames(fd);
        if (!names)
            return TAdmission::Unreadable;
        FEntered.insert(id);
        // Names that can be listed but not looked up (no search right) cannot be added.
        if (!names->empty() && faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
            FSkips.Unreachable += names->size();
            names->clear();
        }
        FNames = std::move(*names);
        return TAdmission::Enter;
    }

    bool Pseudo(int fd, dev_t device) {
        const auto known = FPseudo.find(device);
        if (known != FPseudo.end())
            return known->second;
        const bool pseudo = IsPseudoFileSystem(fd, device);
        FPseudo.emplace(device, pseudo);
        return pseudo;
    }

    TWalkEnd Walk(const TWalkVisitor& visit) {
        while (!FLevels.empty()) {
            TLevel& top = FLevels.back();
            if (top.Next == top.Names.size()) {
                Leave();
                continue;
            }
            const TName& entry = top.Names[top.Next++];
            FPath.resize(top.PrefixLength);
            FPath += entry.Name;
            if (Visit(top.Fd, entry, visit) == TWalkStep::Stop)
                return TWalkEnd::Stopped;
        }
        return TWalkEnd::Finished;
    }

    TWalkStep Visit(int folderFd, const TName& entry, const TWalkVisitor& visit) {
        const char* name = entry.Name.c_str();
        bool byName = true;
        switch (entry.Type) {
        case DT_DIR:
            break;
        case DT_LNK:
        case DT_UNKNOWN: {
            struct stat info {};
            bool link = entry.Type == DT_LNK;
            if (!link) {
                if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                    ++FSkips.Unreachable;
                    return TWalkStep::Continue;
                }
                link = S_ISLNK(info.st_mode);
            }
            if (link && fstatat(folderFd, name, &info, 0) != 0) {
                // A link that points nowhere reports itself, as FindEntry does; one that is gone
                // since the listing cannot be added.
                if (fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                    return visit(FPath, TWalkEntry::File);
                ++FSkips.Unreachable;
                return TWalkStep::Continue;
            }
            if (!S_ISDIR(info.st_mode))
                return visit(FPath, TWalkEntry::File);
            byName = !link;
            break;
        }
        default:
            return visit(FPath, TWalkEntry::File);
        }
        return Enter(folderFd, name, byName, visit);
    }

    TWalkStep Enter(int folderFd, const char* name, bool byName, const TWalkVisitor& visit) {
        const int fd = openat(folderFd, name, FolderOpenFlags);
        if (fd < 0) {
            if (errno == ENOENT) { // gone since the listing
                ++FSkips.Unreachable;
                return TWalkStep::Continue;
            }
            return visit(FPath, TWalkEntry::UnlistableFolder);
        }
        const std::optional<TFolderId> id = IdOf(fd);
        const TAdmission admission = id ? Admit(fd, *id) : TAdmission::Unreadable;
        if (admission != TAdmission::Enter) {
            close(fd);
            return admission == TAdmission::Left ? TWalkStep::Continue
                                                 : visit(FPath, TWalkEntry::UnlistableFolder);
        }
        std::vector<TName> names = std::move(FNames);
        const TWalkStep step = visit(FPath, TWalkEntry::Folder);
        if (step != TWalkStep::Continue) {
            close(fd);
            return step;
        }
        FPath += '/';
        const std::size_t parent = FLevels.size() - 1;
        FLevels.push_back({fd, std::move(names), 0, FPath.size(), *id, byName});
        if (!KeepsDescriptor(parent)) {
            close(FLevels[parent].Fd);
            FLevels[parent].Fd = -1;
        }
        return TWalkStep::Continue;
    }

    // Pops the finished top level; the level below gets its descriptor back if it has entries
    // left to read.
    void Leave() {
        const int fd = FLevels.back().Fd;
        const bool byName = FLevels.back().EnteredByName;
        FLevels.pop_back();
        if (!FLevels.empty()) {
            TLevel& below = FLevels.back();
            if (below.Fd < 0 && below.Next < below.Names.size()) {
                below.Fd = Reopen(FLevels.size() - 1, byName ? fd : -1);
                if (below.Fd < 0) {
                    FSkips.Unreachable += below.Names.size() - below.Next;
                    below.Next = below.Names.size();
                }
            }
        }
        if (fd >= 0)
            close(fd);
    }

    // A descriptor for level again: through its child's "..", when the child was entered by its
    // name, else down the names from the nearest level that kept one. It must be the same folder
    // as before; -1 when it cannot be had.
    int Reopen(std::size_t level, int childFd) {
        const TFolderId& id = FLevels[level].Id;
        if (childFd >= 0) {
            const int fd = openat(childFd, "..", FolderOpenFlags);
            if (fd >= 0 && IdOf(fd) == id)
                return fd;
            if (fd >= 0)
                close(fd);
        }
        std::size_t from = level;
        while (FLevels[from].Fd < 0)
            --from; // the first level always keeps its descriptor
        int fd = FLevels[from].Fd;
        for (std::size_t down = from + 1; down <= level; ++down) {
            const TLevel& up = FLevels[down - 1];
            const int next = openat(fd, up.Names[up.Next - 1].Name.c_str(), FolderOpenFlags);
            if (fd != FLevels[from].Fd)
                close(fd);
            if (next < 0)
                return -1;
            fd = next;
        }
        if (IdOf(fd) == id)
            return fd;
        close(fd);
        return -1;
    }

    TWalkSkips& FSkips;
    std::string FPath; // the path of the entry being visited
    std::vector<TLevel> FLevels;
    std::vector<TName> FNames; // what Admit read
    std::unordered_set<TFolderId, TFolderIdHash> FEntered;
    std::unordered_map<dev_t, bool> FPseudo;
};

TFolderWalk::TFolderWalk() : FState(std::make_unique<TState>(FSkips)) {}

TFolderWalk::~TFolderWalk() = default;

TWalkEnd TFolderWalk::Run(const std::string& folder, const TWalkVisitor& visit) {
    return FState->Run(folder, visit);
}
