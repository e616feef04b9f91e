// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rows/EditHistory.h"

#include <algorithm>

// Keeps the steps in one sequence with FDone as the border between those made and those taken
// back; Undo and Redo run the step beside the border, then move it by one. Push cuts off what lies
// past the border before it appends, then drops from the front while over a bound. FBytes follows
// each step that comes or goes.
TEditHistory::TEditHistory(std::size_t maxSteps, std::size_t maxBytes)
    : FMaxSteps(std::max<std::size_t>(maxSteps, 1)), FMaxBytes(maxBytes) {}

const TEditStep* TEditHistory::NextUndo() const {
    return CanUndo() ? FSteps[FDone - 1].get() : nullptr;
}

const TEditStep* TEditHistory::NextRedo() const {
    return CanRedo() ? FSteps[FDone].get() : nullptr;
}

void TEditHistory::Push(std::unique_ptr<TEditStep> step) {
    if (!step)
        return;
    while (CanRedo()) {
        FBytes -= FSteps.back()->Bytes();
        FSteps.pop_back();
    }
    FBytes += step->Bytes();
    FSteps.push_back(std::move(step));
    FDone = FSteps.size();
    while (FSteps.size() > 1 && (FSteps.size() > FMaxSteps || FBytes > FMaxBytes))
        DropOldest();
}

void TEditHistory::DropOldest() {
    FBytes -= FSteps.front()->Bytes();
    FSteps.pop_front();
    --FDone;
}

void TEditHistory::Undo() {
    if (!CanUndo())
        return;
    try {
        FSteps[FDone - 1]->Undo();
    } catch (...) {
        // A step that threw may be half done, so the list may no longer be in the state its
        // neighbours expect.
        Clear();
        throw;
    }
    --FDone;
}

void TEditHistory::Redo() {
    if (!CanRedo())
        return;
    try {
        FSteps[FDone]->Redo();
    } catch (...) {
        Clear();
        throw;
    }
    ++FDone;
}

void TEditHistory::Clear() {
    FSteps.clear();
    FDone = 0;
    FBytes = 0;
}
