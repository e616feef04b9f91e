// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/RowIndex.h"

#include "core/rows/TListItems.h"

#include <algorithm>

namespace {

// Blocks are made half full, so that rows can come in their middle for a while before one must
// be cut in two.
constexpr std::uint32_t FreshBlock = TRowIndex::MaxBlock / 2;

// How far ahead a pass over an array of rows asks for their memory.
constexpr std::size_t Ahead = 16;

} // namespace

// Finds the first block whose Start is past index and steps back one. With Starts 0, 100 and 250,
// index 100 stops at the third block and gives the second. The blocks must be numbered, and there
// must be at least one, or there is nothing to step back to. An index at or past the end gives the
// last block.
TRowBlock* TRowIndex::BlockAt(std::uint32_t index) const {
    const auto after =
        std::upper_bound(FBlocks.begin(), FBlocks.end(), index,
                         [](std::uint32_t place, const std::unique_ptr<TRowBlock>& block) {
                             return place < block->Start;
                         });
    return std::prev(after)->get();
}

TListItem* TRowIndex::At(std::uint32_t index) const {
    const TRowBlock* block = BlockAt(index);
    return block->Rows[index - block->Start];
}

// The row must be in the index, as its FBlock is followed without a check. Only that block is
// searched, so the cost is bounded by a block's size: found at 7 in a block with Start 250, the
// row is at 257.
std::uint32_t TRowIndex::IndexOf(const TListItem* row) const {
    const TRowBlock* block = row->FBlock;
    const auto at = std::find(block->Rows.begin(), block->Rows.end(), row);
    return block->Start + static_cast<std::uint32_t>(at - block->Rows.begin());
}

// Copies the pointers only. A selection held by a Uniform block stays in the block and is not
// written to its rows.
std::vector<TListItem*> TRowIndex::Rows() const {
    std::vector<TListItem*> rows;
    rows.reserve(FSize);
    for (const auto& block : FBlocks)
        rows.insert(rows.end(), block->Rows.begin(), block->Rows.end());
    return rows;
}

// Sets Start and Ordinal of the blocks from this one on, trusting those of the block before it.
// Sizes 3, 5 and 2 give Starts 0, 3 and 8. A from equal to the number of blocks is allowed and
// changes nothing, which callers rely on after touching the last block.
void TRowIndex::Renumber(std::size_t from) {
    std::uint32_t start =
        from == 0
            ? 0
            : FBlocks[from - 1]->Start + static_cast<std::uint32_t>(FBlocks[from - 1]->Rows.size());
    for (std::size_t b = from; b < FBlocks.size(); ++b) {
        FBlocks[b]->Start = start;
        FBlocks[b]->Ordinal = static_cast<std::uint32_t>(b);
        start += static_cast<std::uint32_t>(FBlocks[b]->Rows.size());
    }
}

// While a block is Uniform, its UniformSelected is what counts and its rows' own FSelected may be
// stale. This writes the flag into the rows, and must come before any code reads those flags
// directly or makes the rows differ. The block's Selected count already agrees, so it stays.
void TRowIndex::Settle(TRowBlock& block) {
    if (!block.Uniform)
        return;
    block.Uniform = false;
    for (TListItem* row : block.Rows)
        row->FSelected = block.UniformSelected;
}

// Moves the later half of an overfull block into a new one behind it: of 9 rows, 4 stay and 5
// move. FSize and FSelected are untouched, as no row comes or goes.
void TRowIndex::Split(TRowBlock& block) {
    if (block.Rows.size() <= MaxBlock)
        return;
    // The new block's count is made from the rows' own flags below, so these must be true first.
    Settle(block);
    auto half = std::make_unique<TRowBlock>();
    const auto middle = block.Rows.begin() + static_cast<std::ptrdiff_t>(block.Rows.size() / 2);
    half->Rows.assign(middle, block.Rows.end());
    block.Rows.erase(middle, block.Rows.end());
    for (TListItem* row : half->Rows) {
        // The pointer stays good when half is moved into FBlocks, since only its owner changes
        // place, not the block.
        row->FBlock = half.get();
        half->Selected += row->FSelected ? 1U : 0U;
    }
    block.Selected -= half->Selected;
    // Relies on Ordinal being current; Insert may call this with later Starts out of date, and the
    // Renumber below puts them right.
    const std::size_t at = block.Ordinal + std::size_t{1};
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(at), std::move(half));
    Renumber(at - 1);
}

// Drops an empty block or joins a small one with the next. The block may be destroyed here, so a
// caller must not use its reference afterwards. Without a drop or a join nothing is renumbered, so
// callers do that before.
void TRowIndex::Shrink(TRowBlock& block) {
    const std::size_t at = block.Ordinal;
    if (block.Rows.empty()) {
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(at));
        Renumber(at);
        return;
    }
    // A block of a few rows joins the next one when both fit in a fresh block's room, so that
    // rows deleted one by one do not leave a long tail of nearly empty blocks.
    if (block.Rows.size() >= FreshBlock / 4 || at + 1 >= FBlocks.size())
        return;
    TRowBlock& next = *FBlocks[at + 1];
    if (block.Rows.size() + next.Rows.size() > FreshBlock)
        return;
    // The two may be selected differently, and one flag could not speak for the joined rows.
    Settle(block);
    Settle(next);
    for (TListItem* row : next.Rows)
        row->FBlock = &block;
    block.Rows.insert(block.Rows.end(), next.Rows.begin(), next.Rows.end());
    block.Selected += next.Selected;
    // Destroys next, so its rows, their FBlock and its count had to be taken over first.
    FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(at + 1));
    Renumber(at);
}

// Takes an index from 0 to FSize. A row put where a block starts goes to the front of that block,
// not to the end of the one before.
void TRowIndex::Insert(TListItem* row, std::uint32_t index) {
    // An append to a full last block opens a new one instead of splitting, so a list built by
    // appending has full blocks rather than half full ones.
    if (FBlocks.empty() || (index == FSize && FBlocks.back()->Rows.size() >= MaxBlock)) {
        FBlocks.push_back(std::make_unique<TRowBlock>());
        FBlocks.back()->Rows.reserve(FreshBlock);
        Renumber(FBlocks.size() - 1);
    }
    TRowBlock& block = index == FSize ? *FBlocks.back() : *BlockAt(index);
    // A row selected like the rest leaves the block Uniform. Otherwise the block settles while the
    // new row is still outside it, or Settle would overwrite that row's flag.
    if (block.Uniform && block.UniformSelected != static_cast<bool>(row->FSelected))
        Settle(block);
    block.Rows.insert(block.Rows.begin() + static_cast<std::ptrdiff_t>(index - block.Start), row);
    row->FBlock = &block;
    const std::uint32_t selected = row->FSelected ? 1U : 0U;
    block.Selected += selected;
    FSelected += selected;
    ++FSize;
    // Split renumbers by itself. Otherwise this block's own Start and Ordinal still hold, and only
    // the blocks behind it shift by one.
    if (block.Rows.size() > MaxBlock)
        Split(block);
    else
        Renumber(block.Ordinal + std::size_t{1});
}

// Takes the row out without deleting it. Whether it is selected is asked while FBlock is still
// set, as the answer may lie in the block.
void TRowIndex::Remove(TListItem* row) {
    TRowBlock& block = *row->FBlock;
    if (Selected(row)) {
        --block.Selected;
        --FSelected;
    }
    block.Rows.erase(std::find(block.Rows.begin(), block.Rows.end(), row));
    row->FBlock = nullptr;
    --FSize;
    // Comes before Shrink, which returns without renumbering when the block stays as it is, and
    // which may destroy the block.
    Renumber(block.Ordinal);
    Shrink(block);
}

// Removes block by block; first stays the same because the rows behind move down to it. With two
// blocks of 4, first 2 and count 5, one pass takes 2 rows and the next takes 3, again from place
// 2. The range must lie within FSize.
void TRowIndex::RemoveRange(std::uint32_t first, std::uint32_t count) {
    while (count > 0) {
        TRowBlock& block = *BlockAt(first);
        const std::uint32_t from = first - block.Start;
        const std::uint32_t taken =
            std::min(count, static_cast<std::uint32_t>(block.Rows.size()) - from);
        const auto begin = block.Rows.begin() + static_cast<std::ptrdiff_t>(from);
        const auto end = begin + static_cast<std::ptrdiff_t>(taken);
        for (auto row = begin; row != end; ++row) {
            if (Selected(*row)) {
                --block.Selected;
                --FSelected;
            }
            (*row)->FBlock = nullptr;
        }
        block.Rows.erase(begin, end);
        FSize -= taken;
        count -= taken;
        // The next pass looks its block up by Start, so the numbers must be right before it.
        Renumber(block.Ordinal);
        Shrink(block);
    }
}

// Each row is written once, its block; the rows' memory is asked for ahead of the pass, so
// their loads overlap.
void TRowIndex::Assign(const std::vector<TListItem*>& rows) {
    // The old blocks go, and with them any selection held only in a Uniform flag. The counts below
    // come from the rows' own FSelected, so a selection that is to survive must be settled
    // beforehand.
    FBlocks.clear();
    FSize = static_cast<std::uint32_t>(rows.size());
    FSelected = 0;
    // Were FreshBlock 4, ten rows would make blocks of 4, 4 and 2.
    for (std::size_t first = 0; first < rows.size(); first += FreshBlock) {
        auto block = std::make_unique<TRowBlock>();
        const std::size_t last = std::min(rows.size(), first + FreshBlock);
        block->Rows.assign(rows.begin() + static_cast<std::ptrdiff_t>(first),
                           rows.begin() + static_cast<std::ptrdiff_t>(last));
        for (std::size_t i = first; i < last; ++i) {
            if (i + Ahead < rows.size())
                __builtin_prefetch(rows[i + Ahead], 1);
            TListItem* row = rows[i];
            row->FBlock = block.get();
            block->Selected += row->FSelected ? 1U : 0U;
        }
        FSelected += block->Selected;
        FBlocks.push_back(std::move(block));
    }
    Renumber(0);
}

// The rows are not written and keep their old FBlock, which no longer points to a block. They must
// not go to IndexOf, Selected or SetSelected until they are placed again.
void TRowIndex::Clear() {
    FBlocks.clear();
    FSize = 0;
    FSelected = 0;
}

// The one right way to ask about a row whose block may be Uniform. A row in no block answers with
// its own flag.
bool TRowIndex::Selected(const TListItem* row) {
    const TRowBlock* block = row->FBlock;
    return block && block->Uniform ? block->UniformSelected : static_cast<bool>(row->FSelected);
}

// For a row in no block only its flag is set, as no count includes it.
void TRowIndex::SetSelected(TListItem* row, bool selected) {
    TRowBlock* block = row->FBlock;
    if (!block) {
        row->FSelected = selected;
        return;
    }
    // Leaving early when nothing changes also keeps a Uniform block Uniform, sparing a write to
    // all its rows.
    if (Selected(row) == selected)
        return;
    // Must come before the write below, which it would otherwise undo.
    Settle(*block);
    row->FSelected = selected;
    if (selected) {
        ++block->Selected;
        ++FSelected;
    } else {
        --block->Selected;
        --FSelected;
    }
}

void TRowIndex::SettleAll() {
    for (const auto& block : FBlocks)
        Settle(*block);
}

// k counts from 0. Whole blocks are skipped by their counts: with 2, 0 and 5 selected, k = 3
// becomes 1 and lands on the second selected row of the third block. Gives null when k is not
// below the number selected.
TListItem* TRowIndex::NthSelected(std::uint32_t k) const {
    for (const auto& block : FBlocks) {
        if (k >= block->Selected) {
            k -= block->Selected;
            continue;
        }
        // This block has more than k selected rows, so being Uniform it has all of them selected
        // and k is a plain position.
        if (block->Uniform)
            return block->Rows[k];
        for (TListItem* row : block->Rows)
            if (row->FSelected && k-- == 0)
                return row;
    }
    return nullptr;
}

// Counts the selected rows in front of index, which is itself left out. With blocks of 4 and index
// 6, the first block adds its count and two rows of the second are looked at.
std::uint32_t TRowIndex::SelectedBefore(std::uint32_t index) const {
    std::uint32_t count = 0;
    for (const auto& block : FBlocks) {
        const auto size = static_cast<std::uint32_t>(block->Rows.size());
        if (block->Start + size <= index) {
            count += block->Selected;
            continue;
        }
        if (block->Start >= index)
            break;
        const std::uint32_t within = index - block->Start;
        if (block->Uniform)
            return count + (block->UniformSelected ? within : 0U);
        for (std::uint32_t i = 0; i < within; ++i)
            count += block->Rows[i]->FSelected ? 1U : 0U;
        break;
    }
    return count;
}

// Appends the selected rows in list order and their places as runs, both ends included. The rows
// are complete whatever maxRuns is. Up to maxRuns + 1 runs are kept, so more than maxRuns of them
// tells the caller that the runs may be incomplete.
void TRowIndex::SelectedRows(std::vector<TListItem*>& selected,
                             std::vector<std::pair<std::uint32_t, std::uint32_t>>& selectedRuns,
                             std::size_t maxRuns) const {
    const auto note = [&selectedRuns, maxRuns](std::uint32_t first, std::uint32_t last) {
        if (!selectedRuns.empty() && selectedRuns.back().second + 1 == first)
            selectedRuns.back().second = last;
        else if (selectedRuns.size() <= maxRuns)
            selectedRuns.emplace_back(first, last);
    };
    for (const auto& block : FBlocks) {
        const std::vector<TListItem*>& rows = block->Rows;
        const auto size = static_cast<std::uint32_t>(rows.size());
        if (block->Selected == 0)
            continue;
        // A block all selected is taken whole, without a look at its rows.
        if (block->Selected == size) {
            selected.insert(selected.end(), rows.begin(), rows.end());
            note(block->Start, block->Start + size - 1);
            continue;
        }
        // Only mixed blocks get here, as a Uniform one has none or all of its rows selected. The
        // rows' own flags can therefore be read without Settle.
        for (std::uint32_t i = 0; i < size; ++i) {
            if (i + Ahead < size)
                __builtin_prefetch(rows[i + Ahead]);
            if (rows[i]->FSelected) {
                selected.push_back(rows[i]);
                note(block->Start + i, block->Start + i);
            }
        }
    }
}

// The rows that go are met in the blocks' order, so each block is compacted by comparing its
// row pointers with the next row to go: no row is read or written. Blocks left nearly empty join
// a neighbour.
void TRowIndex::RemoveSelected(const std::vector<TListItem*>& selected) {
    // Needs exactly the selected rows in list order, as SelectedRows gives them; next is the first
    // one not yet met. The rows that go keep their old FBlock.
    std::size_t next = 0;
    for (const auto& owned : FBlocks) {
        TRowBlock& block = *owned;
        if (block.Selected == 0)
            continue;
        // Must still step next over the block's rows, or the comparisons in later blocks would
        // wait for a row already gone.
        if (block.Selected == block.Rows.size()) {
            next += block.Rows.size();
            block.Rows.clear();
        } else {
            // Kept rows move forward in the same array; kept cannot overtake the row being read,
            // so nothing unread is overwritten.
            auto kept = block.Rows.begin();
            for (TListItem* row : block.Rows) {
                if (next < selected.size() && selected[next] == row)
                    ++next;
                else
                    *kept++ = row;
            }
            block.Rows.erase(kept, block.Rows.end());
        }
        block.Selected = 0;
    }
    // Uses the old FSelected, so it must stand before the reset.
    FSize -= FSelected;
    FSelected = 0;
    std::vector<std::unique_ptr<TRowBlock>> blocks;
    blocks.reserve(FBlocks.size());
    for (auto& owned : FBlocks) {
        if (owned->Rows.empty())
            continue;
        TRowBlock* last = blocks.empty() ? nullptr : blocks.back().get();
        const std::size_t small = FreshBlock / 4;
        // Were FreshBlock 400, small would be 100: blocks of 60 and 300 rows join, 150 and 200
        // stay apart, and so do 60 and 350, which do not fit. No counts are added up, since all
        // are 0 by now.
        if (last && last->Rows.size() + owned->Rows.size() <= FreshBlock &&
            (last->Rows.size() < small || owned->Rows.size() < small)) {
            Settle(*last);
            Settle(*owned);
            for (TListItem* row : owned->Rows)
                row->FBlock = last;
            last->Rows.insert(last->Rows.end(), owned->Rows.begin(), owned->Rows.end());
            continue;
        }
        blocks.push_back(std::move(owned));
    }
    FBlocks = std::move(blocks);
    Renumber(0);
}

// Selects the places first to last, both included, and clears the others unless keepOthers. With
// blocks of 4 and the range 2 to 9, the second block is set whole and the first and third are
// walked.
void TRowIndex::SelectEach(std::uint32_t first, std::uint32_t last, bool keepOthers,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>>& flipped) {
    for (const auto& owned : FBlocks) {
        TRowBlock& block = *owned;
        const auto size = static_cast<std::uint32_t>(block.Rows.size());
        const std::uint32_t begin = block.Start;
        // Holds only for a block with at least one row.
        const std::uint32_t end = begin + size - 1;
        const bool inside = first <= begin && end <= last;
        const bool outside = end < first || begin > last;
        if (outside && keepOthers)
            continue;
        // A block set alike throughout takes the selection as a whole.
        if (inside || outside) {
            const std::uint32_t now = inside ? size : 0U;
            // The count alone shows that the rows are already as wanted.
            if (block.Selected == now)
                continue;
            FSelected = FSelected - block.Selected + now;
            block.Selected = now;
            block.Uniform = true;
            block.UniformSelected = inside;
            // The whole block is reported even if only some rows changed: 3 of 4 selected turning
            // into 4 still gives all four places.
            flipped.emplace_back(begin, end);
            continue;
        }
        Settle(block);
        for (std::uint32_t i = 0; i < size; ++i) {
            TListItem* row = block.Rows[i];
            const std::uint32_t place = begin + i;
            const bool selected =
                (place >= first && place <= last) || (keepOthers && row->FSelected);
            if (selected == static_cast<bool>(row->FSelected))
                continue;
            row->FSelected = selected;
            if (selected) {
                ++block.Selected;
                ++FSelected;
            } else {
                --block.Selected;
                --FSelected;
            }
            flipped.emplace_back(place, place);
        }
    }
}

// Gives the selection in the form SelectRuns takes: ascending runs, both ends included, joined
// across blocks. With blocks of 4, selected rows 2 to 5 make the one run 2 to 5.
TRowRuns TRowIndex::SelectedRuns() const {
    TRowRuns runs;
    const auto note = [&runs](std::uint32_t first, std::uint32_t last) {
        if (!runs.empty() && runs.back().second + 1 == first)
            runs.back().second = last;
        else
            runs.emplace_back(first, last);
    };
    for (const auto& block : FBlocks) {
        const auto size = static_cast<std::uint32_t>(block->Rows.size());
        if (block->Selected == 0)
            continue;
        if (block->Selected == size) {
            note(block->Start, block->Start + size - 1);
            continue;
        }
        for (std::uint32_t i = 0; i < size; ++i) {
            if (i + Ahead < size)
                __builtin_prefetch(block->Rows[i + Ahead]);
            if (block->Rows[i]->FSelected)
                note(block->Start + i, block->Start + i);
        }
    }
    return runs;
}

// Replaces the whole selection by the runs, which must ascend and not overlap. Both runs and
// blocks are in list order, so run only moves forward.
void TRowIndex::SelectRuns(const TRowRuns& runs) {
    std::size_t run = 0;
    FSelected = 0;
    for (const auto& owned : FBlocks) {
        TRowBlock& block = *owned;
        const auto size = static_cast<std::uint32_t>(block.Rows.size());
        const std::uint32_t begin = block.Start;
        const std::uint32_t end = begin + size - 1;
        while (run < runs.size() && runs[run].second < begin)
            ++run;
        const bool outside = run == runs.size() || runs[run].first > end;
        // Asks for one run over the whole block. Two touching runs that cover it together take the
        // walk below, with the same result.
        const bool inside = !outside && runs[run].first <= begin && end <= runs[run].second;
        if (inside || outside) {
            block.Uniform = true;
            block.UniformSelected = inside;
            block.Selected = inside ? size : 0U;
            FSelected += block.Selected;
            continue;
        }
        // No Settle is needed, as each row's flag is written anew below.
        block.Uniform = false;
        block.Selected = 0;
        std::size_t at = run;
        for (std::uint32_t i = 0; i < size; ++i) {
            const std::uint32_t place = begin + i;
            while (at < runs.size() && runs[at].second < place)
                ++at;
            const bool selected = at < runs.size() && runs[at].first <= place;
            block.Rows[i]->FSelected = selected;
            block.Selected += selected ? 1U : 0U;
        }
        FSelected += block.Selected;
    }
}

// Hands the blocks over and leaves the index empty without touching a row. The blocks keep their
// addresses, so the rows' FBlock and a Uniform selection stay good as long as the new owner keeps
// the blocks.
std::vector<std::unique_ptr<TRowBlock>> TRowIndex::TakeBlocks() {
    std::vector<std::unique_ptr<TRowBlock>> blocks;
    blocks.swap(FBlocks);
    FSize = 0;
    FSelected = 0;
    return blocks;
}

// Takes the blocks in place of those held now. The totals come from the blocks' sizes and counts,
// so no row is read.
void TRowIndex::GiveBlocks(std::vector<std::unique_ptr<TRowBlock>> blocks) {
    FBlocks = std::move(blocks);
    FSize = 0;
    FSelected = 0;
    for (const auto& block : FBlocks) {
        FSize += static_cast<std::uint32_t>(block->Rows.size());
        FSelected += block->Selected;
    }
    Renumber(0);
}

// Flattens blocks into their rows and frees the blocks. With settled, the rows get their selection
// and a null FBlock and can stand alone. Without it they are not written, so their FBlock must not
// be followed afterwards.
std::vector<TListItem*> TRowIndex::RowsOf(std::vector<std::unique_ptr<TRowBlock>>& blocks,
                                          bool settled) {
    std::vector<TListItem*> rows;
    std::size_t count = 0;
    for (const auto& block : blocks)
        count += block->Rows.size();
    rows.reserve(count);
    for (const auto& block : blocks) {
        if (settled) {
            Settle(*block);
            for (TListItem* row : block->Rows)
                row->FBlock = nullptr;
        }
        rows.insert(rows.end(), block->Rows.begin(), block->Rows.end());
    }
    blocks.clear();
    return rows;
}

// Each row that comes goes into the block of the row before it (the first block when none is):
// a walk over the blocks' arrays, writing only the rows that come. A block grown past its limit
// is cut into fresh ones.
void TRowIndex::Merge(const std::vector<TListItem*>& rows, const TRowRuns& places) {
    // The places are those in the merged list, ascending, and cover as many places as there are
    // rows. A B C D with X at 1 and Y at 3 becomes A X B Y C D. Rows to place need at least one
    // block to go into.
    std::size_t run = 0;
    std::uint32_t place = run < places.size() ? places[0].first : 0;
    std::size_t next = 0;
    std::uint32_t at = 0; // the place the next row of either kind gets
    // Takes the next coming row and moves place on, within its run or to the start of the next
    // run.
    const auto take = [&](TRowBlock& block, std::vector<TListItem*>& merged) {
        TListItem* row = rows[next++];
        row->FBlock = &block;
        const std::uint32_t selected = row->FSelected ? 1U : 0U;
        block.Selected += selected;
        FSelected += selected;
        merged.push_back(row);
        ++at;
        if (++place > places[run].second && ++run < places.size())
            place = places[run].first;
    };
    std::vector<TListItem*> merged;
    for (std::size_t b = 0; b < FBlocks.size(); ++b) {
        TRowBlock& block = *FBlocks[b];
        const bool last = b + 1 == FBlocks.size();
        // Does anything come into this block?
        const std::uint32_t end = at + static_cast<std::uint32_t>(block.Rows.size());
        if (next == rows.size() || (!last && place > end)) {
            at = end;
            continue;
        }
        // The coming rows may be selected differently, and a cut further down counts from the
        // rows' own flags.
        Settle(block);
        merged.clear();
        merged.reserve(block.Rows.size() + 16);
        // Only the first block takes rows in front of its first row; for later blocks these went
        // to the end of the block before.
        for (std::size_t i = 0; i < block.Rows.size(); ++i) {
            while (next < rows.size() && place == at && (i > 0 || b == 0))
                take(block, merged);
            merged.push_back(block.Rows[i]);
            ++at;
        }
        // The last block takes whatever is left, as no block follows.
        while (next < rows.size() && (place == at || last))
            take(block, merged);
        block.Rows.swap(merged);
    }
    FSize += static_cast<std::uint32_t>(rows.size());
    for (std::size_t b = 0; b < FBlocks.size(); ++b) {
        if (FBlocks[b]->Rows.size() <= MaxBlock)
            continue;
        // Cut into fresh blocks; the rows that move are told their block.
        std::unique_ptr<TRowBlock> big = std::move(FBlocks[b]);
        std::vector<std::unique_ptr<TRowBlock>> cut;
        // Were FreshBlock 4, a block of 11 would become 4, 4 and 3. FSelected is left alone, as
        // take has already counted the new rows.
        for (std::size_t first = 0; first < big->Rows.size(); first += FreshBlock) {
            auto block = std::make_unique<TRowBlock>();
            const std::size_t stop = std::min(big->Rows.size(), first + FreshBlock);
            block->Rows.assign(big->Rows.begin() + static_cast<std::ptrdiff_t>(first),
                               big->Rows.begin() + static_cast<std::ptrdiff_t>(stop));
            for (TListItem* row : block->Rows) {
                row->FBlock = block.get();
                block->Selected += row->FSelected ? 1U : 0U;
            }
            cut.push_back(std::move(block));
        }
        FBlocks.erase(FBlocks.begin() + static_cast<std::ptrdiff_t>(b));
        FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(b),
                       std::make_move_iterator(cut.begin()), std::make_move_iterator(cut.end()));
        // Steps over the fresh blocks: three of them put in at 2 make b 4, and the loop goes on at
        // 5.
        b += cut.size() - 1;
    }
    // Start and Ordinal were out of date all through the merge, which reads neither of them.
    Renumber(0);
}
