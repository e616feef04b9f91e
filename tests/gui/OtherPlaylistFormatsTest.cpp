// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/fs/FileIo.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>

namespace {

class OtherPlaylistFormats : public PlaylistFixture {
protected:
    std::vector<std::pair<std::string, std::string>> Rows() {
        std::vector<std::pair<std::string, std::string>> rows;
        for (int i = 0; i < Items().Count(); ++i)
            rows.emplace_back(Items().Item(i)->Caption(), Items().Item(i)->SubItem(0));
        return rows;
    }
    void Load(const std::string& path) {
        Dialogs.FileNames.push_back(path);
        Window->Load->click();
    }
    void Save(const std::string& path, const QString& chosenType) {
        Dialogs.FileNames.push_back(path);
        Dialogs.ChosenFilters.push_back(chosenType);
        Window->Save1->trigger();
    }
};

TEST_F(OtherPlaylistFormats, LoadingGoesThroughAddFileTheMessageAndTheStart) {
    const std::string a = Playable("a.wav");
    const std::string b = Playable("music/b b.wav");
    Playable("notes.txt");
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
        Dialogs.Boxes.clear();
        const std::string list = Disk.File(c.name, c.text);
        Load(list);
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
    Load(Disk.File("fine.m3u", "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1,A\r\na.wav\r\n"));
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, std::string>>{{"A", a}}));
    EXPECT_TRUE(Dialogs.Boxes.empty());

    Load(Disk.Path("missing.m3u8"));
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_TRUE(Dialogs.Boxes.empty());
    EXPECT_EQ(Window->PlayListFile, Disk.Path("fine.m3u"));
}

TEST_F(OtherPlaylistFormats, TheTypeOrTheExtensionPicksTheWriterAndMplStaysTheDefault) {
    const std::string a = Playable("a.wav");
    const std::string b = Playable("other/b.wav");
    Window->FileList->AddFile(a)->SetCaption("First");
    Window->FileList->AddFile(b);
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
    EXPECT_NE(ReadFileIfExists(Disk.Path("list.xspf"))->find("<location>file://"),
              std::string::npos);
}

TEST_F(OtherPlaylistFormats, TheOpenDialogOffersEveryFormatAfterMpl) {
    Window->LoadPlayList1->trigger(); // cancelled
    Window->SavePlayList1->trigger(); // cancelled
    ASSERT_EQ(Dialogs.FileDialogs.size(), 2u);
    const QStringList open = Dialogs.FileDialogs[0].Dialog.Filter.split(QStringLiteral(";;"));
    ASSERT_GE(open.size(), 2);
    EXPECT_EQ(open[0], "*.mpl");
    EXPECT_EQ(open[1], "All playlists (*.mpl *.m3u *.m3u8 *.pls *.xspf)");
    for (const char* type : {"M3U (*.m3u)", "M3U8 (*.m3u8)", "PLS (*.pls)", "XSPF (*.xspf)"}) {
        EXPECT_TRUE(open.contains(QString::fromLatin1(type))) << type;
        EXPECT_TRUE(Dialogs.FileDialogs[1]
                        .Dialog.Filter.split(QStringLiteral(";;"))
                        .contains(QString::fromLatin1(type)))
            << type;
    }
    EXPECT_TRUE(Dialogs.FileDialogs[1].Dialog.Filter.startsWith(QStringLiteral("*.mpl;;")));
}

} // namespace
