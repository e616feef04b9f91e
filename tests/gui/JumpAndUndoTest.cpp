// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ListItemsCaptions.h"
#include "support/PlaylistFixture.h"

#include "core/fs/FileIo.h"
#include "core/rows/PlaylistUndo.h"
#include "features/JumpToFile.h"
#include "features/UndoActions.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <string>

namespace {

// Drives the window's jump search and its undo and redo through keys, clicks and menu actions,
// then checks the list, the media double and the menu texts. The long tests write a playlist with
// LongPlaylist, which also sets Target, and bring it in with Load. Tests that send keys to the
// window call ShowWindow first, because shortcuts need an active window. Search results are
// awaited with QTRY_COMPARE, as they may arrive only while events run, whereas undo is checked
// directly after its trigger.
class JumpAndUndo : public PlaylistFixture {
protected:
    // A playlist file of 100,002 entries: fillers, two entries that hold one of the words each,
    // and the one that holds both, in the middle.
    std::string LongPlaylist() {
        // All fillers share one path, so the 100,002 entries need only four files on disk.
        const std::string filler = Playable("filler.mp3");
        Target = Playable("harbour/zebra.mp3");
        std::string text = "Kestrova v1.1 PlayList File\r\n";
        const auto entry = [&text](const std::string& caption, const std::string& path) {
            text += caption + "\r\n" + path + "\r\n";
        };
        entry("Harbour Lights", Playable("lights.mp3"));
        entry("Zebra Crossing", Playable("crossing.mp3"));
        for (int i = 0; i < 99999; ++i) {
            // Two entries precede the fillers, so the match lands at row 50002, counted from zero.
            // The total is 2 + 99,999 + 1.
            if (i == 50000)
                entry("Harbour Lights Zebra", Target);
            entry("Filler Track " + std::to_string(i), filler);
        }
        return Disk.File("long.mpl", text);
    }
    void Load(const std::string& path) {
        // The answer must be queued before the click, because the file dialog is asked during it.
        Dialogs.FileNames.push_back(path);
        Window->Load->click();
    }
    void ShowWindow() {
        Window->show();
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    }
    TJumpToFile& Jump() { return Window->JumpToFile(); }
    int Results() { return Jump().ResultList().model()->rowCount(); }
    // Only the start of the text is compared, since the item carries the name of the edit: "Undo"
    // finds "Undo Clear". The result is null if no item matches.
    QAction* EditItem(const QString& caption) {
        for (QAction* item : Window->Edit1->menu()->actions())
            if (item->text().startsWith(caption))
                return item;
        return nullptr;
    }
    std::string Target;
};

TEST_F(JumpAndUndo, TypedWordsFindTheEntryAmongAHundredThousandAndEnterPlaysIt) {
    Load(LongPlaylist());
    ASSERT_EQ(Items().Count(), 100002);
    ShowWindow();
    QTest::keyClick(Window.get(), Qt::Key_J, Qt::ControlModifier);
    ASSERT_TRUE(Jump().Window().isVisible());
    // Both words must match, and a part of a word is enough: "zeb" finds Zebra. The entries
    // holding just one of the words drop out, which leaves one result.
    QTest::keyClicks(&Jump().QueryBox(), "lights zeb");
    QTRY_COMPARE(Results(), 1);
    ASSERT_NE(Jump().Chosen(), nullptr);
    EXPECT_EQ(Jump().Chosen()->Caption(), "Harbour Lights Zebra");

    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Return);
    QTRY_COMPARE(Media.OpenPath(), Target);
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpPlaying);
    EXPECT_EQ(Playing(), "Harbour Lights Zebra");
    ASSERT_NE(Items().Focused(), nullptr);
    EXPECT_EQ(Items().Focused()->Caption(), "Harbour Lights Zebra");
    EXPECT_EQ(Items().SelCount(), 1) << "as a double click on it leaves it";
    EXPECT_FALSE(Jump().Window().isVisible());
}

TEST_F(JumpAndUndo, AClearTakenBackSavesTheSamePlaylistAndRedoClearsItAgain) {
    // The path is kept so that the file saved after the undo can be compared with the one loaded.
    const std::string loaded = LongPlaylist();
    Load(loaded);
    ASSERT_EQ(Items().Count(), 100002);
    ShowWindow();
    Window->Clear->click();
    ASSERT_EQ(Items().Count(), 0);
    ASSERT_NE(EditItem(QStringLiteral("Undo")), nullptr);
    EXPECT_EQ(EditItem(QStringLiteral("Undo"))->text(), "Undo Clear");
    // The count is taken after the clear, so an entry opened by the undo would show as a
    // difference.
    const std::size_t opens = Media.Opened.size();

    // Alt+Backspace is pressed as the undo key here, and Ctrl+Y below as the redo key.
    QTest::keyClick(Window.get(), Qt::Key_Backspace, Qt::AltModifier);
    ASSERT_EQ(Items().Count(), 100002);
    EXPECT_NE(Window->MediaPlayer1->Mode(), mpPlaying) << "the stopped entry stays stopped";
    EXPECT_EQ(Media.Opened.size(), opens);
    const std::string saved = Disk.Path("saved.mpl");
    Dialogs.FileNames.push_back(saved);
    Window->Save1->trigger();
    // The whole contents are compared, so the order, captions, paths and line ends of all entries
    // must have survived the clear and its undo.
    EXPECT_EQ(ReadFileIfExists(saved), ReadFileIfExists(loaded));
    EXPECT_EQ(EditItem(QStringLiteral("Redo"))->text(), "Redo Clear");

    QTest::keyClick(Window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Items().Count(), 0);
    EXPECT_EQ(EditItem(QStringLiteral("Undo"))->text(), "Undo Clear");
}

TEST_F(JumpAndUndo, TheMenuNamesEachEditAndItsUndoRestoresTheList) {
    AddEntries(5);
    // The list becomes Z, B, C, D, E. With Z in front it is out of order, so that sorting has
    // something to change.
    Items().Item(0)->SetCaption("Z");
    // Each case ends with its edit undone, so the next starts from the same five captions; After
    // lists them as they stand between edit and undo.
    const struct {
        const char* Name;
        std::function<void()> Edit;
        const char* Undo;
        std::vector<std::string> After;
    } cases[] = {
        {"delete",
         [this] {
             // Rows 1 and 2, B and C, are selected, hence the 2 in the menu text and Z, D, E left
             // over.
             Items().SelectRange(1, 2, false);
             Window->TBDelete->click();
         },
         "Undo Delete 2 Entries",
         {"Z", "D", "E"}},
        {"move forward",
         [this] {
             // Z moves from row 0 to row 1 and changes places with B.
             Focus(Items().Item(0));
             Window->MoveFwd1->trigger();
         },
         "Undo Move",
         {"B", "Z", "C", "D", "E"}},
        {"sorting on",
         [this] { Window->Sort1->trigger(); },
         "Undo Sorting",
         {"B", "C", "D", "E", "Z"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> before = Captions(Items());
        c.Edit();
        EXPECT_EQ(Captions(Items()), c.After) << c.Name;
        EXPECT_EQ(EditItem(QStringLiteral("Undo"))->text().toStdString(), c.Undo) << c.Name;
        EditItem(QStringLiteral("Undo"))->trigger();
        EXPECT_EQ(Captions(Items()), before) << c.Name;
        // Undoing the sort must also switch sorting off, not just restore the order. The other
        // cases never switch it on.
        EXPECT_FALSE(Window->Sort1->isChecked()) << c.Name;
        EXPECT_FALSE(Window->ToggleSorting1->isChecked()) << c.Name;
    }
}

TEST_F(JumpAndUndo, ALoadADropAndACaptionEditAreTakenBackThroughTheMenu) {
    const std::string a = Playable("a.mp3");
    const std::string b = Playable("b.wav");
    AddEntries(2);
    // The cases share one list, and each is undone before the next begins. The lambdas capture by
    // reference, which holds because they run within this test.
    const struct {
        const char* Name;
        std::function<void()> Edit;
        const char* Undo;
    } cases[] = {
        {"a load", [&] { Load(Disk.File("list.mpl", "h\r\nLoaded\r\n" + a + "\r\n")); },
         "Undo Load PlayList"},
        {"a drop",
         [&] {
             Window->FileListFileDrop({a, b}, 0, 0);
         },
         "Undo Drop 2 Entries"},
        {"a caption edit",
         [&] { Items().setData(Items().index(0, 0), QStringLiteral("Renamed"), Qt::EditRole); },
         "Undo Edit Caption"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> before = Captions(Items());
        c.Edit();
        // If the edit changed nothing, the comparison after the undo would pass without proving
        // anything.
        ASSERT_NE(Captions(Items()), before) << c.Name;
        EXPECT_EQ(EditItem(QStringLiteral("Undo"))->text().toStdString(), c.Undo) << c.Name;
        // The edit itself may open media, so the count starts after it and covers the undo alone.
        const std::size_t opens = Media.Opened.size();
        EditItem(QStringLiteral("Undo"))->trigger();
        EXPECT_EQ(Captions(Items()), before) << c.Name;
        EXPECT_EQ(Media.Opened.size(), opens) << "undo plays nothing: " << c.Name;
    }
}

TEST_F(JumpAndUndo, ShiftEnterShowsTheEntryEscapeClosesAndTheWindowKeepsItsPlace) {
    AddEntries(5);
    // Only rows 3 and 4 hold the word searched for, so the results are not simply the first rows
    // of the list.
    Items().Item(3)->SetCaption("Blue Dawn");
    Items().Item(4)->SetCaption("Blue Evening");
    ShowWindow();
    Jump().Open();
    QTest::keyClicks(&Jump().QueryBox(), "blue");
    QTRY_COMPARE(Results(), 2);
    // The first result is chosen without a key being pressed.
    EXPECT_EQ(Jump().Chosen()->Caption(), "Blue Dawn");
    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Down);
    EXPECT_EQ(Jump().Chosen()->Caption(), "Blue Evening");
    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Down);
    EXPECT_EQ(Jump().Chosen()->Caption(), "Blue Evening") << "the last stays chosen";
    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Up);
    EXPECT_EQ(Jump().Chosen()->Caption(), "Blue Dawn");

    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Return, Qt::ShiftModifier);
    // The result's entry is focused at its own row in the full list, 3, and not at its line among
    // the results, 0.
    EXPECT_EQ(Items().Focused(), Items().Item(3));
    EXPECT_EQ(Items().SelCount(), 1);
    EXPECT_TRUE(Items().Item(3)->Selected());
    EXPECT_TRUE(Media.Opened.empty()) << "Shift+Enter plays nothing";
    EXPECT_TRUE(Jump().Window().isVisible());

    Jump().Window().resize(300, 200);
    Jump().Window().move(40, 50);
    // The geometry is read back after the move, so the check compares with what the platform
    // really granted.
    const QRect place = Jump().Window().geometry();
    QTest::keyClick(&Jump().QueryBox(), Qt::Key_Escape);
    EXPECT_FALSE(Jump().Window().isVisible());
    Jump().OpenItem().trigger();
    EXPECT_TRUE(Jump().Window().isVisible());
    EXPECT_EQ(Jump().Window().geometry(), place);
    // The old query is kept but selected, so typing replaces it.
    EXPECT_EQ(Jump().QueryBox().selectedText(), "blue") << "ready for a new search";
}

TEST_F(JumpAndUndo, ThePlayingEntryIsMarkedAmongTheResults) {
    AddEntries(3);
    Focus(Items().Item(1));
    Items().Item(1)->SetSelected(true);
    Window->Play->click();
    QTRY_COMPARE(Playing(), "B");
    Jump().Open();
    // With nothing typed all three entries are results.
    QTRY_COMPARE(Results(), 3);
    const QAbstractItemModel& results = *Jump().ResultList().model();
    for (int line = 0; line < 3; ++line) {
        const bool playing = line == 1;
        EXPECT_EQ(results.data(results.index(line, 0), Qt::FontRole).value<QFont>().bold(), playing)
            << line;
        EXPECT_EQ(results.data(results.index(line, 0), Qt::DecorationRole).isValid(), playing)
            << line;
    }
}

} // namespace
