// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "fileviews/FileList.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAbstractItemView>
#include <QDir>
#include <QScopeGuard>
#include <QTest>

#include <functional>

namespace {

// A window over a music folder the test makes: a.mp3 and z.mp3 with the folder LIVE (c.mp3)
// between them in folder order, and a text file the filter refuses.
class Browser : public PlaylistFixture {
protected:
    void SetUp() override {
        PlaylistFixture::SetUp();
        Music = Disk.Path("music/");
        // LIVE sorts between the two files, which tells a walk in folder order (a, c, z) from one
        // that takes a folder's files first (a, z, c).
        for (const char* name : {"a.mp3", "LIVE/c.mp3", "z.mp3", "notes.txt"})
            Playable(std::string("music/") + name);
    }
    void ShowWindow() {
        Window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
    // The file pane's rows; Items() without a prefix is the playlist's.
    TListItems& Pane() { return *Window->ExpList->Items(); }
    // Each caption is followed by a space, the last one too, hence the trailing space in the
    // expected strings.
    std::string PaneCaptions() {
        std::string captions;
        for (int i = 0; i < Pane().Count(); ++i)
            captions += Pane().Item(i)->Caption() + " ";
        return captions;
    }
    // Gives null when no row has the caption. Callers use the result at once, so the folder must
    // be listed first.
    TListItem* PaneRow(const std::string& caption) {
        for (int i = 0; i < Pane().Count(); ++i)
            if (Pane().Item(i)->Caption() == caption)
                return Pane().Item(i);
        return nullptr;
    }
    // The playlist's paths, each less the music folder.
    std::string PlaylistPaths() {
        std::string paths;
        for (int i = 0; i < Items().Count(); ++i) {
            std::string path = Items().Item(i)->SubItem(0);
            // rfind() with position 0 matches only at the start. A file of the test folder shrinks
            // to "LIVE/c.mp3", while the entries from AddEntries(), such as "/music/a.wav", lie
            // outside it and keep their full path.
            if (path.rfind(Music, 0) == 0)
                path = path.substr(Music.size());
            paths += path + " ";
        }
        return paths;
    }
    // A point of a pane row, or of any widget, in the window's coordinates.
    QPoint InWindow(QWidget* widget, const QPoint& at) { return widget->mapTo(Window.get(), at); }
    // visualRect() is in the viewport's coordinates, so the viewport and not the view is the
    // widget to map from.
    QPoint PaneRowInWindow(const TListItem* row) {
        QAbstractItemView* view = Window->ExpList->CurrentView();
        return InWindow(view->viewport(), view->visualRect(Pane().index(row->Index(), 0)).center());
    }
    // Mouse events are sent to the native window, so Qt itself finds the widget under the pointer.
    // The handle exists only once the window has been created natively, so call ShowWindow()
    // first.
    QWindow* Screen() { return Window->windowHandle(); }

    // Ends in a slash, so cutting it off a path leaves no leading slash behind.
    std::string Music;
};

TEST_F(Browser, ThePaneListsTheFilesOfTheTreesFolderOnly) {
    EXPECT_EQ(Window->dirtree1->Directory(), "?");
    EXPECT_EQ(Pane().Count(), 0) << "nothing is listed before the tree has a selection";
    Window->dirtree1->SetDirectory(Music);
    EXPECT_EQ(Window->dirtree1->Directory(), Music);
    EXPECT_EQ(Window->ExpList->Directory(), Music);
    EXPECT_EQ(PaneCaptions(), "a.mp3 z.mp3 ") << "no folders, nothing the filter refuses";
    EXPECT_EQ(PaneRow("a.mp3")->SubItem(0), Music + "a.mp3");
    EXPECT_EQ(PaneRow("a.mp3")->SubItems().back(), "a.mp3") << "the long name follows the details";
}

TEST_F(Browser, EveryFileOfTheFolderIsAppendedInPaneOrderAndTheFirstPlays) {
    AddEntries(1);
    Window->dirtree1->SetDirectory(Music);
    Window->ToolbarButton973->click();
    EXPECT_EQ(PlaylistPaths(), "/music/a.wav a.mp3 z.mp3 ");
    EXPECT_EQ(Playing(), "a.mp3");
    // One entry was there before, so the first file added has index 1.
    EXPECT_EQ(Window->CurrentIndex, 1);
    EXPECT_EQ(Items().Focused(), Items().Item(1));
    EXPECT_EQ(Pane().SelCount(), 0) << "the pane ends with nothing selected";
}

TEST_F(Browser, TheFolderTreeIsAppendedDepthFirstAndThePlayerLeftClosed) {
    AddEntries(1);
    Focus(Items().Item(0));
    // Something must be playing beforehand, or the stop checked below would prove nothing.
    Window->PlayClick();
    ASSERT_EQ(Playing(), "A");
    Window->CurrentIndex = 0;
    Window->dirtree1->SetDirectory(Music);
    Window->AddFiles->click();
    EXPECT_EQ(PlaylistPaths(), "/music/a.wav a.mp3 LIVE/c.mp3 z.mp3 ");
    EXPECT_EQ(Media.Mode(), mpNotReady) << "what played stopped and nothing is open";
    EXPECT_EQ(Window->MediaPlayer1->FileName(), "");
    EXPECT_EQ(Window->CurrentIndex, 0);
    EXPECT_EQ(Selected(), "") << "no added entry is selected";
}

TEST_F(Browser, RowsClickedInReverseAreAppendedInPaneOrderAndTheFirstPlays) {
    AddEntries(2);
    Items().Item(0)->SetSelected(true);
    ShowWindow();
    Window->dirtree1->SetDirectory(Music);
    // The rows are picked z first and then a, so an append that followed the order of selection
    // would give "z.mp3 a.mp3" and fail.
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::NoModifier, PaneRowInWindow(PaneRow("z.mp3")));
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::ControlModifier,
                      PaneRowInWindow(PaneRow("a.mp3")));
    ASSERT_EQ(Pane().SelCount(), 2);
    Window->ToolbarButton971->click();
    EXPECT_EQ(PlaylistPaths(), "/music/a.wav /music/b.wav a.mp3 z.mp3 ");
    EXPECT_EQ(Items().Focused(), Items().Item(2));
    // The captions of the selected rows run together: "A" was selected beforehand and "a.mp3" is
    // the first one added.
    EXPECT_EQ(Selected(), "Aa.mp3") << "the first added is selected, the earlier selection stays";
    EXPECT_EQ(Window->CurrentIndex, 2);
    EXPECT_EQ(Playing(), "a.mp3");
    EXPECT_EQ(Pane().SelCount(), 0);
}

TEST_F(Browser, ADoubleClickAddsTheSelectedRows) {
    ShowWindow();
    Window->dirtree1->SetDirectory(Music);
    // The row is not selected beforehand; the double click has to select it as well as add it.
    QTest::mouseDClick(Screen(), Qt::LeftButton, Qt::NoModifier, PaneRowInWindow(PaneRow("z.mp3")));
    EXPECT_EQ(PlaylistPaths(), "z.mp3 ");
    EXPECT_EQ(Playing(), "z.mp3");
}

TEST_F(Browser, AMouseDragFromThePaneAddsOnlyWhenReleasedOverThePlaylist) {
    ShowWindow();
    Window->dirtree1->SetDirectory(Music);
    QWidget* playlist = Window->FileList->CurrentView()->viewport();
    // The release points are worked out once, before the loop, so the layout must not shift
    // between cases. An empty `added` also marks the cases where nothing may start playing.
    const struct {
        const char* name;
        QPoint release;
        const char* added;
    } cases[] = {
        {"over the playlist", InWindow(playlist, playlist->rect().center()), "a.mp3 z.mp3 "},
        {"over the tree", InWindow(Window->dirtree1, Window->dirtree1->rect().center()), ""},
        {"over the pane itself", PaneRowInWindow(PaneRow("z.mp3")) + QPoint(0, 40), ""},
    };
    for (const auto& c : cases) {
        // Emptied for each case, so the paths compared below come from this drag alone.
        Items().Clear();
        Pane().SelectAll();
        const QPoint from = PaneRowInWindow(PaneRow("a.mp3"));
        QTest::mousePress(Screen(), Qt::LeftButton, Qt::NoModifier, from);
        EXPECT_EQ(Pane().SelCount(), 2) << c.name << ": a press on the selection keeps it";
        // The first move goes 12 across and 4 down, far enough from the press to count as a drag
        // and not as a shaky click.
        QTest::mouseMove(Screen(), from + QPoint(12, 4));
        EXPECT_TRUE(Window->ExpList->Dragging()) << c.name;
        // A stop halfway gives the drag a move on its way before the one that reaches the release
        // point.
        QTest::mouseMove(Screen(), (from + c.release) / 2);
        QTest::mouseMove(Screen(), c.release);
        QTest::mouseRelease(Screen(), Qt::LeftButton, Qt::NoModifier, c.release);
        EXPECT_FALSE(Window->ExpList->Dragging()) << c.name;
        EXPECT_EQ(PlaylistPaths(), c.added) << c.name;
        if (*c.added) {
            EXPECT_EQ(Playing(), "a.mp3") << c.name;
            EXPECT_EQ(Pane().SelCount(), 0) << c.name;
        }
        EXPECT_TRUE(Window->FileList->ShowHint())
            << c.name << ": the pane's drag is not a drop from a file manager";
    }
}

TEST_F(Browser, ParentDirectorySelectsTheParentAndThePaneRelists) {
    // Given without the closing slash, so this covers that spelling too; the parent is then
    // reported with one.
    Window->dirtree1->SetDirectory(Music + "LIVE");
    EXPECT_EQ(PaneCaptions(), "c.mp3 ");
    Window->CDUp->click();
    EXPECT_EQ(Window->dirtree1->Directory(), Music);
    EXPECT_EQ(PaneCaptions(), "a.mp3 z.mp3 ");

    // Going up from the root leaves no selection, which Directory() reports as "?". The click
    // after that starts from no selection and must change nothing.
    Window->dirtree1->SetSelected(Window->dirtree1->RootNode());
    Window->CDUp->click();
    EXPECT_EQ(Window->dirtree1->Directory(), "?") << "the root has no parent";
    EXPECT_EQ(Pane().Count(), 0);
    Window->CDUp->click();
    EXPECT_EQ(Window->dirtree1->Directory(), "?");
}

// No folder selected is no folder listed, even where the working folder holds one named "?".
TEST_F(Browser, WithNoFolderSelectedThePaneListsNothing) {
    const QString before = QDir::currentPath();
    // A real folder named "?" with a playable file in it: if the tree's "?" were taken as a
    // relative path, q.mp3 would show up in the pane.
    Playable("cwd/?/q.mp3");
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(Disk.Path("cwd"))));
    // The working folder belongs to the whole process, so it is put back even when an ASSERT
    // leaves the test early.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const struct {
        const char* name;
        std::function<void()> leave;
    } cases[] = {
        {"the selection cleared", [this] { Window->dirtree1->SetSelected(nullptr); }},
        {"Parent Directory at the root",
         [this] {
             Window->dirtree1->SetSelected(Window->dirtree1->RootNode());
             Window->CDUp->click();
         }},
    };
    // Every case starts from a listed folder, so an empty pane is a change made by the case and
    // not a leftover.
    for (const auto& c : cases) {
        Window->dirtree1->SetDirectory(Music);
        ASSERT_EQ(PaneCaptions(), "a.mp3 z.mp3 ") << c.name;
        c.leave();
        EXPECT_EQ(Window->dirtree1->Directory(), "?") << c.name;
        // The tree says "?" for no folder while the pane says an empty string; the two are not
        // interchangeable.
        EXPECT_EQ(Window->ExpList->Directory(), "") << c.name;
        EXPECT_EQ(Pane().Count(), 0) << c.name;
    }
}

TEST_F(Browser, WithNothingSelectedOnlyThePlayersFileNameIsEmptied) {
    AddEntries(2);
    Focus(Items().Item(1));
    Window->PlayClick();
    Window->dirtree1->SetDirectory(Music);
    for (TToolbarButton97* command : {Window->ToolbarButton971, Window->ToolbarButton973}) {
        Window->dirtree1->SetDirectory(Disk.Root()); // a folder of no files
        ASSERT_EQ(Pane().Count(), 0);
        // Set anew for each command, because the one before has emptied it.
        Window->MediaPlayer1->SetFileName("/music/b.wav");
        command->click();
        EXPECT_EQ(Window->MediaPlayer1->FileName(), "") << command->Hint().toStdString();
        EXPECT_EQ(Items().Count(), 2);
        // Emptying the file name must not close what is open: B was started above and is still the
        // one playing.
        EXPECT_EQ(Playing(), "B") << "playing goes on";
    }
}

TEST_F(Browser, TheHintsGoOffAtTheFirstClick) {
    ShowWindow();
    Window->dirtree1->SetDirectory(Music);
    EXPECT_TRUE(Window->dirtree1->ShowHint());
    EXPECT_TRUE(Window->ExpList->ShowHint());
    EXPECT_EQ(Window->dirtree1->toolTip(), QStringLiteral("Select a directory to browse files"));
    // On the selected folder's node, so the pane keeps its rows.
    const QRect node = Window->dirtree1->visualItemRect(Window->dirtree1->Selected());
    // visualItemRect() leaves out the indentation, so 8 pixels in from its left edge lands on the
    // node itself and not on its expand mark.
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::NoModifier,
                      InWindow(Window->dirtree1->viewport(), {node.left() + 8, node.center().y()}));
    ASSERT_EQ(Window->dirtree1->Directory(), Music);
    // Each list drops its own hint: the click in the tree leaves the pane's on until the pane is
    // clicked.
    EXPECT_FALSE(Window->dirtree1->ShowHint());
    EXPECT_TRUE(Window->ExpList->ShowHint());
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::NoModifier, PaneRowInWindow(PaneRow("a.mp3")));
    EXPECT_FALSE(Window->ExpList->ShowHint());
    // Only the showing is turned off; the text itself is kept.
    EXPECT_EQ(Window->ExpList->Hint(), QStringLiteral("Double Click on file to add to playlist"));
}

TEST_F(Browser, WhatIsNoFolderWrittenToTheTreeChangesNothing) {
    Window->dirtree1->SetDirectory(Music);
    int changes = 0;
    // Connected after the folder was set, so the count covers only the writes in the loop.
    QObject::connect(Window->dirtree1, &Tdirtree::OnChange, [&] { ++changes; });
    // In turn: a missing folder, a file, the sign for no selection, an empty string, a relative
    // path, and a path to a real folder spelled with "..", which is refused as well.
    for (const std::string& written :
         {Music + "missing/", Music + "a.mp3", std::string("?"), std::string(""),
          std::string("music/"), Music + "LIVE/../LIVE/"}) {
        Window->dirtree1->SetDirectory(written);
        EXPECT_EQ(Window->dirtree1->Directory(), Music) << written;
        EXPECT_EQ(PaneCaptions(), "a.mp3 z.mp3 ") << written;
    }
    // The count also catches a change that was undone at once, which comparing the folder after
    // each write would miss.
    EXPECT_EQ(changes, 0);
}

} // namespace

namespace {

// A press on the selection keeps it for a drag; released without moving, it is a plain click.
TEST_F(Browser, AClickOnASelectedRowNarrowsTheSelectionToIt) {
    ShowWindow();
    Window->dirtree1->SetDirectory(Music);
    // Both rows are selected first, so a count of 1 afterwards shows that the click dropped a.mp3.
    Pane().SelectAll();
    QTest::mouseClick(Screen(), Qt::LeftButton, Qt::NoModifier, PaneRowInWindow(PaneRow("z.mp3")));
    EXPECT_EQ(Pane().SelCount(), 1);
    EXPECT_TRUE(PaneRow("z.mp3")->Selected());
    EXPECT_EQ(Items().Count(), 0) << "a click adds nothing";
}

} // namespace
