// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeMediaDevice.h"

#include "core/fs/ShellInfo.h"
#include "core/media/TMediaPlayer.h"
#include "features/NowPlayingMark.h"
#include "fileviews/FileListView.h"

#include <QAbstractItemView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The mark over a playlist view of rows "A" .. "D" and a fake device; no window.
class NowPlayingMark : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* caption : {"A", "B", "C", "D"}) {
            const std::string path = std::string("/music/") + caption + ".wav";
            // Every file has the same length, so Media.Advance(3000) in the tests is enough to
            // play one to its end.
            Media.Lengths[path] = 3000;
            TListItem* row = View.Items()->Add();
            row->SetCaption(caption);
            // The path goes into the first sub-item; the mark has to tell by the row's data
            // whether it holds the file the player opened.
            row->SetSubItems({path});
        }
    }
    // Made after whatever the test connects to the player's notices first, as the owner does.
    void Make() { Mark = std::make_unique<TNowPlayingMark>(View, Player); }
    TListItems& Items() { return *View.Items(); }
    // Finds a row by caption because sorting and deleting change the indexes. Null when no row has
    // that caption.
    TListItem* Row(const char* caption) {
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->Caption() == caption)
                return Items().Item(i);
        return nullptr;
    }
    // Opens and starts a file as the owner does.
    void Start(const std::string& path) {
        Player.SetFileName(path);
        Player.Open();
        Player.Play();
    }
    // The caption of the marked row, "" for none; and it must be a row of the playlist.
    std::string Marked() {
        const TListItem* marked = View.PlayingItem();
        if (!marked)
            return "";
        EXPECT_EQ(Items().Item(marked->Index()), marked);
        return marked->Caption();
    }
    // Tests call this after acting on the device and before looking at the mark, so that the
    // player's notices have arrived.
    void Deliver() { TFakeMediaDevice::DeliverNotices(); }

    // The order of these members matters: the player is built on the device, the view on the shell
    // and the filter, and the mark on view and player. Destruction runs backwards, so the mark
    // goes before what it refers to.
    TFakeMediaDevice Media;
    TMediaPlayer Player{Media};
    TShellInfo Shell;
    TFileTypeFilter Filter; // off: every file becomes a row
    TFileView View{Shell, Filter};
    std::unique_ptr<TNowPlayingMark> Mark;
};

TEST_F(NowPlayingMark, MarksTheRowOnlyWhenItHoldsTheOpenedFile) {
    Make();
    Start("/music/C.wav");
    const struct {
        int index;
        // Row 1 exists but holds B while C is open; -1, 4 and 100 lie outside the four rows. Index
        // 2 comes again after the misses to show that a cleared mark can return.
        const char* marked;
    } cases[] = {{2, "C"}, {1, ""}, {-1, ""}, {4, ""}, {2, "C"}, {100, ""}};
    for (const auto& c : cases) {
        Mark->MarkPlayingRow(c.index);
        EXPECT_EQ(Marked(), c.marked) << c.index;
    }
}

TEST_F(NowPlayingMark, GoesWhenAnEndHasNothingAfterItOrTheDeviceIsNotReady) {
    Make();
    Start("/music/B.wav");
    Mark->MarkPlayingRow(1);
    Player.Stop(); // a stop is no end
    Deliver();
    EXPECT_EQ(Marked(), "B");
    Player.Play();
    // A full length is enough to reach the end from any position the stop may have left.
    Media.Advance(3000);
    Deliver();
    EXPECT_EQ(Marked(), "") << "the end, and nothing plays after it";

    Start("/music/B.wav");
    Mark->MarkPlayingRow(1);
    Media.Close(); // the medium goes while it plays
    Deliver();
    EXPECT_EQ(Marked(), "");
}

TEST_F(NowPlayingMark, StaysForTheRowTheOwnerStartsAtAnEnd) {
    // The owner's own handler comes first and starts the next entry, as Next does at an end.
    QObject::connect(&Player, &TMediaPlayer::OnNotify, &Player, [this] {
        // The test on A keeps the handler to that one end; without it a later successful notice
        // would start B again.
        if (Player.NotifyValue() == nvSuccessful && Player.FileName() == "/music/A.wav") {
            Start("/music/B.wav");
            Mark->MarkPlayingRow(1);
        }
    });
    // Qt calls slots in the order they were connected, so making the mark after the handler lets
    // the handler start B before the mark learns of A's end.
    Make();
    Start("/music/A.wav");
    Mark->MarkPlayingRow(0);
    Media.Advance(3000);
    Deliver();
    EXPECT_EQ(Marked(), "B");
}

TEST_F(NowPlayingMark, StaysWithItsRowWhateverTheSelectionASortOrADeletionAboveDo) {
    Make();
    Start("/music/C.wav");
    Mark->MarkPlayingRow(2);
    Items().SelectAll();
    Items().SetFocused(Row("A"));
    Items().ClearSelection();
    EXPECT_EQ(Marked(), "C");

    // The comparison puts the greater caption first, giving D, C, B, A, so C moves from index 2 to
    // 1. Deleting D then brings it to 0.
    Items().Sort([](const TListItem& row) { return row.Caption(); },
                 [](const std::string& a, const std::string& b) { return a > b; });
    EXPECT_EQ(Marked(), "C");
    EXPECT_EQ(View.PlayingItem()->Index(), 1);

    Items().Delete(Row("D")->Index());
    EXPECT_EQ(Marked(), "C");
    EXPECT_EQ(View.PlayingItem()->Index(), 0);
    Items().Delete(Row("C")->Index());
    EXPECT_EQ(Marked(), "") << "a deleted row takes the mark along";
}

TEST_F(NowPlayingMark, TheMarkedRowIsDrawnApartFromItsSelection) {
    Make();
    View.resize(300, 200);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    Start("/music/B.wav");
    Mark->MarkPlayingRow(1);
    // With the selection gone, the mark is the only thing that differs between the two pictures.
    Items().ClearSelection();
    QAbstractItemView* view = View.CurrentView();
    const auto look = [&](const TListItem* row) {
        // Pending events are handled first so that the picture shows the view's latest state. Only
        // the rectangle of the row is grabbed.
        QCoreApplication::processEvents();
        return view->viewport()->grab(view->visualRect(Items().index(row->Index(), 0))).toImage();
    };
    const QImage marked = look(Row("B"));
    View.SetPlayingItem(nullptr);
    const QImage plain = look(Row("B"));
    EXPECT_NE(marked, plain);
    EXPECT_EQ(plain, look(Row("B"))) << "the same row draws the same without the mark";
}

TEST_F(NowPlayingMark, APausedEntryKeepsItsMarkDrawnAsAPauseGlyph) {
    Make();
    View.resize(300, 200);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    Start("/music/B.wav");
    Mark->MarkPlayingRow(1);
    QAbstractItemView* view = View.CurrentView();
    const auto look = [&] {
        QCoreApplication::processEvents();
        return view->viewport()->grab(view->visualRect(Items().index(1, 0))).toImage();
    };
    const QImage playing = look();
    EXPECT_FALSE(View.PlayingPaused());

    Player.Stop();
    Deliver();
    EXPECT_EQ(Marked(), "B") << "a pause is not an end";
    EXPECT_TRUE(View.PlayingPaused());
    const QImage paused = look();
    EXPECT_NE(paused, playing);

    // No notices are delivered after this Play, so ShowPlayState itself has to bring the view up
    // to date with the player.
    Player.Play();
    Mark->ShowPlayState();
    EXPECT_FALSE(View.PlayingPaused());
    EXPECT_EQ(look(), playing) << "resumed, the play glyph again";

    Player.Stop();
    Deliver();
    // Row 2 holds C while the player has B open, so the mark goes. The paused state comes from the
    // player, not from the marked row, and stays.
    Mark->MarkPlayingRow(2);
    EXPECT_EQ(Marked(), "") << "a row that does not hold the open file";
    EXPECT_TRUE(View.PlayingPaused()) << "the player holds its entry stopped";
}

} // namespace
