// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/fs/FileIo.h"
#include "core/fs/PathParts.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QKeyEvent>

namespace {

// Load and Save work through the window's own controls: the answers for the file dialog are queued
// first, then the control is set off, so a test covers the whole path from the dialog to the list
// or the file. Rows reads the outcome back from the playlist.
class OtherPlaylistFormats : public PlaylistFixture {
protected:
    // Caption and path of each row in list order, so one comparison covers count, order and
    // content.
    std::vector<std::pair<std::string, std::string>> Rows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < Items().Count(); ++i)
            rows.emplace_back(Items().Item(i)->Caption(), Items().Item(i)->SubItem(0));
        return rows;
    }
    void Load(const std::string& path) {
        // The answer has to be queued before the click, because the click runs the dialog; with
        // nothing queued the dialog counts as cancelled.
        Dialogs.FileNames.push_back(path);
        Window->Load->click();
    }
    // The chosen type is the filter text as the dialog shows it, such as "PLS (*.pls)", and is
    // queued beside the file name.
    void Save(const std::string& path, const QString& chosenType) {
        Dialogs.FileNames.push_back(path);
        Dialogs.ChosenFilters.push_back(chosenType);
        Window->Save1->trigger();
    }
};

TEST_F(OtherPlaylistFormats, LoadingGoesThroughAddFileTheMessageAndTheStart) {
    const std::string a = Playable("a.wav");
    const std::string b = Playable("music/b b.wav");
    // This file exists, yet its entries must give no row, which is a different failure from the
    // missing gone.wav.
    Playable("notes.txt");
    // Every list names the same two good files, then entries that fail. Relative paths count from
    // the list's own folder, and "%20" in a URI has to become the space in "b b.wav". The capitals
    // in "list.XSPF" show that the case of the extension does not matter.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"list.m3u8", "#EXTM3U\n#EXTINF:3,Song A\na.wav\nmusic/b b.wav\n#EXTINF:-1,Gone\n"
                      "gone.wav\nnotes.txt\nhttp://radio.example/live\n"},
        {"list.pls", "[playlist]\nFile1=a.wav\nTitle1=Song A\nFile2=file://" + Disk.Root() +
                         "/music/b%20b.wav\nFile3=gone.wav\nFile4=notes.txt\nNumberOfEntries=2\n"},
        {"list.XSPF", "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
                      "<track><location>a.wav</location><title>Song A</title></track>"
                      "<track><location>music/b%20b.wav</location></track>"
                      "<track><location>gone.wav</location><title>Gone</title></track>"
                      "</trackList></playlist>"},
    };
    for (const auto& c : cases) {
        // Boxes gather over the whole test, so they are emptied for the count below to cover this
        // load alone.
        Dialogs.Boxes.clear();
        const std::string list = Disk.File(c.name, c.text);
        Load(list);
        // Exactly two rows in each pass also shows that a load replaces the rows of the one
        // before. The second entry has no caption in any format and so shows its file name.
        EXPECT_EQ(Rows(),
                  (std::vector<std::pair<std::string, std::string>>{{"Song A", a}, {"b b.wav", b}}))
            << c.name << ": no caption gives the display name";
        ASSERT_EQ(Dialogs.Boxes.size(), 1u) << c.name << ": one message for every failure";
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Error");
        EXPECT_EQ(Window->PlayListFile, list);
        EXPECT_EQ(Playing(), "Song A") << c.name;
        EXPECT_EQ(Window->PlayListDir, Disk.Root() + "/");
    }
}

TEST_F(OtherPlaylistFormats, AFileThatIsAllRightLoadsSilentlyAndAMissingOneAsForMpl) {
    const std::string a = Playable("a.wav");
    // The byte order mark and the CRLF line ends must not find their way into the caption or the
    // path.
    Load(Disk.File("fine.m3u", "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,A\r\na.wav\r\n"));
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, std::string>>{{"A", a}}));
    EXPECT_TRUE(Dialogs.Boxes.empty());

    // A list that cannot be read leaves the playlist empty without a message, while PlayListFile
    // keeps the name of the last list that did load.
    Load(Disk.Path("missing.m3u8"));
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Window->PlayListFile, Disk.Path("fine.m3u"));
}

// Thousands of entries in each format, so rows are made well past the first chunks read: the
// file's order, each caption as the file gives it (a line break in an XSPF title included), the
// display name where none is given, a folder's files in its place and one message for the
// entries that gave no row.
TEST_F(OtherPlaylistFormats, ALongListKeepsItsOrderCaptionsAndFailuresInEveryFormat) {
    std::vector<std::string> songs;
    for (int i = 0; i < 7; ++i)
        songs.push_back(Playable("s" + std::to_string(i) + ".mp3"));
    const std::string inFolder = Playable("folder/c.wav");
    std::vector<std::pair<std::string, std::string>> entries; // caption, path as written
    std::vector<std::pair<std::string, std::string>> expected;
    for (int i = 0; i < 6000; ++i) {
        // Every fifth entry has no caption: entry 3 is "E3", entry 4 has none and must show the
        // name of its file, s4.mp3.
        std::string caption = i % 5 == 4 ? std::string() : "E" + std::to_string(i);
        // The folder entry has the caption "E3000", but the row it gives is named after the file
        // inside, c.wav.
        if (i == 3000) {
            entries.emplace_back(caption, Disk.Path("folder"));
            // Entries 999, 1999 and so on to 5999 name missing files and add nothing to the
            // expected rows. Those six leave 5994 rows from 6000 entries, the folder giving one.
            expected.emplace_back("c.wav", inFolder);
        } else if (i % 1000 == 999) {
            entries.emplace_back(caption, Disk.Path("gone") + std::to_string(i) + ".mp3");
        } else {
            // Seven files are used in turn, so neighbouring rows differ in path and a swap would
            // show.
            const std::string& song = songs[std::size_t(i % 7)];
            entries.emplace_back(caption, song);
            expected.emplace_back(caption.empty() ? NamePart(song) : caption, song);
        }
    }
    std::string m3u = "#EXTM3U\n";
    std::string pls = "[playlist]\n";
    std::string xspf = "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& [caption, path] = entries[i];
        // PLS numbers its entries from 1, so entry 0 is written as File1 and Title1.
        const std::string n = std::to_string(i + 1);
        m3u += (caption.empty() ? "" : "#EXTINF:-1," + caption + "\n") + path + "\n";
        pls += "File" + n + "=" + path + "\n" +
               (caption.empty() ? "" : "Title" + n + "=" + caption + "\n");
        // Only XSPF can carry a line break in a title; in the two line-based formats it would end
        // the entry's line early.
        const std::string title = i == 1 ? "Two\nlines" : caption;
        xspf += "<track><location>file://" + path + "</location>" +
                (title.empty() ? "" : "<title>" + title + "</title>") + "</track>";
    }
    xspf += "</trackList></playlist>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {{"long.m3u", m3u}, {"long.pls", pls}, {"long.xspf", xspf}};
    for (const auto& c : cases) {
        Dialogs.Boxes.clear();
        Load(Disk.File(c.name, c.text));
        auto want = expected;
        // Entries 0 and 1 both give a row, so row 1 is the entry whose title was changed. The
        // change is made to a copy, so the other formats keep the plain caption.
        if (std::string(c.name) == "long.xspf")
            want[1].first = "Two\nlines";
        EXPECT_EQ(Rows(), want) << c.name;
        // Six entries failed, yet only one box may appear.
        ASSERT_EQ(Dialogs.Boxes.size(), 1u) << c.name;
        EXPECT_EQ(Dialogs.Boxes[0].Caption, "Error");
        EXPECT_EQ(Playing(), "E0") << c.name;
    }
}

// A long load of another player's file stops at Escape as the program's own does, with what
// was read kept and started.
TEST_F(OtherPlaylistFormats, ALongLoadStopsAtEscapeKeepingWhatWasRead) {
    const std::string song = Playable("song.wav");
    std::string text = "#EXTM3U\n";
    // All entries name one small file; the great number is there so that plenty of the list
    // remains when the key is noticed.
    for (int i = 0; i < 200000; ++i)
        text += "#EXTINF:-1,S" + std::to_string(i) + "\n" + song + "\n";
    const std::string list = Disk.File("long.m3u8", text);
    std::int64_t now = 0;
    // The clock moves on by one at each look, so the work sees time pass however fast the machine
    // is.
    Window->LongWorkClock = [&now] { return ++now; };
    // The key is posted, not sent, so it waits in the queue until events are handled during the
    // load; a sent one would arrive before the load began. Qt deletes a posted event itself, which
    // is why it is made with new.
    QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    Load(list);
    const int kept = Items().Count();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 200000) << "stopped before the end";
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "a stop is no failure";
    EXPECT_EQ(Playing(), "S0");
}

TEST_F(OtherPlaylistFormats, TheTypeOrTheExtensionPicksTheWriterAndMplStaysTheDefault) {
    const std::string a = Playable("a.wav");
    const std::string b = Playable("other/b.wav");
    Window->FileList->AddFile(a)->SetCaption("First");
    // No caption is set here, so the writers must put out the display name, "b.wav".
    Window->FileList->AddFile(b);
    // A known extension wins over the chosen type, as typed.m3u8 shows with "*.mpl" chosen.
    // Without an extension the type decides, and the file keeps the name as given. In these
    // results M3U8 holds paths relative to the list's folder, while PLS and the program's own
    // format hold full ones.
    const struct {
        const char* name;
        QString type;
        std::string expected;
    } cases[] = {
        {"typed.m3u8", QStringLiteral("*.mpl"),
         "#EXTM3U\n#EXTINF:-1,First\na.wav\n#EXTINF:-1,b.wav\nother/b.wav\n"},
        {"chosen", QStringLiteral("PLS (*.pls)"),
         "[playlist]\nFile1=" + a + "\nTitle1=First\nLength1=-1\nFile2=" + b +
             "\nTitle2=b.wav\nLength2=-1\nNumberOfEntries=2\nVersion=2\n"},
        {"plain", QStringLiteral("*.mpl"),
         "Kestrova v1.1 PlayList File\r\nFirst\r\n" + a + "\r\nb.wav\r\n" + b + "\r\n"},
    };
    for (const auto& c : cases) {
        Save(Disk.Path(c.name), c.type);
        EXPECT_EQ(ReadFileIfExists(Disk.Path(c.name)), c.expected) << c.name;
    }
    Save(Disk.Path("list.xspf"), QStringLiteral("*.mpl"));
    // Only the form of the location is checked here: XSPF writes it as a file URI, not as a plain
    // path.
    EXPECT_NE(ReadFileIfExists(Disk.Path("list.xspf"))->find("<location>file://"),
              std::string::npos);
}

TEST_F(OtherPlaylistFormats, TheOpenDialogOffersEveryFormatAfterMpl) {
    Window->LoadPlayList1->trigger(); // cancelled
    Window->SavePlayList1->trigger(); // cancelled
    // Both dialogs are recorded even though they were cancelled: 0 is the open dialog, 1 the save
    // dialog.
    ASSERT_EQ(Dialogs.FileDialogs.size(), 2u);
    const QStringList open = Dialogs.FileDialogs[0].Dialog.Filter.split(QStringLiteral(";;"));
    // Stops the test before the two indexed reads below could run past a shorter list.
    ASSERT_GE(open.size(), 2);
    EXPECT_EQ(open[0], "*.mpl");
    EXPECT_EQ(open[1], "All playlists (*.mpl *.m3u *.m3u8 *.pls *.xspf)");
    for (const char* type : {"M3U (*.m3u)", "M3U8 (*.m3u8)", "PLS (*.pls)", "XSPF (*.xspf)"}) {
        EXPECT_TRUE(open.contains(QString::fromLatin1(type))) << type;
        // The filter is split before the search, so each type has to be an entry of its own and
        // not just part of the combined "All playlists" one.
        EXPECT_TRUE(Dialogs.FileDialogs[1]
                        .Dialog.Filter.split(QStringLiteral(";;"))
                        .contains(QString::fromLatin1(type)))
            << type;
    }
    EXPECT_TRUE(Dialogs.FileDialogs[1].Dialog.Filter.startsWith(QStringLiteral("*.mpl;;")));
}

} // namespace
