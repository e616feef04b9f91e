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
#include <cstddef>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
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

// One entry of a folder listing: its name lives in the walk's name bytes, NUL-terminated, so
// that a listing costs no allocation per name.
struct TEntry {
    std::size_t Name = 0; // offset in the name bytes
    std::uint32_t Length = 0;
    unsigned char Type = DT_UNKNOWN;
};

// Bytes read from a folder listing at once: folders of a few thousand entries take one call.
constexpr std::size_t ListingBytes = 64 * 1024;

bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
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
    explicit TState(TWalkSkips& skips)
        : FSkips(skips), FListing(std::make_unique_for_overwrite<char[]>(ListingBytes)) {}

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
        FLevels.clear();
        FEntries.clear();
        FNameBytes.clear();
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
        FLevels.push_back({fd, 0, FEntries.size(), 0, 0, FPath.size(), *id, true});
        const TWalkEnd end = Walk(visit);
        for (TLevel& level : FLevels)
            if (level.Fd >= 0)
                close(level.Fd);
        FLevels.clear();
        return end;
    }

private:
    // The folders on the way down keep their listings on two stacks, FEntries and FNameBytes,
    // each level above the one that holds the folder it is in: a level's entries are
    // [First, End), and leaving it gives its part of both stacks back.
    struct TLevel {
        int Fd = -1; // -1 while the level is not being read and keeps no descriptor
        std::size_t First = 0;
        std::size_t End = 0;
        std::size_t Next = 0;
        std::size_t NamesBase = 0;    // of FNameBytes, where this level's names begin
        std::size_t PrefixLength = 0; // of FPath, up to and including this folder's "/"
        TFolderId Id;
        bool EnteredByName = false; // through a folder entry, not a link: its ".." is its parent
    };

    enum class TAdmission { Enter, Left, Unreadable };

    // Whether the folder open as fd is entered; when it is, its entries are on top of FEntries,
    // from the size FEntries had before; when not, the stacks are as they were.
    TAdmission Admit(int fd, const TFolderId& id) {
        if (FEntered.count(id)) {
            ++FSkips.Repeated;
            return TAdmission::Left;
        }
        if (Pseudo(fd, id.Device)) {
            ++FSkips.PseudoFolders;
            return TAdmission::Left;
        }
        const std::size_t first = FEntries.size();
        const std::size_t namesBase = FNameBytes.size();
        if (!ReadEntries(fd))
            return TAdmission::Unreadable;
        FEntered.insert(id);
        // Names that can be listed but not looked up (no search right) cannot be added.
        if (FEntries.size() > first && faccessat(fd, ".", X_OK, AT_EACCESS) != 0) {
            FSkips.Unreachable += FEntries.size() - first;
            FEntries.resize(first);
            FNameBytes.resize(namesBase);
        }
        return TAdmission::Enter;
    }

    // Appends the entries of the folder open as fd, "." and ".." left out, to FEntries in folder
    // order, their names to FNameBytes; false, with nothing appended, when it cannot be read.
    // The listing comes straight from the kernel into one buffer of the walk's, so a folder costs
    // no allocation of its own and a name no more than its bytes.
    bool ReadEntries(int fd) {
        const std::size_t first = FEntries.size();
        bool failed = false;
        for (;;) {
            const ssize_t got = getdents64(fd, FListing.get(), ListingBytes);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                failed = got < 0;
                break;
            }
            for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
                const char* record = FListing.get() + at;
                unsigned short recordLength = 0;
                std::memcpy(&recordLength, record + offsetof(dirent64, d_reclen),
                            sizeof recordLength);
                at += recordLength;
                const char* name = record + offsetof(dirent64, d_name);
                if (IsDotOrDotDot(name))
                    continue;
                const std::size_t length = std::strlen(name);
                const auto type = static_cast<unsigned char>(record[offsetof(dirent64, d_type)]);
                FEntries.push_back({FNameBytes.size(), static_cast<std::uint32_t>(length), type});
                FNameBytes.insert(FNameBytes.end(), name, name + length + 1);
            }
        }
        if (failed && FEntries.size() == first)
            return false;
        Sort(first);
        return true;
    }

    // Puts FEntries from first on in folder order.
    void Sort(std::size_t first) {
        const std::size_t count = FEntries.size() - first;
        if (count < 2)
            return;
        FViews.clear();
        for (std::size_t i = first; i < FEntries.size(); ++i)
            FViews.emplace_back(NameOf(FEntries[i]), FEntries[i].Length);
        FSorted.clear();
        for (const std::size_t i : FolderOrder(FViews))
            FSorted.push_back(FEntries[first + i]);
        std::copy(FSorted.begin(), FSorted.end(), FEntries.begin() + static_cast<long>(first));
    }

    // The name of entry, NUL-terminated; good until a folder's listing is read.
    const char* NameOf(const TEntry& entry) const { return FNameBytes.data() + entry.Name; }

    bool Pseudo(int fd, dev_t device) {
        for (const auto& [known, pseudo] : FPseudo)
            if (known == device)
                return pseudo;
        const bool pseudo = IsPseudoFileSystem(fd, device);
        FPseudo.emplace_back(device, pseudo);
        return pseudo;
    }

    TWalkEnd Walk(const TWalkVisitor& visit) {
        while (!FLevels.empty()) {
            TLevel& top = FLevels.back();
            if (top.Next == top.End) {
                Leave();
                continue;
            }
            const TEntry entry = FEntries[top.Next++];
            FPath.resize(top.PrefixLength);
            FPath.append(NameOf(entry), entry.Length);
            if (Visit(top.Fd, entry, visit) == TWalkStep::Stop)
                return TWalkEnd::Stopped;
        }
        return TWalkEnd::Finished;
    }

    TWalkStep Visit(int folderFd, const TEntry& entry, const TWalkVisitor& visit) {
        const char* name = NameOf(entry);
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

    // name is gone once the folder's listing is read: only its opening uses it.
    TWalkStep Enter(int folderFd, const char* name, bool byName, const TWalkVisitor& visit) {
        const int fd = openat(folderFd, name, FolderOpenFlags);
        if (fd < 0) {
            if (errno == ENOENT) { // gone since the listing
                ++FSkips.Unreachable;
                return TWalkStep::Continue;
            }
            return visit(FPath, TWalkEntry::UnlistableFolder);
        }
        const std::size_t first = FEntries.size();
        const std::size_t namesBase = FNameBytes.size();
        const std::optional<TFolderId> id = IdOf(fd);
        const TAdmission admission = id ? Admit(fd, *id) : TAdmission::Unreadable;
        if (admission != TAdmission::Enter) {
            close(fd);
            return admission == TAdmission::Left ? TWalkStep::Continue
                                                 : visit(FPath, TWalkEntry::UnlistableFolder);
        }
        const TWalkStep step = visit(FPath, TWalkEntry::Folder);
        if (step != TWalkStep::Continue) {
            FEntries.resize(first);
            FNameBytes.resize(namesBase);
            close(fd);
            return step;
        }
        FPath += '/';
        const std::size_t parent = FLevels.size() - 1;
        FLevels.push_back(
            {fd, first, FEntries.size(), first, namesBase, FPath.size(), *id, byName});
        if (!KeepsDescriptor(parent)) {
            close(FLevels[parent].Fd);
            FLevels[parent].Fd = -1;
        }
        return TWalkStep::Continue;
    }

    // Pops the finished top level and its entries; the level below gets its descriptor back if
    // it has entries left to read.
    void Leave() {
        const TLevel done = FLevels.back();
        FLevels.pop_back();
        FEntries.resize(done.First);
        FNameBytes.resize(done.NamesBase);
        if (!FLevels.empty()) {
            TLevel& below = FLevels.back();
            if (below.Fd < 0 && below.Next < below.End) {
                below.Fd = Reopen(FLevels.size() - 1, done.EnteredByName ? done.Fd : -1);
                if (below.Fd < 0) {
                    FSkips.Unreachable += below.End - below.Next;
                    below.Next = below.End;
                }
            }
        }
        if (done.Fd >= 0)
            close(done.Fd);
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
            const int next = openat(fd, NameOf(FEntries[up.Next - 1]), FolderOpenFlags);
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
    std::vector<TEntry> FEntries;
    std::vector<char> FNameBytes;
    std::unique_ptr<char[]> FListing;     // what the kernel lists, ListingBytes of it
    std::vector<std::string_view> FViews; // for the sort, kept for its room
    std::vector<TEntry> FSorted;          // likewise
    std::unordered_set<TFolderId, TFolderIdHash> FEntered;
    std::vector<std::pair<dev_t, bool>> FPseudo; // whether each device met is a pseudo file system
};

TFolderWalk::TFolderWalk() : FState(std::make_unique<TState>(FSkips)) {}

TFolderWalk::~TFolderWalk() = default;

TWalkEnd TFolderWalk::Run(const std::string& folder, const TWalkVisitor& visit) {
    return FState->Run(folder, visit);
}
