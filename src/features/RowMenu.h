// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <utility>

class QAction;
class QMenu;
class TCustomListView;
class TListItem;
class TOwnSettings;

// What the row menu's items do beyond the row itself; the owner answers each.
struct TRowMenuCommands {
    // The window's own items for the focused row and the selection (a right click on a row
    // focuses it, and selects it unless it was selected already).
    QAction* Play = nullptr;
    QAction* EditCaption = nullptr;
    QAction* Delete = nullptr;
    // Shows the file in the desktop's file manager, or calls otherwise when there is none to ask;
    // unset, the folder is opened.
    std::function<void(const std::string& path, std::function<void()> otherwise)> ShowInFileManager;
    // Opens a folder with the desktop's handler for folders.
    std::function<void(const std::string& folder)> OpenFolder;
};

// The row menu, a habit by choice: a right click on a row gives Play, Edit Caption, Delete,
// Jump to File, Show in Folder and Copy Path for that row. Off, and off the rows, a right click
// does what it did before (the window's tray menu). GUI thread only.
class TRowMenu : public QObject {
    Q_OBJECT
public:
    // Watches right clicks on view's rows; the switch starts as settings say. view, settings and
    // the commands' items outlive the menu.
    TRowMenu(TCustomListView& view, TOwnSettings& settings, TRowMenuCommands commands);
    ~TRowMenu() override;

    // The switch, kept in the own settings.
    QAction& Item() const { return *FItem; }
    // The menu shown for a row.
    QMenu& Menu() const { return *FMenu; }
    // The row the menu was last opened for, while it exists.
    const TListItem* Row() const { return FRow; }
    // Takes the item that jumps to a file by its name; until one is given the menu's Jump to
    // File is hidden. item outlives the menu.
    void SetJumpToFile(QAction* item);
    // Takes what asks the desktop's file manager, in place of the commands' own.
    void SetShowInFileManager(decltype(TRowMenuCommands::ShowInFileManager) show) {
        FCommands.ShowInFileManager = std::move(show);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowInFolder();
    void CopyPath();

    TCustomListView& FView;
    TRowMenuCommands FCommands;
    QAction* FItem = nullptr;
    QMenu* FMenu = nullptr;
    QAction* FJumpToFile = nullptr;
    const TListItem* FRow = nullptr;
};
