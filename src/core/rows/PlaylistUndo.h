// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/EditHistory.h"
#include "core/rows/TListItems.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The edits of a playlist that can be taken back and made again: delete, clear, move, a caption
// edit, sorting switched on, an add, a drop and a load. Rows an edit removes are kept whole, not
// copied, so a clear of a million entries comes back in one pass; undo restores the rows, their
// order, captions, selection and focus, and touches nothing else (it never plays or stops).
// A change of the rows' order or number that was not recorded here makes the history go, as its
// steps no longer fit the rows. The list outlives this object. GUI thread only.
class TPlaylistUndo : public QObject {
    Q_OBJECT
public:
    enum class TKind { Delete, Clear, Move, Caption, Sorting, Add, Drop, Load };
    struct TLimits {
        std::size_t Steps = 100;
        std::size_t Bytes = std::size_t{1} << 30;
    };
    // Switches the rows' caption order on or off as the owner's own switch does (its menu marks
    // follow), without recording it.
    using TSetSorting = std::function<void(bool on)>;

    TPlaylistUndo(TListItems& items, TSetSorting setSorting, TLimits limits);
    TPlaylistUndo(TListItems& items, TSetSorting setSorting)
        : TPlaylistUndo(items, std::move(setSorting), TLimits{}) {}
    // The steps and the rows they keep go while the list still lives.
    ~TPlaylistUndo() override;

    // One edit being made: begun by Begin, kept as one step when it ends (End, or its end of
    // life). The rows it adds are found by themselves; the rows it removes go through it.
    class TEdit {
    public:
        ~TEdit();
        TEdit(const TEdit&) = delete;
        TEdit& operator=(const TEdit&) = delete;
        // Every row goes, kept in the step (a load's old entries).
        void TakeAll();
        // The selected rows go, kept in the step.
        void TakeSelected();
        // The edit moved the row at from to to, as TListItems::Move would (however it did it).
        void Moved(int from, int to);
        // The edit set the caption of the row at before, which is at after now.
        void Captioned(int before, int after, std::string old, std::string caption);
        // The step is kept (nothing done: no step).
        void End();

    private:
        friend class TPlaylistUndo;
        struct TState;
        TEdit(TPlaylistUndo& undo, TKind kind);
        TPlaylistUndo& FUndo;
        std::unique_ptr<TState> FState;
    };
    // An edit of this kind begins; inside another one it records nothing of its own.
    std::unique_ptr<TEdit> Begin(TKind kind);

    // The recorded forms of the plain edits.
    void DeleteSelected();
    void Clear();
    // Switches the caption order on through the owner's switch, as a step that takes the order
    // back; nothing when already on.
    void SwitchSortingOn(bool alreadyOn);
    // A view's edit of a caption (the list's caption editor while this object lives).
    void EditCaption(TListItem& row, std::string caption);

    // Whether a step can be taken back / made again; the history goes first if the rows changed
    // behind it.
    bool CanUndo();
    bool CanRedo();
    // "Undo Clear", "Redo Delete 3 Entries"; plain "Undo" / "Redo" when there is none.
    QString UndoText();
    QString RedoText();
    // Takes back the newest step / makes again the last one taken back; nothing while an edit is
    // being made or when there is none.
    void Undo();
    void Redo();

    // Every step goes, as after the start's own load, which is no edit of the person's.
    void Forget();

    const TEditHistory& History() const { return FHistory; }

Q_SIGNALS:
    // What can be taken back or made again changed.
    void OnChange();

private:
    class TStep;
    // Whether the history still fits the rows; it goes when not.
    bool Fresh();
    void Settled();
    // Takes one step of the history (undo or redo), the rows' changes not recorded meanwhile.
    void Step(void (TEditHistory::*step)());

    TListItems& FItems;
    TSetSorting FSetSorting;
    TEditHistory FHistory;
    std::uint64_t FStamp;
    bool FBusy = false;
    bool FSpoiled = false;
};
