// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// What a walk meets at one path.
enum class TWalkEntry {
    File,             // anything but a folder: a file, a device, a pipe, a link that points nowhere
    Folder,           // a folder the walk is about to enter
    UnlistableFolder, // a folder that could not be opened or read: it is not entered
};

// A visitor's answer about one entry.
enum class TWalkStep {
    Continue, // go on (for a folder: enter it)
    Skip,     // for a folder: leave it and everything below it out; for any other entry, go on
    Stop,     // end the walk here
};

// How a walk ended.
enum class TWalkEnd {
    Finished,   // every entry below the folder was met, but for what TWalkSkips counts
    Stopped,    // the visitor answered Stop
    Unlistable, // the folder itself could not be opened or read; nothing was visited
};

// What a walk left out without the visitor asking, by reason, summed over every Run of a walk.
struct TWalkSkips {
    // Entries that could not be examined, or folders that vanished or changed while the walk was
    // below them: files that may be lost, which the user should hear about.
    std::size_t Unreachable = 0;
    // Folders met a second time (a link back up the tree, or a second way into one folder):
    // their files came once already.
    std::size_t Repeated = 0;
    // Folders of the kernel's pseudo file systems (proc, sysfs, devtmpfs, cgroup and the like),
    // never entered: they hold no media and are endless or huge.
    std::size_t PseudoFolders = 0;

    std::size_t Total() const { return Unreachable + Repeated + PseudoFolders; }
    TWalkSkips& operator+=(const TWalkSkips& other) {
        Unreachable += other.Unreachable;
        Repeated += other.Repeated;
        PseudoFolders += other.PseudoFolders;
        return *this;
    }
};

// Called once per entry the walk meets, with the entry's full path (the folder given to Run, a
// "/", and the names below it) and what it is. The path is the walk's own buffer and changes
// after the call returns: copy it to keep it.
using TWalkVisitor = std::function<TWalkStep(const std::string& path, TWalkEntry entry)>;

// A depth-first walk of folder trees. Each folder's entries are met in FolderNameLess order, a
// sub-folder completely before the entries after it. A walk enters each real folder (device and
// inode) at most once over all its Runs, follows links, does not enter the kernel's pseudo file
// systems, and keeps its place on the heap with a bounded number of open descriptors, so neither
// depth nor path length loses a file nor exhausts the stack: below the folder given, every
// look-up, the read-ahead's too, is relative to a folder's descriptor, never by a whole path, and
// the folder given opens in pieces when its path is longer than the system takes. It trusts the
// entry type the folder listing gives for files and folders and looks closer only at links and
// entries of unknown type. While the visitor is at one folder's entries, a thread of the walk's own
// lists the next few folders; a listing read ahead serves only if the folder the walk then enters
// is that very one, unchanged, so what is visited is what a walk reading each folder on entry would
// visit. The visitor is called on the thread that called Run. Not thread-safe, and not to be run
// again from its own visitor: one Run at a time.
class TFolderWalk {
public:
    // How the listings are read: ahead on a thread of the walk's own, or each as its folder is
    // entered (for a walk that runs beside its visitor's work already, where the hand-over
    // would cost more than it saves).
    enum class TListings { ReadAhead, OnEntry };

    explicit TFolderWalk(TListings listings = TListings::ReadAhead);
    ~TFolderWalk();
    TFolderWalk(const TFolderWalk&) = delete;
    TFolderWalk& operator=(const TFolderWalk&) = delete;

    // Walks everything below folder (a path to a folder, or a link to one), calling visit for
    // each entry; folder itself is not visited. Returns how the walk ended.
    TWalkEnd Run(const std::string& folder, const TWalkVisitor& visit);

    // What the Runs so far left out.
    const TWalkSkips& Skips() const { return FSkips; }

private:
    class TState;
    std::unique_ptr<TState> FState;
    TWalkSkips FSkips;
};
