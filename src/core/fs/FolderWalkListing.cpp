// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FolderWalkListing.h"

#include "core/fs/FindFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string_view>
#include <system_error>

namespace {

// Bytes read from a listing at once: folders of a few thousand entries take one call.
constexpr std::size_t ListingBytes = 64 * 1024;

// The tests run left to right and stop at the NUL, so a one-character name is never read past its
// end. Names such as ".a" and "..." are kept.
bool IsDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

TFolderLister::TFolderLister() : FBuffer(std::make_unique_for_overwrite<char[]>(ListingBytes)) {}

// Entries already in the vectors stay untouched, so several folders can share one pair. Name is an
// offset into the whole of names, not a pointer, because names may move as it grows.
bool TFolderLister::Read(int fd, std::vector<TListedEntry>& entries, std::vector<char>& names) {
    const std::size_t first = entries.size();
    bool failed = false;
    for (;;) {
        const ssize_t got = getdents64(fd, FBuffer.get(), ListingBytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        // Room at once for what came: a record is 20 bytes and the name, rounded up to 8.
        const auto bytes = static_cast<std::size_t>(got);
        // The shortest record takes 24 bytes, so bytes / 24 is the most entries this read can
        // bring: 2730 for a full buffer of 65536.
        entries.reserve(entries.size() + bytes / 24);
        names.reserve(names.size() + bytes);
        for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
            const char* record = FBuffer.get() + at;
            unsigned short recordLength = 0;
            std::memcpy(&recordLength, record + offsetof(dirent64, d_reclen), sizeof recordLength);
            // Stepping on before the name is tested lets the continue below pass over "." and ".."
            // without looping on the same record.
            at += recordLength;
            const char* name = record + offsetof(dirent64, d_name);
            if (IsDotOrDotDot(name))
                continue;
            const std::size_t length = std::strlen(name);
            const auto type = static_cast<unsigned char>(record[offsetof(dirent64, d_type)]);
            // The offset is taken before the name is appended. With "a" and its NUL already in
            // names, "bc" gets offset 2 and length 2, and names grows to 5.
            entries.push_back({names.size(), static_cast<std::uint32_t>(length), type});
            names.insert(names.end(), name, name + length + 1);
        }
    }
    if (failed && entries.size() == first)
        return false;
    Sort(entries, first, names);
    return true;
}

void TFolderLister::Sort(std::vector<TListedEntry>& entries, std::size_t first,
                         const std::vector<char>& names) {
    if (entries.size() - first < 2)
        return;
    std::vector<std::string_view> views;
    views.reserve(entries.size() - first);
    for (std::size_t i = first; i < entries.size(); ++i)
        views.emplace_back(names.data() + entries[i].Name, entries[i].Length);
    // FolderOrder's indexes count from first: with first 3 and order 1, 0, entries 4 and 3 are
    // written back to places 3 and 4. Only entries move; their names stay where they are.
    FSorted.clear();
    for (const std::size_t i : FolderOrder(views))
        FSorted.push_back(entries[first + i]);
    std::copy(FSorted.begin(), FSorted.end(), entries.begin() + static_cast<long>(first));
}

TFolderReadAhead::~TFolderReadAhead() {
    if (!FThread.joinable())
        return;
    {
        const std::lock_guard lock(FLock);
        FQuit = true;
        FJobs.clear();
    }
    FChanged.notify_all();
    FThread.join();
}

std::uint64_t TFolderReadAhead::Ask(int folderFd, std::string name, dev_t device,
                                    std::size_t depth) {
    if (FFailed || !HasRoom())
        return 0;
    // A failed duplicate refuses just this ask, and a later one may succeed; a failed thread start
    // sets FFailed and refuses all that follow.
    TOwnedFd folder(fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    if (folder.Get() < 0)
        return 0; // out of descriptors: the walk reads the listing itself
    if (!FThread.joinable()) {
        try {
            FThread = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            FFailed = true; // the walk reads every listing itself
            return 0;
        }
    }
    const std::uint64_t ticket = FNextTicket++;
    {
        const std::lock_guard lock(FLock);
        FJobs.push_back({ticket, depth, device, std::move(folder), std::move(name)});
    }
    ++FAsked;
    FChanged.notify_all();
    return ticket;
}

// Expects a non-zero ticket from Ask, not taken before. Under the lock a ticket is queued, busy or
// done, so one that is neither done nor busy is still in FJobs and can be withdrawn.
TFolderReadAhead::TListing TFolderReadAhead::Take(std::uint64_t ticket) {
    --FAsked;
    std::unique_lock lock(FLock);
    for (;;) {
        for (auto done = FDone.begin(); done != FDone.end(); ++done) {
            if (done->first == ticket) {
                TListing listing = std::move(done->second);
                FDone.erase(done);
                return listing;
            }
        }
        if (FBusy != ticket)
            break;
        // A listing takes some tens of microseconds; waking from a wait can take as long again.
        lock.unlock();
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
        while (FBusy.load(std::memory_order_acquire) == ticket &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        lock.lock();
        // Looks again under the lock, because the listing may have finished after the loop above
        // gave up; waiting then could miss its only notification.
        if (FBusy == ticket)
            FChanged.wait(lock);
    }
    std::erase_if(FJobs, [ticket](const TJob& job) { return job.Ticket == ticket; });
    return {};
}

void TFolderReadAhead::Clear() {
    FAsked = 0;
    std::unique_lock lock(FLock);
    FJobs.clear();
    // FDone is emptied only after this wait, since the listing under way still lands there.
    // Tickets given out before Clear must not be taken afterwards: FAsked no longer counts them.
    FChanged.wait(lock, [this] { return FBusy == 0; });
    FDone.clear();
}

void TFolderReadAhead::Work() {
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FQuit || !FJobs.empty(); });
        if (FQuit)
            return;
        // The walk enters the deepest folders it asked for first, each level in order.
        const auto next =
            std::min_element(FJobs.begin(), FJobs.end(), [](const TJob& a, const TJob& b) {
                // Of tickets 5 at depth 3, and 6 and 7 at depth 4, the order is 6, 7, 5.
                return a.Depth != b.Depth ? a.Depth > b.Depth : a.Ticket < b.Ticket;
            });
        TJob job = std::move(*next);
        FJobs.erase(next);
        // Set under the same lock that removed the job, so Take cannot find the ticket in neither
        // place. FBusy going back to 0 and the listing's entry into FDone are joined in the same
        // way.
        FBusy = job.Ticket;
        lock.unlock();
        TListing listing = List(job);
        lock.lock();
        FBusy = 0;
        FDone.emplace_back(job.Ticket, std::move(listing));
        FChanged.notify_all();
    }
}

TFolderReadAhead::TListing TFolderReadAhead::List(const TJob& job) {
    TListing listing;
    const int fd = openat(job.Folder.Get(), job.Name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return listing;
    struct stat info {};
    // The device is compared before any entry is read, so a folder of another file system mounted
    // at this name comes back unlisted.
    if (fstat(fd, &info) == 0 && info.st_dev == job.Device) {
        listing.Id = {info.st_dev, info.st_ino};
        // The stamp is taken before the read, so a change made during the read shows up as a
        // difference when the stamps are compared later.
        listing.Stamp = TFolderStamp::Of(info);
        listing.Listed = FLister.Read(fd, listing.Entries, listing.Names);
    }
    close(fd);
    return listing;
}
