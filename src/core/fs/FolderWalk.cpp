// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FolderWalk.h"

#include "core/fs/FindFile.h"
#include "core/fs/FolderWalkListing.h"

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
    TState(TWalkSkips& skips, bool readAhead) : FSkips(skips), FReadAheadOn(readAhead) {}

    TWalkEnd Run(const std::string& folder, const TWalkVisitor& visit) {
        const int fd = OpenFolder(folder, FolderOpenFlags);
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
        FTicket = 0;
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
        FLevels.push_back({fd, 0, FEntries.size(), 0, 0, 0, FPath.size(), *id, true});
        const TWalkEnd end = Walk(visit);
        FAsked.clear();
        FReadAhead.Clear();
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
        std::size_t Asked = 0;        // entries before this one were considered for reading ahead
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
        if (!ReadEntries(fd, id))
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

    // Appends the entries of the folder open as fd to FEntries in folder order, their names to
    // FNameBytes: the listing read ahead for it when that is of this very folder, else its own.
    bool ReadEntries(int fd, const TFolderId& id) {
        if (FTicket != 0) {
            TFolderReadAhead::TListing listing = FReadAhead.Take(FTicket);
            FTicket = 0;
            if (listing.Listed && listing.Id == id && listing.Stamp == FStamp) {
                const std::size_t namesBase = FNameBytes.size();
                for (TListedEntry& entry : listing.Entries)
                    entry.Name += namesBase;
                FEntries.insert(FEntries.end(), listing.Entries.begin(), listing.Entries.end());
                FNameBytes.insert(FNameBytes.end(), listing.Names.begin(), listing.Names.end());
                return true;
            }
        }
        return FLister.Read(fd, FEntries, FNameBytes);
    }

    // Asks for the listings of the folders that come next in the top level, as room allows.
    void AskAhead(TLevel& top) {
        for (top.Asked = std::max(top.Asked, top.Next); top.Asked < top.End && FReadAhead.HasRoom();
             ++top.Asked) {
            TListedEntry& entry = FEntries[top.Asked];
            if (entry.Type != DT_DIR)
                continue;
            const std::uint64_t ticket = FReadAhead.Ask(
                top.Fd, std::string(NameOf(entry), entry.Length), top.Id.Device, FLevels.size());
            if (ticket == 0)
                return;
            FAsked.push_back({top.Asked, ticket});
        }
    }

    // The ticket of the ask for the entry at index of FEntries, or 0; the ask is the caller's.
    std::uint64_t TicketOf(std::size_t index) {
        for (auto asked = FAsked.begin(); asked != FAsked.end(); ++asked) {
            if (asked->first == index) {
                const std::uint64_t ticket = asked->second;
                FAsked.erase(asked);
                return ticket;
            }
        }
        return 0;
    }

    // Withdraws the asks for entries from index on: they will not be entered.
    void Withdraw(std::size_t index) {
        std::erase_if(FAsked, [this, index](const std::pair<std::size_t, std::uint64_t>& asked) {
            if (asked.first < index)
                return false;
            FReadAhead.Take(asked.second);
            return true;
        });
    }

    // The name of entry, NUL-terminated; good until a folder's listing is read.
    const char* NameOf(const TListedEntry& entry) const { return FNameBytes.data() + entry.Name; }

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
            if (FReadAheadOn)
                AskAhead(top);
            const std::size_t index = top.Next++;
            const TListedEntry entry = FEntries[index];
            FPath.resize(top.PrefixLength);
            FPath.append(NameOf(entry), entry.Length);
            if (Visit(top.Fd, index, entry, visit) == TWalkStep::Stop)
                return TWalkEnd::Stopped;
        }
        return TWalkEnd::Finished;
    }

    TWalkStep Visit(int folderFd, std::size_t index, const TListedEntry& entry,
                    const TWalkVisitor& visit) {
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
        return Enter(folderFd, index, name, byName, visit);
    }

    // name is gone once the folder's listing is read: only its opening uses it.
    TWalkStep Enter(int folderFd, std::size_t index, const char* name, bool byName,
                    const TWalkVisitor& visit) {
        const std::uint64_t ticket = TicketOf(index);
        const int fd = openat(folderFd, name, FolderOpenFlags);
        if (fd < 0) {
            if (ticket != 0)
                FReadAhead.Take(ticket);
            if (errno == ENOENT) { // gone since the listing
                ++FSkips.Unreachable;
                return TWalkStep::Continue;
            }
            return visit(FPath, TWalkEntry::UnlistableFolder);
        }
        const std::size_t first = FEntries.size();
        const std::size_t namesBase = FNameBytes.size();
        struct stat info {};
        std::optional<TFolderId> id;
        if (fstat(fd, &info) == 0) {
            id = TFolderId{info.st_dev, info.st_ino};
            FStamp = TFolderStamp::Of(info);
        }
        FTicket = ticket;
        const TAdmission admission = id ? Admit(fd, *id) : TAdmission::Unreadable;
        if (FTicket != 0) { // not read: left out before its listing was wanted
            FReadAhead.Take(FTicket);
            FTicket = 0;
        }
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
            {fd, first, FEntries.size(), first, first, namesBase, FPath.size(), *id, byName});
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
        Withdraw(done.First);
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
    const bool FReadAheadOn;
    std::string FPath; // the path of the entry being visited
    std::vector<TLevel> FLevels;
    std::vector<TListedEntry> FEntries;
    std::vector<char> FNameBytes;
    TFolderLister FLister;
    TFolderReadAhead FReadAhead;
    std::vector<std::pair<std::size_t, std::uint64_t>> FAsked; // entry index in FEntries, ticket
    std::uint64_t FTicket = 0; // of the folder being admitted, when it was asked for
    TFolderStamp FStamp;       // of the folder being admitted, when it was asked for
    std::unordered_set<TFolderId, TFolderIdHash> FEntered;
    std::vector<std::pair<dev_t, bool>> FPseudo; // whether each device met is a pseudo file system
};

TFolderWalk::TFolderWalk(TListings listings)
    : FState(std::make_unique<TState>(FSkips, listings == TListings::ReadAhead)) {}

TFolderWalk::~TFolderWalk() = default;

TWalkEnd TFolderWalk::Run(const std::string& folder, const TWalkVisitor& visit) {
    return FState->Run(folder, visit);
}
