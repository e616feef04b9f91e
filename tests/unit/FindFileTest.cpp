// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FindFile.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

// The type-only look-up must say what the full find data says of every kind of entry, links
// followed where they lead and kept as themselves where they lead nowhere.
TEST(FindEntryKind, AgreesWithFindEntryOnEveryKindOfEntry) {
    TTempTree disk;
    const std::string root = disk.Root() + "/";
    disk.File("song.mp3", "");
    disk.Folder("album");
    // A pipe is neither a file nor a folder. A look-up that opened it for reading in blocking mode
    // would wait for a writer, so the test would hang rather than fail.
    ASSERT_EQ(mkfifo((root + "pipe").c_str(), 0644), 0);
    disk.Link("song.mp3", "to-song");
    disk.Link("album", "to-album");
    disk.Link("nowhere", "dangling");
    const struct {
        std::string path;
        TEntryKind kind;
    } cases[] = {
        {root + "song.mp3", TEntryKind::Other},     {root + "album", TEntryKind::Folder},
        {root + "album/", TEntryKind::Folder},      {root + "pipe", TEntryKind::Other},
        {root + "to-song", TEntryKind::Other},      {root + "to-album", TEntryKind::Folder},
        {root + "dangling", TEntryKind::Other},     {root + "missing", TEntryKind::Missing},
        {root + "song.mp3/x", TEntryKind::Missing}, {"", TEntryKind::Missing},
    };
    // A dangling link is Other, because the link itself exists, while a name below a plain file is
    // Missing, just like one that was never there.
    for (const auto& c : cases) {
        EXPECT_EQ(FindEntryKind(c.path), c.kind) << c.path;
        const std::optional<TFindData> entry = FindEntry(c.path);
        const TEntryKind full = !entry                 ? TEntryKind::Missing
                                : entry->IsDirectory() ? TEntryKind::Folder
                                                       : TEntryKind::Other;
        EXPECT_EQ(full, c.kind) << c.path;
    }
}

// Past the longest path the system takes at once (PATH_MAX), every look-up by path says what it
// says of a short path: each goes relative to the folder, opened in pieces.
TEST(FindEntry, PathsBeyondTheLongestPathAreFoundAndListed) {
    TTempTree disk;
    // Each level adds the two characters "/d", so 2100 levels give 4200 characters, past Linux's
    // PATH_MAX of 4096. The callback fills only the deepest folder, and works relative to its
    // descriptor because the full path is too long for a system call.
    const std::string deep = disk.Chain(2100, [](int fd, int level, const std::string&) {
        if (level != 2100)
            return;
        TTempTree::FileAt(fd, "song.mp3");
        ASSERT_EQ(mkdirat(fd, "album", 0755), 0);
        ASSERT_EQ(symlinkat("album", fd, "to-album"), 0);
    });
    // Without this length the cases below would pass through ordinary calls by path and prove
    // nothing.
    ASSERT_GT(deep.size(), std::size_t{PATH_MAX});
    const struct {
        std::string path;
        TEntryKind kind;
        const char* name;
    } cases[] = {
        {deep + "/song.mp3", TEntryKind::Other, "song.mp3"},
        {deep + "/album", TEntryKind::Folder, "album"},
        {deep + "//album", TEntryKind::Folder, "album"},
        {deep + "/to-album", TEntryKind::Folder, "to-album"},
        {deep + "/", TEntryKind::Folder, ""},
        {deep, TEntryKind::Folder, "d"},
        {deep + "/missing", TEntryKind::Missing, ""},
        {deep + "/song.mp3/x", TEntryKind::Missing, ""},
    };
    for (const auto& c : cases) {
        // Only the part after the deep folder goes into the trace, which keeps thousands of
        // repeated characters out of a failure message.
        SCOPED_TRACE(c.path.substr(deep.size()));
        EXPECT_EQ(FindEntryKind(c.path), c.kind);
        const std::optional<TFindData> entry = FindEntry(c.path);
        ASSERT_EQ(entry.has_value(), c.kind != TEntryKind::Missing);
        if (entry) {
            EXPECT_EQ(entry->IsDirectory(), c.kind == TEntryKind::Folder);
            // The name is the path's last part as given: a link keeps its own name, not its
            // target's, and a trailing slash leaves it empty.
            EXPECT_EQ(entry->Name, c.name);
        }
    }
    const std::optional<TFindData> song = FindEntry(deep + "/song.mp3");
    ASSERT_TRUE(song);
    EXPECT_EQ(song->Size, 1);

    // Vector equality also fixes the order of the names. The link to a folder appears among the
    // subfolders below, as links are followed.
    EXPECT_EQ(ListFolder(deep), (std::vector<std::string>{"album", "song.mp3", "to-album"}));
    EXPECT_EQ(ListSubFolders(deep + "/"), (std::vector<std::string>{"album", "to-album"}));
    // Cutting the last "/d" gives the parent, which is still longer than PATH_MAX and holds just
    // one folder.
    EXPECT_EQ(ListSubFolders(deep.substr(0, deep.size() - 2)), std::vector<std::string>{"d"});
    // A plain file gives no list at all, which callers can tell from the empty list of an empty
    // folder.
    EXPECT_FALSE(ListFolder(deep + "/song.mp3").has_value());

    const int fd = OpenFolder(deep + "/album", O_RDONLY);
    ASSERT_GE(fd, 0);
    struct stat info {};
    // The descriptor is examined instead of the path, which stat could not take at this length.
    // The caller owns the descriptor and must close it.
    EXPECT_EQ(fstat(fd, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    close(fd);
}
