// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/TListItems.h"
#include "support/ThreadRefusal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>

namespace {

// Checks the rows of TListItems: their identity, focus, selection, deletion and stored texts.
// Filled appends rows whose captions and paths are numbered from 0 on each call, so a second call
// on the same list starts again at "row0", and the tests tell old rows from new ones by that
// number. Deletions are watched through signals whose handlers read the rows, which is valid just
// while the list still holds them. The large counts are there to reach the paths that free rows in
// bulk or on another thread, and the last test compares random edits with a vector of flags.
TListItems& Filled(TListItems& items, int count) {
    for (int i = 0; i < count; ++i) {
        TListItem* row = items.Add();
        row->SetCaption("row" + std::to_string(i));
        row->SetSubItems({"/music/row" + std::to_string(i) + ".mp3"});
    }
    return items;
}

} // namespace

TEST(ListItems, RowsStayTheSameObjectsWhileOthersComeAndGo) {
    TListItems items;
    Filled(items, 3);
    TListItem* middle = items.Item(1);
    items.Insert(0)->SetCaption("new");
    EXPECT_EQ(middle->Index(), 2);
    EXPECT_EQ(items.Item(2), middle);
    // The list is now new, row0, row1, row2; two deletions at place 0 take "new" and "row0", which
    // brings the middle row to place 0.
    items.Delete(0);
    items.Delete(0);
    EXPECT_EQ(middle->Index(), 0);
    EXPECT_EQ(middle->Caption(), "row1");
    EXPECT_EQ(middle->SubItem(0), "/music/row1.mp3");
    // The row has one sub item; asking for one past the end gives an empty text.
    EXPECT_EQ(middle->SubItem(5), "");
}

TEST(ListItems, FocusIsKeptApartFromSelection) {
    TListItems items;
    Filled(items, 4);
    items.Item(2)->SetFocused(true);
    EXPECT_EQ(items.Focused(), items.Item(2));
    EXPECT_EQ(items.SelCount(), 0);
    EXPECT_EQ(items.FirstSelected(), nullptr);

    items.Item(3)->SetSelected(true);
    items.Item(1)->SetSelected(true);
    items.Item(1)->SetSelected(true); // selecting twice counts once
    EXPECT_EQ(items.SelCount(), 2);
    // First means lowest place, not first chosen: row 3 was selected before row 1.
    EXPECT_EQ(items.FirstSelected(), items.Item(1));

    items.Item(0)->SetFocused(true);
    // A list has one focused row at most, so giving the focus to row 0 takes it from row 2, and
    // the selection stays as it was.
    EXPECT_FALSE(items.Item(2)->Focused());
    EXPECT_EQ(items.SelCount(), 2);
}

TEST(ListItems, DeletingARowDropsItsFocusAndSelectionAndSaysSoFirst) {
    TListItems items;
    Filled(items, 3);
    TListItem* doomed = items.Item(1);
    doomed->SetSelected(true);
    doomed->SetFocused(true);
    std::string seenCaption;
    // The handler reads the caption through the pointer, so the signal has to come before the row
    // is destroyed.
    QObject::connect(&items, &TListItems::OnDeletion,
                     [&](TListItem* row) { seenCaption = row->Caption(); });
    items.Delete(1);
    EXPECT_EQ(seenCaption, "row1");
    EXPECT_EQ(items.Focused(), nullptr);
    EXPECT_EQ(items.SelCount(), 0);
    EXPECT_EQ(items.Count(), 2);
    items.Delete(7); // no such row: nothing happens
    EXPECT_EQ(items.Count(), 2);
}

TEST(ListItems, SelectAllRangesAndClearKeepTheCountRight) {
    TListItems items;
    Filled(items, 6);
    items.SelectAll();
    EXPECT_EQ(items.SelCount(), 6);
    items.Item(0)->SetSelected(false);
    EXPECT_EQ(items.FirstSelected(), items.Item(1));
    // The ends may come in either order: 4 and 2 cover rows 2, 3 and 4. With false the rows
    // outside the range, here 1 and 5, lose their selection.
    items.SelectRange(4, 2, false);
    EXPECT_EQ(items.SelCount(), 3);
    EXPECT_EQ(items.FirstSelected(), items.Item(2));
    // With true the three selected rows stay and row 0 joins them, which makes four.
    items.SelectRange(0, 0, true);
    EXPECT_EQ(items.SelCount(), 4);
    items.ClearSelection();
    EXPECT_EQ(items.SelCount(), 0);
    items.Item(5)->SetFocused(true);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_EQ(items.Focused(), nullptr);
}

TEST(ListItems, ModelShowsCaptionPathAndRowState) {
    TListItems items;
    items.SetColumns({QStringLiteral("Files"), QStringLiteral("Paths")});
    Filled(items, 2);
    items.Item(1)->SetSelected(true);
    EXPECT_EQ(items.columnCount(), 2);
    EXPECT_EQ(items.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Paths");
    EXPECT_EQ(items.data(items.index(1, 0), Qt::DisplayRole).toString(), "row1");
    EXPECT_EQ(items.data(items.index(1, 1), Qt::DisplayRole).toString(), "/music/row1.mp3");
    EXPECT_TRUE(items.data(items.index(1, 0), TListItems::SelectedRole).toBool());
    EXPECT_FALSE(items.data(items.index(0, 0), TListItems::SelectedRole).toBool());
}

TEST(ListItems, DeletingTheSelectionKeepsTheOthersInOrder) {
    // A few runs of adjacent rows, and so many scattered rows that the views start afresh.
    for (const int step : {1, 2}) {
        TListItems items;
        Filled(items, 200);
        std::vector<std::string> kept;
        for (int i = 0; i < 200; ++i) {
            // Step 1 selects rows 10 to 19 and 191 to 199, 19 rows in two runs; step 2 selects the
            // 100 even rows, no two of them adjacent.
            const bool selected = step == 1 ? (i >= 10 && i < 20) || i > 190 : i % 2 == 0;
            items.Item(i)->SetSelected(selected);
            if (!selected)
                kept.push_back(items.Item(i)->Caption());
        }
        // Row 12 is selected in both passes, being within 10 to 19 and even, so the focus must go
        // with it each time.
        items.Item(12)->SetFocused(true);
        std::vector<std::string> deleted;
        QObject::connect(&items, &TListItems::OnDeletion, [&deleted, &items](TListItem* row) {
            EXPECT_EQ(items.Item(row->Index()), row) << "still in the list when announced";
            deleted.push_back(row->Caption());
        });

        items.DeleteSelected();
        std::vector<std::string> left;
        for (int i = 0; i < items.Count(); ++i) {
            left.push_back(items.Item(i)->Caption());
            EXPECT_EQ(items.Item(i)->Index(), i);
        }
        EXPECT_EQ(left, kept) << "step " << step;
        EXPECT_EQ(deleted.size(), 200 - kept.size());
        EXPECT_EQ(items.SelCount(), 0);
        EXPECT_EQ(items.Focused(), nullptr) << "the focused row was among them";
    }
}

TEST(ListItems, AnEditCommittedUnchangedKeepsTheCaptionsBytes) {
    TListItems items;
    items.SetEditable(true);
    TListItem* row = items.Add();
    // The byte E9 is é in Latin-1, but followed by a space it is not valid UTF-8, so decoding the
    // caption and encoding it again could not give the same bytes back.
    const std::string latin1 = "Caf\xE9 song";
    row->SetCaption(latin1);
    const QModelIndex at = items.index(0, 0);
    // This is what an editor does when it is closed without typing: the text it was given comes
    // back. The call must succeed and yet leave the stored bytes alone.
    ASSERT_TRUE(items.setData(at, items.data(at, Qt::EditRole), Qt::EditRole));
    EXPECT_EQ(row->Caption(), latin1);
    ASSERT_TRUE(items.setData(at, QStringLiteral("Caf\u00e9 song"), Qt::EditRole));
    EXPECT_EQ(row->Caption(), "Caf\xC3\xA9 song") << "an edited caption is stored as UTF-8";
}

TEST(ListItems, AHugeCaptionIsShownFromABoundedPrefixAndKeptWhole) {
    TListItems items;
    TListItem* row = items.Add();
    std::string huge(10 * 1024 * 1024, 'a');
    // The character takes bytes 4094 to 4096, so a cut after 4096 bytes would leave two of its
    // three bytes. The replacement is as long as what it replaces, and the caption keeps its size.
    huge.replace(4094, 3, "\xE2\x82\xAC"); // a three-byte character across the bound
    row->SetCaption(huge);
    const QString shown = items.data(items.index(0, 0), Qt::DisplayRole).toString();
    EXPECT_LE(shown.size(), 4096);
    // U+2026 is the ellipsis that marks a shortened text; it counts towards the 4096 allowed
    // above.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << "never cut inside a character";
    EXPECT_EQ(row->Caption(), huge);
    // An editor must get the whole caption, or committing it would lose the rest. The three bytes
    // of the one character become a single QChar, hence two fewer.
    EXPECT_EQ(items.data(items.index(0, 0), Qt::EditRole).toString().size(), huge.size() - 2);
    row->SetCaption("short");
    EXPECT_EQ(items.data(items.index(0, 0), Qt::DisplayRole).toString(), "short");
}

TEST(ListItems, SerialsStayWithTheirRowsAndAreNeverReused) {
    TListItems items;
    Filled(items, 3);
    const std::uint64_t last = items.Item(2)->Serial();
    items.Delete(1);
    items.Insert(0);
    EXPECT_EQ(items.Item(2)->Serial(), last);
    items.Clear();
    // The row inserted above has already taken a serial after last, so the next one must lie
    // beyond last + 1. Numbering that began again on Clear would fail here.
    EXPECT_GT(items.Add()->Serial(), last + 1);
}

// Each way of deleting tells its rows once, all together and in order, while they are still rows
// of the list; a batch large enough to be freed off the GUI thread leaves a list that works on.
TEST(ListItems, EveryDeletionTellsItsRowsOnceTogetherWhileTheyExist) {
    // Doomed holds the places, in list order, whose captions the signal must deliver. Where it is
    // left empty, as in the large cases, just the number of batches and of rows is checked.
    struct TCase {
        int Count;
        std::function<void(TListItems&)> Delete;
        std::vector<int> Doomed;
    };
    const std::vector<TCase> cases{
        {4, [](TListItems& items) { items.Delete(2); }, {2}},
        {6,
         [](TListItems& items) {
             for (const int i : {1, 2, 4})
                 items.Item(i)->SetSelected(true);
             items.DeleteSelected();
         },
         {1, 2, 4}},
        {3, [](TListItems& items) { items.Clear(); }, {0, 1, 2}},
        {50000, [](TListItems& items) { items.Clear(); }, {}},
        {50000,
         [](TListItems& items) {
             items.SelectAll();
             items.DeleteSelected();
         },
         {}},
    };
    for (const TCase& test : cases) {
        TListItems items;
        Filled(items, test.Count);
        std::vector<std::string> expected;
        for (const int i : test.Doomed)
            expected.push_back(items.Item(i)->Caption());
        int batches = 0;
        std::size_t told = 0;
        std::vector<std::string> seen;
        QObject::connect(&items, &TListItems::OnDeletions,
                         [&](const std::vector<TListItem*>& rows) {
                             ++batches;
                             told = rows.size();
                             for (TListItem* row : rows) {
                                 EXPECT_EQ(items.Item(row->Index()), row);
                                 // Eight captions are enough to compare with the longest Doomed,
                                 // which has three, and spare the large cases 50000 copies.
                                 if (seen.size() < 8)
                                     seen.push_back(row->Caption());
                             }
                         });
        const int before = items.Count();
        test.Delete(items);
        EXPECT_EQ(batches, 1) << test.Count;
        // The handler must have been given as many rows as the list lost, so none is missing or
        // told twice over.
        EXPECT_EQ(static_cast<int>(told), before - items.Count()) << test.Count;
        if (!expected.empty()) {
            EXPECT_EQ(seen, expected) << test.Count;
        }
        // The list has to go on working after the deletion: the two new rows are numbered from 0
        // again, so the last one is "row1".
        Filled(items, 2);
        EXPECT_EQ(items.Item(items.Count() - 1)->Caption(), "row1");
    }
}

// The storage of a large deletion's rows serves the rows that come after it, while the rows left
// and the new ones keep their own texts, also once the list was emptied and filled again.
TEST(ListItems, RowsLeftAndAddedAfterLargeDeletionsKeepTheirTexts) {
    TListItems items;
    Filled(items, 60000);
    // Takes the odd rows out, so no two of the deleted rows are adjacent. The 30000 left are the
    // even ones: the row at place i carries the number 2 * i.
    for (int i = 1; i < items.Count(); i += 2)
        items.Item(i)->SetSelected(true);
    items.DeleteSelected();
    Filled(items, 40000);
    ASSERT_EQ(items.Count(), 70000);
    const auto expect = [&items](int index, int number) {
        const TListItem* row = items.Item(index);
        EXPECT_EQ(row->Caption(), "row" + std::to_string(number)) << index;
        EXPECT_EQ(row->SubItem(0), "/music/row" + std::to_string(number) + ".mp3") << index;
    };
    for (int i = 0; i < 30000; ++i)
        expect(i, 2 * i);
    // The new rows follow the 30000 old ones and are numbered from 0, so place 30000 + i carries
    // the number i.
    for (int i = 0; i < 40000; ++i)
        expect(30000 + i, i);
    // Emptied and filled once more, the list must show the new texts and none of the earlier ones.
    items.Clear();
    Filled(items, 3);
    for (int i = 0; i < 3; ++i)
        expect(i, i);
}

// A large deletion hands its rows to a thread of their own. Where no thread can be started the
// rows go at once instead: the deletion succeeds, what is left and what comes after keep their
// texts, and the list's end has nothing to wait for. And where the thread runs, a list that
// ends right after the deletion waits for it, so the rows' storage is not freed beneath it.
TEST(ListItems, ALargeDeletionEndsCleanlyWithOrWithoutAThreadForIt) {
    // Left is the number of rows that remain of 50000; removing every odd place leaves 25000.
    const struct {
        const char* Name;
        std::function<void(TListItems&)> Delete;
        int Left;
    } deletions[] = {
        {"clear", [](TListItems& items) { items.Clear(); }, 0},
        {"every other row",
         [](TListItems& items) {
             for (int i = 1; i < items.Count(); i += 2)
                 items.Item(i)->SetSelected(true);
             items.DeleteSelected();
         },
         25000},
    };
    for (const auto& deletion : deletions) {
        for (const bool threads : {false, true}) {
            SCOPED_TRACE(std::string(deletion.Name) + (threads ? ", with threads" : ", none"));
            // Held by pointer so that the test chooses when the list ends, which is part of what
            // it checks.
            auto items = std::make_unique<TListItems>();
            Filled(*items, 50000);
            {
                // The refusal starts after the filling and ends with this block, so it covers the
                // deletion and the checks on it, but not the destruction of the list.
                std::optional<TThreadRefusal> refusal;
                if (!threads)
                    refusal.emplace();
                EXPECT_NO_THROW(deletion.Delete(*items));
                if (refusal) {
                    // Shows that the deletion did try to start a thread; without that, the pass
                    // would not have tested the fallback.
                    EXPECT_GT(refusal->Refused(), 0);
                    ASSERT_EQ(items->Count(), deletion.Left);
                    Filled(*items, 2);
                    // After the clear Left is 0 and the loop does nothing; after the other
                    // deletion the even rows remain, so place i holds number 2 * i.
                    for (int i = 0; i < deletion.Left; ++i)
                        ASSERT_EQ(items->Item(i)->Caption(), "row" + std::to_string(2 * i));
                    EXPECT_EQ(items->Item(deletion.Left + 1)->Caption(), "row1");
                }
            }
            // In the pass with threads this comes straight after the deletion, while the thread
            // may still be freeing rows.
            items.reset();
        }
    }
}

// Rows added at the end of a bulk update are rows at once: found by place, placed, selected and
// inserted among, before and after the update ends.
TEST(ListItems, RowsAddedInABulkUpdateAreInTheirPlacesThroughout) {
    TListItems items;
    Filled(items, 2);
    items.BeginUpdate();
    TListItem* third = items.Add();
    third->SetCaption("third");
    // This row is given no caption, so it is the empty text in the expected list below.
    TListItem* fourth = items.Add();
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(fourth->Index(), 3);
    items.Add()->SetCaption("fifth");
    // Looked up by place after more rows were added, and before the update ends.
    EXPECT_EQ(items.Item(2), third);
    third->SetSelected(true);
    EXPECT_EQ(items.FirstSelected(), third);
    // An insertion in the middle after additions at the end: each row from place 1 on moves up by
    // one, so fourth goes from 3 to 4.
    items.Insert(1)->SetCaption("between");
    items.Add()->SetCaption("sixth");
    items.EndUpdate();
    std::vector<std::string> captions;
    for (TListItem* row : items.Rows())
        captions.push_back(row->Caption());
    EXPECT_EQ(captions,
              (std::vector<std::string>{"row0", "between", "row1", "third", "", "fifth", "sixth"}));
    EXPECT_EQ(items.SelCount(), 1);
    EXPECT_EQ(fourth->Index(), 4);
}

// The selection a list keeps for its rows, by ranges, single rows and rows that come, go and
// move, is always the one a plain list of flags would give: row by row, counted, and ranked.
TEST(ListItems, SelectionsOfRangesRowsAndMovesMatchAPlainListOfFlags) {
    TListItems items;
    Filled(items, 300);
    std::vector<TListItem*> rows = items.Rows();
    std::vector<bool> flags(rows.size(), false);
    // The fixed seed repeats the same edits on each run of a given build, so a failing step can be
    // reached again.
    std::mt19937 random(23);
    // Gives a place from 0 to count - 1, so count must be at least 1.
    const auto any = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    for (int step = 0; step < 3000; ++step) {
        const int count = items.Count();
        const int a = any(count);
        const int b = any(count);
        switch (any(6)) {
        case 0: {
            const bool keep = any(2) == 1;
            items.SelectRange(a, b, keep);
            for (int i = 0; i < count; ++i)
                if (i >= std::min(a, b) && i <= std::max(a, b))
                    flags[static_cast<std::size_t>(i)] = true;
                else if (!keep)
                    flags[static_cast<std::size_t>(i)] = false;
            break;
        }
        case 1:
            items.Item(a)->SetSelected(!flags[static_cast<std::size_t>(a)]);
            flags[static_cast<std::size_t>(a)] = !flags[static_cast<std::size_t>(a)];
            break;
        case 2:
            items.Move(a, b);
            {
                // Read before the erase, which shifts the later flags down. The target b is a
                // place in the list without the moved row: moving 1 to 3 in w, x, y, z gives w, y,
                // z, x.
                const bool moved = flags[static_cast<std::size_t>(a)];
                flags.erase(flags.begin() + a);
                flags.insert(flags.begin() + b, moved);
            }
            break;
        case 3:
            items.Insert(a);
            // The new row takes place a and starts unselected; the row that stood there and those
            // after it move up by one.
            flags.insert(flags.begin() + a, false);
            break;
        case 4:
            // Keeps the list from running empty, since any(0) would have no valid range to draw
            // from.
            if (count > 50) {
                items.Delete(a);
                flags.erase(flags.begin() + a);
            }
            break;
        default:
            // Clearing just one time in four lets the selection grow large between clearings.
            if (any(4) == 0) {
                items.ClearSelection();
                flags.assign(flags.size(), false);
            }
        }
        const auto selected = static_cast<int>(std::count(flags.begin(), flags.end(), true));
        ASSERT_EQ(items.SelCount(), selected) << step;
        // The count is compared after each step, but the walk over all rows just every 50 steps,
        // to keep the run short.
        if (step % 50 == 0) {
            int rank = 0;
            for (int i = 0; i < items.Count(); ++i) {
                ASSERT_EQ(items.Item(i)->Selected(), flags[static_cast<std::size_t>(i)]) << step;
                if (flags[static_cast<std::size_t>(i)]) {
                    ASSERT_EQ(items.NthSelected(rank++), items.Item(i)) << step;
                }
                // Asking for i + 1 counts row i too, so the answer is the rank already advanced
                // past it; for the last row the argument equals Count().
                ASSERT_EQ(items.SelectedBefore(i + 1), rank) << step;
            }
        }
    }
    items.DeleteSelected();
    EXPECT_EQ(items.Count(), static_cast<int>(std::count(flags.begin(), flags.end(), false)));
    EXPECT_EQ(items.SelCount(), 0);
}
