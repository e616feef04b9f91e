// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Attributes of a directory entry, as the find data reports them.
enum TFileAttribute : int {
    faReadOnly = 0x01,  // the owner may not write it
    faHidden = 0x02,    // its name begins with "."
    faSysFile = 0x04,   // neither file, folder nor link: a device, pipe or socket
    faDirectory = 0x10, // a folder
    faArchive = 0x20,   // a regular file
};

// What a search reports of one entry. A symbolic link reports what it points to; a link that
// points nowhere reports itself.
struct TFindData {
    std::string Name;
    int Attributes = 0;
    std::int64_t Size = 0;
    // Seconds and nanoseconds since the epoch, UTC.
    struct TTime {
        std::int64_t Seconds = 0;
        long Nanoseconds = 0;
    };
    TTime CreationTime; // birth time where the file system keeps it, else status-change time
    TTime LastAccessTime;
    TTime LastWriteTime;
    // Identity of the entry itself, so that a walk can tell a folder it is already inside.
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;

    bool IsDirectory() const { return (Attributes & faDirectory) != 0; }
};

// A descriptor of the folder at path (or of what a link there leads to), opened with flags, to
// which O_DIRECTORY is added; -1 with errno set when it cannot be had. A path longer than the
// system takes at once is opened in pieces, each relative to the folder the one before reached,
// so a folder at any depth opens. The caller closes it.
int OpenFolder(const std::string& path, int flags);

// The find data of path itself, or nothing when there is no such entry. Name is the last
// component of path. A path of any length is looked up relative to its folder.
std::optional<TFindData> FindEntry(const std::string& path);

// The find data of the entry name in the folder open as folderFd, by the rules of FindEntry,
// without a path: the folder's depth does not matter. Name is name.
std::optional<TFindData> FindEntryAt(int folderFd, const std::string& name);

// What FindEntry would say of path, when only whether it is there and a folder matters.
enum class TEntryKind { Missing, Folder, Other };

// The kind of entry at path, by the same rules as FindEntry (a symbolic link is what it points
// to, one that points nowhere is itself), asked of the system for the type alone.
TEntryKind FindEntryKind(const std::string& path);

// The order in which a folder lists its names: without regard to case (ASCII letters folded to
// lower case), and names equal so by their bytes, so that the order is total and albums keep
// their track order whatever the file system stores.
bool FolderNameLess(std::string_view a, std::string_view b);

// The positions of names in folder order: names[order[0]] comes first. Quicker than a sort by
// FolderNameLess, with the same result.
std::vector<std::size_t> FolderOrder(const std::vector<std::string_view>& names);

// The names in a folder in the folder order above, "." and ".." left out; nothing when the
// folder cannot be listed. Names are bytes, whatever their encoding. The folder is closed before
// this returns.
std::optional<std::vector<std::string>> ListFolder(const std::string& path);

// ListFolder of the folder open as folderFd, read from its start; folderFd stays open and the
// caller's.
std::optional<std::vector<std::string>> ListFolderAt(int folderFd);

// The names of the entries in a folder that are folders themselves, or links to folders, in the
// folder order above; nothing when the folder cannot be listed. Only links and entries of unknown
// type are looked at more closely, so a folder of many files costs little more than its listing.
// Names are bytes. The folder is closed before this returns.
std::optional<std::vector<std::string>> ListSubFolders(const std::string& path);
