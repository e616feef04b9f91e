// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/UndoActions.h"

#include "core/rows/PlaylistUndo.h"
#include "platform/app/GuardedConnect.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// Puts Undo and Redo into the Edit menu and keeps them in step with the edit history. Choosing one
// takes the step in the history and then runs the owner's callback, if there is one. Signals from
// the history and from the rows both lead to Refresh, which reads captions and enablement anew.
TUndoActions::TUndoActions(TPlaylistUndo& undo, TListItems& items, QMenu& edit, QWidget& window,
                           std::function<void()> after)
    : FHistory(undo), FAfter(std::move(after)) {
    edit.addSeparator();
    FUndo = edit.addAction(tr("Undo"));
    FUndo->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Backspace));
    FRedo = edit.addAction(tr("Redo"));
    FRedo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    // A shortcut reached through a menu stops working while that menu is disabled; belonging to
    // the window as well keeps it alive.
    window.addAction(FUndo);
    window.addAction(FRedo);
    connect(FUndo, &QAction::triggered, this, [this] {
        Guarded([this] {
            // If the step raises an error, the owner's callback is skipped.
            FHistory.Undo();
            if (FAfter)
                FAfter();
        });
    });
    connect(FRedo, &QAction::triggered, this, [this] {
        Guarded([this] {
            FHistory.Redo();
            if (FAfter)
                FAfter();
        });
    });
    connect(&FHistory, &TPlaylistUndo::OnChange, this, &TUndoActions::Refresh);
    // A change the history did not record may leave it without steps.
    connect(&items, &TListItems::OnChange, this, &TUndoActions::Refresh);
    Refresh();
}

TUndoActions::~TUndoActions() = default;

void TUndoActions::Refresh() {
    const bool canUndo = FHistory.CanUndo();
    const bool canRedo = FHistory.CanRedo();
    FUndo->setText(FHistory.UndoText());
    FRedo->setText(FHistory.RedoText());
    FUndo->setEnabled(canUndo);
    FRedo->setEnabled(canRedo);
}
