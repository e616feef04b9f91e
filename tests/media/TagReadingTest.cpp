// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagReader.h"
#include "platform/tags/TagScanner.h"

#include "support/TaggedFiles.h"
#include "support/TempTree.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Sets no LengthMs, since the length comes from the file's sound. A test that compares whole
// values has to copy it in first. The two escaped bytes in the artist are one UTF-8 letter, so
// text beyond ASCII is covered too.
TTagText Full(const std::string& title) {
    TTagText tags;
    tags.Title = title;
    tags.Artist = "The Artist \xc3\xb8";
    tags.Album = "The Album";
    tags.AlbumArtist = "Various Artists";
    tags.Genre = "Jazz";
    tags.Track = 7;
    tags.Disc = 2;
    tags.Year = 2001;
    tags.TrackGain = true;
    tags.AlbumGain = true;
    return tags;
}

// Scans one path as entry 1 and polls from this thread for at most ten seconds. The result is
// empty both when nothing arrived in time and when the scanner delivered a result without tags, so
// callers assert it before use.
std::optional<TTagText> ReadFirst(TTagScanner& scanner, const std::string& path) {
    scanner.Scan({{1, path}});
    QElapsedTimer clock;
    clock.start();
    while (!scanner.Idle() && clock.elapsed() < 10'000) {
        std::vector<TTagResult> results = scanner.Take(1);
        if (!results.empty())
            return results.front().Tags;
        QThread::msleep(1);
    }
    // A result may arrive after the last Take but before Idle answers true, which ends the loop.
    // This last Take collects it; without it a finished scan could look like a failed one.
    std::vector<TTagResult> results = scanner.Take(1);
    return results.empty() ? std::nullopt : results.front().Tags;
}

} // namespace

TEST(TagReading, EveryFieldOfEncodedFilesTaggedByTheLibraryIsRead) {
    TTempTree tree;
    for (const TTaggedFormat format :
         {TTaggedFormat::Mp3, TTaggedFormat::Flac, TTaggedFormat::Ogg}) {
        const std::string path = tree.Path(std::string("song.") + TaggedExtension(format));
        WriteTagged(path, format, Full("Title of " + path), 1000);
        const std::optional<TTagText> tags = ReadTags(path);
        ASSERT_TRUE(tags) << path;
        TTagText expected = Full("Title of " + path);
        // The length read is copied into the expected value, so the comparison below covers the
        // other fields exactly. The length itself is checked on its own, with room for what
        // encoding adds or drops: 850 to 1150 ms passes.
        expected.LengthMs = tags->LengthMs;
        EXPECT_EQ(*tags, expected) << path;
        EXPECT_NEAR(tags->LengthMs, 1000, 150) << path;

        // Untagged, the same kind of file still has its length and nothing else.
        const std::string plain = tree.Path(std::string("plain.") + TaggedExtension(format));
        WriteEncoded(plain, format, 1000);
        const std::optional<TTagText> bare = ReadTags(plain);
        ASSERT_TRUE(bare) << plain;
        EXPECT_EQ(bare->Title, "") << plain;
        EXPECT_EQ(bare->Artist, "") << plain;
        EXPECT_FALSE(bare->TrackGain) << plain;
        EXPECT_NEAR(bare->LengthMs, 1000, 150) << plain;
    }
}

TEST(TagReading, AFileRetaggedAfterItWasCachedIsReadAgain) {
    TTempTree tree;
    const std::string path = tree.Path("song.flac");
    WriteTagged(path, TTaggedFormat::Flac, Full("Before"));
    // The time is set by hand here and again after the retagging, 100 apart. Two quick writes
    // could otherwise carry the same time and hide the change.
    TTempTree::SetModified(path, 1'600'000'000);
    const auto cache = std::make_shared<TTagCache>(tree.Path("cache/tags.cache"));
    {
        // The inner scope ends this scanner before the file is rewritten, so only the cache
        // carries anything over to the second one.
        TTagScanner scanner(ReadTags, cache, 1);
        const std::optional<TTagText> first = ReadFirst(scanner, path);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->Title, "Before");
    }
    ASSERT_TRUE(WriteTags(path, Full("After")));
    TTempTree::SetModified(path, 1'600'000'100);
    // Shares the first scanner's cache: "Before" here would mean that stored tags were given out
    // for a changed file.
    TTagScanner scanner(ReadTags, cache, 1);
    const std::optional<TTagText> second = ReadFirst(scanner, path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Title, "After");
}

// Tags and stream headers far from a file's start are read as well as those in its first bytes:
// a tag bigger than the part read at once, and an INFO list after a long WAV's samples.
TEST(TagReading, TagsBeyondTheFirstBytesOfAFileAreRead) {
    TTempTree tree;
    const std::string longTitle(150'000, 'x');
    for (const TTaggedFormat format :
         {TTaggedFormat::Mp3, TTaggedFormat::Flac, TTaggedFormat::Ogg}) {
        const std::string path = tree.Path(std::string("long.") + TaggedExtension(format));
        WriteTagged(path, format, Full(longTitle), 1000);
        const std::optional<TTagText> tags = ReadTags(path);
        ASSERT_TRUE(tags) << path;
        EXPECT_EQ(tags->Title, longTitle) << path;
        EXPECT_EQ(tags->Album, "The Album") << path;
        EXPECT_EQ(tags->Disc, 2u) << path;
        EXPECT_NEAR(tags->LengthMs, 1000, 150) << path;
    }
    const std::string wav = tree.Path("long.wav");
    WriteInfoWav(wav, "Far Artist", "Far Title", "Far Album", 12'000);
    const std::optional<TTagText> tags = ReadTags(wav);
    ASSERT_TRUE(tags);
    EXPECT_EQ(tags->Artist, "Far Artist");
    EXPECT_EQ(tags->Title, "Far Title");
    EXPECT_EQ(tags->Album, "Far Album");
    // A WAV's length follows from its sample data, so 5 ms of slack is enough here, against 150
    // for the encoded files.
    EXPECT_NEAR(tags->LengthMs, 12'000, 5);
}
