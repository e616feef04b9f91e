#include "core/fs/FindFile.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

// The type-only look-up must say what the full find data says of every kind of entry, links
// followed where they lead and kept as themselves where they lead nowhere.
TEST(FindEntryKind, AgreesWithFindEntryOnEveryKindOfEntry) {
    TTempTree disk;
    const std::string root = disk.Root() + "/";
    disk.File("song.mp3", "");
    disk.Folder("album");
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
    for (const auto& c : cases) {
        EXPECT_EQ(FindEntryKind(c.path), c.kind) << c.path;
        const std::optional<TFindData> entry = FindEntry(c.path);
        const TEntryKind full = !entry                 ? TEntryKind::Missing
                                : entry->IsDirectory() ? TEntryKind::Folder
                                                       : TEntryKind::Other;
        EXPECT_EQ(full, c.kind) << c.path;
    }
}
