/*
 * Keeps rows in order as a treap linked through the rows' own fields, so the tree's state lives in
 * the rows and a caller holds just the root. Split and Merge do the restructuring for Insert, Cut
 * and Join, and Merge also closes the gap Remove leaves. Two helpers keep the counts right: Push
 * hands a waiting selection down before a row's children are parted or read for selection, and
 * Pull makes a row's counts again after its children changed. Functions that return a root may
 * return another row than they were given, so the caller must keep the result.
 */
#include "platform/widgets/RowTree.h"

#include "platform/widgets/TListItems.h"

namespace {

// A row's heap priority: its serial mixed well, so the tree stays balanced whatever the order
// rows arrive in, and equal priorities are as good as impossible.
std::uint64_t Priority(std::uint64_t serial) {
    // This is the splitmix64 mix. Each step can be undone, so two different serials never get the
    // same priority.
    std::uint64_t z = serial + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace

std::uint32_t TRowTree::Size(const TListItem* node) {
    return node ? node->FSize : 0;
}

std::uint32_t TRowTree::SelectedBelow(const TListItem* node) {
    return node ? node->FSelectedBelow : 0;
}

// Trusts the children's counts, so after a change rows are pulled from the bottom up, and a row
// with a selection still pending must be pushed first.
void TRowTree::Pull(TListItem* node) {
    node->FSize = 1 + Size(node->FLeft) + Size(node->FRight);
    node->FSelectedBelow =
        (node->FSelected ? 1U : 0U) + SelectedBelow(node->FLeft) + SelectedBelow(node->FRight);
}

// A subtree that took one selection as a whole hands it to its two children, whose own subtrees
// take it in turn when something looks below them.
void TRowTree::Push(TListItem* node) {
    // FPending says only that something waits; what waits is the row's own FSelected, which must
    // not change before it is handed on.
    if (!node->FPending)
        return;
    node->FPending = 0;
    for (TListItem* child : {node->FLeft, node->FRight}) {
        if (!child)
            continue;
        child->FSelected = node->FSelected;
        // The child's count is right at once, though the rows below it are not told yet: a child
        // of 5 rows gets 5 or 0.
        child->FSelectedBelow = node->FSelected ? child->FSize : 0;
        // A leaf has nobody to tell, so it is never left pending.
        child->FPending = child->FLeft || child->FRight;
    }
}

void TRowTree::PushPath(TListItem* node) {
    std::vector<TListItem*> path;
    for (TListItem* up = node; up; up = up->FParent)
        path.push_back(up);
    // From the root down, because a push may leave the child pending, and the next step hands that
    // on. The other way round, a selection from high up would stop one level down.
    for (auto down = path.rbegin(); down != path.rend(); ++down)
        Push(*down);
}

// Changes nothing, so it works on const rows. The highest pending ancestor wins, as its selection
// was given after any still waiting below it; hence the climb goes on to the root and overwrites
// what it found.
bool TRowTree::SelectedInTree(const TListItem* node) {
    bool selected = node->FSelected;
    for (const TListItem* up = node->FParent; up; up = up->FParent)
        if (up->FPending)
            selected = up->FSelected;
    return selected;
}

TListItem* TRowTree::At(TListItem* root, std::uint32_t index) {
    TListItem* node = root;
    while (node) {
        const std::uint32_t left = Size(node->FLeft);
        if (index < left) {
            node = node->FLeft;
        } else if (index == left) {
            return node;
        } else {
            // With 3 rows on the left, index 5 becomes 5 - (3 + 1) = 1 in the right subtree. An
            // index past the end runs out of rows and gives null.
            index -= left + 1;
            node = node->FRight;
        }
    }
    return nullptr;
}

// Climbs to the root; on each step up from a right child, the parent and its left subtree lie
// before the row and are added. Sizes do not depend on selection, so nothing need be pushed.
std::uint32_t TRowTree::IndexOf(const TListItem* node) {
    std::uint32_t index = Size(node->FLeft);
    for (const TListItem* child = node; child->FParent; child = child->FParent)
        if (child->FParent->FRight == child)
            index += Size(child->FParent->FLeft) + 1;
    return index;
}

// The next row is the leftmost of the right subtree, or else the first ancestor reached from its
// left side. The last row climbs past the root and gives null.
TListItem* TRowTree::Next(const TListItem* node) {
    if (node->FRight) {
        TListItem* next = node->FRight;
        while (next->FLeft)
            next = next->FLeft;
        return next;
    }
    while (node->FParent && node->FParent->FRight == node)
        node = node->FParent;
    return node->FParent;
}

// The mirror of Next; the first row gives null.
TListItem* TRowTree::Prev(const TListItem* node) {
    if (node->FLeft) {
        TListItem* prev = node->FLeft;
        while (prev->FRight)
            prev = prev->FRight;
        return prev;
    }
    while (node->FParent && node->FParent->FLeft == node)
        node = node->FParent;
    return node->FParent;
}

// The first count rows go to left and the rest to right, each a tree whose root has no parent. A
// count of the tree's size or more puts all in left.
void TRowTree::Split(TListItem* node, std::uint32_t count, TListItem*& left, TListItem*& right) {
    if (!node) {
        left = right = nullptr;
        return;
    }
    // The children may end up in different trees, where a selection still waiting here would no
    // longer reach them.
    Push(node);
    const std::uint32_t before = Size(node->FLeft);
    if (count <= before) {
        TListItem* rest = nullptr;
        Split(node->FLeft, count, left, rest);
        node->FLeft = rest;
        if (rest)
            rest->FParent = node;
        right = node;
    } else {
        TListItem* rest = nullptr;
        // With count 5 and 3 rows on the left, those 3 and node itself stay, so 5 - 3 - 1 = 1 row
        // more comes from the right subtree.
        Split(node->FRight, count - before - 1, rest, right);
        node->FRight = rest;
        if (rest)
            rest->FParent = node;
        left = node;
    }
    node->FParent = nullptr;
    Pull(node);
}

// All rows of left come before those of right. The root of higher priority stays on top, which
// keeps the heap order. The returned root's FParent is left to the caller, who knows what it hangs
// under.
TListItem* TRowTree::Merge(TListItem* left, TListItem* right) {
    if (!left)
        return right;
    if (!right)
        return left;
    Push(left);
    Push(right);
    if (Priority(left->FSerial) > Priority(right->FSerial)) {
        left->FRight = Merge(left->FRight, right);
        left->FRight->FParent = left;
        Pull(left);
        return left;
    }
    right->FLeft = Merge(left, right->FLeft);
    right->FLeft->FParent = right;
    Pull(right);
    return right;
}

TListItem* TRowTree::Insert(TListItem* root, TListItem* node, std::uint32_t index) {
    // The old links are overwritten, so node must already be out of any tree. Its own selection is
    // kept and counted by Pull.
    node->FLeft = node->FRight = node->FParent = nullptr;
    node->FPending = 0;
    Pull(node);
    TListItem* left = nullptr;
    TListItem* right = nullptr;
    Split(root, index, left, right);
    TListItem* joined = Merge(Merge(left, node), right);
    joined->FParent = nullptr;
    return joined;
}

TListItem* TRowTree::Cut(TListItem*& root, std::uint32_t first, std::uint32_t count) {
    TListItem* before = nullptr;
    TListItem* rest = nullptr;
    TListItem* cut = nullptr;
    TListItem* after = nullptr;
    Split(root, first, before, rest);
    // Counts from first on, as rest begins there: first 2 and count 3 of 10 rows give parts of 2,
    // 3 and 5.
    Split(rest, count, cut, after);
    root = Merge(before, after);
    if (root)
        root->FParent = nullptr;
    return cut;
}

TListItem* TRowTree::Join(TListItem* left, TListItem* right) {
    TListItem* joined = Merge(left, right);
    if (joined)
        joined->FParent = nullptr;
    return joined;
}

TListItem* TRowTree::Remove(TListItem* root, TListItem* node) {
    // Must come before the links change: node then leaves with its true selection, and its
    // children and the rows above hold settled counts.
    PushPath(node);
    TListItem* parent = node->FParent;
    TListItem* below = Merge(node->FLeft, node->FRight);
    if (below)
        below->FParent = parent;
    if (!parent)
        root = below;
    else if (parent->FLeft == node)
        parent->FLeft = below;
    else
        parent->FRight = below;
    // Only the ancestors' counts change. Those of node itself stay as they were until Insert or
    // Build makes them anew.
    for (TListItem* up = parent; up; up = up->FParent)
        Pull(up);
    node->FLeft = node->FRight = node->FParent = nullptr;
    return root;
}

// Each new row goes down the right spine past the rows of lower priority, which become its left
// subtree: every row is pushed and popped once. A row leaves the spine with its subtree whole,
// so its counts are made then, while it is at hand.
TListItem* TRowTree::Build(const std::vector<TListItem*>& rows) {
    std::vector<TListItem*> spine;
    for (TListItem* row : rows) {
        row->FLeft = row->FRight = row->FParent = nullptr;
        // A waiting selection is dropped here, not handed on, so rows must come with theirs
        // settled, as InOrder leaves them.
        row->FPending = 0;
        const std::uint64_t priority = Priority(row->FSerial);
        TListItem* last = nullptr;
        // For priorities 5, 3, 8 the spine holds 5 and 3 when 8 comes; 3 is popped, then 5, and 5
        // with 3 on its right becomes the left subtree of 8.
        while (!spine.empty() && Priority(spine.back()->FSerial) < priority) {
            last = spine.back();
            spine.pop_back();
            Pull(last);
        }
        row->FLeft = last;
        if (last)
            last->FParent = row;
        if (!spine.empty()) {
            // Replaces the link to the rows just popped, which now hang under row.
            spine.back()->FRight = row;
            row->FParent = spine.back();
        }
        spine.push_back(row);
    }
    if (spine.empty())
        return nullptr;
    // The rows left on the spine still lack counts; the lowest goes first, as each one above
    // counts it.
    for (auto node = spine.rbegin(); node != spine.rend(); ++node)
        Pull(*node);
    return spine.front();
}

// A walk in row order with its own stack that asks for each right subtree's root as it passes
// its parent, so that the memory of the next rows is on its way while the left ones are walked.
template <typename Visit> void TRowTree::VisitInOrder(TListItem* root, Visit visit) {
    std::vector<TListItem*> path;
    TListItem* node = root;
    while (node || !path.empty()) {
        for (; node; node = node->FLeft) {
            Push(node);
            if (node->FRight)
                __builtin_prefetch(node->FRight);
            path.push_back(node);
        }
        node = path.back();
        path.pop_back();
        visit(node);
        // Read after the visit, so visit must neither free the row nor change its links.
        node = node->FRight;
    }
}

void TRowTree::Partition(TListItem* root, std::vector<TListItem*>& selected,
                         std::vector<TListItem*>& others,
                         std::vector<std::pair<std::uint32_t, std::uint32_t>>& selectedRuns) {
    std::uint32_t place = 0;
    VisitInOrder(root, [&](TListItem* node) {
        if (node->FSelected) {
            selected.push_back(node);
            // Selected places 2, 3 and 5 give the runs (2, 3) and (5, 5).
            if (!selectedRuns.empty() && selectedRuns.back().second + 1 == place)
                selectedRuns.back().second = place;
            else
                selectedRuns.emplace_back(place, place);
        } else {
            others.push_back(node);
        }
        ++place;
    });
}

std::vector<TListItem*> TRowTree::InOrder(TListItem* root) {
    std::vector<TListItem*> rows;
    rows.reserve(Size(root));
    VisitInOrder(root, [&rows](TListItem* node) { rows.push_back(node); });
    return rows;
}

void TRowTree::SetSelected(TListItem* node, bool selected) {
    // Node's own pending selection goes down too; otherwise its children would later take the new
    // value meant for this row alone.
    PushPath(node);
    if (node->FSelected == selected)
        return;
    node->FSelected = selected;
    for (TListItem* up = node; up; up = up->FParent)
        up->FSelectedBelow = selected ? up->FSelectedBelow + 1 : up->FSelectedBelow - 1;
}

TListItem* TRowTree::NthSelected(TListItem* root, std::uint32_t k) {
    TListItem* node = root;
    while (node) {
        Push(node);
        const std::uint32_t left = SelectedBelow(node->FLeft);
        if (k < left) {
            node = node->FLeft;
        } else if (k == left && node->FSelected) {
            return node;
        } else {
            // Skips the selected rows on the left and this row if selected. A k too large ends in
            // null.
            k -= left + (node->FSelected ? 1U : 0U);
            node = node->FRight;
        }
    }
    return nullptr;
}

std::uint32_t TRowTree::SelectedBefore(TListItem* root, std::uint32_t index) {
    std::uint32_t count = 0;
    TListItem* node = root;
    while (node) {
        Push(node);
        const std::uint32_t left = Size(node->FLeft);
        // At index == left the row itself stands at index, so it is not before it and only the
        // left subtree can count.
        if (index <= left) {
            node = node->FLeft;
        } else {
            count += SelectedBelow(node->FLeft) + (node->FSelected ? 1U : 0U);
            index -= left + 1;
            node = node->FRight;
        }
    }
    return count;
}

void TRowTree::SelectEach(TListItem* root, std::uint32_t first, std::uint32_t last, bool keepOthers,
                          std::vector<std::pair<std::uint32_t, std::uint32_t>>& flipped) {
    SelectBelow(root, 0, {first, last, keepOthers, flipped});
}

// The offset is the place of the subtree's first row: with offset 10, 3 rows on the left and 7 in
// all, node is at 13 and the end at 16.
void TRowTree::SelectBelow(TListItem* node, std::uint32_t offset, const TSelectPass& pass) {
    const std::uint32_t first = pass.First;
    const std::uint32_t last = pass.Last;
    const bool keepOthers = pass.KeepOthers;
    if (!node)
        return;
    const std::uint32_t index = offset + Size(node->FLeft);
    const std::uint32_t end = offset + node->FSize - 1;
    // A subtree wholly inside the range, or wholly outside it with the others dropped, is set
    // alike throughout; one wholly outside with the others kept is left as it is.
    const bool inside = first <= offset && end <= last;
    const bool outside = end < first || offset > last;
    if (outside && keepOthers)
        return;
    // A subtree set alike throughout takes the selection as a whole, told to its rows later.
    if (inside || outside) {
        // All or none selected already, as wanted: nothing is written and no range is reported.
        if (node->FSelectedBelow == (inside ? node->FSize : 0U))
            return;
        node->FSelected = inside;
        node->FSelectedBelow = inside ? node->FSize : 0U;
        node->FPending = node->FLeft || node->FRight;
        pass.Flipped.emplace_back(offset, end);
        return;
    }
    // An older selection still waiting must reach the children before they get the new one, or it
    // would overwrite it later.
    Push(node);
    SelectBelow(node->FLeft, offset, pass);
    // Handled between the left and right subtrees, so that the ranges in Flipped come out
    // ascending.
    const bool selected = (index >= first && index <= last) || (keepOthers && node->FSelected);
    if (selected != static_cast<bool>(node->FSelected))
        pass.Flipped.emplace_back(index, index);
    node->FSelected = selected;
    SelectBelow(node->FRight, index + 1, pass);
    Pull(node);
}
