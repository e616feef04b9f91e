// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/SequencingRules.h"

#include "core/text/Exceptions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A playlist of rows "A", "B", ... that applies the steps the rules return, as the window does.
class TRows final : public TPlaylistState {
public:
    // Rows start unselected and nothing is focused, so a test that needs another state writes Sel
    // and Focus directly. A count of 0 gives the empty playlist.
    explicit TRows(int count) : Sel(static_cast<std::size_t>(count), false) {}
    int Count() const override { return static_cast<int>(Sel.size()); }
    int Focused() const override { return Focus; }
    // Starting from -1 makes the scan begin at row 0.
    int FirstSelected() const override { return NextSelected(-1); }
    int NextSelected(int row) const override {
        // The scan starts after the given row, so passing back the last result walks the selection
        // upwards. With A and C selected, -1 gives 0, 0 gives 2 and 2 gives -1, which ends the
        // walk.
        for (int i = row + 1; i < Count(); ++i)
            if (Sel[static_cast<std::size_t>(i)])
                return i;
        return -1;
    }
    bool Selected(int row) const override { return Sel[static_cast<std::size_t>(row)]; }

    // The caption of the row that starts, or "" when none does.
    std::string Apply(const TSequenceStep& step) {
        // This has to come before the single changes. A step that begins a new shuffle cycle
        // selects all rows and unselects the one it plays, and in the other order that row would
        // end up selected again.
        if (step.SelectAll)
            Sel.assign(Sel.size(), true);
        // Changes are applied in list order, so the later of two for the same row wins. The row
        // must be a valid index, as nothing here checks it.
        for (const TSequenceStep::TSelect& change : step.Changes)
            Sel[static_cast<std::size_t>(change.Row)] = change.Selected;
        // A step can move the focus to -1, which clears it, so the flag is what tells "clear the
        // focus" from "leave it alone".
        if (step.MoveFocus)
            Focus = step.Focus;
        return Name(step.Play);
    }
    // Row 0 is "A" and row 2 is "C". A negative row gives "", so "nothing plays" and "nothing
    // focused" compare as empty strings.
    static std::string Name(int row) { return row < 0 ? "" : std::string(1, char('A' + row)); }
    std::string SelectedNames() const {
        std::string names;
        for (int i = 0; i < Count(); ++i)
            if (Sel[static_cast<std::size_t>(i)])
                names += Name(i);
        return names;
    }

    std::vector<bool> Sel;
    int Focus = -1;
};

TEST(SequencingRules, NextInOrderLeadsWhereTheTableSays) {
    // Three rows A to C, with selections written as letters. In the case with B focused and A and
    // B selected, the focus moves on to C, B is unselected and C selected. That leaves A and C,
    // and the lower one, A, is what plays although C has the focus.
    const struct {
        bool loop;
        int focused; // -1: no row focused
        const char* selected;
        const char* next;
        const char* focusAfter;
        const char* selectedAfter;
    } cases[] = {
        {false, 1, "", "A", "A", "A"},    // nothing selected: row 0
        {true, 1, "", "A", "A", "A"},     //
        {false, 0, "A", "B", "B", "B"},   // the row after the focused one
        {true, 1, "B", "C", "C", "C"},    //
        {false, 2, "C", "", "", ""},      // the last, loop off: nothing, nothing focused
        {true, 2, "C", "A", "A", "A"},    // the last, loop on: row 0
        {false, -1, "B", "B", "B", "B"},  // no focus: from row 0, which was not selected
        {false, 2, "AC", "", "", "A"},    // the last, loop off: other selected rows stay
        {false, 1, "AB", "A", "C", "AC"}, // the lowest selected row plays, not the new one
        {true, 0, "AC", "B", "B", "BC"},  //
    };
    for (const auto& c : cases) {
        TRows rows(3);
        rows.Focus = c.focused;
        // Turns a letter back into its row, so "AC" sets rows 0 and 2.
        for (const char* name = c.selected; *name; ++name)
            rows.Sel[static_cast<std::size_t>(*name - 'A')] = true;
        TShuffleDraw draw;
        const std::string where = std::string("loop ") + (c.loop ? "on" : "off") + ", focused " +
                                  std::to_string(c.focused) + ", selected " + c.selected;
        // The step is applied first, because the focus and selection checked below are the ones it
        // leaves behind. In the braces the first flag is shuffle and the second is loop.
        EXPECT_EQ(rows.Apply(NextStep(rows, {false, c.loop}, draw)), c.next) << where;
        EXPECT_EQ(TRows::Name(rows.Focus), c.focusAfter) << where;
        EXPECT_EQ(rows.SelectedNames(), c.selectedAfter) << where;
    }
}

TEST(SequencingRules, PreviousWrapsToTheLastEntryWithOrWithoutLoop) {
    for (bool loop : {false, true}) {
        TRows rows(4);
        TShuffleDraw draw;
        // No row is focused yet, so the step counts from row 0 and wraps round to row 3.
        EXPECT_EQ(rows.Apply(PrevStep(rows, {false, loop}, draw)), "D") << "from row 0";
        EXPECT_EQ(rows.Apply(PrevStep(rows, {false, loop}, draw)), "C");
        // D was selected by the step before, so finding C alone shows that moving on drops the row
        // it leaves.
        EXPECT_EQ(rows.SelectedNames(), "C");
        // Now row 0 really has the focus and the selection, so the wrap is checked from a focused
        // row as well as from none.
        rows.Focus = 0;
        rows.Sel = {true, false, false, false};
        EXPECT_EQ(rows.Apply(PrevStep(rows, {false, loop}, draw)), "D");
        EXPECT_EQ(TRows::Name(rows.Focus), "D");
    }
}

TEST(SequencingRules, NothingHappensOnAnEmptyPlaylistInAnyMode) {
    for (bool shuffle : {false, true}) {
        for (bool loop : {false, true}) {
            TRows rows(0);
            TShuffleDraw draw;
            // Neither step is applied: both are computed from the same empty list and inspected as
            // returned.
            const TSequenceStep next = NextStep(rows, {shuffle, loop}, draw);
            const TSequenceStep prev = PrevStep(rows, {shuffle, loop}, draw);
            EXPECT_EQ(next.Play, -1);
            EXPECT_EQ(prev.Play, -1);
            EXPECT_FALSE(next.MoveFocus || prev.MoveFocus || next.SelectAll);
        }
    }
}

// With a fixed seed the draw is repeatable, so the order a cycle plays in can be shown.
TEST(SequencingRules, AShuffleCyclePlaysEveryEntryOnceInADrawnOrder) {
    for (bool loop : {true, false}) {
        TRows rows(8);
        // With shuffle on, the selected rows are the ones still to be played. Starting with all
        // eight selected makes exactly one full cycle.
        rows.Sel.assign(8, true);
        TShuffleDraw draw;
        draw.Reseed(12345);
        std::string order;
        // The same rows and draw carry through the loop, so each step chooses among what the
        // earlier ones left selected.
        for (int i = 0; i < 8; ++i)
            order += rows.Apply(NextStep(rows, {true, loop}, draw));
        // The set drops repeated letters, so a size of 8 after eight steps means no row played
        // twice.
        EXPECT_EQ(std::set<char>(order.begin(), order.end()).size(), 8u) << order;
        EXPECT_NE(order, "ABCDEFGH") << "shuffle does not play in order";
        EXPECT_EQ(rows.SelectedNames(), "") << "every played entry is unselected";

        // The selection is empty here. The step is not applied, so the Next below starts from the
        // same state.
        EXPECT_EQ(PrevStep(rows, {true, loop}, draw).Play, -1) << "Previous never starts a cycle";
        const TSequenceStep next = NextStep(rows, {true, loop}, draw);
        // With an empty selection, loop decides the outcome: on, the step selects all rows and
        // plays one; off, it plays nothing.
        EXPECT_EQ(next.SelectAll, loop);
        EXPECT_EQ(rows.Apply(next).empty(), !loop);
        if (loop) {
            // Eight rows are selected again and the one that plays is unselected, which leaves 7.
            EXPECT_EQ(rows.SelectedNames().size(), 7u) << "a new cycle began";
        }
    }
}

TEST(SequencingRules, AShuffledDrawPicksOnlyAmongTheSelectedRows) {
    TRows rows(5);
    rows.Sel = {false, false, true, false, true};
    TShuffleDraw draw;
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        // A fresh copy for each seed keeps both C and E open to the draw; reusing the rows would
        // leave one choice for the second seed and none for the third.
        TRows copy = rows;
        draw.Reseed(seed);
        const std::string played = copy.Apply(NextStep(copy, {true, false}, draw));
        EXPECT_TRUE(played == "C" || played == "E") << played;
        EXPECT_EQ(TRows::Name(copy.Focus), played);
    }
}

TEST(SequencingRules, ThePreviewIsOverOnceItsSecondsOfTicksHavePassed) {
    // The limit is five ticks per second and must be exceeded, not just reached: "5" allows 25
    // ticks and is over at 26. An empty length behaves like "5". The last case needs a limit wider
    // than 32 bits: 2147483647 times 5 would wrap to 2147483643, below the ticks, and the preview
    // would count as over.
    const struct {
        const char* length;
        int ticks;
        bool over;
    } cases[] = {
        {"5", 25, false},
        {"5", 26, true},
        {"", 25, false},
        {"", 26, true},
        {"1", 5, false},
        {"1", 6, true},
        {"2147483647", 2147483647, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PreviewOver(c.length, c.ticks), c.over) << c.length << " " << c.ticks;
    EXPECT_THROW(PreviewOver("x5", 1), EConvertError);
}

TEST(SequencingRules, AnEntryShorterThanItsPreviewGetsOneSecond) {
    // No value means there is no substitute length. Otherwise the answer is "1", both for "0",
    // which is too short, and for "70000", which is too long.
    EXPECT_EQ(PreviewLengthFor("5", 60000), std::nullopt);
    EXPECT_EQ(PreviewLengthFor("1", 60000), "1");
    EXPECT_EQ(PreviewLengthFor("0", 60000), "1");
    EXPECT_EQ(PreviewLengthFor("70000", 60000), "1");
}

} // namespace
