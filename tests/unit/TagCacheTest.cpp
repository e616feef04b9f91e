// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagCache.h"

#include "core/fs/FileIo.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Checks a cache that finds tags by a file's path, size and modification time, first within one
// object and then through Save and a second TTagCache on the same path. Tags fills texts, numbers
// and a flag with values other than the defaults, so that a field lost on the way breaks the
// comparison, and its title tells entries apart. The ageing test passes a function for the current
// day, so time passes by changing a variable. Other tests damage the saved file or change the
// source file behind a key.
TTagText Tags(const char* title) {
    TTagText tags;
    tags.Title = title;
    tags.Artist = "Artist";
    tags.Album = "Album";
    tags.AlbumArtist = "Various";
    tags.Genre = "Genre";
    tags.Track = 3;
    tags.Disc = 2;
    tags.Year = 1999;
    tags.LengthMs = 123456;
    tags.TrackGain = true;
    return tags;
}

// Path, size, seconds and nanoseconds; the cases in the first test each change one of these and
// leave the other three alone.
const TTagFileKey Key{"/music/a.flac", 1000, 1700000000, 5};

} // namespace

TEST(TagCache, OnlyTheExactPathSizeAndTimeFindTheTags) {
    TTempTree tree;
    TTagCache cache(tree.Path("tags.cache"));
    cache.Put(Key, Tags("kept"));
    const struct {
        const char* name;
        TTagFileKey key;
        bool found;
    } cases[] = {
        {"the same key", Key, true},
        {"another path", {"/music/b.flac", 1000, 1700000000, 5}, false},
        {"another size", {"/music/a.flac", 1001, 1700000000, 5}, false},
        {"another second", {"/music/a.flac", 1000, 1700000001, 5}, false},
        {"another nanosecond", {"/music/a.flac", 1000, 1700000000, 6}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cache.Find(c.key).has_value(), c.found) << c.name;
}

TEST(TagCache, ASavedCacheGivesEveryFieldBackInTheNextRun) {
    TTempTree tree;
    // The test does not make "sub/kestrova", so Save has to make the folders on the way.
    const std::string file = tree.Path("sub/kestrova/tags.cache");
    {
        TTagCache cache(file);
        cache.Put(Key, Tags("first"));
        // The byte \xff cannot occur in UTF-8 and the time lies before 1970, so paths must be kept
        // as raw bytes and times with their sign.
        cache.Put({"/music/\xff odd name.ogg", 7, -5, 0}, Tags("second"));
        cache.Save();
    }
    TTagCache again(file);
    EXPECT_EQ(again.Size(), 2u);
    EXPECT_EQ(again.Find(Key), Tags("first"));
    EXPECT_EQ(again.Find({"/music/\xff odd name.ogg", 7, -5, 0}), Tags("second"));
}

TEST(TagCache, ADamagedOrForeignFileReadsAsEmptyAndIsWrittenAnew) {
    TTempTree tree;
    const std::string file = tree.Path("tags.cache");
    {
        TTagCache cache(file);
        cache.Put(Key, Tags("first"));
        cache.Save();
    }
    const std::string good = *ReadFileIfExists(file);
    std::string flipped = good;
    // Flipping one bit in the middle leaves the length as it was, so only a check of the content
    // can notice it.
    flipped[flipped.size() / 2] ^= 0x20;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"a byte changed", flipped},
                 {"cut short", good.substr(0, good.size() - 3)},
                 {"empty", ""},
                 {"another kind of file", "[General]\nx=1\n"}};
    for (const auto& c : cases) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the cache opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        TTagCache cache(file);
        EXPECT_EQ(cache.Size(), 0u) << c.name;
        cache.Put(Key, Tags("again"));
        cache.Save();
        // A fresh object reads the file back, which shows that Save replaced the damaged content
        // and did not add to it.
        EXPECT_EQ(TTagCache(file).Find(Key), Tags("again")) << c.name;
    }
    // A folder where the file should be: nothing is read and nothing fails.
    TTagCache folder(tree.Folder("a folder"));
    EXPECT_EQ(folder.Size(), 0u);
    folder.Put(Key, Tags("x"));
    EXPECT_NO_THROW(folder.Save());
}

TEST(TagCache, EntriesNotAskedForGoAndTheNewestStayWithinTheLimit) {
    TTempTree tree;
    const std::string file = tree.Path("tags.cache");
    // The caches below capture this by reference, so a new value changes the day they see from
    // then on.
    std::int64_t today = 1000;
    {
        // The limits here are 30 days without being asked for and 3 entries.
        TTagCache cache(file, {30, 3}, [&] { return today; });
        // Entries 0 to 4 are put on days 1000 to 1004, so the three newest, 2, 3 and 4, are the
        // ones kept.
        for (int i = 0; i < 5; ++i) {
            today = 1000 + i;
            cache.Put({"/m/" + std::to_string(i), 1, 1, 1}, Tags("t"));
        }
        cache.Save();
    }
    today = 1004;
    {
        TTagCache cache(file, {30, 3}, [&] { return today; });
        EXPECT_EQ(cache.Size(), 3u);
        // Finding an entry counts as asking for it, so 2, 3 and 4 now all carry day 1004.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(cache.Find({"/m/" + std::to_string(i), 1, 1, 1}).has_value(), i >= 2) << i;
        cache.Save();
    }
    // Asked for at day 1004; 31 days later only what was asked for then is left, once.
    today = 1004 + 31;
    TTagCache later(file, {30, 3}, [&] { return today; });
    // On day 1035 those three were last asked for 31 days ago, one more than the limit, so after
    // the save only this new entry remains.
    later.Put({"/m/new", 1, 1, 1}, Tags("t"));
    later.Save();
    TTagCache last(file, {30, 3}, [&] { return today; });
    EXPECT_EQ(last.Size(), 1u);
}

TEST(TagCache, AFileChangedAfterItWasCachedHasANewKey) {
    TTempTree tree;
    const std::string path = tree.File("song.wav", "12345");
    // A fixed time keeps the keys independent of when the test runs and how finely the file system
    // records time.
    TTempTree::SetModified(path, 1'600'000'000);
    const std::optional<TTagFileKey> before = TagFileKeyOf(path);
    ASSERT_TRUE(before);
    TTagCache cache(tree.Path("tags.cache"));
    cache.Put(*before, Tags("old"));
    EXPECT_TRUE(cache.Find(*TagFileKeyOf(path)));
    const struct {
        const char* name;
        std::string bytes;
        std::int64_t time;
    } changes[] = {{"the same size at another time", "54321", 1'600'000'100},
                   {"another size at the same time", "123456", 1'600'000'000}};
    // "54321" has the same five bytes in length as "12345", so only the time differs; "123456" has
    // six at the old time, so only the size does.
    for (const auto& change : changes) {
        tree.File("song.wav", change.bytes);
        // Writing the file gives it the current time, so the wanted time must be set after the
        // write.
        TTempTree::SetModified(path, change.time);
        EXPECT_FALSE(cache.Find(*TagFileKeyOf(path))) << change.name;
        TTempTree::SetModified(path, 1'600'000'000);
    }
    // A folder or a missing file gives no key at all, so neither can be looked up or stored.
    EXPECT_FALSE(TagFileKeyOf(tree.Folder("folder")));
    EXPECT_FALSE(TagFileKeyOf(tree.Path("missing")));
}
