// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that edit the playlist and move its entries in it, the rule that makes its
// commands usable only while it has entries, and the notes on what an add's folder walks could
// not reach and what the file-type filter left out.
#include "app/MPlay.h"

#include "core/media/TMediaPlayer.h"
#include "core/rows/PlaylistUndo.h"
#include "features/FilterNote.h"
#include "features/JumpToFile.h"
#include "features/LongWork.h"
#include "features/TagSearchText.h"
#include "features/UndoActions.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QMenu>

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
    FUndo->DeleteSelected();
    if (FileList->Items()->Count() == 0)
        FileListChange();
}

void TKestrova::DeleteSelected1Click() {
    TBDeleteClick();
}

void TKestrova::ClearClick() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
    FUndo->Clear();
    FileListChange();
}

void TKestrova::ClearPlayList1Click() {
    ClearClick();
}

void TKestrova::MoveFwdClick() {
    const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Move);
    const TListItem* focused = FileList->Items()->Focused();
    const int from = focused ? focused->Index() : 0;
    SwapFocusedWithNeighbour(*FileList, +1);
    if (focused)
        edit->Moved(from, focused->Index());
}

void TKestrova::MoveFwd1Click() {
    MoveFwdClick();
}

void TKestrova::MoveBackClick() {
    const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Move);
    const TListItem* focused = FileList->Items()->Focused();
    const int from = focused ? focused->Index() : 0;
    SwapFocusedWithNeighbour(*FileList, -1);
    if (focused)
        edit->Moved(from, focused->Index());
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
    const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Move);
    const int from = DragItem->Index();
    TListItem* landed = items.Insert(target->Index() + 1);
    CopyEntry(*FileList, *DragItem, *landed);
    items.Delete(DragItem->Index()); // which lets go of DragItem too
    items.SetFocused(landed);
    landed->SetSelected(true);
    edit->Moved(from, landed->Index());
}

void TKestrova::ConnectEditing() {
    TListItems& entries = *FileList->Items();
    FUndo = std::make_unique<TPlaylistUndo>(entries, [this](bool on) {
        FileList->SetSortType(on ? TSortType::stText : TSortType::stNone);
        Sort1->setChecked(on);
        ToggleSorting1->setChecked(on);
    });
    FUndoActions = std::make_unique<TUndoActions>(*FUndo, entries, *Edit1->menu(), *this,
                                                  [this] { FileListChange(); });
    const auto show = [this](TListItem& row) {
        FileList->Items()->SelectRange(row.Index(), row.Index(), false);
        FileList->Items()->SetFocused(&row);
        FileList->ScrollIntoView(&row);
    };
    // The words of the tags found so far are looked through too.
    FTagSearch = std::make_unique<TTagSearchText>(*FTags);
    FJumpToFile = std::make_unique<TJumpToFile>(
        entries, *this,
        std::vector<TJumpPlace>{{Edit1->menu(), nullptr}, {TrayPopUp, AlwaysOnTop1}},
        TJumpHooks{[this] { return FileList->PlayingItem(); },
                   [this, show](TListItem& row) {
                       show(row);
                       FileListDblClick();
                   },
                   show},
        FTagSearch.get());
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

void TKestrova::ReportFilterLeftOut(const TFilterLeftOut& extra) {
    TFilterLeftOut leftOut = FileList->FilterLeftOut();
    FileList->ClearFilterLeftOut();
    leftOut += extra;
    if (FFilterNote)
        FFilterNote->Show(leftOut);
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
