// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/PlaylistUndo.h"
#include "core/order/TCaptionSort.h"
#include "support/ListItemsCaptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A list of rows with the caption order a view would keep, and the history over both.
struct TUndoList {
    // Sort and Undo both work on Items, and the callback given to Undo switches Sort. Members are
    // built in the order of their declaration, so Items must come first and Undo last; they are
    // destroyed the other way round.
    TUndoList()
        : Sort(Items), Undo(Items, [this](bool on) {
              Sort.SetSortType(on ? TSortType::stText : TSortType::stNone);
          }) {}
    TListItems Items;
    TCaptionSort Sort;
    TPlaylistUndo Undo;
};

// What undo must bring back: the row objects in order, their captions, selection and focus.
struct TShape {
    // Addresses, not contents: a row rebuilt with the same caption would compare as different, so
    // undo has to return the very same objects.
    std::vector<const TListItem*> Rows;
    // Needed beside the addresses, as an edited caption leaves the row object the same.
    std::vector<std::string> Captions;
    std::vector<bool> Selected;
    const TListItem* Focused = nullptr;
    bool operator==(const TShape&) const = default;
};

// GoogleTest finds this function by its name and argument type and uses it for failed comparisons.
// A star marks the focused row, a plus a selected one.
void PrintTo(const TShape& shape, std::ostream* out) {
    for (std::size_t i = 0; i < shape.Rows.size(); ++i)
        *out << (shape.Rows[i] == shape.Focused ? "*" : "") << shape.Captions[i]
             << (shape.Selected[i] ? "+ " : " ");
}

TShape ShapeOf(const TListItems& items) {
    TShape shape;
    for (int i = 0; i < items.Count(); ++i) {
        shape.Rows.push_back(items.Item(i));
        shape.Captions.push_back(items.Item(i)->Caption());
        shape.Selected.push_back(items.Item(i)->Selected());
    }
    shape.Focused = items.Focused();
    return shape;
}

// The places replace the earlier selection; they must lie within the list.
void Select(TListItems& items, const std::vector<int>& places) {
    items.ClearSelection();
    for (const int place : places)
        items.Item(place)->SetSelected(true);
}

} // namespace

// Each case takes one edit through undo and redo. Undo is held to the full shape, with row objects
// and focus; redo only to captions and selection.
TEST(PlaylistUndo, EachEditComesBackAsItWasAndIsMadeAgain) {
    const auto none = [](TUndoList&) {};
    const struct {
        const char* Name;
        // What the list is like before the edit; then the edit itself.
        std::function<void(TUndoList&)> Before;
        std::function<void(TUndoList&)> Edit;
        std::string Label;
    } cases[] = {
        {"delete scattered rows",
         [](TUndoList& list) {
             // Deletes four rows in three separate runs, with the focused row among them, so undo
             // must also give the focus back to a row that had left the list.
             Select(list.Items, {0, 2, 3, 7});
             list.Items.SetFocused(list.Items.Item(2));
         },
         [](TUndoList& list) { list.Undo.DeleteSelected(); }, "Delete 4 Entries"},
        {"delete one row",
         [](TUndoList& list) {
             Select(list.Items, {5});
             list.Items.SetFocused(list.Items.Item(1));
         },
         [](TUndoList& list) { list.Undo.DeleteSelected(); }, "Delete Entry"},
        {"clear",
         [](TUndoList& list) {
             Select(list.Items, {1, 4});
             list.Items.SetFocused(list.Items.Item(6));
         },
         [](TUndoList& list) { list.Undo.Clear(); }, "Clear"},
        {"an add at the end", [](TUndoList& list) { Select(list.Items, {0}); },
         [](TUndoList& list) {
             // The edit stays open as long as this object lives, so everything up to the end of
             // the lambda becomes one step. That is where the "2" in the label comes from.
             const auto edit = list.Undo.Begin(TPlaylistUndo::TKind::Add);
             list.Items.Add()->SetCaption("new one");
             list.Items.Add()->SetCaption("new two");
             // The list had nine rows, so row 8 is the last old one and row 9 the first new one.
             // Focus and selection therefore both change within the edit, and undo has to take
             // both back.
             list.Items.SetFocused(list.Items.Item(8));
             list.Items.Item(9)->SetSelected(true);
         },
         "Add 2 Entries"},
        {"a drop into a sorted list",
         [](TUndoList& list) { list.Sort.SetSortType(TSortType::stText); },
         [](TUndoList& list) {
             // The new captions belong at different places in the caption order, so undo must take
             // rows out from among the old ones, not just off the end.
             const auto edit = list.Undo.Begin(TPlaylistUndo::TKind::Drop);
             list.Items.Add()->SetCaption("a first");
             list.Items.Add()->SetCaption("m middle");
         },
         "Drop 2 Entries"},
        {"a load", [](TUndoList& list) { Select(list.Items, {3}); },
         [](TUndoList& list) {
             const auto edit = list.Undo.Begin(TPlaylistUndo::TKind::Load);
             list.Items.BeginUpdate();
             // The old rows pass to the edit and are not destroyed, which is how undo can return
             // the same objects.
             edit->TakeAll();
             list.Items.Add()->SetCaption("loaded");
             list.Items.EndUpdate();
         },
         "Load PlayList"},
        {"a move",
         [](TUndoList& list) {
             Select(list.Items, {1, 2});
         },
         [](TUndoList& list) {
             const auto edit = list.Undo.Begin(TPlaylistUndo::TKind::Move);
             list.Items.Move(1, 6);
             // The edit has to be told of the move. A move that no edit reports makes the history
             // go, as a later test shows.
             edit->Moved(1, 6);
         },
         "Move"},
        {"a caption edited in a view", none,
         [](TUndoList& list) {
             list.Items.SetEditable(true);
             // Goes through the model's setData with the edit role, the way a view commits an
             // edited cell, so no edit is opened by hand.
             list.Items.setData(list.Items.index(2, 0), QStringLiteral("Edited"), Qt::EditRole);
         },
         "Edit Caption"},
        {"a caption edited in a sorted view",
         [](TUndoList& list) { list.Sort.SetSortType(TSortType::stText); },
         [](TUndoList& list) {
             list.Items.SetEditable(true);
             // In the sorted list row 1 is "b"; as "z" it belongs at the end. Undo must bring back
             // both the caption and the place.
             list.Items.setData(list.Items.index(1, 0), QStringLiteral("z"), Qt::EditRole);
         },
         "Edit Caption"},
        {"sorting switched on", [](TUndoList& list) { Select(list.Items, {0}); },
         [](TUndoList& list) { list.Undo.SwitchSortingOn(false); }, "Sorting"},
    };
    for (const auto& c : cases) {
        TUndoList list;
        Fill(list.Items, {"h", "b", "g", "c", "f", "d", "e", "a", "i"});
        for (int i = 0; i < list.Items.Count(); ++i)
            list.Items.Item(i)->SetSubItems({"/m/" + std::to_string(i)});
        c.Before(list);
        // Drops whatever the setup may have recorded, so that after a single undo CanUndo must be
        // false.
        list.Undo.Forget();
        const TShape before = ShapeOf(list.Items);
        c.Edit(list);
        // Taken after the edit, as this is the state that redo has to reach again.
        const std::vector<std::string> captionsAfter = Captions(list.Items);
        const std::vector<bool> selectedAfter = ShapeOf(list.Items).Selected;
        ASSERT_TRUE(list.Undo.CanUndo()) << c.Name;
        EXPECT_EQ(list.Undo.UndoText().toStdString(), "Undo " + c.Label) << c.Name;

        list.Undo.Undo();
        EXPECT_EQ(ShapeOf(list.Items), before) << c.Name;
        EXPECT_FALSE(list.Undo.CanUndo()) << c.Name;
        EXPECT_EQ(list.Undo.RedoText().toStdString(), "Redo " + c.Label) << c.Name;

        list.Undo.Redo();
        EXPECT_EQ(Captions(list.Items), captionsAfter) << c.Name;
        EXPECT_EQ(ShapeOf(list.Items).Selected, selectedAfter) << c.Name;
        EXPECT_TRUE(list.Undo.CanUndo()) << c.Name;
        EXPECT_FALSE(list.Undo.CanRedo()) << c.Name;
    }
}

TEST(PlaylistUndo, AnUndoneClearBringsTheSameRowsBackAndARedoTakesThemAgain) {
    TUndoList list;
    Fill(list.Items, {"a", "b", "c"});
    const std::vector<const TListItem*> rows = ShapeOf(list.Items).Rows;
    std::vector<TListItem*> told;
    // Collects the rows named by the deletion signal. The pointers are only counted, never
    // followed.
    QObject::connect(&list.Items, &TListItems::OnDeletions,
                     [&](const std::vector<TListItem*>& gone) { told = gone; });
    list.Undo.Clear();
    EXPECT_EQ(list.Items.Count(), 0);
    EXPECT_EQ(told.size(), 3u) << "whoever holds a row lets go of it as it leaves";
    list.Undo.Undo();
    EXPECT_EQ(ShapeOf(list.Items).Rows, rows) << "no row was copied";
    list.Undo.Redo();
    EXPECT_EQ(list.Items.Count(), 0);
    // The second undo shows that the rows also survive a redo, which has to keep them again and
    // not free them.
    list.Undo.Undo();
    EXPECT_EQ(ShapeOf(list.Items).Rows, rows);
}

TEST(PlaylistUndo, StepsTakenBackInTurnAndANewEditDropsTheRedoSteps) {
    TUndoList list;
    Fill(list.Items, {"a", "b", "c", "d"});
    // Starts from an empty history, so the two deletions below are its only steps.
    list.Undo.Forget();
    Select(list.Items, {0});
    list.Undo.DeleteSelected();
    // Places count in the current list: "b", "c", "d" are left, so place 2 is "d".
    Select(list.Items, {2});
    list.Undo.DeleteSelected();
    EXPECT_EQ(Captions(list.Items), (std::vector<std::string>{"b", "c"}));
    list.Undo.Undo();
    list.Undo.Undo();
    EXPECT_EQ(Captions(list.Items), (std::vector<std::string>{"a", "b", "c", "d"}));
    list.Undo.Redo();
    EXPECT_EQ(Captions(list.Items), (std::vector<std::string>{"b", "c", "d"}));
    // One of the two deletions is undone and waits to be made again. The clear replaces it, so the
    // history now holds the first deletion and the clear, and two undos lead back to all four
    // rows.
    list.Undo.Clear();
    EXPECT_FALSE(list.Undo.CanRedo());
    list.Undo.Undo();
    list.Undo.Undo();
    EXPECT_EQ(Captions(list.Items), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_FALSE(list.Undo.CanUndo());
}

// A recorded step relies on the rows being where it left them. A change made behind its back would
// send undo to wrong places, so the whole history is dropped, not just the newest step.
TEST(PlaylistUndo, AChangeItDidNotRecordMakesTheHistoryGo) {
    const struct {
        const char* Name;
        std::function<void(TUndoList&)> Change;
    } cases[] = {
        {"a row deleted", [](TUndoList& list) { list.Items.Delete(0); }},
        {"a row added", [](TUndoList& list) { list.Items.Add(); }},
        {"a row moved", [](TUndoList& list) { list.Items.Move(0, 1); }},
        {"a row deleted inside an add",
         [](TUndoList& list) {
             // An open edit covers only what fits its kind: the added row is expected, the
             // deletion is not. The edit has ended by the time the history is checked.
             const auto edit = list.Undo.Begin(TPlaylistUndo::TKind::Add);
             list.Items.Add();
             list.Items.Delete(0);
         }},
    };
    for (const auto& c : cases) {
        TUndoList list;
        Fill(list.Items, {"a", "b", "c"});
        Select(list.Items, {2});
        list.Undo.DeleteSelected();
        ASSERT_TRUE(list.Undo.CanUndo()) << c.Name;
        c.Change(list);
        EXPECT_FALSE(list.Undo.CanUndo()) << c.Name;
        // With nothing to undo, the text is the bare word without a label.
        EXPECT_EQ(list.Undo.UndoText().toStdString(), "Undo") << c.Name;
    }
}

TEST(PlaylistUndo, TheHistoryIsBounded) {
    TUndoList list;
    Fill(list.Items, std::vector<std::string>(300, "x"));
    // Three steps at most, with a byte bound far too high to matter, so only the number of steps
    // is tested. The callback is left empty because no sorting is switched here.
    TPlaylistUndo small(list.Items, {}, TPlaylistUndo::TLimits{3, std::size_t{1} << 30});
    for (int i = 0; i < 5; ++i) {
        Select(list.Items, {0});
        small.DeleteSelected();
    }
    // Five deletions were made; the two oldest steps had to go.
    EXPECT_EQ(small.History().UndoSteps(), 3u);
    // Here the bytes decide: the bound equals the bare size of ten row objects, and each step
    // holds ten rows together with what belongs to them.
    TPlaylistUndo tight(list.Items, {}, TPlaylistUndo::TLimits{100, 10 * sizeof(TListItem)});
    for (int i = 0; i < 5; ++i) {
        Select(list.Items, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
        tight.DeleteSelected();
    }
    EXPECT_EQ(tight.History().UndoSteps(), 1u)
        << "each step is over the bound alone: only the newest stays";
    // Dropping old steps must not bring rows back: 300 less 5 single rows less 5 times 10 leaves
    // 245.
    EXPECT_EQ(list.Items.Count(), 300 - 5 - 50);
}

// Takes rows out and puts them back for several patterns, then checks that each row is the same
// object, at the same place, with the same index and selection.
TEST(KeptRows, ComeBackToTheirPlacesWhateverTheirPattern) {
    constexpr int Count = 5000;
    // The patterns range from 2500 runs of one row to a single run of 3200. The last one takes
    // rows 0, 1, 7, 13, 14, 20 and so on, since 7919 leaves 2 when divided by 13.
    const struct {
        const char* Name;
        std::function<bool(int)> Taken;
    } patterns[] = {
        {"every second", [](int i) { return i % 2 == 0; }},
        {"one long run inside a block and past it", [](int i) { return i >= 700 && i < 3900; }},
        {"the first rows", [](int i) { return i < 3; }},
        {"the last rows", [](int i) { return i >= Count - 5; }},
        {"all but one", [](int i) { return i != 2500; }},
        {"scattered", [](int i) { return (i * 7919) % 13 < 3; }},
    };
    // Rows are taken either by their selection or by given places; the second way must work
    // whatever is selected.
    for (const bool byPlace : {false, true}) {
        for (const auto& pattern : patterns) {
            TListItems items;
            std::vector<const TListItem*> rows;
            for (int i = 0; i < Count; ++i)
                rows.push_back(items.Add());
            // When taking by place, this leaves a mix of selected and unselected rows, and both
            // kinds must come back as they were. When taking by selection, SelectRuns below
            // replaces it.
            items.SelectRange(100, 199, false);
            TRowRuns places;
            for (int i = 0; i < Count; ++i)
                if (pattern.Taken(i)) {
                    const auto at = static_cast<std::uint32_t>(i);
                    // Runs hold their first and last row, both included, so a row next to the last
                    // one extends that run: 0, 1, 7 gives (0, 1) and (7, 7). The check for an
                    // empty list must come first, as back() needs an element.
                    if (!places.empty() && places.back().second + 1 == at)
                        places.back().second = at;
                    else
                        places.emplace_back(at, at);
                }
            std::vector<bool> selected(Count);
            if (!byPlace) {
                items.SelectRuns(places);
                // Switches one row off and then to what the pattern wants. The result is the same,
                // but the selection has now also been changed by single rows and not only by runs.
                items.Item(4000)->SetSelected(false);
                items.Item(4000)->SetSelected(pattern.Taken(4000));
            }
            // Recorded before the rows are taken, as the state they must come back with.
            for (int i = 0; i < Count; ++i)
                selected[static_cast<std::size_t>(i)] = items.Item(i)->Selected();
            TKeptRows kept = byPlace ? items.TakeAt(places) : items.TakeSelected();
            ASSERT_EQ(kept.Places(), places) << pattern.Name;
            // Put takes over the kept rows, so they are moved in and not used afterwards.
            items.Put(std::move(kept));
            ASSERT_EQ(items.Count(), Count) << pattern.Name;
            int selectedCount = 0;
            for (int i = 0; i < Count; ++i) {
                ASSERT_EQ(items.Item(i), rows[static_cast<std::size_t>(i)])
                    << pattern.Name << " " << byPlace << " at " << i;
                // A row's own idea of its index must agree with its place, also for rows that
                // never left.
                ASSERT_EQ(items.Item(i)->Index(), i) << pattern.Name;
                ASSERT_EQ(items.Item(i)->Selected(), selected[static_cast<std::size_t>(i)])
                    << pattern.Name << " " << byPlace << " at " << i;
                selectedCount += selected[static_cast<std::size_t>(i)] ? 1 : 0;
            }
            EXPECT_EQ(items.SelCount(), selectedCount) << pattern.Name;
            // Two ways to count the selection: the total and the number before a place. With the
            // place at the end, both must equal the count made row by row.
            EXPECT_EQ(items.SelectedBefore(Count), selectedCount) << pattern.Name;
        }
    }
}
