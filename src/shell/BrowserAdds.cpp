// SPDX-License-Identifier: GPL-3.0-or-later
// The browser: the file pane follows the folder tree, and files go from the pane or from a whole
// folder tree into the playlist (buttons, double click, dragging onto the playlist).
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/PlaylistUndo.h"
#include "features/LongWork.h"
#include "fileviews/FileList.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/Glyphs.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/ToolbarButton97.h"

namespace {

// The first selected row at or after from. The pane's selection is only ever unmarked from the
// lowest row up while files are added, so this is the lowest selected row, found without going
// over the rows already done again.
TListItem* FirstSelectedFrom(const TListItems& items, int& from) {
    for (; from < items.Count(); ++from)
        if (items.Item(from)->Selected())
            return items.Item(from);
    return nullptr;
}

TToolbarButton97* StripButton(const QString& hint, const QIcon& glyph, int top, QWidget* strip) {
    auto* button = new TToolbarButton97(QString(), glyph, strip);
    button->SetHint(hint);
    button->SetDisplayMode(TButtonDisplayMode::GlyphOnly);
    button->SetButtonWidth(29);
    button->SetButtonHeight(30);
    button->move(2, top);
    return button;
}

} // namespace

void TKestrova::BuildBrowser(QWidget* treeHost, QWidget* filesHost) {
    dirtree1 = new Tdirtree(treeHost);
    dirtree1->setObjectName(QStringLiteral("dirtree1"));
    dirtree1->SetHint(tr("Select a directory to browse files"));
    dirtree1->SetShowHint(true);

    ExpList = new TFileList(*FShellInfo, FileTypeFilter, filesHost);
    ExpList->setObjectName(QStringLiteral("ExpList"));
    ExpList->SetHint(tr("Double Click on file to add to playlist"));
    ExpList->SetShowHint(true);
    ExpList->SetViewStyle(TViewStyle::vsList);
    ExpList->SetMultiSelect(true);
    ExpList->SetDragMode(TDragMode::dmAutomatic);
    ExpList->SetAcceptFiles(false);
    ExpList->SetDisplayDirectory(false);
    ExpList->SetDisplayParentDir(false);
    ExpList->SetFileTypes({ftArchive, ftReadonly, ftHidden, ftAll});
    ExpList->SetViewColumns({fiName, fiSize, fiType, fiModified});
    ExpList->SetMask("*.*");

    CDUp = StripButton(tr("Parent Directory"), ThemeGlyph("go-up", QStyle::SP_FileDialogToParent),
                       0, Panel2);
    AddFiles = StripButton(
        QStringLiteral("Add All Files in Directory Recursively including SubDirectories into "
                       "PlayList"),
        ThemeGlyph("folder-open", QStyle::SP_DirOpenIcon), 30, Panel2);
    ToolbarButton973 = StripButton(tr("Add all Files only in selected Directory into Playlist"),
                                   ThemeGlyph("folder", QStyle::SP_DirIcon), 60, Panel2);
    ToolbarButton971 = StripButton(tr("Add Selected Files to PlayList"),
                                   ThemeGlyph("list-add", QStyle::SP_ArrowRight), 90, Panel2);
}

void TKestrova::ConnectBrowser() {
    On(dirtree1, &Tdirtree::OnChange, this, &TKestrova::dirtree1Change);
    On(dirtree1, &Tdirtree::OnClick, this, &TKestrova::dirtree1Click);
    On(ExpList, &TCustomListView::OnClick, this, &TKestrova::ExpListClick);
    On(ExpList, &TCustomListView::OnDblClick, this, &TKestrova::ExpListDblClick);
    On(CDUp, &QToolButton::clicked, this, &TKestrova::CDUpClick);
    On(AddFiles, &QToolButton::clicked, this, &TKestrova::AddFilesClick);
    On(ToolbarButton973, &QToolButton::clicked, this, &TKestrova::ToolbarButton973Click);
    On(ToolbarButton971, &QToolButton::clicked, this, &TKestrova::ToolbarButton971Click);
    FileList->OnDragOver = [this](QObject* source, int x, int y, bool& accept) {
        Guarded([&] { FileListDragOver(source, x, y, accept); });
    };
    FileList->OnDragDrop = [this](QObject* source, int x, int y) {
        Guarded([&] { FileListDragDrop(source, x, y); });
    };
    ExpList->OnEndDrag = [this](QObject* target, int x, int y) {
        Guarded([&] { ExpListEndDrag(target, x, y); });
    };
    ExpList->OnFileAdd = [this](TFileList* sender, TListItem* item, const std::string& path,
                                const TFindData& findData) {
        ExpListFileAdd(sender, item, path, findData);
    };
}

void TKestrova::dirtree1Change() {
    // With no folder selected the pane lists none: the tree's "?" is no folder name, and taken
    // as one it would name a folder below the working folder.
    const std::string directory = dirtree1->Directory();
    ExpList->SetDirectory(directory == "?" ? std::string() : directory);
}

void TKestrova::dirtree1Click() {
    if (dirtree1->ShowHint())
        dirtree1->SetShowHint(false);
}

void TKestrova::ExpListClick() {
    if (ExpList->ShowHint())
        ExpList->SetShowHint(false);
}

void TKestrova::ExpListDblClick() {
    ToolbarButton971Click();
}

void TKestrova::ExpListEndDrag(QObject* target, int, int) {
    if (target == FileList)
        ToolbarButton971Click();
}

// The file's own name goes after the details, for whoever reads the row's sub-items.
void TKestrova::ExpListFileAdd(TFileList*, TListItem* item, const std::string&,
                               const TFindData& findData) {
    if (!item)
        return;
    std::vector<std::string> subItems = item->SubItems();
    subItems.push_back(findData.Name);
    item->SetSubItems(std::move(subItems));
}

void TKestrova::CDUpClick() {
    if (TTreeNode* node = dirtree1->Selected())
        dirtree1->SetSelected(node->parent());
}

void TKestrova::ToolbarButton971Click() {
    TListItems& rows = *ExpList->Items();
    int from = 0;
    AddAndStart([&]() -> std::optional<std::string> {
        TListItem* row = FirstSelectedFrom(rows, from);
        if (!row)
            return std::nullopt;
        row->SetSelected(false);
        return row->SubItem(0);
    });
}

void TKestrova::AddAndStart(const std::function<std::optional<std::string>()>& next) {
    MediaPlayer1->SetFileName({});
    FileList->ClearFilterLeftOut();
    std::optional<std::string> path = next();
    if (!path)
        return;
    auto edit = FUndo->Begin(TPlaylistUndo::TKind::Add);
    if (TListItem* entry = FileList->AddFile(*path)) {
        MediaPlayer1->SetFileName(*path);
        FileList->Items()->SetFocused(entry);
        entry->SetSelected(true);
        CurrentIndex = entry->Index();
    }
    while ((path = next()))
        FileList->AddFile(*path);
    edit->End();
    OpenAndPlay();
    // Files chosen in a dialog, or a filter changed since the pane was listed, may be refused.
    ReportFilterLeftOut();
}

// The whole folder is asked for, so the files the filter kept out of the pane are named too.
void TKestrova::ToolbarButton973Click() {
    MediaPlayer1->SetFileName({});
    ExpList->Items()->SelectAll();
    ToolbarButton971Click();
    ReportFilterLeftOut(ExpList->FilterLeftOut());
}

// The root's text less its delimiter is the empty path, which names no entry, so the root adds
// nothing rather than the whole file system.
// The player's file name is empty when it opens, so the open fails and leaves the player closed:
// what played stops, and nothing of the folder starts.
void TKestrova::AddFilesClick() {
    const std::string directory = dirtree1->Directory();
    if (directory.empty() || directory == "?")
        return;
    AddFolderTree(directory.substr(0, directory.size() - 1));
}

void TKestrova::AddFolderTree(const std::string& folder) {
    MediaPlayer1->SetFileName({});
    FileList->ClearFilterLeftOut();
    bool entryOpened = false;
    {
        const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Add);
        const std::unique_ptr<TLongWork> work = StartLongWork(tr("Adding"));
        FileList->AddFile(folder, work->KeepWalking());
        entryOpened = work->EntryOpened();
    }
    // An entry that started while the folder was walked goes on.
    if (!entryOpened)
        OpenAndPlay();
    ReportSkipped();
    ReportFilterLeftOut();
}
