// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class TListItems;
class TPlaylistUndo;

// The Edit menu's Undo (Alt+Backspace) and Redo (Ctrl+Y), their captions naming the edit they
// would take back or make again ("Undo Clear"), usable exactly while there is one. Their keys work
// wherever the window has the keyboard, also while the Edit menu is off for an empty playlist.
// GUI thread only.
class TUndoActions : public QObject {
    Q_OBJECT
public:
    // Adds a separator, Undo and Redo at the end of edit, and their keys to window. after runs
    // once a step was taken back or made again (the owner's enablement rule, say). Every argument
    // outlives the actions.
    TUndoActions(TPlaylistUndo& undo, TListItems& items, QMenu& edit, QWidget& window,
                 std::function<void()> after);
    ~TUndoActions() override;

    QAction& UndoItem() const { return *FUndo; }
    QAction& RedoItem() const { return *FRedo; }
    // Captions and enablement as the history now stands.
    void Refresh();

private:
    TPlaylistUndo& FHistory;
    std::function<void()> FAfter;
    QAction* FUndo = nullptr;
    QAction* FRedo = nullptr;
};
