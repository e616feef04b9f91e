#include "platform/fs/FindFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The type-only look-up must say what the full find data says of every kind of entry, links
// followed where they lead and kept as themselves where they lead nowhere.
TEST(FindEntryKind, AgreesWithFindEntryOnEveryKindOfEntry) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString() + "/";
    close(open((root + "song.mp3").c_str(), O_CREAT | O_WRONLY, 0644));
    ASSERT_EQ(mkdir((root + "album").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((root + "pipe").c_str(), 0644), 0);
    ASSERT_EQ(symlink("song.mp3", (root + "to-song").c_str()), 0);
    ASSERT_EQ(symlink("album", (root + "to-album").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (root + "dangling").c_str()), 0);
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
