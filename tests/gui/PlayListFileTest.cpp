// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "core/fs/FileIo.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

// Loads and saves playlist files through the window's own buttons and menu items and compares the
// rows, the player and the recorded dialogs with what the file should give. A playlist is a first
// line that is skipped, then pairs of a caption line and a path line, each ended by CR LF. File
// dialogs take their answers from Dialogs.FileNames, so a name has to be queued before the command
// that asks for it, and a dialog with no name queued counts as cancelled. The message below is
// compared character for character, uneven spacing and line breaks included.
const QString LoadFailedText =
    "For some reason some of the files from the playlist\n could not be loaded.   Check if these "
    "files exists and\nif the file type filter is capable of loading these filetypes";

class PlayListFile : public PlaylistFixture {
protected:
    // Captions come in row order, so comparing the result checks the order of the list as well as
    // its content.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        for (int i = 0; i < Items().Count(); ++i)
            captions.push_back(Items().Item(i)->Caption());
        return captions;
    }
    // Queues the dialog's answer and then clicks, since the dialog opens during the click. The
    // path comes back unchanged whether or not the load worked, so a test can name the file in the
    // call and compare it later.
    std::string Load(const std::string& path) {
        Dialogs.FileNames.push_back(path);
        Window->Load->click();
        return path;
    }
};

TEST_F(PlayListFile, EachFileGivesItsEntriesAndAtMostOneMessage) {
    const std::string a = Playable("a.mp3");
    const std::string b = Playable("b b.wav");
    const std::string inFolder = Playable("folder/c.wav");
    const std::string notes = Playable("notes.txt");
    const std::string longCaption(100000, 'L');
    // Each case gives the file's bytes, the rows expected and whether the message appears. A
    // caption without a path gives no row but does give the message. A folder's files take their
    // own names, so "F" is lost, and the message comes as well. A 0x1A byte ends the list
    // silently. Lines ended by LF alone give no entries and no message, just like a file with only
    // its header. The literal is split after \x1A because the B that follows would otherwise be
    // read as another hex digit.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> captions;
        bool message;
    } cases[] = {
        {"header only", "Kestrova v1.1 PlayList File\r\n", {}, false},
        {"any first line", "whatever\r\nA\r\n" + a + "\r\nB\r\n" + b + "\r\n", {"A", "B"}, false},
        {"odd line count", "h\r\nA\r\n" + a + "\r\nB\r\n", {"A"}, true},
        {"missing file",
         "h\r\nGone\r\n" + Disk.Path("gone.mp3") + "\r\nB\r\n" + b + "\r\n",
         {"B"},
         true},
        {"two missing files",
         "h\r\nG1\r\n" + Disk.Path("gone1.mp3") + "\r\nG2\r\n" + Disk.Path("gone2.mp3") +
             "\r\nB\r\n" + b + "\r\n",
         {"B"},
         true},
        {"rejected type", "h\r\nN\r\n" + notes + "\r\nA\r\n" + a + "\r\n", {"A"}, true},
        {"folder path", "h\r\nF\r\n" + Disk.Path("folder") + "\r\n", {"c.wav"}, true},
        {"long caption", "h\r\n" + longCaption + "\r\n" + a + "\r\n", {longCaption}, false},
        {"0x1A inside",
         "h\r\nA\r\n" + a +
             "\r\n\x1A"
             "B\r\n" +
             b + "\r\n",
         {"A"},
         false},
        {"LF-only lines", "h\nA\n" + a + "\n", {}, false},
    };
    for (const auto& c : cases) {
        // The cases share one window, so boxes from the case before must go or the count would
        // include them. The rows need no clearing, because a load replaces the list.
        Dialogs.Boxes.clear();
        Load(Disk.File("list.mpl", c.text));
        EXPECT_EQ(Captions(), c.captions) << c.name;
        ASSERT_EQ(Dialogs.Boxes.size(), c.message ? 1u : 0u) << c.name;
        if (c.message) {
            EXPECT_EQ(Dialogs.Boxes[0].Caption, "Error");
            EXPECT_EQ(Dialogs.Boxes[0].Text, LoadFailedText);
            EXPECT_EQ(Dialogs.Boxes[0].Buttons, TMsgButtons::Ok);
        }
    }
}

TEST_F(PlayListFile, ARenamedCaptionSurvivesSavingAndLoading) {
    const std::string a = Playable("a.mp3");
    const std::string b = Playable("b.wav");
    // Only the first row is renamed. The second keeps the caption it got from its file name, so
    // the saved text shows both kinds.
    Window->FileList->AddFile(a)->SetCaption("My Favourite");
    Window->FileList->AddFile(b);
    const std::string saved = Disk.Path("saved.mpl");
    Dialogs.FileNames.push_back(saved);
    Window->Save1->trigger();
    EXPECT_EQ(ReadFileIfExists(saved),
              "Kestrova v1.1 PlayList File\r\nMy Favourite\r\n" + a + "\r\nb.wav\r\n" + b + "\r\n");
    EXPECT_EQ(Window->PlayListDir, Disk.Root() + "/");
    EXPECT_EQ(Window->PlayListFile, "") << "saving does not change the file last loaded";

    // Empties the list first, so the captions checked next can only have come from the saved file.
    Items().Clear();
    Load(saved);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"My Favourite", "b.wav"}));
    EXPECT_EQ(Window->PlayListFile, saved);
}

TEST_F(PlayListFile, LoadingWhilePlayingReplacesTheListAndStartsIt) {
    const std::string list =
        Disk.File("list.mpl", "h\r\nA\r\n" + Playable("a.mp3") + "\r\nB\r\n" + Playable("b.mp3") +
                                  "\r\nC\r\n" + Playable("c.mp3") + "\r\n");
    AddEntries(2);
    // The second row plays before the load, so finding "A" playing afterwards shows that the new
    // list starts at its top and not at the old position.
    Focus(Items().Item(1));
    Window->PlayClick();
    Window->TBLoopClick(); // loop off

    Load(list);
    EXPECT_EQ(Captions(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Playing(), "A");
    EXPECT_FALSE(Window->LoopOn) << "loop is as it was";
    EXPECT_FALSE(Window->Loop1->isChecked());

    Window->ShuffleClick();
    Load(list);
    // Drawing an entry in shuffle takes away its selection, so of three rows two stay selected.
    // Which one is drawn is not fixed, so the checks only require that the playing caption is
    // missing from the selected ones. The one-letter captions make that text search exact.
    EXPECT_EQ(Items().SelCount(), 2) << "in shuffle one entry was drawn and played";
    EXPECT_NE(Playing(), "");
    EXPECT_EQ(Selected().find(Playing()), std::string::npos);
}

// The load itself works, but starting the first entry fails on the preview length. Looping was
// turned off beforehand and has to be off afterwards on this error path too, not just after a
// start that succeeds.
TEST_F(PlayListFile, LoopIsRestoredEvenWhenTheStartFails) {
    const std::string list = Disk.File("list.mpl", "h\r\nA\r\n" + Playable("a.mp3") + "\r\n");
    Window->TBLoopClick();
    // Turns preview mode on, since the length field is read only then; without it "five" would go
    // unnoticed and the start would succeed.
    Window->TBPlayModeClick();
    Window->PMLen->setText(QStringLiteral("five"));
    Load(list);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "'five' is not a valid integer value.");
    EXPECT_FALSE(Window->LoopOn) << "the field agrees with its unticked menu items";
}

TEST_F(PlayListFile, AnEmptyOrMissingFileEmptiesTheListAndLeavesPlaybackAlone) {
    AddEntries(2);
    Focus(Items().Item(0));
    Window->PlayClick();
    // A file with just a first line is a valid, empty playlist: it clears the rows and becomes the
    // file last loaded. The entry that was playing goes on although its row is gone.
    const std::string earlier = Load(Disk.File("earlier.mpl", "h\r\n"));
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(Media.Mode(), mpPlaying);
    EXPECT_EQ(Media.OpenPath(), "/music/a.wav");
    EXPECT_TRUE(Dialogs.Boxes.empty());

    Load(Disk.Path("does-not-exist.mpl"));
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(Media.Mode(), mpPlaying);
    EXPECT_EQ(Window->PlayListFile, earlier) << "a missing file is not the file last loaded";
    EXPECT_TRUE(Dialogs.Boxes.empty());

    Load(Disk.Root()); // a folder is no playlist file either
    EXPECT_TRUE(Dialogs.Boxes.empty());
}

TEST_F(PlayListFile, AFailedLoadLeavesThePlayingEntryUnderTheUsersControl) {
    AddEntries(2);
    Focus(Items().Item(0));
    Window->PlayClick();
    Load(Disk.Path("does-not-exist.mpl"));
    Load(Disk.File("empty.mpl", "h\r\n"));
    ASSERT_EQ(Media.Mode(), mpPlaying);
    // These controls act on the entry that is playing, not on the rows, so an empty list must not
    // disable them while it plays. Otherwise the user could not stop it.
    for (QWidget* control : std::initializer_list<QWidget*>{Window->Pause, Window->NextS,
                                                            Window->PrevS, Window->TrackBar})
        EXPECT_TRUE(control->isEnabled()) << control->metaObject()->className();
    for (QAction* item : {Window->Pause2, Window->Pause1, Window->Play1})
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
    Window->Pause->click();
    EXPECT_EQ(Media.Mode(), mpStopped) << "Stop still stops";
}

TEST_F(PlayListFile, MakeDefaultNamesTheFileLastLoaded) {
    const std::string list = Load(Disk.File("fav.mpl", "h\r\nA\r\n" + Playable("a.mp3") + "\r\n"));
    // Saves under another name between the load and the click, so that the default can be told
    // apart: it has to be the loaded fav.mpl and not other.mpl.
    Dialogs.FileNames.push_back(Disk.Path("other.mpl"));
    Window->SaveClick();
    Window->ToolbarButton972->click();
    EXPECT_EQ(Window->DefaultPlayList, list);

    Items().Clear();
    Window->ToolbarButton972Click();
    EXPECT_EQ(Window->DefaultPlayList, "") << "an empty playlist clears the default";
}

TEST_F(PlayListFile, TheDialogsProposeWhatTheFormSaysAndWhatWasLoaded) {
    Window->LoadPlayList1->trigger(); // cancelled
    ASSERT_EQ(Dialogs.FileDialogs.size(), 1u);
    // This reference is used only until the next dialog is recorded, since adding a record may
    // move the earlier ones.
    const TFileDialog& open = Dialogs.FileDialogs[0].Dialog;
    EXPECT_EQ(Dialogs.FileDialogs[0].Kind, TFileDialogKind::Open);
    EXPECT_EQ(open.Title, "Open PlayList");
    EXPECT_EQ(open.DefaultExt, "mpl");
    EXPECT_EQ(open.FileName, "*.mpl");
    EXPECT_TRUE(open.Filter.startsWith(QStringLiteral("*.mpl;;"))) << "the own format first";
    EXPECT_EQ(open.InitialDir, "");
    EXPECT_EQ(Window->PlayListDir, "") << "a cancelled dialog changes nothing";

    const std::string list =
        Load(Disk.File("loaded.mpl", "h\r\nA\r\n" + Playable("a.mp3") + "\r\n"));
    // The folder offered next is the text of this answer up to its last slash. The "sub/../" in it
    // shows that the path is kept as given and not simplified.
    Dialogs.FileNames.push_back(Disk.Path("sub/../elsewhere.mpl"));
    Window->SavePlayList1->trigger();
    // A save dialog shows what was remembered before it opened, so a second one is needed to see
    // what the first left behind.
    Window->SavePlayList1->trigger(); // cancelled
    const TFileDialog& second = Dialogs.FileDialogs.back().Dialog;
    EXPECT_EQ(Dialogs.FileDialogs.back().Kind, TFileDialogKind::Save);
    EXPECT_EQ(second.Title, "Save PlayList");
    EXPECT_EQ(second.FileName.toStdString(), list) << "the file last loaded, not the one saved";
    EXPECT_EQ(second.InitialDir, Disk.Path("sub/../"));
}

// The parent folders do not exist, so the file cannot be created. The error is shown in one box,
// and the folder has already been remembered by then.
TEST_F(PlayListFile, AFailedSaveIsReportedWithTheSystemsText) {
    AddEntries(1);
    Dialogs.FileNames.push_back(Disk.Path("no/such/folder/list.mpl"));
    Window->Save->click();
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, "File not found.");
    EXPECT_EQ(Window->PlayListDir, Disk.Path("no/such/folder/")) << "set before the write failed";
}

} // namespace

namespace {

// A load of many entries, on a clock that moves a millisecond at each look: after half a
// second it shows how far it has got, and Escape stops it with what was read kept.
// Thousands of entries, so rows are made well past the first few thousand read: the order of
// the file, each entry's own caption, a folder's files in its place and one message for the
// entries that gave no row.
TEST_F(PlayListFile, ALongListKeepsItsOrderCaptionsAndFailuresThroughout) {
    std::vector<std::string> songs;
    // Seven files serve thousands of entries, so the same path returns under many captions. A
    // caption carried over from an earlier entry with the same path would show in the comparison.
    for (int i = 0; i < 7; ++i)
        songs.push_back(Playable("s" + std::to_string(i) + ".mp3"));
    Playable("folder/c.wav");
    std::string text = "h\r\n";
    std::vector<std::string> expected;
    // Entry 6000 is a folder and gives one row named after its file. The nine entries from 999 to
    // 8999 whose numbers end in 999 name missing files and give none. That leaves 8991 of 9000
    // rows, and the nine failures still share a single message.
    for (int i = 0; i < 9000; ++i) {
        const std::string caption = "E" + std::to_string(i);
        if (i == 6000) {
            text += caption + "\r\n" + Disk.Path("folder") + "\r\n";
            expected.push_back("c.wav");
        } else if (i % 1000 == 999) {
            text += caption + "\r\n" + Disk.Path("gone") + std::to_string(i) + ".mp3\r\n";
        } else {
            text += caption + "\r\n" + songs[std::size_t(i % 7)] + "\r\n";
            expected.push_back(caption);
        }
    }
    Load(Disk.File("many.mpl", text));
    EXPECT_EQ(Captions(), expected);
    ASSERT_EQ(Dialogs.Boxes.size(), 1u);
    EXPECT_EQ(Dialogs.Boxes[0].Text, LoadFailedText);
    EXPECT_EQ(Items().Item(1)->SubItem(0), songs[1]);
}

TEST_F(PlayListFile, ALongLoadShowsItsProgressAndEscapeStopsItKeepingWhatWasRead) {
    std::string text = "h\r\n";
    const std::string song = Playable("song.wav");
    // All entries name one existing file, so every one of them could be loaded and only the Escape
    // can make the count fall short.
    for (int i = 0; i < 200000; ++i)
        text += "S" + std::to_string(i) + "\r\n" + song + "\r\n";
    const std::string list = Disk.File("long.mpl", text);
    std::int64_t now = 0;
    // Time depends on how often the load looks at the clock and not on the speed of the machine,
    // so the progress display is reached on a fast one too.
    Window->LongWorkClock = [&now] { return ++now; };
    // What the tray says once the window first gets to run its events, and then Escape, as a
    // person would press it seeing the progress.
    QString shown;
    // This timer and the key event after it are both set up before the load and can run only when
    // the load lets the window handle its events. If it never did, shown would stay empty and all
    // 200000 entries would be read.
    QTimer::singleShot(0, Window.get(), [&] { shown = Window->TrayIcon->ToolTip(); });
    QCoreApplication::postEvent(Window.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    const QString before = Window->TrayIcon->ToolTip();
    Load(list);
    EXPECT_TRUE(shown.contains(QStringLiteral("entries (Esc stops)"))) << shown.toStdString();
    // How many rows were read before the stop is not fixed by the test, so it only asks for more
    // than none and fewer than all.
    const int kept = Items().Count();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 200000) << "stopped before the end";
    EXPECT_TRUE(Dialogs.Boxes.empty()) << "a stop is no failure";
    EXPECT_EQ(Playing(), "S0") << "what was kept starts as a load does";
    // The progress text must not outlive the load. The tooltip taken beforehand is checked as
    // well, to show that the text was not there from the start.
    EXPECT_FALSE(Window->TrayIcon->ToolTip().startsWith(QStringLiteral("Loading")));
    EXPECT_FALSE(before.startsWith(QStringLiteral("Loading")));
}

} // namespace
