// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/order/TCaptionSort.h"
#include "core/rows/TListItems.h"

#include <QWidget>

#include <functional>

class QAbstractItemView;
class QListView;
class QStackedLayout;
class QTimer;
class QTreeView;
class TRowStateDelegate;

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

// dmAutomatic: pressing on a row and moving the mouse drags the view to other controls.
enum class TDragMode { dmManual, dmAutomatic };

class TCustomListView;
// Asked while a drag moves over a view: the drag's source, the point in the view's coordinates,
// and whether the view takes the drag (preset to yes).
using TDragOverEvent = std::function<void(QObject* source, int x, int y, bool& accept)>;
// A drag the view took was released over it: the source and the point in the view's coordinates.
using TDragDropEvent = std::function<void(QObject* source, int x, int y)>;
// A drag this view started has ended: the view that took it and the point in its coordinates,
// or null and (0, 0) when it was released over nothing that takes it, or cancelled.
using TEndDragEvent = std::function<void(QObject* target, int x, int y)>;

// A list view with stable row objects: list and icon styles flow the captions in columns, the
// report style shows one row a line under column headers. Selection and focus live in the rows
// (TListItems), so any number of rows may be selected while one other row has the focus.
class TCustomListView : public QWidget {
    Q_OBJECT
public:
    explicit TCustomListView(QWidget* parent = nullptr);
    ~TCustomListView() override;

    TListItems* Items() const { return FItems; }

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool multiSelect) { FMultiSelect = multiSelect; }

    // The selection stays drawn while the view has no keyboard focus unless this is on.
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool hide);

    // stText keeps the rows in caption order (TCaptionSort); stNone leaves them as they are.
    TSortType SortType() const { return FSort->SortType(); }
    void SetSortType(TSortType sortType) { FSort->SetSortType(sortType); }

    // Hot tracking: a row on which the pointer rests for a moment becomes the selected row.
    bool HotTrack() const { return FHotTrack; }
    void SetHotTrack(bool hotTrack);

    // Off, captions can be edited in place: by EditCaption, or by a click on the focused row.
    bool ReadOnly() const { return !FItems->Editable(); }
    void SetReadOnly(bool readOnly) { FItems->SetEditable(!readOnly); }
    // Opens the in-place editor on the row's caption (not while read-only).
    void EditCaption(const TListItem* item);

    // Whether clicking a column header does anything; headers only label here.
    void SetColumnClick(bool clickable);
    // Titles and widths of the report columns.
    void SetColumns(const std::vector<std::pair<QString, int>>& columns);
    int ColumnWidth(int column) const;

    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show);

    // The row at a point of this widget, or null.
    TListItem* GetItemAt(const QPoint& point) const;
    void ScrollIntoView(const TListItem* item);

    QAbstractItemView* CurrentView() const;
    // The name assistive technology gives the list, whichever style shows it.
    void SetAccessibleName(const QString& name);

    // Dragging between controls of the program, as the window's own gesture (a drag to another
    // program is a file manager's business). A view takes a drag only while it has OnDragOver
    // and that handler leaves the answer at yes.
    TDragMode DragMode() const { return FDragMode; }
    void SetDragMode(TDragMode mode) { FDragMode = mode; }
    bool Dragging() const { return FDragging; }
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;
    // The row that is playing, drawn bold behind a play glyph whatever the selection does; it
    // follows its row through moves and sorts, and a deleted row takes it along. Null: none.
    const TListItem* PlayingItem() const { return FPlaying; }
    void SetPlayingItem(const TListItem* item);
    // Whether the playing row's entry is paused: its glyph is then a pause glyph instead.
    bool PlayingPaused() const { return FPlayingPaused; }
    void SetPlayingPaused(bool paused);

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at);
    void OnMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, const QPoint& at);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PressAt(TListItem* item, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    bool KeyPress(QKeyEvent* event);
    void MoveFocusTo(int index, Qt::KeyboardModifiers modifiers);
    int RowsPerPage() const;
    void ApplyHint();
    void HoverSelect();
    void FitListColumns(TRowStateDelegate* delegate);
    // The view under a point of the screen that takes the drag, with the point in its
    // coordinates; null when there is none.
    TCustomListView* DragTargetAt(const QPoint& global, QPoint& local);
    void BeginDrag();
    void DragMoveTo(const QPoint& global);
    void EndDrag(const QPoint& global, bool cancelled);

    TListItems* FItems;
    TCaptionSort* FSort;
    QListView* FListView;
    QTreeView* FReportView;
    QStackedLayout* FStack;
    TViewStyle FViewStyle = TViewStyle::vsList;
    bool FMultiSelect = true;
    bool FHideSelection = false;
    bool FHotTrack = false;
    bool FShowHint = true;
    bool FPressed = false;
    bool FDoublePress = false;
    QPoint FPressedAt;
    QString FHint;
    TListItem* FAnchor = nullptr;
    // A press on the row that already had the focus: released as a click, it edits the caption
    // unless a double click follows.
    TListItem* FEditCandidate = nullptr;
    QTimer* FEditTimer;
    QTimer* FHoverTimer;
    QPoint FHoverAt;
    TDragMode FDragMode = TDragMode::dmManual;
    bool FDragging = false;
    // A press on a row may become a drag of the view once the mouse travels far enough.
    bool FMayDrag = false;
    // A press on a selected row of a view that drags: a click narrows the selection to it.
    TListItem* FNarrowOnClick = nullptr;
    const TListItem* FPlaying = nullptr;
    bool FPlayingPaused = false;
};
