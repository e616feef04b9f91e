// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeMediaDevice.h"
#include "support/WindowFixture.h"

#include "core/formats/OwnSettings.h"
#include "core/fs/ShellInfo.h"
#include "core/media/TMediaPlayer.h"
#include "features/PlaylistTags.h"
#include "features/TimeDisplay.h"
#include "fileviews/FileListView.h"

#include <QAction>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Tags each path is said to have; a path without any reads as unreadable.
using TFakeTags = std::map<std::string, TTagText>;

// The album is the same for everyone, so only artist, title, track and length can tell two rows
// apart.
TTagText Tagged(const char* artist, const char* title, std::uint32_t track, std::uint32_t ms) {
    TTagText tags;
    tags.Artist = artist;
    tags.Title = title;
    tags.Album = "Album";
    tags.Track = track;
    tags.LengthMs = ms;
    return tags;
}

// The feature over a bare playlist view of its own, reading tags from a table.
class PlaylistTags : public ::testing::Test {
protected:
    void SetUp() override {
        View.resize(700, 300);
        View.SetColumns({{QStringLiteral("Files"), 200}, {QStringLiteral("Paths"), 500}});
        View.SetColumnClick(false);
    }
    // Kept out of SetUp so that a test can add rows before the feature exists, and can build it a
    // second time over the same settings to stand for a new start.
    void Make() {
        Tags = std::make_unique<TPlaylistTags>(
            View, Settings, Menu, std::string(),
            [this](const std::string& path) -> std::optional<TTagText> {
                // A path missing from the table gives no value at all, which is not the same as
                // tags with empty fields.
                const auto found = Known.find(path);
                if (found == Known.end())
                    return std::nullopt;
                return found->second;
            },
            2);
    }
    // A row for a file that exists on disk, captioned as given.
    TListItem* Row(const std::string& caption, const std::optional<TTagText>& tags) {
        // The path is made from the caption, so two rows with the same caption would share one
        // file and one set of tags.
        const std::string path = Disk.File(caption + ".wav", "x");
        // The table is filled before the row is added, so the tags can be found however soon after
        // that the reader is asked for them.
        if (tags)
            Known[path] = *tags;
        TListItem* row = View.Items()->Add();
        row->SetCaption(caption);
        row->SetSubItems({path});
        return row;
    }
    // Waits in steps of 5 ms, at most 10 seconds, until the reading is idle and the lengths are
    // complete. qWait runs the event loop, without which results posted to it would never arrive.
    void WaitIdle() {
        QElapsedTimer clock;
        clock.start();
        while (!(Tags->Idle() && Tags->LengthsComplete()) && clock.elapsed() < 10'000)
            QTest::qWait(5);
        ASSERT_TRUE(Tags->Idle());
    }
    // What the report view shows in a column, row by row.
    std::vector<std::string> Column(int column) {
        // Asks the model for its display text as a view would, so the column number counts the tag
        // columns in use: Paths is column 1 without them and column 4 with three of them.
        std::vector<std::string> texts;
        for (int i = 0; i < View.Items()->Count(); ++i)
            texts.push_back(View.Items()
                                ->data(View.Items()->index(i, column), Qt::DisplayRole)
                                .toString()
                                .toStdString());
        return texts;
    }
    std::vector<std::string> Headers() {
        std::vector<std::string> titles;
        for (int c = 0; c < View.Items()->columnCount(); ++c)
            titles.push_back(View.Items()
                                 ->headerData(c, Qt::Horizontal, Qt::DisplayRole)
                                 .toString()
                                 .toStdString());
        return titles;
    }

    QTemporaryDir Dir;
    // The settings live in the temporary folder, so Dir has to be declared before them.
    TOwnSettings Settings{TConfigFolder(Dir.path().toStdString())};
    TTempTree Disk;
    TFakeTags Known;
    TShellInfo Shell;
    TFileTypeFilter Filter;
    TFileView View{Shell, Filter};
    QMenu Menu;
    // Declared last and so destroyed first, while the view, the settings and the menu it was given
    // still exist.
    std::unique_ptr<TPlaylistTags> Tags;
};

} // namespace

TEST_F(PlaylistTags, ColumnsShowTheTagsOnlyWhenTurnedOnAndNeverTouchTheCaptions) {
    Row("b", Tagged("Band", "Second", 2, 61'000));
    Row("untagged", std::nullopt);
    Row("a", Tagged("Band", "First", 1, 3'600'000));
    Make();
    WaitIdle();
    View.SetViewStyle(TViewStyle::vsReport);
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Files", "Paths"}));
    // Switched on as Length, Title, Track, yet expected as Title, Track, Length: the columns have
    // a fixed order of their own, between Files and Paths.
    Tags->ColumnItem(TTagField::Length).trigger();
    Tags->ColumnItem(TTagField::Title).trigger();
    Tags->ColumnItem(TTagField::Track).trigger();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Files", "Title", "Track", "Length", "Paths"}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"b", "untagged", "a"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Second", "", "First"}));
    EXPECT_EQ(Column(2), (std::vector<std::string>{"2", "", "1"}));
    // 61,000 ms is 61 seconds, shown as 1:01, and 3,600,000 ms is a full hour, shown with a third
    // part as 1:00:00. A row without tags stays blank and does not show 0:00.
    EXPECT_EQ(Column(3), (std::vector<std::string>{"1:01", "", "1:00:00"}));
    // The path is displayed in column 4 but is still the row's first and only sub-item. Tag texts
    // are not stored in the row, so code that reads the path from it need not know which columns
    // are on.
    EXPECT_EQ(Column(4)[0], View.Items()->Item(0)->SubItem(0));
    EXPECT_EQ(View.Items()->Item(0)->SubItems().size(), 1u);
    // The setting lists the columns in display order, not in the order they were turned on.
    EXPECT_EQ(Settings.Value(OwnKeys::TagColumns), "Title,Track,Length");
    // The columns can be resized; a new start shows the same columns.
    auto* report = View.findChild<QTreeView*>();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->header()->sectionResizeMode(1), QHeaderView::Interactive);
    // The old object has to go before Make runs, because make_unique would otherwise build the
    // second one over the same view while the first is still attached.
    Tags.reset();
    Make();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Files", "Title", "Track", "Length", "Paths"}));
    // Triggering an item again turns its column off, so the view and the setting both return to
    // where they began.
    for (const TTagField field : {TTagField::Title, TTagField::Track, TTagField::Length})
        Tags->ColumnItem(field).trigger();
    EXPECT_EQ(Headers(), (std::vector<std::string>{"Files", "Paths"}));
    EXPECT_EQ(Column(1)[0], View.Items()->Item(0)->SubItem(0));
    EXPECT_EQ(Settings.Value(OwnKeys::TagColumns), "");
}

TEST_F(PlaylistTags, AHeaderClickSortsByValueStablyAndAgainReverses) {
    Row("ten", Tagged("B", "x", 10, 5'000));
    Row("two", Tagged("A", "y", 2, 70'000));
    Row("none", std::nullopt);
    Row("one", Tagged("b", "z", 1, 9'000));
    Row("two again", Tagged("a", "w", 2, 5'000));
    Make();
    WaitIdle();
    View.SetViewStyle(TViewStyle::vsReport);
    for (const TTagField field : {TTagField::Artist, TTagField::Track, TTagField::Length})
        Tags->SetColumnShown(field, true);
    auto* report = View.findChild<QTreeView*>();
    ASSERT_TRUE(report);
    // The clicks add up, each sorting what the last one left. Track ascending gives 1, 2, 2, 10,
    // which as text would put 10 before 2. Reversing it keeps "two" before "two again", since
    // equal values keep their order, and leaves the untagged row last. By length, "ten" and "two
    // again" tie at 5,000 ms and stay as they stood.
    const struct {
        // With three tag columns shown, 0 is Files, 1 Artist, 2 Track and 3 Length. The artists
        // sort as a, A, b, B: the letter counts first and case only after it, where a comparison
        // by character code would give A, B, a, b.
        int column;
        std::vector<std::string> captions;
    } clicks[] = {
        {2, {"one", "two", "two again", "ten", "none"}},
        {2, {"ten", "two", "two again", "one", "none"}},
        {3, {"ten", "two again", "one", "two", "none"}},
        {1, {"two again", "two", "one", "ten", "none"}},
        {0, {"none", "one", "ten", "two", "two again"}},
    };
    for (const auto& click : clicks) {
        // Emits the header's own signal, so the test needs no pixel position for the header
        // section.
        Q_EMIT report->header()->sectionClicked(click.column);
        EXPECT_EQ(Column(0), click.captions) << click.column;
    }
}

TEST_F(PlaylistTags, RowsThatGoTakeTheirTagsAndALengthWithThem) {
    Row("a", Tagged("A", "a", 1, 1'000));
    TListItem* second = Row("b", Tagged("A", "b", 2, 2'000));
    Row("c", Tagged("A", "c", 3, 4'000));
    Make();
    WaitIdle();
    EXPECT_EQ(Tags->TotalLengthMs(), 7'000);
    EXPECT_TRUE(Tags->LengthsComplete());
    ASSERT_TRUE(Tags->TagsOf(*second));
    EXPECT_EQ(Tags->TextOf(*second)->Title, "b");
    View.Items()->Delete(1);
    // The 2,000 ms of the deleted row leave the total of 7,000 at once. There is no wait here
    // because taking a row away needs no reading.
    EXPECT_EQ(Tags->TotalLengthMs(), 5'000);
    Row("d", Tagged("A", "d", 4, 8'000));
    WaitIdle();
    EXPECT_EQ(Tags->TotalLengthMs(), 13'000);
    View.Items()->Clear();
    EXPECT_EQ(Tags->TotalLengthMs(), 0);
    EXPECT_EQ(Tags->Store().Size(), 0u);
    // All rows going at once forget in one step; rows that come after still get their tags.
    TListItem* again = Row("e", Tagged("B", "e", 5, 16'000));
    WaitIdle();
    EXPECT_EQ(Tags->TotalLengthMs(), 16'000);
    ASSERT_TRUE(Tags->TextOf(*again));
    EXPECT_EQ(Tags->TextOf(*again)->Artist, "B");
    // The rows are lifted out alive, not deleted, yet they stop counting while they are out of the
    // list. Putting them back brings the 16,000 ms back after a wait.
    TKeptRows kept = View.Items()->TakeAll();
    EXPECT_EQ(Tags->TotalLengthMs(), 0);
    View.Items()->Put(std::move(kept));
    WaitIdle();
    EXPECT_EQ(Tags->TotalLengthMs(), 16'000);
}

TEST_F(PlaylistTags, TheTimeDisplayShowsOnlyWhenTurnedOnAndFollowsThePlayer) {
    TListItem* row = Row("a", Tagged("A", "a", 1, 125'000));
    Row("b", Tagged("A", "b", 2, 5'000));
    Make();
    TFakeMediaDevice media;
    TMediaPlayer player(media);
    QWidget panel;
    // The fixed height of 27 is the measure for the checks below: the panel grows past it while
    // the line is shown and returns to it exactly.
    panel.setFixedSize(300, 27);
    QTimer tick;
    // Built after everything it is given, so it is also destroyed before the panel, the player and
    // the timer.
    TTimeDisplay display(panel, player, *Tags, tick, Settings, Menu);
    WaitIdle();
    auto* label = panel.findChild<QLabel*>(QStringLiteral("TimeDisplay"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->isHidden());
    // The text is worked out even while the label is hidden: 125,000 and 5,000 ms make 130
    // seconds, or 2:10 for the whole list.
    EXPECT_EQ(display.Text(), "[2:10]");
    // The fake device is told the same length that the row's tag states, so both sources agree on
    // 2:05.
    media.Lengths[row->SubItem(0)] = 125'000;
    player.SetTimeFormat(tfMilliseconds);
    player.SetFileName(row->SubItem(0));
    player.Open();
    player.Play();
    media.Advance(65'000);
    // No wait follows and the test does not start the timer, so switching the line on has to fill
    // in its text by itself. 65,000 ms played reads as 1:05.
    display.Item().trigger();
    EXPECT_FALSE(label->isHidden());
    // Its line goes below the panel's own, which grows by it.
    EXPECT_GT(panel.height(), 27);
    EXPECT_GE(label->y(), 27);
    EXPECT_EQ(label->text(), "1:05 / 2:05  [2:10]");
    EXPECT_TRUE(Settings.Value(OwnKeys::TimeDisplay));
    display.SetShown(false);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(panel.height(), 27);
    EXPECT_FALSE(Settings.Value(OwnKeys::TimeDisplay));
}

TEST_F(PlaylistTags, WithEverythingOffTheViewDrawsAsItDidWithoutTags) {
    for (int i = 0; i < 8; ++i)
        Row("row " + std::to_string(i), Tagged("Someone", "Something", 1, 1000));
    View.SetViewStyle(TViewStyle::vsReport);
    View.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&View));
    // Taken before the feature exists at all, so the later comparison also catches changes made
    // merely by attaching it.
    const QImage before = View.grab().toImage();
    Make();
    WaitIdle();
    QTest::qWait(20);
    EXPECT_EQ(View.grab().toImage(), before);
    Tags->SetColumnShown(TTagField::Artist, true);
    QTest::qWait(20);
    // Shows that the comparison can fail: if the picture never changed, the equality above would
    // prove nothing.
    EXPECT_NE(View.grab().toImage(), before);
}

using PlaylistTagsWindow = WindowFixture;

TEST_F(PlaylistTagsWindow, TheWindowIsPixelForPixelTheSameWithTheTagItemsOff) {
    TKestrova& window = CreateWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Detailed1Click();
    QTest::qWait(50);
    const QImage before = window.grab().toImage();
    // Here both features exist from the start, so what is tested is the way back: a leftover
    // column width or panel height after switching off would show as a different picture.
    window.Tags().SetColumnShown(TTagField::Artist, true);
    window.TimeDisplay().SetShown(true);
    QTest::qWait(50);
    EXPECT_NE(window.grab().toImage(), before);
    window.Tags().SetColumnShown(TTagField::Artist, false);
    window.TimeDisplay().SetShown(false);
    QTest::qWait(50);
    EXPECT_EQ(window.grab().toImage(), before);
}
