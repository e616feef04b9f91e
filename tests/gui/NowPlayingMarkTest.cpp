#include "support/PlaylistFixture.h"

#include <QAbstractItemView>
#include <QTest>

namespace {

class NowPlayingMark : public PlaylistFixture {
protected:
    TListItem* Row(char caption) {
        for (int i = 0; i < Items().Count(); ++i)
            if (Items().Item(i)->Caption() == std::string(1, caption))
                return Items().Item(i);
        return nullptr;
    }
    void PlayRowAt(int index) {
        Focus(Items().Item(index));
        Window->PlayClick();
    }
    // The caption of the marked row, "" for none; and it must be a row of the playlist.
    std::string Marked() {
        const TListItem* marked = Window->FileList->PlayingItem();
        if (!marked)
            return "";
        EXPECT_EQ(Items().Item(marked->Index()), marked);
        return marked->Caption();
    }
    std::string Order() {
        std::string order;
        for (int i = 0; i < Items().Count(); ++i)
            order += Items().Item(i)->Caption();
        return order;
    }
};

TEST_F(NowPlayingMark, FollowsItsRowThroughMovesASortAndDeletesAbove) {
    AddEntries(4);
    PlayRowAt(2);
    ASSERT_EQ(Marked(), "C");

    Focus(Row('C'));
    Window->MoveBackClick(); // the playing row itself moves
    Focus(Row('B'));
    Window->MoveBackClick(); // its neighbour moves, and the playing row is the one copied over
    EXPECT_EQ(Order(), "ABCD");
    EXPECT_EQ(Marked(), "C");
    EXPECT_EQ(Window->FileList->PlayingItem()->Index(), 2);

    Items().Sort([](const TListItem& row) { return row.Caption(); },
                 [](const std::string& a, const std::string& b) { return a > b; });
    EXPECT_EQ(Order(), "DCBA");
    EXPECT_EQ(Marked(), "C");
    EXPECT_EQ(Window->FileList->PlayingItem()->Index(), 1);

    Items().ClearSelection();
    Row('D')->SetSelected(true);
    Window->TBDeleteClick(); // stops the entry, which is no end: the mark stays
    EXPECT_EQ(Order(), "CBA");
    EXPECT_EQ(Marked(), "C");

    Items().ClearSelection();
    Row('C')->SetSelected(true);
    Window->TBDeleteClick();
    EXPECT_EQ(Marked(), "");
}

TEST_F(NowPlayingMark, StaysWhateverTheSelectionDoesAndGoesAtTheEnd) {
    AddEntries(3);
    Window->TBLoopClick(); // loop off
    PlayRowAt(1);
    Items().SelectAll();
    Items().SetFocused(Row('A'));
    Items().ClearSelection();
    EXPECT_EQ(Marked(), "B");

    Items().SetFocused(Row('B'));
    Row('B')->SetSelected(true);
    PlayToEnd();
    EXPECT_EQ(Marked(), "C") << "the next entry takes the mark";
    PlayToEnd();
    EXPECT_EQ(Playing(), "");
    EXPECT_EQ(Marked(), "") << "nothing follows the last entry without loop";
}

TEST_F(NowPlayingMark, AnEntryThatFailsToOpenLeavesNoMark) {
    AddEntries(2);
    AddEntry("Missing", "/music/missing.wav");
    PlayRowAt(0);
    Window->PauseClick();
    PlayRowAt(2);
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(Marked(), "");
}

TEST_F(NowPlayingMark, TheMarkedRowIsDrawnApartFromItsSelection) {
    AddEntries(3);
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    PlayRowAt(1);
    Items().ClearSelection();
    QAbstractItemView* view = Window->FileList->CurrentView();
    const auto look = [&](const TListItem* row) {
        QCoreApplication::processEvents();
        return view->viewport()->grab(view->visualRect(Items().index(row->Index(), 0))).toImage();
    };
    const QImage marked = look(Row('B'));
    Window->FileList->SetPlayingItem(nullptr);
    const QImage plain = look(Row('B'));
    EXPECT_NE(marked, plain);
    EXPECT_EQ(plain, look(Row('B'))) << "the same row draws the same without the mark";
}

} // namespace
