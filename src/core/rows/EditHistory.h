// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <deque>
#include <memory>

// One edit that can be taken back and made again. Its owner calls Undo only after the edit was
// made (or made again), Redo only after it was taken back.
class TEditStep {
public:
    virtual ~TEditStep() = default;
    // Takes the edit back: what it changed is as it was before it.
    virtual void Undo() = 0;
    // Makes the edit again, as it was first made.
    virtual void Redo() = 0;
    // What the edit was, as a menu names it after "Undo" ("Clear", "Delete 3 Entries").
    virtual QString Label() const = 0;
    // About how much memory the step holds beyond what the edited thing holds anyway.
    virtual std::size_t Bytes() const = 0;
};

// The edits that can be taken back, newest last, and those taken back that can be made again.
// Bounded by a number of steps and by their memory: the oldest go first, but the newest edit
// is always kept, however large. A new edit drops every step that could be made again. Kept for
// one run only.
class TEditHistory {
public:
    TEditHistory(std::size_t maxSteps, std::size_t maxBytes);

    // The newest edit, already made; redo steps go, then the oldest while over a bound.
    void Push(std::unique_ptr<TEditStep> step);
    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    // The step Undo / Redo would take, or null.
    const TEditStep* NextUndo() const;
    const TEditStep* NextRedo() const;
    // Takes back the newest edit not taken back, or makes again the last one taken back; nothing
    // when there is none. A step that fails leaves the history empty and passes the error on.
    void Undo();
    void Redo();
    // Every step goes.
    void Clear();

    std::size_t UndoSteps() const { return FDone; }
    std::size_t RedoSteps() const { return FSteps.size() - FDone; }
    std::size_t Bytes() const { return FBytes; }

private:
    void DropOldest();

    std::size_t FMaxSteps;
    std::size_t FMaxBytes;
    // Steps [0, FDone) are made and can be taken back; the rest were taken back.
    std::deque<std::unique_ptr<TEditStep>> FSteps;
    std::size_t FDone = 0;
    std::size_t FBytes = 0;
};
