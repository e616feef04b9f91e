// Every way entries get into the playlist and move in it: the commands that edit it, files and
// folders dropped on it (they become entries, and the first dropped file plays), the browser's
// folder tree and file pane with their adds, and the rule that makes the playlist's commands
// usable only while it has entries.
#include "app/MPlay.h"

#include "fileviews/FileList.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/LongWork.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/Glyphs.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QScopeGuard>

#include <algorithm>

void TKestrova::FileListChange() {
    const bool wasEnabled = Play->isEnabled();
    if (FileList->Items()->Count() == 0) {
        Play->setEnabled(false);
        LCDLabel1->SetCaption(QStringLiteral("   "));
        TrackBar->SetMin(0);
        TrackBar->SetMax(0);
        TrackBar->SetPosition(0);
        setWindowTitle(Caption + QLatin1Char(' '));
    } else {
        Play->setEnabled(true);
    }
    const bool enabled = Play->isEnabled();
    // Only a flip is passed on, so items that start enabled stay so until the playlist has
    // held an entry once.
    if (enabled == wasEnabled)
        return;
    TrackBar->setEnabled(enabled);
    for (QAction* item : {SavePlayList1, Play1, Pause1, Next, Skip, Save1, Edit1, NextSong1,
                          PrevSong1, Play2, Pause2})
        item->setEnabled(enabled);
    for (TToolbarButton97* button : {Pause, Clear, NextS, PrevS, TBDelete, Save, MoveBack, MoveFwd})
        button->setEnabled(enabled);
}

namespace {

// A move is a copy and a deletion; the copy takes its caption first, as a sorted view orders by it.
void CopyEntry(TCustomListView& view, const TListItem& from, TListItem& to) {
    to.SetCaption(from.Caption());
    to.SetSubItems(from.SubItems());
    to.SetImageIndex(from.ImageIndex());
    // The playing mark belongs to the entry, so the copy that takes its place takes it along.
    if (view.PlayingItem() == &from)
        view.SetPlayingItem(&to);
}

// The focused entry trades places with the one after it (step +1) or before it (step -1): a copy
// of the neighbour goes to the focused entry's other side and the neighbour itself goes, so the
// focused entry stays the same object with its focus and selection.
void SwapFocusedWithNeighbour(TCustomListView& view, int step) {
    TListItems& items = *view.Items();
    const TListItem* focused = items.Focused();
    if (!focused)
        return;
    const int at = focused->Index();
    if (at + step < 0 || at + step >= items.Count())
        return;
    TListItem* copy = items.Insert(step > 0 ? at : at + 1);
    const int neighbour = step > 0 ? at + 2 : at - 1;
    CopyEntry(view, *items.Item(neighbour), *copy);
    items.Delete(neighbour);
}

} // namespace

void TKestrova::TBDeleteClick() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
    FileList->Items()->DeleteSelected();
    if (FileList->Items()->Count() == 0)
        FileListChange();
}

void TKestrova::DeleteSelected1Click() {
    TBDeleteClick();
}

void TKestrova::ClearClick() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
    FileList->Items()->Clear();
    FileListChange();
}

void TKestrova::ClearPlayList1Click() {
    ClearClick();
}

void TKestrova::MoveFwdClick() {
    SwapFocusedWithNeighbour(*FileList, +1);
}

void TKestrova::MoveFwd1Click() {
    MoveFwdClick();
}

void TKestrova::MoveBackClick() {
    SwapFocusedWithNeighbour(*FileList, -1);
}

void TKestrova::MoveBack1Click() {
    MoveBackClick();
}

void TKestrova::RenameFileinPlayList1Click() {
    if (const TListItem* focused = FileList->Items()->Focused()) {
        FileList->setFocus();
        FileList->EditCaption(focused);
    }
}

void TKestrova::FileListMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& at) {
    DragItem = FileList->GetItemAt(at);
    if (DragItem)
        setCursor(Qt::PointingHandCursor);
}

void TKestrova::FileListMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, const QPoint&) {
    if (DragItem)
        setCursor(Qt::PointingHandCursor);
}

// The held entry lands right after the entry it is released on, from above or from below.
void TKestrova::FileListMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, const QPoint& at) {
    TListItem* target = FileList->GetItemAt(at);
    if (!DragItem || target == DragItem || !target)
        return;
    TListItems& items = *FileList->Items();
    TListItem* landed = items.Insert(target->Index() + 1);
    CopyEntry(*FileList, *DragItem, *landed);
    items.Delete(DragItem->Index()); // which lets go of DragItem too
    items.SetFocused(landed);
    landed->SetSelected(true);
}

void TKestrova::ConnectEditing() {
    // Item changes only: a load that empties the list while an entry plays must leave Stop usable.
    On(FileList->Items(), &TListItems::OnItemChanged, this, &TKestrova::FileListChange);
    On(TBDelete, &QToolButton::clicked, this, &TKestrova::TBDeleteClick);
    On(DeleteSelected1, &QAction::triggered, this, &TKestrova::DeleteSelected1Click);
    On(Clear, &QToolButton::clicked, this, &TKestrova::ClearClick);
    On(ClearPlayList1, &QAction::triggered, this, &TKestrova::ClearPlayList1Click);
    On(MoveFwd, &QToolButton::clicked, this, &TKestrova::MoveFwdClick);
    On(MoveFwd1, &QAction::triggered, this, &TKestrova::MoveFwd1Click);
    On(MoveBack, &QToolButton::clicked, this, &TKestrova::MoveBackClick);
    On(MoveBack1, &QAction::triggered, this, &TKestrova::MoveBack1Click);
    On(RenameFileinPlayList1, &QAction::triggered, this, &TKestrova::RenameFileinPlayList1Click);
    On(FileList, &TCustomListView::OnMouseDown, this, &TKestrova::FileListMouseDown);
    On(FileList, &TCustomListView::OnMouseMove, this, &TKestrova::FileListMouseMove);
    On(FileList, &TCustomListView::OnMouseUp, this, &TKestrova::FileListMouseUp);
    // A held entry never outlives its row, whichever way the row goes.
    connect(FileList->Items(), &TListItems::OnDeletions, this,
            [this](const std::vector<TListItem*>& rows) {
                if (std::find(rows.begin(), rows.end(), DragItem) != rows.end())
                    DragItem = nullptr;
            });
}

// Files and folders dropped on the playlist from a file manager.
void TKestrova::FileListFileDrop(const std::vector<std::string>& files, int, int) {
    MediaPlayer1->SetFileName({});
    FileList->SetShowHint(false);
    if (files.empty())
        return;
    // The dropped entries are one bulk change, told once before the first of them plays.
    std::unique_ptr<TLongWork> work = StartLongWork(QStringLiteral("Adding"));
    const TKeepWalking keepWalking = work->KeepWalking();
    FileList->Items()->BeginUpdate();
    auto endUpdate = qScopeGuard([this] { FileList->Items()->EndUpdate(); });
    if (TListItem* first = FileList->AddFile(files.front(), keepWalking)) {
        MediaPlayer1->SetFileName(files.front());
        first->SetSelected(true);
        FileList->Items()->SetFocused(first);
        CurrentIndex = first->Index();
    }
    for (std::size_t i = 1; i < files.size() && work->Step(); ++i)
        FileList->AddFile(files[i], keepWalking);
    endUpdate.dismiss();
    FileList->Items()->EndUpdate();
    work.reset();
    OpenAndPlay();
    ReportSkipped();
}

void TKestrova::ReportSkipped() {
    const std::size_t lost = FileList->Skipped().Unreachable;
    FileList->ClearSkipped();
    if (lost == 0)
        return;
    const QString text = QStringLiteral("%1 file(s) below the folder could not be reached")
                             .arg(static_cast<qulonglong>(lost));
    ShowNote(FileList, text, 8000);
    TrayIcon->SetToolTip(text);
}

void TKestrova::ConnectDrops() {
    FileList->OnFileDrop = [this](const std::vector<std::string>& files, int x, int y) {
        Guarded([&] { FileListFileDrop(files, x, y); });
    };
}

// The browser: the file pane follows the folder tree, and files go from the pane or from a whole
// folder tree into the playlist (buttons, double click, dragging onto the playlist).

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
    dirtree1->SetHint(QStringLiteral("Select a directory to browse files"));
    dirtree1->SetShowHint(true);

    ExpList = new TFileList(*FShellInfo, FileTypeFilter, filesHost);
    ExpList->setObjectName(QStringLiteral("ExpList"));
    ExpList->SetHint(QStringLiteral("Double Click on file to add to playlist"));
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

    CDUp = StripButton(QStringLiteral("Parent Directory"),
                       ThemeGlyph("go-up", QStyle::SP_FileDialogToParent), 0, Panel2);
    AddFiles = StripButton(
        QStringLiteral("Add All Files in Directory Recursively including SubDirectories into "
                       "PlayList"),
        ThemeGlyph("folder-open", QStyle::SP_DirOpenIcon), 30, Panel2);
    ToolbarButton973 =
        StripButton(QStringLiteral("Add all Files only in selected Directory into Playlist"),
                    ThemeGlyph("folder", QStyle::SP_DirIcon), 60, Panel2);
    ToolbarButton971 = StripButton(QStringLiteral("Add Selected Files to PlayList"),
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
    ExpList->SetDirectory(dirtree1->Directory());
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
    MediaPlayer1->SetFileName({});
    TListItems& rows = *ExpList->Items();
    int from = 0;
    TListItem* first = FirstSelectedFrom(rows, from);
    if (!first)
        return;
    const std::string path = first->SubItem(0);
    TListItem* entry = FileList->AddFile(path);
    first->SetSelected(false);
    if (entry) {
        MediaPlayer1->SetFileName(path);
        FileList->Items()->SetFocused(entry);
        entry->SetSelected(true);
        CurrentIndex = entry->Index();
    }
    while (TListItem* row = FirstSelectedFrom(rows, from)) {
        FileList->AddFile(row->SubItem(0));
        row->SetSelected(false);
    }
    OpenAndPlay();
}

void TKestrova::ToolbarButton973Click() {
    MediaPlayer1->SetFileName({});
    ExpList->Items()->SelectAll();
    ToolbarButton971Click();
}

// The root's text less its delimiter is the empty path, which names no entry, so the root adds
// nothing rather than the whole file system.
// The player's file name is empty when it opens, so the open fails and leaves the player closed:
// what played stops, and nothing of the folder starts.
void TKestrova::AddFilesClick() {
    const std::string directory = dirtree1->Directory();
    if (directory.empty() || directory == "?")
        return;
    MediaPlayer1->SetFileName({});
    {
        const std::unique_ptr<TLongWork> work = StartLongWork(QStringLiteral("Adding"));
        FileList->AddFile(directory.substr(0, directory.size() - 1), work->KeepWalking());
    }
    OpenAndPlay();
    ReportSkipped();
}

// Whatever is dragged may land on the playlist; the answer stays at its preset yes.
void TKestrova::FileListDragOver(QObject*, int, int, bool&) {}

// A drag from the file pane is completed by the pane's end of the drag, not here.
void TKestrova::FileListDragDrop(QObject*, int, int) {}
