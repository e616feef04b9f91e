// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/ForeignPlaylistFormats.h"
#include "core/formats/M3uFormat.h"
#include "core/formats/PlaylistEntryPath.h"
#include "core/formats/PlsFormat.h"
#include "core/formats/XspfFormat.h"

#include <gtest/gtest.h>

namespace {

using TEntries = std::vector<TPlaylistEntry>;

// The folder every playlist of these tables lies in.
const std::string Folder = "/lists/";

struct TReadCase {
    const char* name;
    std::string text;
    // Caption, resolved path and, where given, the length in seconds, in the order in which the
    // reader must deliver them.
    TEntries entries;
    // Counts references that gave no entry, such as web addresses and drive paths, and also a
    // fault that ends the reading early.
    int skipped = 0;
};

// Each case read whole, and read entry by entry as a load streams it: the same entries, in the
// same order, and the same count of failures.
void ExpectReads(TPlaylistKind kind, const std::vector<TReadCase>& cases) {
    for (const TReadCase& c : cases) {
        const TPlaylistRead read = ReadPlaylistText(kind, c.text, Folder);
        EXPECT_EQ(read.Entries, c.entries) << c.name;
        EXPECT_EQ(read.Skipped, c.skipped) << c.name;
        // The callback gets each entry by reference, so it is copied here to be compared once the
        // reading is over.
        TEntries streamed;
        const int skipped =
            ForEachPlaylistEntry(kind, c.text, Folder,
                                 [&streamed](TPlaylistEntry& entry) { streamed.push_back(entry); });
        EXPECT_EQ(streamed, c.entries) << c.name << " (streamed)";
        EXPECT_EQ(skipped, c.skipped) << c.name << " (streamed)";
    }
}

} // namespace

// A reference is joined to the folder and then tidied: "." and doubled slashes vanish, and ".."
// goes up one level but never above the root, so four of them from "/lists/" still give "/c.wav".
// Backslashes count as slashes. Percent codes are decoded only in file URIs, and there into raw
// bytes, so %E9 need not form UTF-8.
TEST(PlaylistEntryPath, ResolvesEveryFormOfReference) {
    const struct {
        std::string reference;
        // No value means the reference cannot name a local file: a drive letter, another host,
        // another scheme, a file URI with a relative path, a decoded zero byte or an empty text.
        std::optional<std::string> path;
    } cases[] = {
        {"a.wav", "/lists/a.wav"},
        {"/music/a.wav", "/music/a.wav"},
        {"../music/./b.wav", "/music/b.wav"},
        {"../../../../c.wav", "/c.wav"},
        {"sub//d.wav", "/lists/sub/d.wav"},
        {"Music\\Album\\e.wav", "/lists/Music/Album/e.wav"},
        {"\\\\server\\share\\f.wav", "/server/share/f.wav"},
        {"C:\\Music\\g.wav", std::nullopt},
        {"c:/Music/g.wav", std::nullopt},
        {"file:///music/My%20Song%E9.wav", "/music/My Song\xE9.wav"},
        {"FILE://localhost/music/h.wav", "/music/h.wav"},
        {"file:/music/i.wav", "/music/i.wav"},
        {"file:///music/j%23k.wav#fragment", "/music/j#k.wav"},
        {"file://otherhost/music/h.wav", std::nullopt},
        {"file:relative.wav", std::nullopt},
        {"file:///music/nul%00.wav", std::nullopt},
        {"http://radio.example/stream.mp3", std::nullopt},
        {"rtsp://camera/live", std::nullopt},
        {"caf\xE9.wav", "/lists/caf\xE9.wav"},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePlaylistEntry(c.reference, Folder), c.path) << c.reference;
}

TEST(PlaylistEntryPath, SplitsLinesAtEveryLineEndAfterTheByteOrderMark) {
    using TLines = std::vector<std::string_view>;
    // The literal is split after the mark because a hex escape takes in all hex digits that
    // follow, and "a" is one.
    EXPECT_EQ(SplitPlaylistLines("\xEF\xBB\xBF"
                                 "a\r\nb\nc\rd"),
              (TLines{"a", "b", "c", "d"}));
    // CR LF counts as one line end and a lone CR as another. After "b" the first CR ends its line
    // and the CR LF ends an empty one; a line end at the very end starts no further line.
    EXPECT_EQ(SplitPlaylistLines("a\n\nb\r\r\n"), (TLines{"a", "", "b", ""}));
    EXPECT_EQ(SplitPlaylistLines(""), TLines{});
}

// The caption of an #EXTINF line waits for the next path and is used up by it, even when that path
// is skipped: the radio's caption must not pass to "local.wav". Only the first comma separates
// length from caption, so "Artist - Song, live" stays whole. Comments, lines of blanks only and a
// missing #EXTM3U are no failures.
TEST(M3uFormat, ReadsEntriesCaptionsAndEveryFormOfPath) {
    ExpectReads(
        TPlaylistKind::M3u8,
        {
            {"BOM, CR LF, #EXTINF with a comma in the title",
             "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:12,Artist - Song, live\r\na.wav\r\n",
             {{"Artist - Song, live", "/lists/a.wav", 12}}},
            {"LF and a lone CR, relative and absolute",
             "#EXTM3U\n#EXTINF:-1,One\nsub/one.wav\n/music/two.wav\r../three.wav\n",
             {{"One", "/lists/sub/one.wav", -1}, {"", "/music/two.wav"}, {"", "/three.wav"}}},
            {"no #EXTM3U, blank lines and comments",
             "a.wav\n\n# a comment\n   \nb.wav\n",
             {{"", "/lists/a.wav"}, {"", "/lists/b.wav"}}},
            {"file:// with %20 and %E9",
             "#EXTINF:5,Caf\xC3\xA9\nfile:///music/My%20Caf%E9.wav\n",
             {{"Caf\xC3\xA9", "/music/My Caf\xE9.wav", 5}}},
            {"a Windows path",
             "Music\\Album\\song.mp3\r\nC:\\Music\\other.mp3\r\n",
             {{"", "/lists/Music/Album/song.mp3"}},
             1},
            {"an HTTP entry is skipped and its caption goes with it",
             "#EXTINF:-1,Radio\nhttp://radio.example/live\nlocal.wav\n",
             {{"", "/lists/local.wav"}},
             1},
            {"a line that is not UTF-8 keeps its bytes",
             "#EXTINF:-1,Caf\xE9\ncaf\xE9.wav\n",
             {{"Caf\xE9", "/lists/caf\xE9.wav"}}},
            {"blanks around a path", "  spaced.wav \t\n", {{"", "/lists/spaced.wav"}}},
        });
}

// A path below the folder is written relative to it, any other one in full. In a caption the CR
// and the LF each become a blank, hence the two blanks in "Second  line", since a line break would
// end the #EXTINF line. A caption byte that is not UTF-8 becomes the replacement character, but a
// path must still find its file, so it is written as a file URI with %E9.
TEST(M3uFormat, WritesM3u8WithRelativePathsBelowTheFolder) {
    const TPlaylistPairs entries = {
        {"First", "/lists/a.wav"},
        {"Second\r\nline", "/lists/sub/b c.wav"},
        {"Third", "/music/c.wav"},
        {"Caf\xE9", "/music/caf\xE9.wav"},
    };
    EXPECT_EQ(M3uFileText(entries, Folder),
              "#EXTM3U\n"
              "#EXTINF:-1,First\na.wav\n"
              "#EXTINF:-1,Second  line\nsub/b c.wav\n"
              "#EXTINF:-1,Third\n/music/c.wav\n"
              "#EXTINF:-1,Caf\xEF\xBF\xBD\nfile:///music/caf%E9.wav\n");
}

// File, Title and Length belong together by their number, in whatever order and case the keys
// come. The number only sets the order, so gaps are allowed and 0 comes first; NumberOfEntries is
// not relied on. A Title without a File gives no entry and does not count as skipped. Numbers such
// as 900000 also show that an entry's number says nothing about how many there are.
TEST(PlsFormat, ReadsKeysInAnyOrderAndCaseWhateverTheCountSays) {
    ExpectReads(
        TPlaylistKind::Pls,
        {
            {"keys out of order, any case, NumberOfEntries too small",
             "[Playlist]\r\nNumberOfEntries=1\r\nTitle2=Second\r\nfile2=b.wav\r\nFILE1=/music/"
             "a.wav\r\nlength1=30\r\ntitle1=First\r\nVersion=2\r\n",
             {{"First", "/music/a.wav", 30}, {"Second", "/lists/b.wav"}}},
            {"NumberOfEntries too large, gaps in the numbers, BOM and LF",
             "\xEF\xBB\xBF[playlist]\nNumberOfEntries=9\nFile1=a.wav\nFile7=b.wav\nTitle4=lone\n",
             {{"", "/lists/a.wav"}, {"", "/lists/b.wav"}}},
            {"file:// with %20 and %E9, HTTP skipped, a Windows path",
             "[playlist]\nFile1=file:///music/My%20Caf%E9.wav\nFile2=http://radio.example/"
             "live\nFile3=Album\\song.wav\nFile4=D:\\x.wav\n",
             {{"", "/music/My Caf\xE9.wav"}, {"", "/lists/Album/song.wav"}},
             2},
            {"no count, no version, comments and blanks",
             "; made by hand\n[playlist]\n  File1 = spaced.wav  \nnot a key\n",
             {{"", "/lists/spaced.wav"}}},
            {"numbers far beyond the lines, and zero, come in their order too",
             "[playlist]\nFile900000=c.wav\nFile3=b.wav\nTitle900000=Far\nFile0=a.wav\n"
             "File77=x.wav\nFile1200=y.wav\nTitle77=Near\n",
             {{"", "/lists/a.wav"},
              {"", "/lists/b.wav"},
              {"Near", "/lists/x.wav"},
              {"", "/lists/y.wav"},
              {"Far", "/lists/c.wav"}}},
        });
}

// PLS gets full paths even below the folder. A line break in a path would split its line, so that
// path becomes a file URI with %0A. The length is written as -1, as pairs of caption and path
// carry none.
TEST(PlsFormat, WritesVersion2WithAbsolutePaths) {
    EXPECT_EQ(PlsFileText({{"First", "/lists/a.wav"}, {"Second", "/music/b\nc.wav"}}),
              "[playlist]\nFile1=/lists/a.wav\nTitle1=First\nLength1=-1\n"
              "File2=file:///music/b%0Ac.wav\nTitle2=Second\nLength2=-1\n"
              "NumberOfEntries=2\nVersion=2\n");
}

// A "#" in a plain line is where some players see a fragment begin, so such a path is written
// as a file URI, "#" percent-encoded, and read back as the same path.
TEST(PlaylistFormats, APathHoldingAHashIsWrittenAsAFileUriAndReadBack) {
    // The first path would otherwise be written relative to the folder, and the second in full;
    // the hash turns both into full file URIs. The third shows that a path without one keeps its
    // plain form.
    const TPlaylistPairs entries = {
        {"Below", "/lists/hash#1.wav"},
        {"Elsewhere", "/music/#x/b.wav"},
        {"Plain", "/lists/p.wav"},
    };
    // The texts for M3U and M3U8 are the same here: both kinds use the extended form with #EXTINF
    // lines.
    const struct {
        TPlaylistKind kind;
        std::string text;
    } cases[] = {
        {TPlaylistKind::M3u8, "#EXTM3U\n#EXTINF:-1,Below\nfile:///lists/hash%231.wav\n"
                              "#EXTINF:-1,Elsewhere\nfile:///music/%23x/b.wav\n"
                              "#EXTINF:-1,Plain\np.wav\n"},
        {TPlaylistKind::M3u, "#EXTM3U\n#EXTINF:-1,Below\nfile:///lists/hash%231.wav\n"
                             "#EXTINF:-1,Elsewhere\nfile:///music/%23x/b.wav\n"
                             "#EXTINF:-1,Plain\np.wav\n"},
        {TPlaylistKind::Pls, "[playlist]\nFile1=file:///lists/hash%231.wav\nTitle1=Below\n"
                             "Length1=-1\nFile2=file:///music/%23x/b.wav\nTitle2=Elsewhere\n"
                             "Length2=-1\nFile3=/lists/p.wav\nTitle3=Plain\nLength3=-1\n"
                             "NumberOfEntries=3\nVersion=2\n"},
    };
    for (const auto& c : cases) {
        // The text is first compared as written and then read back, so a mistake made alike in
        // writer and reader still shows in the first check.
        const std::string text = PlaylistText(c.kind, entries, Folder);
        EXPECT_EQ(text, c.text) << static_cast<int>(c.kind);
        const TPlaylistRead read = ReadPlaylistText(c.kind, text, Folder);
        TPlaylistPairs back;
        for (const TPlaylistEntry& entry : read.Entries)
            back.emplace_back(entry.Caption, entry.Path);
        EXPECT_EQ(back, entries) << static_cast<int>(c.kind);
    }
    // The place of the hash does not matter: at the start, in the middle or at the end, it rules
    // out the plain form.
    for (const char* path : {"/lists/hash#1.wav", "a#b", "#start", "end#"})
        EXPECT_FALSE(HoldsAsPlainPath(path)) << path;
    EXPECT_TRUE(HoldsAsPlainPath("/lists/p.wav"));
}

// A location is decoded twice, first as XML and then as a URI: in "%26%20Roll&amp;%E9" the entity
// gives one ampersand, %26 the other, and %E9 a raw byte. Durations are in milliseconds and cut to
// whole seconds, so 61500 gives 61. A track without a location counts as a failure, and so does
// the fault at which a damaged file breaks off, whereas an empty text gives neither entries nor
// failures.
TEST(XspfFormat, ReadsLocationsAndTitles) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                             "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\r\n"
                             "<trackList>\r\n";
    // The damaged case leaves this out on purpose, so its text ends in the middle of a tag.
    const std::string tail = "</trackList></playlist>\r\n";
    ExpectReads(
        TPlaylistKind::Xspf,
        {
            {"entities in title and location",
             head +
                 "<track><title>Rock &amp; Roll &lt;Live&gt; &#233;</title><location>file:///"
                 "music/Rock%20%26%20Roll&amp;%E9.wav</location><duration>61500</duration>"
                 "</track>" +
                 tail,
             {{"Rock & Roll <Live> \xC3\xA9", "/music/Rock & Roll&\xE9.wav", 61}}},
            {"BOM, relative location percent-decoded, no title",
             "\xEF\xBB\xBF" + head + "<track><location>sub%20dir/a.wav</location></track>" +
                 "<track><location> /music/b.wav </location><annotation>x</annotation></track>" +
                 tail,
             {{"", "/lists/sub dir/a.wav"}, {"", "/music/b.wav"}}},
            {"HTTP skipped, a track without location fails",
             head +
                 "<track><location>http://radio.example/live</location></track><track><title>"
                 "none</title></track><track><location>c.wav</location></track>" +
                 tail,
             {{"", "/lists/c.wav"}},
             2},
            {"a damaged file keeps the tracks before the fault",
             head + "<track><location>a.wav</location></track><track><location>b.wav</loc",
             {{"", "/lists/a.wav"}},
             1},
            {"an empty file", "", {}},
        });
}

TEST(PlaylistFormats, EveryWriterKeepsEveryEntryAndCaption) {
    // Each row holds something one of the formats could take for its own syntax: a comma, "#",
    // "%", "=", angle brackets, a backslash that reading would turn into a slash, a colon that
    // looks like a scheme, blanks that reading would trim, a line break. Some plain letters are
    // written as \x63 and \x64 because they would otherwise be taken into the hex escape before
    // them.
    const TPlaylistPairs entries = {
        {"Plain", "/lists/plain.wav"},
        {"With, comma", "/lists/sub/a b #1 [x] 100%.wav"},
        {"\xC3\x9Cn\xC3\xAF\x63\xC3\xB6\x64\xC3\xA9", "/music/caf\xC3\xA9.wav"},
        {"Rock & Roll <Live>", "/music/raw\xE9.wav"},
        {"# not a comment", "/lists/back\\slash.wav"},
        {"  spaced  ", "/lists/ lead and trail .wav"},
        {"=equals=", "/lists/ab:c.wav"},
        {"", "/lists/#hash.wav"},
        {"line", "/lists/line\nbreak.wav"},
    };
    for (const TPlaylistKind kind :
         {TPlaylistKind::M3u, TPlaylistKind::M3u8, TPlaylistKind::Pls, TPlaylistKind::Xspf}) {
        // Text and reading share the same folder, so relative paths resolve to where they came
        // from.
        const TPlaylistRead read =
            ReadPlaylistText(kind, PlaylistText(kind, entries, Folder), Folder);
        // A path the writer put down in a form the reader refuses would show up here as a skipped
        // entry.
        EXPECT_EQ(read.Skipped, 0) << static_cast<int>(kind);
        TPlaylistPairs back;
        for (const TPlaylistEntry& entry : read.Entries)
            back.emplace_back(entry.Caption, entry.Path);
        TPlaylistPairs expected = entries;
        // Index 5 is the caption with blanks on both sides. Only PLS is allowed this loss; the
        // other formats must keep them.
        if (kind == TPlaylistKind::Pls) // INI values lose their blanks at the ends
            expected[5].first = "spaced";
        EXPECT_EQ(back, expected) << static_cast<int>(kind);
    }
}

// For reading, the extension decides in any case of letters, and an unknown or missing one means
// MPL. Only the file's own name counts, so "/a.pls/list" has no extension.
TEST(PlaylistFormats, TheNameOrTheChosenTypePicksTheFormat) {
    EXPECT_EQ(PlaylistKindToRead("/a/list.M3U8"), TPlaylistKind::M3u8);
    EXPECT_EQ(PlaylistKindToRead("/a/list.xspf"), TPlaylistKind::Xspf);
    EXPECT_EQ(PlaylistKindToRead("/a/list.txt"), TPlaylistKind::Mpl);
    EXPECT_EQ(PlaylistKindToRead("/a.pls/list"), TPlaylistKind::Mpl);

    // A filter names a format only if it holds a single pattern; with several, or with none, there
    // is no answer, and the caller has to decide by other means.
    EXPECT_EQ(PlaylistKindOfFilter("*.mpl"), TPlaylistKind::Mpl);
    EXPECT_EQ(PlaylistKindOfFilter("M3U8 (*.m3u8)"), TPlaylistKind::M3u8);
    EXPECT_EQ(PlaylistKindOfFilter("All playlists (*.mpl *.m3u)"), std::nullopt);
    EXPECT_EQ(PlaylistKindOfFilter(""), std::nullopt);

    // For saving, a known extension typed by the user beats the chosen type. The type decides for
    // "list" and "list.txt", and MPL is used when neither says anything.
    EXPECT_EQ(PlaylistKindToSave("/a/list.pls", TPlaylistKind::M3u8), TPlaylistKind::Pls);
    EXPECT_EQ(PlaylistKindToSave("/a/list", TPlaylistKind::Xspf), TPlaylistKind::Xspf);
    EXPECT_EQ(PlaylistKindToSave("/a/list.txt", TPlaylistKind::M3u), TPlaylistKind::M3u);
    EXPECT_EQ(PlaylistKindToSave("/a/list", std::nullopt), TPlaylistKind::Mpl);
}
