// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileListRules.h"
#include "core/rules/FileTimeText.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Builds a directory entry from the values a case needs; the times keep their defaults unless the
// test sets them.
TFindData Entry(std::string name, int attributes, std::int64_t size = 0) {
    TFindData entry;
    entry.Name = std::move(name);
    entry.Attributes = attributes;
    entry.Size = size;
    return entry;
}

} // namespace

// One attribute without a matching type is enough to refuse an entry: an archive file that is also
// hidden fails with {ftArchive, ftReadonly}. Being a folder needs no type, but a hidden folder
// still needs the one for hidden.
TEST(FileListRules, TypesAcceptAnEntryOnlyWhenEveryAttributeItHasIsAllowed) {
    const struct {
        int attributes;
        TFileTypes types;
        bool accepted;
    } cases[] = {
        {0, {}, true},
        {faDirectory, {}, true}, // a plain folder always passes
        {faArchive, {}, false},
        {faArchive, {ftArchive}, true},
        {faArchive | faReadOnly, {ftArchive}, false},
        {faArchive | faReadOnly, {ftArchive, ftReadonly}, true},
        {faArchive | faHidden, {ftArchive, ftReadonly}, false},
        {faArchive | faHidden, {ftArchive, ftReadonly, ftHidden}, true},
        {faDirectory | faHidden, {ftArchive, ftReadonly}, false},
        {faSysFile, {ftArchive}, false},
        {faSysFile, {ftSystem}, true},
        {faArchive | faTemporary, {ftArchive}, false},
        {faArchive | faTemporary, {ftArchive, ftTemporary}, true},
        {faArchive | faHidden | faSysFile | faReadOnly, {ftAll}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TypesAccept(c.attributes, c.types), c.accepted)
            << "attributes " << c.attributes << " types " << int(c.types.Raw());
}

// Ten is the least width, not a limit: 123 gets seven blanks in front, 2147483648 fills the field
// exactly, and a number of 13 digits is written in full. A folder gives an empty text even when
// its entry carries a size.
TEST(FileListRules, SizeTextIsTenWideAndNeverWraps) {
    const struct {
        TFindData entry;
        const char* text;
    } cases[] = {
        {Entry("song.mp3", faArchive, 123), "       123"},
        {Entry("empty", faArchive, 0), "         0"},
        {Entry("album", faDirectory, 4096), ""},
        {Entry("big.iso", faArchive, 2147483648LL), "2147483648"}, // 2 GiB, past 32 bits signed
        {Entry("huge.img", faArchive, 5368709120LL), "5368709120"},
        {Entry("disk.raw", faArchive, 1099511627776LL), "1099511627776"}, // wider than ten
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.entry), c.text) << c.entry.Name;
}

// The letters follow the order D, A, R, S, H, T, however the attributes were combined.
TEST(FileListRules, AttributeLettersComeInTheirFixedOrder) {
    const struct {
        int attributes;
        const char* text;
    } cases[] = {
        {0, ""},
        {faArchive | faReadOnly, "AR"},
        {faReadOnly | faArchive | faDirectory, "DAR"},
        {faDirectory | faHidden, "DH"},
        {faTemporary | faHidden | faSysFile | faReadOnly | faArchive | faDirectory, "DARSHT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AttributeText(c.attributes), c.text) << c.attributes;
}

// The extension starts at the last dot, so "archive.tar.gz" gives ".gz". A dot that begins the
// name starts none: ".bashrc" has no extension, yet ".config.old" has ".old". A closing dot is an
// extension by itself.
TEST(FileListRules, TheDosNameIsTheLongNameAndItsExtensionKeepsTheDot) {
    const struct {
        const char* name;
        const char* extension;
    } cases[] = {
        {"Song.MP3", ".MP3"}, {"archive.tar.gz", ".gz"}, {"README", ""},          {".bashrc", ""},
        {"..", ""},           {"..a.mp3", ".mp3"},       {".config.old", ".old"}, {"x.", "."},
    };
    for (const auto& c : cases) {
        const TFindData entry = Entry(c.name, faArchive);
        EXPECT_EQ(DosName(entry), c.name);
        EXPECT_EQ(DosExtension(entry), c.extension) << c.name;
    }
}

// Checks the detail texts of one entry for several column choices, and that DetailIndex finds each
// column where DetailTexts put it.
TEST(FileListRules, DetailTextsFollowTheirOrderForTheChosenColumns) {
    TFindData entry = Entry("a.mp3", faArchive | faReadOnly, 123);
    entry.LastWriteTime = {1767435600, 0};  // 2026-01-03 10:20 UTC
    entry.CreationTime = {1735727940, 0};   // 2025-01-01 10:39 UTC
    entry.LastAccessTime = {1767484800, 0}; // 2026-01-04 00:00 UTC
    // Locale and time zone are fixed because the expected date texts would otherwise depend on the
    // machine.
    TFileTimeFormat times(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC"));
    // The name has no text here, since it is never among the details.
    const std::map<TFileInfo, std::string> text{
        {fiSize, "       123"},
        {fiType, "MP3 audio"},
        {fiModified, "1/3/26  10:20 AM"},
        {fiCreated, "1/1/25  10:39 AM"},
        {fiLastAccess, "1/4/26  12:00 AM"},
        {fiAttributes, "AR"},
        {fiDosName, "a.mp3"},
        {fiDosExt, ".mp3"},
        {fiPath, "/music/"},
    };
    const struct {
        TFileInfos columns;
        // The size leads the details even when it was not chosen, and the others follow in column
        // order, not in the order they were listed: {fiAttributes, fiCreated} gives size, created,
        // attributes.
        std::vector<TFileInfo> order;
    } cases[] = {
        {{fiName}, {fiSize}},
        {{}, {fiSize}},
        {{fiName, fiSize, fiType, fiModified}, {fiSize, fiType, fiModified}},
        {{fiPath, fiDosExt}, {fiSize, fiDosExt, fiPath}},
        {{fiAttributes, fiCreated}, {fiSize, fiCreated, fiAttributes}},
        {{fiAll},
         {fiSize, fiType, fiModified, fiCreated, fiLastAccess, fiAttributes, fiDosName, fiDosExt,
          fiPath}},
        {{fiName, fiAll}, // fiAll stands for every column, whatever else is in the set
         {fiSize, fiType, fiModified, fiCreated, fiLastAccess, fiAttributes, fiDosName, fiDosExt,
          fiPath}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected;
        for (TFileInfo info : c.order)
            expected.push_back(text.at(info));
        EXPECT_EQ(DetailTexts(entry, "/music/", "MP3 audio", c.columns, times), expected)
            << int(c.columns.Raw());
        // Walks all columns by number, relying on fiAll coming after the last of them. For
        // {fiAttributes, fiCreated} the indexes are 0 for size, 1 for created and 2 for
        // attributes; a column that is not shown, and always the name, gives -1.
        for (int column = fiName; column < fiAll; ++column) {
            const auto info = static_cast<TFileInfo>(column);
            const auto at = std::find(c.order.begin(), c.order.end(), info);
            EXPECT_EQ(DetailIndex(c.columns, info),
                      at == c.order.end() ? -1 : int(at - c.order.begin()))
                << "column " << column << " of " << int(c.columns.Raw());
        }
    }
}

// Name and size hold the first two places whether chosen or not. When not chosen they get width 0,
// so the positions of the columns behind them do not shift.
TEST(FileListRules, ColumnsKeepNameAndSizeFirstAndMapEveryViewColumn) {
    const struct {
        TFileInfos columns;
        std::vector<TFileInfo> map;
        // One width for each entry of the map, at the same index.
        std::vector<int> widths;
    } cases[] = {
        {{fiName, fiSize, fiType, fiModified},
         {fiName, fiSize, fiType, fiModified},
         {150, 60, 130, 100}},
        {{fiModified}, {fiName, fiSize, fiModified}, {0, 0, 100}},
        {{fiPath, fiType}, {fiName, fiSize, fiType, fiPath}, {0, 0, 130, 200}},
        {{fiAll},
         {fiName, fiSize, fiType, fiModified, fiCreated, fiLastAccess, fiAttributes, fiDosName,
          fiDosExt, fiPath},
         {150, 60, 130, 100, 100, 85, 60, 130, 60, 200}},
    };
    for (const auto& c : cases) {
        const TColumnLayout layout = BuildColumnLayout(c.columns);
        EXPECT_EQ(layout.ColumnMap, c.map);
        EXPECT_EQ(layout.Widths, c.widths);
        // PositionOf is the reverse of ColumnMap: where the map holds a column at index 2, asking
        // for that column gives 2.
        for (int column = fiName; column < fiAll; ++column) {
            const auto at = std::find(c.map.begin(), c.map.end(), TFileInfo(column));
            EXPECT_EQ(layout.PositionOf(TFileInfo(column)),
                      at == c.map.end() ? -1 : int(at - c.map.begin()));
        }
        // fiAll stands for a choice of columns and has no place of its own, even in the layout
        // built from it.
        EXPECT_EQ(layout.PositionOf(fiAll), -1);
    }
    // The table is indexed by the column's number, so its rows must stay in the order of the
    // enumeration; these lines sample three of them.
    EXPECT_STREQ(ColumnTable[fiLastAccess].Caption, "Last Access");
    EXPECT_EQ(ColumnTable[fiSize].Alignment, TAlignment::taRightJustify);
    EXPECT_EQ(ColumnTable[fiName].Alignment, TAlignment::taLeftJustify);
}

// Folders are split at semicolons, empty parts are skipped, and a missing closing slash is added
// before duplicates are looked for. That is why "/a/;/a" leaves a single "/a/".
TEST(FileListRules, AddDirectoriesGivesEachFolderItsDelimiterOnceInSortedOrder) {
    const struct {
        // Each text is a separate call on the same list, so "/x;;/y;" followed by ";/z" collects
        // three folders.
        std::vector<const char*> writes;
        std::vector<std::string> folders;
        const char* joined;
    } cases[] = {
        {{""}, {}, ""},
        {{";"}, {}, ""},
        {{"/music"}, {"/music/"}, "/music/"},
        {{"/B;/A"}, {"/A/", "/B/"}, "/A/;/B/"},
        {{"/b;/A;/c"}, {"/A/", "/b/", "/c/"}, "/A/;/b/;/c/"},
        {{"/a/;/a"}, {"/a/"}, "/a/"},
        {{"/x;;/y;", ";/z"}, {"/x/", "/y/", "/z/"}, "/x/;/y/;/z/"},
        // Folder names are case-sensitive here: both stay, case ignored only for their order.
        {{"/music;/Music"}, {"/Music/", "/music/"}, "/Music/;/music/"},
    };
    for (const auto& c : cases) {
        TPatternList list;
        for (const char* write : c.writes)
            list.AddDirectories(write);
        EXPECT_EQ(list.Strings(), c.folders) << c.writes.front();
        // Semicolons stand between the folders only, with none at the end.
        EXPECT_EQ(list.Joined(), c.joined);
    }
}

// Upper case has to work on whole characters and not on bytes, since "é" takes two bytes in UTF-8.
TEST(FileListRules, SortTextUpperCasesByTheLocaleAndKeepsOtherBytes) {
    EXPECT_EQ(SortText("abc_Z"), "ABC_Z");
    EXPECT_EQ(SortText("été"), "ÉTÉ");
    // The byte 0xFF is never valid UTF-8; it stays, and the letter after it is still converted.
    // The literal is split because "\xffa" would be read as one longer hexadecimal escape.
    EXPECT_EQ(SortText("\xff"
                       "a"),
              "\xff"
              "A");
}

// Folders come first in either direction. Within a group the column's value decides, and then the
// caption.
TEST(FileListRules, CompareRowsPutsFoldersFirstAndOrdersByTheColumnsValue) {
    const auto folder = [](const char* caption) { return TRowKey{true, caption, "", 0, 0}; };
    const auto file = [](const char* caption, std::int64_t value = 0, const char* text = "",
                         long fraction = 0) {
        return TRowKey{false, caption, text, value, fraction};
    };
    // The members are the sorted column, its position in the view, with -1 for a column that is
    // not shown, and whether the order is descending.
    const TRowOrder byName{fiName, 0, false};
    const TRowOrder byNameDown{fiName, 0, true};
    const TRowOrder bySize{fiSize, 1, false};
    const TRowOrder bySizeDown{fiSize, 1, true};
    const TRowOrder byType{fiType, 2, false};
    // Time columns run the other way: without the descending flag the newest comes first, so time
    // 100 against 200 gives 1. The captions that break a tie are turned round as well.
    const TRowOrder byModified{fiModified, 3, false};
    const TRowOrder byModifiedDown{fiModified, 3, true};
    // With the column not shown the captions decide, but the reversal for times stays, so "A"
    // against "B" gives 1.
    const TRowOrder byCreatedUnshown{fiCreated, -1, false};
    const struct {
        const char* what;
        TRowKey a;
        TRowKey b;
        TRowOrder order;
        // The exact value is compared, so the results must be -1, 0 or 1 and not just carry the
        // right sign.
        int result;
    } cases[] = {
        {"folder before file", folder("Z"), file("A"), byName, -1},
        {"folder before file, descending", folder("Z"), file("A"), byNameDown, -1},
        {"file after folder, descending", file("A"), folder("Z"), byNameDown, 1},
        {"folder before file, by time", folder("A"), file("B", 9), byModifiedDown, -1},
        {"captions", file("A"), file("B"), byName, -1},
        {"captions, descending", file("A"), file("B"), byNameDown, 1},
        {"folders among themselves, descending", folder("A"), folder("B"), byNameDown, 1},
        {"equal rows", file("A", 5), file("A", 5), bySize, 0},
        {"sizes as numbers", file("B", 9), file("A", 10), bySize, -1},
        {"sizes, descending", file("B", 9), file("A", 10), bySizeDown, 1},
        {"same size: captions", file("B", 7), file("A", 7), bySize, 1},
        {"past 32 bits", file("A", 5368709120LL), file("B", 2147483647), bySize, 1},
        {"times newest first", file("A", 100), file("B", 200), byModified, 1},
        {"times, descending: oldest first", file("A", 100), file("B", 200), byModifiedDown, -1},
        {"times within a second", file("A", 100, "", 1), file("B", 100, "", 2), byModified, 1},
        {"same time: captions reversed too", file("A", 100), file("B", 100), byModified, 1},
        {"texts", file("Z", 0, "AUDIO"), file("A", 0, "VIDEO"), byType, -1},
        {"same text: captions", file("Z", 0, "AUDIO"), file("A", 0, "AUDIO"), byType, 1},
        {"unshown column: captions, still reversed", file("A", 1), file("B", 2), byCreatedUnshown,
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareRows(c.a, c.b, c.order), c.result) << c.what;
}

// Guards against sorting dates by the text on the screen, where the month's first digit would
// decide.
TEST(FileListRules, DatesOrderByTimeNotByTheirText) {
    // 1 February and 1 December 2026: "12/1/26" sorts before "2/1/26" as text.
    TFileTimeFormat times(QLocale(QLocale::English, QLocale::UnitedStates), QTimeZone("UTC"));
    const std::int64_t february = 1769904000;
    const std::int64_t december = 1796083200;
    // Makes sure the two texts really sort the wrong way round; otherwise the check below would
    // prove nothing.
    ASSERT_LT(times.Text({december, 0}), times.Text({february, 0}));
    const TRowOrder byModifiedDown{fiModified, 3, true}; // oldest first
    // February is the earlier date but has the caption "B", so an order by captions alone would
    // disagree with the expected result too.
    EXPECT_LT(
        CompareRows({false, "B", "", february, 0}, {false, "A", "", december, 0}, byModifiedDown),
        0);
}
