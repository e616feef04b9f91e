// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PlaylistFixture.h"

#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// Drives the playlist of a whole window, partly by calling its handlers directly and partly with
// simulated mouse and keyboard input, and checks what the list, the controls and the fake player
// then show. Most tests add entries captioned A, B, C and so on, set focus or selection, run a
// command and compare the list's order as one string, so "ACBD" states a whole rearrangement. Row
// positions on screen exist once the window is exposed, so tests that aim the mouse call
// ShowWindow before asking for a point. Button glyphs are judged apart from this, by two helpers
// that measure the rendered pixels row by row.
class PlaylistEditing : public PlaylistFixture {
protected:
    // Joins the captions without a separator, so a result can be read back only while every
    // caption is one letter. An empty list gives an empty string.
    std::string Order() {
        std::string order;
        for (int i = 0; i < Items().Count(); ++i)
            order += Items().Item(i)->Caption();
        return order;
    }
    std::string FocusedCaption() { return Items().Focused() ? Items().Focused()->Caption() : ""; }
    // Searches the list afresh on every call and gives null when no caption matches. Asking again
    // after a command matters, because a move replaces the neighbour with a new item and an older
    // pointer to it would no longer be good.
    TListItem* Row(char caption) {
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->Caption() == std::string(1, caption))
                return Items().Item(i);
        return nullptr;
    }
    // The centre of a row, in the view's coordinates, once the window is on screen.
    QPoint CentreOf(const TListItem* row) {
        // visualRect answers in the viewport's coordinates, which differ from the outer widget's
        // by the frame and header. The mapping makes the point fit the window's mouse handlers;
        // tests that send events to the viewport itself map it back with mapFrom.
        QAbstractItemView* view = Window->FileList->CurrentView();
        const QRect rect = view->visualRect(Items().index(row->Index(), 0));
        return view->viewport()->mapTo(Window->FileList, rect.center());
    }
    void ShowWindow() {
        Window->show();
        // A fatal assertion leaves just the function it stands in, so a failed wait marks the test
        // as failed and then returns to the caller.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    }
};

// How many of each row's pixels, from the top, are a glyph's ink. A glyph is a shape on
// transparency, or a light or dark shape on a plate of its own: its ink is the opaque part, or
// where that has two tones, the tone fewer of its pixels have.
std::vector<int> InkWidths(const QImage& image) {
    // The first pass gathers the grey value of each opaque pixel. Which tone is ink depends on the
    // whole image, so the counting has to wait for a second pass.
    std::vector<int> tones;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= 128)
                tones.push_back(qGray(image.pixel(x, y)));
    // One entry per image row, blank rows included. A fully transparent image returns here with
    // zeros, before the smallest and largest tone are read from an empty range.
    std::vector<int> widths(static_cast<std::size_t>(image.height()), 0);
    if (tones.empty())
        return widths;
    const auto [darkest, lightest] = std::minmax_element(tones.begin(), tones.end());
    // Tones count as two when they lie at least 96 grey levels apart. With 0 and 255 the middle is
    // 127 and the plate is told from the shape; with 100 and 150 the spread is 50, so every opaque
    // pixel is ink.
    const bool twoTones = *lightest - *darkest >= 96;
    const int middle = (*darkest + *lightest) / 2;
    const auto light = std::count_if(tones.begin(), tones.end(), [&](int t) { return t > middle; });
    // The rarer tone is the ink. Of 400 opaque pixels with 60 light ones, 120 is less than 400, so
    // the light ones are the shape; at exactly half and half the dark tone is taken.
    const bool inkIsLight = light * 2 < static_cast<std::ptrdiff_t>(tones.size());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // The comparison with inkIsLight keeps pixels on the ink's side of the middle,
            // whichever side that is. With a single tone it is skipped, since there is no plate to
            // leave out.
            if (qAlpha(pixel) >= 128 && (!twoTones || (qGray(pixel) > middle) == inkIsLight))
                ++widths[static_cast<std::size_t>(y)];
        }
    return widths;
}

// Whether the ink ends in a point at its bottom (else its top): the last row of ink is narrower
// than the row inside it, and that one than the next. A flat end (a shaft, a triangle's base) is
// no point.
bool EndsInAPoint(std::vector<int> widths, bool atBottom) {
    // Blank rows go first, so the margin around the glyph does not count as its end. The vector is
    // a copy, so erasing and reversing leave the caller's widths as they were for the check of the
    // other end.
    std::erase(widths, 0);
    if (atBottom)
        std::reverse(widths.begin(), widths.end());
    // Three rows are needed to see a taper. An arrow with row widths 3, 3, 7, 5, 3, 1 reads 1, 3,
    // 5 from the bottom, which is a point; from the top it reads 3, 3, 7, which is a flat shaft.
    return widths.size() >= 3 && widths[0] < widths[1] && widths[1] < widths[2];
}

// Forward moves an entry towards the end of the list, downwards: its glyph points that way, as
// the person sees it, and Back's points up.
TEST_F(PlaylistEditing, EachMoveButtonsGlyphPointsTheWayItsEntryMoves) {
    const struct {
        const char* name;
        TToolbarButton97* button;
        bool down;
    } cases[] = {{"MoveFwd", Window->MoveFwd, true}, {"MoveBack", Window->MoveBack, false}};
    for (const auto& c : cases) {
        // The icon is rendered at the size the button uses, because another size could bring up a
        // different drawing or other antialiasing.
        const QImage glyph = c.button->icon().pixmap(c.button->iconSize()).toImage();
        // A missing icon would give no widths at all, and then both ends would merely read as "no
        // point". Stopping here names the button that has no picture.
        ASSERT_FALSE(glyph.isNull()) << c.name;
        const std::vector<int> ink = InkWidths(glyph);
        // Both ends are checked, so a shape pointed at both, such as a diamond, fails as surely as
        // one with no point.
        EXPECT_EQ(EndsInAPoint(ink, true), c.down) << c.name << ": a point at the bottom";
        EXPECT_EQ(EndsInAPoint(ink, false), !c.down) << c.name << ": a point at the top";
    }
}

// Covers a move each way from the middle, then the three cases where nothing may change: no
// neighbour on the side moved to, and no focused entry.
TEST_F(PlaylistEditing, MovesSwapTheFocusedEntryWithItsNeighbour) {
    const struct {
        const char* name;
        // A pointer to the handler lets one loop run both commands; it is called on the window
        // with the ->* operator.
        void (TKestrova::*command)();
        // Zero stands for no focused entry and is turned into a null row below.
        char focused;
        const char* order;
    } cases[] = {
        {"forward", &TKestrova::MoveFwdClick, 'B', "ACBD"},
        {"back", &TKestrova::MoveBackClick, 'B', "BACD"},
        {"forward from the last", &TKestrova::MoveFwdClick, 'D', "ABCD"},
        {"back from the first", &TKestrova::MoveBackClick, 'A', "ABCD"},
        {"forward with nothing focused", &TKestrova::MoveFwdClick, 0, "ABCD"},
    };
    for (const auto& c : cases) {
        // Each case starts from ABCD again, so the expected orders do not build on one another.
        Items().Clear();
        AddEntries(4);
        TListItem* focused = c.focused ? Row(c.focused) : nullptr;
        Focus(focused);
        if (focused)
            focused->SetSelected(true);
        // A move copies the neighbour to the other side and removes the old one. Comparing the
        // count before and after catches a copy without a removal, or the reverse.
        const int neighbours = Items().Count();
        (Window.get()->*c.command)();
        EXPECT_EQ(Order(), c.order) << c.name;
        EXPECT_EQ(Items().Count(), neighbours) << c.name;
        // Compares item addresses, not captions: the focused entry stays the very same object
        // while its neighbour is replaced, so code holding a pointer to the moved entry may go on
        // using it. With nothing focused both sides are null.
        EXPECT_EQ(Items().Focused(), focused) << c.name << ": the same entry keeps the focus";
        EXPECT_EQ(Selected(), focused ? std::string(1, c.focused) : "")
            << c.name << ": the moved neighbour is a new, unselected entry";
    }
}

TEST_F(PlaylistEditing, DraggingAnEntryPutsItAfterTheOneItIsReleasedOn) {
    // The held entry is taken out and put back behind the target. D onto A turns ABCD into ADBC,
    // and A onto C turns it into BCAD. A release on itself or on no row changes nothing.
    const struct {
        char held;
        char target; // 0: empty space below the last entry
        const char* order;
        bool landed;
    } cases[] = {{'D', 'A', "ADBC", true},
                 {'A', 'C', "BCAD", true},
                 {'B', 'B', "ABCD", false},
                 {'B', 0, "ABCD", false}};
    ShowWindow();
    for (const auto& c : cases) {
        Items().Clear();
        AddEntries(4);
        // Selects B before the drag, so that a drop which cleared the rest of the selection would
        // show.
        Items().Item(1)->SetSelected(true);
        const QPoint from = CentreOf(Row(c.held));
        // For the case without a target, 200 pixels below the centre of the fourth and last row is
        // a point past all the entries.
        const QPoint to =
            c.target ? CentreOf(Row(c.target)) : CentreOf(Items().Item(3)) + QPoint(0, 200);
        // The two handlers are called directly, so this covers what a press and a release decide.
        // The next test sends real events through the view.
        Window->FileListMouseDown(Qt::LeftButton, Qt::NoModifier, from);
        Window->FileListMouseUp(Qt::LeftButton, Qt::NoModifier, to);
        EXPECT_EQ(Order(), c.order) << c.held << " onto " << c.target;
        if (c.landed) {
            EXPECT_EQ(FocusedCaption(), std::string(1, c.held));
            // The row is looked up by its letter again after the drop, so the check holds whether
            // the entry was moved or replaced.
            EXPECT_TRUE(Row(c.held)->Selected());
            EXPECT_TRUE(Row('B')->Selected() || c.held == 'B') << "other selections stay";
            EXPECT_EQ(Window->DragItem, nullptr);
        } else {
            EXPECT_EQ(Window->DragItem, Row(c.held)) << "held until the next press";
        }
    }
}

// Repeats the D onto A drag with events sent to the view, so the view's own mouse handling and its
// link to the window's handlers take part.
TEST_F(PlaylistEditing, ARealMouseDragReorders) {
    AddEntries(4);
    ShowWindow();
    // An item view receives its mouse events on the viewport, so events sent to the outer widget
    // would not take the same path.
    QWidget* viewport = Window->FileList->CurrentView()->viewport();
    const auto inViewport = [&](char caption) {
        return viewport->mapFrom(Window->FileList, CentreOf(Row(caption)));
    };
    // Both points are taken before the press, because the rows change places once the drag has
    // done its work.
    const QPoint d = inViewport('D');
    const QPoint a = inViewport('A');
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, d);
    // Stopping halfway makes this a movement with the button held, not a single jump from press to
    // release.
    QTest::mouseMove(viewport, (a + d) / 2);
    QTest::mouseMove(viewport, a);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, a);
    EXPECT_EQ(Order(), "ADBC");
    EXPECT_EQ(FocusedCaption(), "D");
    EXPECT_EQ(Window->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Playing(), "") << "a drag is no click, so hot tracking does not play";
}

TEST_F(PlaylistEditing, DeletingStopsThePlayerAndKeepsTheCurrentIndex) {
    AddEntries(4);
    Focus(Row('C'));
    Window->PlayClick();
    // C is the entry being played and A stands before it, so the deletion takes away the playing
    // row and also shifts the rows that remain.
    Row('A')->SetSelected(true);
    Row('C')->SetSelected(true);
    Window->TBDeleteClick();
    EXPECT_EQ(Order(), "BD");
    EXPECT_EQ(Window->MediaPlayer1->Mode(), mpStopped);
    EXPECT_EQ(Media.OpenPath(), "/music/c.wav") << "the player stays open on its file";
    // The index keeps the value it had when C was played. Only rows 0 and 1 are left, so it now
    // lies past the end, and code that uses it has to allow for that.
    EXPECT_EQ(Window->CurrentIndex, 2);
    EXPECT_TRUE(Window->Play->isEnabled());

    Window->TBDeleteClick(); // nothing selected: nothing goes
    EXPECT_EQ(Order(), "BD");
}

// QAction and QWidget have only QObject in common, and each has an isEnabled of its own, hence the
// casts. The control must be one of the two.
bool Enabled(const QObject* control) {
    if (const auto* action = qobject_cast<const QAction*>(control))
        return action->isEnabled();
    return qobject_cast<const QWidget*>(control)->isEnabled();
}

// The playlist's commands are usable exactly while it has entries. Only a flip of Play's state is
// passed on, so the menu items, enabled at start, stay so over the empty list until it has held
// an entry once. Loading, the modes and the filter are never the rule's.
TEST_F(PlaylistEditing, ThePlaylistsCommandsAreUsableExactlyWhileItHasEntries) {
    TKestrova& w = *Window;
    // The state doubles as the index into each control's enabled array, so the enumerators must
    // stay in the order of that array's three values.
    enum TState { AtStart, WithEntries, Emptied };
    const struct {
        const char* name;
        const QObject* control;
        bool enabled[3]; // at start (empty), with entries, emptied again
    } controls[] = {
        {"Play", w.Play, {false, true, false}},
        {"Pause", w.Pause, {false, true, false}},
        {"NextS", w.NextS, {false, true, false}},
        {"PrevS", w.PrevS, {false, true, false}},
        {"TBDelete", w.TBDelete, {false, true, false}},
        {"Clear", w.Clear, {false, true, false}},
        {"Save", w.Save, {false, true, false}},
        {"MoveBack", w.MoveBack, {false, true, false}},
        {"MoveFwd", w.MoveFwd, {false, true, false}},
        {"TrackBar", w.TrackBar, {false, true, false}},
        {"SavePlayList1", w.SavePlayList1, {true, true, false}},
        {"Play1", w.Play1, {true, true, false}},
        {"Pause1", w.Pause1, {true, true, false}},
        {"Next", w.Next, {true, true, false}},
        {"Skip", w.Skip, {true, true, false}},
        {"Save1", w.Save1, {true, true, false}},
        {"Edit1", w.Edit1, {true, true, false}},
        {"NextSong1", w.NextSong1, {true, true, false}},
        {"PrevSong1", w.PrevSong1, {true, true, false}},
        {"Play2", w.Play2, {true, true, false}},
        {"Pause2", w.Pause2, {true, true, false}},
        {"Load", w.Load, {true, true, true}},
        {"Open1", w.Open1, {true, true, true}},
        {"LoadPlayList1", w.LoadPlayList1, {true, true, true}},
        {"Shuffle", w.Shuffle, {true, true, true}},
        {"TBLoop", w.TBLoop, {true, true, true}},
        {"TBPlayMode", w.TBPlayMode, {true, true, true}},
        {"Shuffle2", w.Shuffle2, {true, true, true}},
        {"Loop1", w.Loop1, {true, true, true}},
        {"Preview1", w.Preview1, {true, true, true}},
        {"FileTypes1", w.FileTypes1, {true, true, true}},
        {"FIleTypeFilter1", w.FIleTypeFilter1, {true, true, true}},
    };
    // Each way in and out of an empty list, one after the other on the same window.
    const struct {
        const char* name;
        std::function<void()> act;
        TState state;
    } steps[] = {
        {"at start", [] {}, AtStart},
        {"after rows are added",
         [&] {
             // Playing and then ticking leaves the track bar at 600. Without that, the zeros
             // expected after the list is emptied would hold even if nothing were reset.
             AddEntries(2);
             Focus(Items().Item(0));
             w.PlayClick();
             Tick(600);
         },
         WithEntries},
        {"after Clear", [&] { w.ClearClick(); }, Emptied},
        {"after a drop",
         [&] {
             // Nothing here presses Play, yet the bar is expected at 600 afterwards, so the drop
             // itself has to start playback.
             w.FileList->OnFileDrop({Playable("one.wav"), Playable("two.wav")}, 5, 5);
             Tick(600);
         },
         WithEntries},
        {"after every entry is deleted",
         [&] {
             Items().SelectAll();
             w.TBDeleteClick();
         },
         Emptied},
    };
    // Each step starts from what the step before it left, so the steps cannot be reordered or run
    // alone.
    for (const auto& step : steps) {
        step.act();
        // Confirms that the step really filled or emptied the list; otherwise the comparison of
        // the controls would be made against the wrong column.
        ASSERT_EQ(Items().Count() > 0, step.state == WithEntries) << step.name;
        for (const auto& c : controls)
            EXPECT_EQ(Enabled(c.control), c.enabled[step.state]) << c.name << " " << step.name;
        if (step.state == WithEntries) {
            EXPECT_EQ(w.TrackBar->Position(), 600) << step.name << ": something to blank later";
        } else if (step.state == Emptied) {
            EXPECT_EQ(w.LCDLabel1->Caption(), "   ") << step.name;
            EXPECT_EQ(w.TrackBar->Min(), 0) << step.name;
            EXPECT_EQ(w.TrackBar->Max(), 0) << step.name;
            EXPECT_EQ(w.TrackBar->Position(), 0) << step.name;
            EXPECT_EQ(Caption(), "Kestrova v1.1 ") << step.name;
        }
    }
}

TEST_F(PlaylistEditing, TheRuleActsOnlyWhenThePlaylistTurnsEmptyOrNot) {
    AddEntries(1);
    EXPECT_TRUE(Window->Pause->isEnabled());
    // Serves as a marker: if the rule ran on every added entry and not just on the change from
    // empty, it would switch Pause on again.
    Window->Pause->setEnabled(false); // as if something else had switched it off
    AddEntries(1);
    EXPECT_FALSE(Window->Pause->isEnabled()) << "a second entry changes nothing";
}

TEST_F(PlaylistEditing, EditCaptionOpensTheEditorOnTheFocusedEntryOnly) {
    AddEntries(2);
    ShowWindow();
    QAbstractItemView* view = Window->FileList->CurrentView();
    // Looks for a visible line edit, since a closed editor can remain a child of the view until
    // the event loop deletes it.
    const auto editor = [view]() -> QLineEdit* {
        for (QLineEdit* edit : view->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    };
    Window->RenameFileinPlayList1Click();
    EXPECT_EQ(editor(), nullptr) << "F2 without a focused entry";

    Focus(Row('B'));
    // Goes through the menu action this time, so the link from the action to the handler is
    // covered as well.
    Window->RenameFileinPlayList1->trigger();
    QLineEdit* open = editor();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->text(), "B");
    // Selecting the old text makes the typed letters replace it, whatever selection the editor
    // opened with.
    open->selectAll();
    QTest::keyClicks(open, "Renamed");
    QTest::keyClick(open, Qt::Key_Return);
    // Committed from the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Items().Item(1)->Caption() == "Renamed"; }))
        << Items().Item(1)->Caption();
    EXPECT_EQ(Items().Item(1)->SubItem(0), "/music/b.wav") << "the path stays";

    // The list view's own gesture: a click on the entry that already has the focus.
    Window->FileList->SetHotTrack(false);
    QWidget* viewport = view->viewport();
    // The focus is still on the renamed entry, so this click on A can only move it there.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                      viewport->mapFrom(Window->FileList, CentreOf(Row('A'))));
    // The view opens its editor a double click's time after a click, if at all.
    EXPECT_FALSE(QTest::qWaitFor([&] { return editor() != nullptr; },
                                 QApplication::doubleClickInterval() + 100))
        << "the first click only focuses";
    // A has the focus now, so the same click opens the editor. The wait above lasted longer than
    // the double click interval, which keeps the two clicks from counting as one double click.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
                      viewport->mapFrom(Window->FileList, CentreOf(Row('A'))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor() != nullptr; }));
}

TEST_F(PlaylistEditing, AClickPlaysOnlyWhileHotTrackingIsOn) {
    AddEntries(2);
    Focus(Row('B'));
    Row('B')->SetSelected(true);
    Window->FileList->SetHotTrack(false);
    // The entry is already focused and selected, so the hot tracking switch is the one thing that
    // differs between this call and the next.
    Window->FileListClick();
    EXPECT_FALSE(Window->FileList->ShowHint());
    EXPECT_EQ(Playing(), "");
    Window->FileList->SetHotTrack(true);
    Window->FileListClick();
    EXPECT_EQ(Playing(), "B");
}

TEST_F(PlaylistEditing, WithHotTrackingARestingPointerSelectsTheRow) {
    AddEntries(3);
    ShowWindow();
    ASSERT_TRUE(Window->FileList->HotTrack()) << "on from the start";
    QWidget* viewport = Window->FileList->CurrentView()->viewport();
    // Only the pointer moves; no button is pressed. The wait that follows runs the event loop,
    // which the delayed selection needs.
    QTest::mouseMove(viewport, viewport->mapFrom(Window->FileList, CentreOf(Row('C'))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Selected() == "C"; }, 2000)) << Selected();
    EXPECT_EQ(FocusedCaption(), "C");
    EXPECT_EQ(Playing(), "") << "hovering selects, it does not play";
}

TEST_F(PlaylistEditing, WithHotTrackingAClickPlaysOnceAndNeverRenames) {
    AddEntries(2);
    ShowWindow();
    ASSERT_TRUE(Window->FileList->HotTrack());
    QAbstractItemView* view = Window->FileList->CurrentView();
    QWidget* viewport = view->viewport();
    const QPoint onB = viewport->mapFrom(Window->FileList, CentreOf(Row('B')));
    Focus(Row('B'));
    Row('B')->SetSelected(true);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, onB);
    EXPECT_EQ(Playing(), "B");
    const auto editorOpen = [view] {
        for (QLineEdit* edit : view->findChildren<QLineEdit*>())
            if (edit->isVisible())
                return true;
        return false;
    };
    EXPECT_FALSE(QTest::qWaitFor(editorOpen, QApplication::doubleClickInterval() + 200))
        << "a click that plays does not also rename";

    // Forgets the file opened by the first click, so the count below belongs to the double click
    // alone.
    Media.Opened.clear();
    // A real double click: a click, then a second press that the platform marks as double.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, onB);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, onB);
    EXPECT_EQ(Media.Opened.size(), 1u) << "a double click plays once";
}

// Holds C, then removes its row in four ways. A held entry left set after its row is gone would
// make the next release act on an item that no longer exists.
TEST_F(PlaylistEditing, TheHeldEntryGoesWithItsRowWhicheverWayItGoes) {
    const struct {
        // The lambdas look their rows up when they run, not when the table is built: the list is
        // still empty at that time and is filled anew for each case.
        const char* name;
        std::function<void()> remove;
    } paths[] = {
        {"delete selected",
         [this] {
             Row('C')->SetSelected(true);
             Window->TBDeleteClick();
         }},
        {"clear", [this] { Window->ClearClick(); }},
        {"a move",
         [this] {
             // Here the held entry is not the one being moved but its neighbour, which is the one
             // a move replaces.
             Focus(Row('B'));
             Window->MoveFwdClick(); // C is copied before B, and the old C goes
         }},
        {"a load", [this] { Window->LoadIt("/nonexistent.mpl"); }},
    };
    for (const auto& path : paths) {
        Items().Clear();
        AddEntries(4);
        Window->DragItem = Row('C');
        path.remove();
        EXPECT_EQ(Window->DragItem, nullptr) << path.name;
    }
}

} // namespace
