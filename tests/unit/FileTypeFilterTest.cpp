// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileTypeFilter.h"
#include "core/fs/FileIo.h"
#include "core/text/Exceptions.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

// The extension is what follows the last dot that is not the path's final character, folders
// included, and an entry must equal all of it apart from case. In "/music/a.b." the final dot is
// passed over, so the extension is "b." and the entry "b" does not match.
TEST(FilterAccepts, FollowsTheExtensionRuleOverTheWholePath) {
    const Strings builtIn = BuiltInFilterList();
    const struct {
        const char* path;
        bool filterOn;
        Strings list;
        bool accepted;
    } cases[] = {
        {"/Music/SONG.MP3", true, builtIn, true},           // case is ignored
        {"/music/song.mp3.bak", true, builtIn, false},      // the extension is "bak"
        {"/music/song.wav ", true, builtIn, false},         // the blank belongs to it
        {"/My.Files/readme", true, {"Files/readme"}, true}, // a dot in a folder name counts
        {"/My.Files/readme", true, builtIn, false},
        {"/music/song.", true, {""}, false}, // a final dot is never the dot
        {"/music/a.b.", true, {"b."}, true},
        {"/music/a.b.", true, {"b"}, false},
        {"/m/x.mp3", true, {".mp3", " mp3", "mp3 "}, false}, // entries with dots or blanks
        {"/m/x.mp3", true, {"", ""}, false},                 // empty entries never match
        {"", true, builtIn, false},
        {".", true, builtIn, false},
        {"/m/x.MiDi", true, builtIn, true},
        {"/m/x.\xC3\x89T\xC3\x89", true, {"\xC3\xA9t\xC3\xA9"}, true}, // beyond ASCII too
        {"/m/no-extension", false, {}, true},                          // filtering off
        {"/m/x.bak", false, builtIn, true},
    };
    // The quotes in the message make a trailing blank or an empty path visible when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ(FilterAccepts(c.path, c.filterOn, c.list), c.accepted) << '"' << c.path << '"';
}

// The object a run keeps: its switch and its list as they are at the moment it is asked.
TEST(FileTypeFilter, AcceptsByItsSwitchAndItsListAsTheyAreNow) {
    TFileTypeFilter filter;
    EXPECT_FALSE(filter.On) << "off until the window's creation switches it on";
    EXPECT_TRUE(filter.Accepts("/m/readme")) << "off: no list is needed";

    // List still holds no object here, so being on without a list must refuse every path instead
    // of reading through a null pointer.
    filter.On = true;
    EXPECT_FALSE(filter.Accepts("/m/x.mp3")) << "on without a list: nothing is let in";
    EXPECT_FALSE(filter.Accepts("/m/readme"));

    filter.List = std::make_unique<Strings>(Strings{"ogg"});
    EXPECT_TRUE(filter.Accepts("/m/x.OGG"));
    EXPECT_FALSE(filter.Accepts("/m/x.mp3"));
    // The list is changed behind the filter's back, without a new assignment. Anything the filter
    // derived from the list earlier would now be stale.
    filter.List->push_back("mp3");
    EXPECT_TRUE(filter.Accepts("/m/x.mp3")) << "an entry added in place counts at once";
    // An emptied list behaves like a missing one: "ogg" matched a moment ago and is now refused.
    filter.List->clear();
    EXPECT_FALSE(filter.Accepts("/m/x.ogg"));

    filter.On = false;
    EXPECT_TRUE(filter.Accepts("/m/x.ogg"));
}

// Comparing whole vectors fixes the order as well as the content, so moving an entry fails here
// too.
TEST(FilterAccepts, BuiltInListHasItsSeventeenExtensionsInOrder) {
    const Strings expected{"wav", "mid",   "midi", "mpeg", "au",  "rmi", "mp2", "mp3", "avi",
                           "mov", "movie", "aif",  "aiff", "m1v", "icv", "lma", "la"};
    EXPECT_EQ(BuiltInFilterList(), expected);
}

// CR LF, a lone CR and a lone LF each end one entry. In "a\r\r\nb" the first CR ends "a" and the
// following CR LF ends an empty entry, giving "a", "", "b". A last line without an end still
// counts, while an end at the very end of the text adds no further entry.
TEST(FilterFile, ParsesEveryKindOfLineEnd) {
    const struct {
        std::string text;
        Strings entries;
    } cases[] = {
        {"wav\r\nmp3\r\n", {"wav", "mp3"}},
        {"wav\rmp3\nogg", {"wav", "mp3", "ogg"}},
        {"wav\n\r\nmp3", {"wav", "", "mp3"}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"", {}},
        {std::string("wav\r\nm\0p3\r\nogg\r\n", 16), {"wav", "m"}}, // a NUL ends the text
        {std::string("\0wav", 4), {}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    // PrintToString escapes control characters, so line ends and NULs can be read in the failure
    // message.
    for (const auto& c : cases)
        EXPECT_EQ(ParseFilterText(c.text), c.entries) << testing::PrintToString(c.text);
}

TEST(FilterFile, WritesCrLfAfterEveryEntryAndReadsItBack) {
    EXPECT_EQ(FilterFileText({"wav", "", "mp3"}), "wav\r\n\r\nmp3\r\n");
    EXPECT_EQ(FilterFileText({}), "");
    // Empty entries, outer blanks, dots and bytes beyond ASCII must survive the round trip. No
    // entry here holds a line end or a NUL, since parsing would split or cut it there.
    const Strings odd{"wav", "", " x ", "a.b", "\xC3\xA9"};
    EXPECT_EQ(ParseFilterText(FilterFileText(odd)), odd);
    EXPECT_EQ(ParseFilterText(FilterFileText(BuiltInFilterList())), BuiltInFilterList());
}

TEST(FileIo, ReadsReplacesAndDeletesWholeFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = (dir.path() + QStringLiteral("/Kesto.flt")).toStdString();
    EXPECT_EQ(ReadFileIfExists(path), std::nullopt);
    // The explicit length of 7 keeps the NUL and the "x" after it, which a plain literal would
    // lose. The first call creates the file; the second puts shorter content in its place, so a
    // tail of the old bytes would show in the next read.
    ReplaceFile(path, std::string("old\r\n\0x", 7));
    ReplaceFile(path, "new\r\n");
    EXPECT_EQ(ReadFileIfExists(path), std::optional<std::string>("new\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Kesto.flt")})
        << "no leftovers";
    EXPECT_TRUE(DeleteFileIfExists(path));
    // Deleting a file that is already gone also returns true: the result says that no such file
    // remains, not that this call removed one.
    EXPECT_TRUE(DeleteFileIfExists(path));
    EXPECT_EQ(ReadFileIfExists(path), std::nullopt);
}

TEST(FileIo, ReportsFilesThatCannotBeOpenedOrCreated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folderAsFile = dir.path().toStdString();
    // A folder exists but cannot be read as a file, so this is an error, unlike a missing path,
    // which gives nullopt.
    EXPECT_THROW(ReadFileIfExists(folderAsFile), EFOpenError);
    const std::string nowhere = folderAsFile + "/missing/Kesto.flt";
    // The exception is caught by hand because its text is checked too, including the full path it
    // names.
    try {
        ReplaceFile(nowhere, "x");
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + nowhere);
    }
}

// The shortcut for ASCII extensions must still let an entry beyond ASCII match by the locale's
// folding: the Kelvin sign folds to "k", at a different length in bytes.
TEST(FilterAccepts, AnEntryBeyondAsciiCanFoldToAnAsciiExtension) {
    // The entry is three bytes long and the extension one, so a comparison that first demands
    // equal byte lengths would wrongly refuse it.
    EXPECT_TRUE(FilterAccepts("/m/x.K", true, {"wav", "\xE2\x84\xAA"}));
    // The same list still refuses "c": an entry beyond ASCII must not let everything through.
    EXPECT_FALSE(FilterAccepts("/m/x.c", true, {"wav", "\xE2\x84\xAA"}));
}
