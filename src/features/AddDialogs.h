// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class TDialogs;

// What the chosen files and folders go to: the adds the browser's buttons make.
struct TAddCommands {
    // Adds the files (bytes), as "Add Selected Files to PlayList" adds the pane's selection.
    std::function<void(const std::vector<std::string>& files)> AddFiles;
    // Adds a folder with its subfolders (bytes), as the button that adds a folder recursively.
    std::function<void(const std::string& folder)> AddFolder;
};

// Add Files... and Add Folder...: the desktop's file dialogs, asked through dialogs, hand what
// the person chose to the browser's adds. GUI thread only.
class TAddDialogs : public QObject {
    Q_OBJECT
public:
    // Puts both items into menu before before (at its end when null). dialogs and owner, the
    // dialogs' owner, outlive the items.
    TAddDialogs(TDialogs& dialogs, QWidget* owner, QMenu& menu, QAction* before,
                TAddCommands commands);
    ~TAddDialogs() override;

    QAction& AddFilesItem() const { return *FAddFiles; }
    QAction& AddFolderItem() const { return *FAddFolder; }

private:
    void AddFilesClick();
    void AddFolderClick();

    TDialogs& FDialogs;
    QWidget* FOwner;
    TAddCommands FCommands;
    QAction* FAddFiles = nullptr;
    QAction* FAddFolder = nullptr;
    // Where the last choice was made, so the next dialog opens there.
    std::string FLastFolder;
};
