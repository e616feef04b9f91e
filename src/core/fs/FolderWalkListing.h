// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The folder listings of TFolderWalk: how one is read, and how the next few are read ahead on a
// thread of their own. Only the walk uses these.

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct TFolderId {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const TFolderId&) const = default;
};

// When a folder's entries last changed, as far as its times tell: a folder that kept its stamp
// kept its names, but for changes within one tick of the file system's clock.
struct TFolderStamp {
    std::int64_t Modified = 0; // nanoseconds
    std::int64_t Changed = 0;
    bool operator==(const TFolderStamp&) const = default;
    static TFolderStamp Of(const struct stat& info) {
        return {info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec,
                info.st_ctim.tv_sec * 1000000000 + info.st_ctim.tv_nsec};
    }
};

// One entry of a listing; its name is kept with the others, NUL-terminated, so that a listing
// costs no allocation per name.
struct TListedEntry {
    std::size_t Name = 0; // offset in the names
    std::uint32_t Length = 0;
    unsigned char Type = 0; // the listing's entry type (DT_UNKNOWN when it does not say)
};

// Reads listings straight from the kernel through one buffer of its own. One thread at a time.
class TFolderLister {
public:
    TFolderLister();

    // Appends the entries of the folder open as fd, "." and ".." left out, to entries in folder
    // order (FolderNameLess), their names to names; false, with nothing appended, when the folder
    // cannot be read. A listing broken off by an error keeps what came before it.
    bool Read(int fd, std::vector<TListedEntry>& entries, std::vector<char>& names);

private:
    void Sort(std::vector<TListedEntry>& entries, std::size_t first,
              const std::vector<char>& names);

    std::unique_ptr<char[]> FBuffer;
    std::vector<TListedEntry> FSorted; // kept for its room
};

// A descriptor that closes when it goes; moved, never copied.
class TOwnedFd {
public:
    TOwnedFd() = default;
    explicit TOwnedFd(int fd) : FFd(fd) {}
    TOwnedFd(TOwnedFd&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
    TOwnedFd& operator=(TOwnedFd&& other) noexcept {
        if (this != &other) {
            Close();
            FFd = std::exchange(other.FFd, -1);
        }
        return *this;
    }
    ~TOwnedFd() { Close(); }
    // The descriptor, or -1; still this object's.
    int Get() const { return FFd; }

private:
    void Close() {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }
    int FFd = -1;
};

// Lists the folders a walk will enter next while the walk is at the entries before them, so
// that the kernel's part of a listing runs beside the visitor's work. The walk opens each folder
// itself all the same, and takes a listing only of the very folder it opened (device and
// inode) and only while the folder's stamp is the one it had before it was listed: what it
// visits, in which order, and what it counts stay its own. Asks that come to
// nothing cost only the work. The owner's thread calls every method; one thread of its own.
class TFolderReadAhead {
public:
    // Folders asked for and not taken yet, at most.
    static constexpr std::size_t MaxAsked = 8;

    struct TListing {
        bool Listed = false; // false: the thread could not list it, or never began
        TFolderId Id;
        TFolderStamp Stamp; // before the listing was read
        std::vector<TListedEntry> Entries;
        std::vector<char> Names;
    };

    TFolderReadAhead() = default;
    ~TFolderReadAhead();
    TFolderReadAhead(const TFolderReadAhead&) = delete;
    TFolderReadAhead& operator=(const TFolderReadAhead&) = delete;

    // Whether one more folder may be asked for.
    bool HasRoom() const { return FAsked < MaxAsked; }

    // Asks for the entry name of the folder open as folderFd to be listed, if it is a folder on
    // device (never another file system: it may be a pseudo one); depth orders the work, deeper
    // first, then first asked first. The ask holds a descriptor of its own for the folder, so the
    // caller may close folderFd at once, and no path is looked up: a folder at any depth is read
    // ahead. Returns the ask's ticket, or 0 when nothing can be read ahead.
    std::uint64_t Ask(int folderFd, std::string name, dev_t device, std::size_t depth);

    // The listing a ticket asked for: waits while the thread is at it; one not begun yet is
    // withdrawn and comes back not listed. Each ticket is taken once.
    TListing Take(std::uint64_t ticket);

    // Withdraws every ask, and waits for the listing the thread is at.
    void Clear();

private:
    struct TJob {
        std::uint64_t Ticket = 0;
        std::size_t Depth = 0;
        dev_t Device = 0;
        TOwnedFd Folder; // of the folder that holds Name
        std::string Name;
    };

    void Work();
    TListing List(const TJob& job);

    std::mutex FLock;
    std::condition_variable FChanged;
    std::vector<TJob> FJobs;                               // asked, not begun
    std::atomic<std::uint64_t> FBusy = 0;                  // the ticket being listed, or 0
    std::vector<std::pair<std::uint64_t, TListing>> FDone; // listed, not taken
    bool FQuit = false;
    std::thread FThread;
    bool FFailed = false; // the thread could not be started: nothing is read ahead
    // The owner's own, without the lock:
    std::uint64_t FNextTicket = 1;
    std::size_t FAsked = 0;
    TFolderLister FLister; // the thread's
};
