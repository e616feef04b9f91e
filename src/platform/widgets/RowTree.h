#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class TListItem;

// The order of a list's rows as a balanced tree whose nodes are the rows themselves: each row
// counts the rows and the selected rows below it, so a row's place, the row at a place and the
// k-th selected row are found in O(log n), and a row comes or goes without renumbering the rows
// after it. The balance is a treap's, with each row's priority a hash of its serial, so it costs
// no memory. None of these raise signals; TListItems does. A root may be null (no rows).
struct TRowTree {
    static std::uint32_t Size(const TListItem* node);
    static std::uint32_t SelectedBelow(const TListItem* node);

    // The row at index (0 .. Size(root) - 1).
    static TListItem* At(TListItem* root, std::uint32_t index);
    // The place of a row in its tree.
    static std::uint32_t IndexOf(const TListItem* node);
    // The rows after and before node in order, or null.
    static TListItem* Next(const TListItem* node);
    static TListItem* Prev(const TListItem* node);

    // Inserts a lone row before index (0 .. Size(root)); returns the new root.
    static TListItem* Insert(TListItem* root, TListItem* node, std::uint32_t index);
    // Takes the count rows from first on out of the tree at root, which it updates; returns
    // the root of the tree they now form on their own.
    static TListItem* Cut(TListItem*& root, std::uint32_t first, std::uint32_t count);
    // The rows of left, then those of right, as one tree; returns its root.
    static TListItem* Join(TListItem* left, TListItem* right);
    // Takes node out of its tree (it stays allocated); returns the new root.
    static TListItem* Remove(TListItem* root, TListItem* node);

    // A tree of rows in the given order, in O(n); returns its root.
    static TListItem* Build(const std::vector<TListItem*>& rows);
    // Every row in order.
    static std::vector<TListItem*> InOrder(TListItem* root);
    // Every row in order, to selected or others by its selection, in one walk; the places of the
    // selected rows go to selectedRuns as runs (first, last) of adjacent places, ascending.
    static void Partition(TListItem* root, std::vector<TListItem*>& selected,
                          std::vector<TListItem*>& others,
                          std::vector<std::pair<std::uint32_t, std::uint32_t>>& selectedRuns);

    // Whether a row is selected, its subtrees' pending selections taken into account.
    static bool SelectedInTree(const TListItem* node);
    // Sets a row's own selection and the counts above it.
    static void SetSelected(TListItem* node, bool selected);
    // The selected row of rank k (0 = lowest place), k below SelectedBelow(root).
    static TListItem* NthSelected(TListItem* root, std::uint32_t k);
    // How many selected rows lie before index.
    static std::uint32_t SelectedBefore(TListItem* root, std::uint32_t index);
    // The rows first .. last become selected and the others keep their selection (keepOthers)
    // or lose it. A subtree set alike throughout takes it as a whole, told to its rows only when
    // something looks below it, so the cost is O(log n) for a range and follows the rows that
    // change otherwise. The places that may have changed go to flipped as ranges (first, last),
    // ascending.
    static void SelectEach(TListItem* root, std::uint32_t first, std::uint32_t last,
                           bool keepOthers,
                           std::vector<std::pair<std::uint32_t, std::uint32_t>>& flipped);

private:
    static void Pull(TListItem* node);
    static void Push(TListItem* node);
    // Calls visit for each row of the tree, in row order, settling pending selections on the way.
    template <typename Visit> static void VisitInOrder(TListItem* root, Visit visit);
    // Pushes every pending selection above node and node's own down, from the root.
    static void PushPath(TListItem* node);
    static void Split(TListItem* node, std::uint32_t count, TListItem*& left, TListItem*& right);
    static TListItem* Merge(TListItem* left, TListItem* right);
    struct TSelectPass {
        std::uint32_t First;
        std::uint32_t Last;
        bool KeepOthers;
        std::vector<std::pair<std::uint32_t, std::uint32_t>>& Flipped;
    };
    static void SelectBelow(TListItem* node, std::uint32_t offset, const TSelectPass& pass);
};
