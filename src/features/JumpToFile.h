// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QListView;
class QMenu;
class QTimer;
class QWidget;
class TListItem;
class TListItems;
class TSearchIndex;
class TSearchTags;
class TJumpResults;
class TJumpWindow;

// What the Jump to File window does with the entry chosen in it, given by its owner.
struct TJumpHooks {
    // The playing entry, or null; it is marked among the results.
    std::function<const TListItem*()> Playing;
    // Plays the entry as a double click on it would (Enter).
    std::function<void(TListItem&)> Play;
    // Focuses the entry and shows it, without playing it (Shift+Enter).
    std::function<void(TListItem&)> Show;
};

// Where the Jump to File item goes: into Menu before the item Before, after a separator; at the
// end of Menu when Before is null.
struct TJumpPlace {
    QMenu* Menu = nullptr;
    QAction* Before = nullptr;
};

// Jump to File (Ctrl+J): a small window with a text box and the entries whose caption, path or
// tags hold every typed word, in any order, case and accents folded, in playlist order, the
// playing one marked. Up and Down choose, Enter plays the chosen entry and closes the window,
// Shift+Enter shows it, Escape closes. The window keeps its size and place for the run. Its
// search index is made a slice at a time and kept up to date while the window is open, so
// neither a million entries nor a change of them holds the main window. GUI thread only.
class TJumpToFile : public QObject {
    Q_OBJECT
public:
    // Adds the Jump to File item to each place and its key to window, the window the Jump
    // window belongs to. The rows, the window, the menus and the tags (may be null: none known)
    // outlive it.
    TJumpToFile(TListItems& items, QWidget& window, const std::vector<TJumpPlace>& places,
                TJumpHooks hooks, const TSearchTags* tags = nullptr);
    ~TJumpToFile() override;

    // The item that opens the window, for any other menu that offers it.
    QAction& OpenItem() const { return *FOpen; }
    // Shows the window (where it was last), its text selected for a new search.
    void Open();
    // Hides it; it keeps its text, size and place.
    void Close();

    // The window's parts, for whoever drives it as a person would.
    QWidget& Window() const;
    QLineEdit& QueryBox() const;
    QListView& ResultList() const;
    // The entry the results would play now, or null.
    TListItem* Chosen() const;
    // How many entries the results of the query now typed hold.
    int Found() const;

private:
    friend class TJumpWindow;
    // Runs the query once the index is current; otherwise makes another slice of it first.
    void Refresh();
    void Choose(int step);
    void Take(bool play);

    TListItems& FItems;
    TJumpHooks FHooks;
    std::unique_ptr<TSearchIndex> FIndex;
    TJumpResults* FResults = nullptr;
    TJumpWindow* FWindow = nullptr;
    QAction* FOpen = nullptr;
    QTimer* FSlices = nullptr;
};
