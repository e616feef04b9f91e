// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/AddDialogs.h"

#include "platform/app/GuardedConnect.h"
#include "platform/app/TDialogs.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace {

// Runs the two add dialogs and passes a choice on to the command given for it. Each click handler
// opens its dialog at FLastFolder, returns on an empty answer, and otherwise updates that shared
// folder before calling the command. For files the folder is cut from the first path: "/a/b.mp3"
// gives "/a", while "/b.mp3" and a path without a slash give "/".
std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

TAddDialogs::TAddDialogs(TDialogs& dialogs, QWidget* owner, QMenu& menu, QAction* before,
                         TAddCommands commands)
    : FDialogs(dialogs), FOwner(owner), FCommands(std::move(commands)) {
    FAddFiles = new QAction(tr("Add Files..."), &menu);
    FAddFolder = new QAction(tr("Add Folder..."), &menu);
    // Both go before the same action, so the order of these calls is the order in the menu.
    menu.insertAction(before, FAddFiles);
    menu.insertAction(before, FAddFolder);
    On(FAddFiles, &QAction::triggered, this, &TAddDialogs::AddFilesClick);
    On(FAddFolder, &QAction::triggered, this, &TAddDialogs::AddFolderClick);
}

TAddDialogs::~TAddDialogs() = default;

void TAddDialogs::AddFilesClick() {
    TFileDialog dialog{tr("Add Files"), {}, {}, tr("All files (*)"), FLastFolder, {}};
    const std::vector<std::string> files = FDialogs.FileNamesToOpen(FOwner, dialog);
    if (files.empty())
        return;
    FLastFolder = FolderOf(files.front());
    FCommands.AddFiles(files);
}

void TAddDialogs::AddFolderClick() {
    const std::optional<std::string> folder =
        FDialogs.FolderName(FOwner, tr("Add Folder"), FLastFolder);
    if (!folder || folder->empty())
        return;
    // The chosen folder itself is remembered, not its parent as for files.
    FLastFolder = *folder;
    FCommands.AddFolder(*folder);
}
