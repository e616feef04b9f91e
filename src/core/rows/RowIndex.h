// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class TListItem;

// Places of rows as runs (first, last) of adjacent places, ascending and apart.
using TRowRuns = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// A run of adjacent rows of a list, in order, with how many of them are selected. A block whose
// rows all took one selection at once keeps it as its own (Uniform) until a row of it is asked
// to differ, so a range of a million rows is selected or cleared block by block.
struct TRowBlock {
    std::vector<TListItem*> Rows;
    std::uint32_t Start = 0;
    std::uint32_t Selected = 0;
    std::uint32_t Ordinal = 0;
    bool Uniform = false;
    bool UniformSelected = false;
};

// The order of a list's rows as a list of blocks of at most MaxBlock rows, each row knowing its
// block. A row's place, the row at a place and the k-th selected row are found by a search over
// the blocks and one block; rows come and go without renumbering the others; and a walk over all
// rows reads arrays of row pointers, whose rows the memory can fetch many at a time, instead of
// chasing links from row to row. Raises no signals: TListItems does.
class TRowIndex {
public:
    static constexpr std::uint32_t MaxBlock = 1024;

    std::uint32_t Size() const { return FSize; }
    std::uint32_t SelectedCount() const { return FSelected; }
    // The blocks in order; each knows its place among them (Ordinal) and its first row's (Start).
    const std::vector<std::unique_ptr<TRowBlock>>& Blocks() const { return FBlocks; }

    // The row at index (below Size()).
    TListItem* At(std::uint32_t index) const;
    // The place of a row of this index.
    std::uint32_t IndexOf(const TListItem* row) const;
    // Every row in order.
    std::vector<TListItem*> Rows() const;

    // A row not in the index goes before index (0 .. Size()), with the selection it holds.
    void Insert(TListItem* row, std::uint32_t index);
    // A row of the index leaves it (it stays allocated).
    void Remove(TListItem* row);
    // The count rows from first on leave the index.
    void RemoveRange(std::uint32_t first, std::uint32_t count);
    // The index holds these rows, in this order, with the selection each holds.
    void Assign(const std::vector<TListItem*>& rows);
    // The selected rows leave the index; selected must be every one of them, in order, as
    // SelectedRows gives them. The rows left stay in their blocks, so only the blocks are read.
    void RemoveSelected(const std::vector<TListItem*>& selected);
    void Clear();
    // Rows not in the index come to their places (runs, ascending, as the places they will
    // have), each with the selection it holds; the rows there keep their blocks and are not
    // written to. The index must hold a row.
    void Merge(const std::vector<TListItem*>& rows, const TRowRuns& places);
    // Every block leaves the index with its rows, which stay in it as they were; the index is
    // empty. GiveBlocks puts blocks taken so back into an empty index.
    std::vector<std::unique_ptr<TRowBlock>> TakeBlocks();
    void GiveBlocks(std::vector<std::unique_ptr<TRowBlock>> blocks);
    // The rows of blocks taken out, in order; settled, each holds its selection itself and no
    // block, and the blocks are gone.
    static std::vector<TListItem*> RowsOf(std::vector<std::unique_ptr<TRowBlock>>& blocks,
                                          bool settled);

    // Whether a row of the index is selected.
    static bool Selected(const TListItem* row);
    // Sets a row's selection and the counts.
    void SetSelected(TListItem* row, bool selected);
    // Every row's selection written to the row itself, so that rows can leave their blocks.
    void SettleAll();
    // The selected row of rank k (0 = lowest place), k below SelectedCount().
    TListItem* NthSelected(std::uint32_t k) const;
    // How many selected rows lie before index.
    std::uint32_t SelectedBefore(std::uint32_t index) const;
    // Every selected row in order, in one pass over the blocks that hold any; their places go to
    // selectedRuns as runs (first, last) of adjacent places, ascending, up to maxRuns + 1 of
    // them (more than maxRuns: there are more).
    void SelectedRows(std::vector<TListItem*>& selected,
                      std::vector<std::pair<std::uint32_t, std::uint32_t>>& selectedRuns,
                      std::size_t maxRuns) const;
    // The rows first .. last become selected and the others keep their selection (keepOthers)
    // or lose it. Blocks wholly inside or outside take it as a whole. The places that may have
    // changed go to flipped as ranges (first, last), ascending.
    void SelectEach(std::uint32_t first, std::uint32_t last, bool keepOthers,
                    std::vector<std::pair<std::uint32_t, std::uint32_t>>& flipped);
    // The places of the selected rows as runs, in one pass over the blocks that hold any.
    TRowRuns SelectedRuns() const;
    // Exactly the rows in runs (within Size()) become selected; blocks wholly inside or outside
    // a run take it as a whole.
    void SelectRuns(const TRowRuns& runs);

private:
    // The block holding place index (below Size()).
    TRowBlock* BlockAt(std::uint32_t index) const;
    // A uniform block's selection written to its rows.
    static void Settle(TRowBlock& block);
    // Starts and ordinals of the blocks from ordinal on.
    void Renumber(std::size_t from);
    // A block over its limit is cut in two; one nearly empty joins a neighbour or goes.
    void Split(TRowBlock& block);
    void Shrink(TRowBlock& block);
    std::vector<std::unique_ptr<TRowBlock>> FBlocks;
    std::uint32_t FSize = 0;
    std::uint32_t FSelected = 0;
};
