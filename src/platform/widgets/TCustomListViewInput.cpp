// SPDX-License-Identifier: GPL-3.0-or-later
// What a person does to a view: presses, clicks and drags of the mouse, keys that move the focus
// and the selection, hot tracking, and the in-place editing of captions.
#include "platform/widgets/TCustomListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

void TCustomListView::PressAt(TListItem* item, Qt::MouseButton button,
                              Qt::KeyboardModifiers modifiers) {
    const bool ctrl = FMultiSelect && (modifiers & Qt::ControlModifier);
    const bool shift = FMultiSelect && (modifiers & Qt::ShiftModifier);
    if (!item) {
        if (!ctrl && !shift && button == Qt::LeftButton)
            FItems->ClearSelection();
        return;
    }
    if (FDragMode == TDragMode::dmAutomatic && button == Qt::LeftButton && !ctrl && !shift &&
        item->Selected()) {
        // The selection may be about to be dragged: it is narrowed to this row only when the
        // press turns out to be a click.
        FNarrowOnClick = item;
        FItems->SetFocused(item);
        return;
    }
    if (shift && FAnchor) {
        FItems->SelectRange(FAnchor->Index(), item->Index(), ctrl);
    } else if (ctrl) {
        item->SetSelected(!item->Selected());
        FAnchor = item;
    } else if (button == Qt::LeftButton || !item->Selected()) {
        // A right click on a selected row keeps the selection for the menu that follows.
        FItems->ClearSelection();
        item->SetSelected(true);
        FAnchor = item;
    }
    FItems->SetFocused(item);
}

bool TCustomListView::eventFilter(QObject* watched, QEvent* event) {
    QAbstractItemView* view = CurrentView();
    if (watched == view->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = view->viewport()->mapTo(this, mouse->position().toPoint());
            view->setFocus(Qt::MouseFocusReason);
            TListItem* hit = GetItemAt(at);
            FEditTimer->stop();
            FNarrowOnClick = nullptr;
            FEditCandidate =
                event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton &&
                        mouse->modifiers() == Qt::NoModifier && hit && hit == FItems->Focused()
                    ? hit
                    : nullptr;
            PressAt(hit, mouse->button(), mouse->modifiers());
            FPressed = mouse->button() == Qt::LeftButton;
            FMayDrag = FDragMode == TDragMode::dmAutomatic && hit && FPressed &&
                       event->type() == QEvent::MouseButtonPress;
            FPressedAt = at;
            Q_EMIT OnMouseDown(mouse->button(), mouse->modifiers(), at);
            FDoublePress = event->type() == QEvent::MouseButtonDblClick;
            // With hot tracking the first click already activated the row: a double click is
            // that one activation, not a second and a third.
            if (FDoublePress && mouse->button() == Qt::LeftButton && !FHotTrack)
                Q_EMIT OnDblClick();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = view->viewport()->mapTo(this, mouse->position().toPoint());
            if (FDragging && mouse->button() == Qt::LeftButton)
                EndDrag(mouse->globalPosition().toPoint(), false);
            FMayDrag = false;
            // A press that travelled before its release was a drag, not a click.
            // The second press of a double click gives no click of its own either.
            const bool click =
                FPressed && !FDoublePress && mouse->button() == Qt::LeftButton &&
                (at - FPressedAt).manhattanLength() < QApplication::startDragDistance();
            if (click && FNarrowOnClick && GetItemAt(at) == FNarrowOnClick) {
                FItems->ClearSelection();
                FNarrowOnClick->SetSelected(true);
                FAnchor = FNarrowOnClick;
            }
            FNarrowOnClick = nullptr;
            FPressed = false;
            FDoublePress = false;
            // A click that activates the row (hot tracking) never starts a rename as well.
            if (click && !FHotTrack && FEditCandidate && GetItemAt(at) == FEditCandidate &&
                !ReadOnly())
                FEditTimer->start();
            Q_EMIT OnMouseUp(mouse->button(), mouse->modifiers(), at);
            if (click)
                Q_EMIT OnClick();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = view->viewport()->mapTo(this, mouse->position().toPoint());
            if (FMayDrag && !FDragging && FPressed && (mouse->buttons() & Qt::LeftButton) &&
                (at - FPressedAt).manhattanLength() >= QApplication::startDragDistance())
                BeginDrag();
            if (FDragging)
                DragMoveTo(mouse->globalPosition().toPoint());
            if (FHotTrack && mouse->buttons() == Qt::NoButton) {
                FHoverAt = at;
                FHoverTimer->start();
            }
            Q_EMIT OnMouseMove(mouse->buttons(), mouse->modifiers(), at);
            return false;
        }
        case QEvent::Leave:
            FHoverTimer->stop();
            return false;
        default:
            return false;
        }
    }
    if (watched == view && event->type() == QEvent::KeyPress) {
        if (FDragging && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            EndDrag({}, true);
            return true;
        }
        return KeyPress(static_cast<QKeyEvent*>(event));
    }
    return false;
}

int TCustomListView::RowsPerPage() const {
    QAbstractItemView* view = CurrentView();
    const int rowHeight = std::max(1, view->sizeHintForRow(0));
    return std::max(1, view->viewport()->height() / rowHeight - 1);
}

void TCustomListView::MoveFocusTo(int index, Qt::KeyboardModifiers modifiers) {
    if (FItems->Count() == 0)
        return;
    TListItem* item = FItems->Item(std::clamp(index, 0, FItems->Count() - 1));
    if (FMultiSelect && (modifiers & Qt::ShiftModifier) && FAnchor) {
        FItems->SelectRange(FAnchor->Index(), item->Index(), false);
    } else if (!(FMultiSelect && (modifiers & Qt::ControlModifier))) {
        FItems->ClearSelection();
        item->SetSelected(true);
        FAnchor = item;
    }
    FItems->SetFocused(item);
    ScrollIntoView(item);
}

bool TCustomListView::KeyPress(QKeyEvent* event) {
    const TListItem* focused = FItems->Focused();
    const int at = focused ? focused->Index() : -1;
    const int last = FItems->Count() - 1;
    const Qt::KeyboardModifiers mods = event->modifiers();
    switch (event->key()) {
    case Qt::Key_Up:
        MoveFocusTo(at < 0 ? 0 : at - 1, mods);
        return true;
    case Qt::Key_Down:
        MoveFocusTo(at + 1, mods);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (FViewStyle == TViewStyle::vsReport)
            return false;
        // Sideways in a flowing list means the row beside this one in the next column.
        QAbstractItemView* view = CurrentView();
        const QRect here = at < 0 ? QRect() : view->visualRect(FItems->index(at, 0));
        const int step = event->key() == Qt::Key_Left ? -here.width() : here.width();
        const QModelIndex next = view->indexAt(here.center() + QPoint(step, 0));
        if (next.isValid())
            MoveFocusTo(next.row(), mods);
        else
            MoveFocusTo(event->key() == Qt::Key_Left ? 0 : last, mods);
        return true;
    }
    case Qt::Key_Home:
        MoveFocusTo(0, mods);
        return true;
    case Qt::Key_End:
        MoveFocusTo(last, mods);
        return true;
    case Qt::Key_PageUp:
        MoveFocusTo(at - RowsPerPage(), mods);
        return true;
    case Qt::Key_PageDown:
        MoveFocusTo(at + RowsPerPage(), mods);
        return true;
    case Qt::Key_Space:
        if (FItems->Focused()) {
            TListItem* item = FItems->Focused();
            item->SetSelected((mods & Qt::ControlModifier) ? !item->Selected() : true);
        }
        return true;
    case Qt::Key_A:
        if ((mods & Qt::ControlModifier) && FMultiSelect) {
            FItems->SelectAll();
            return true;
        }
        return false;
    default:
        return false;
    }
}

void TCustomListView::SetHotTrack(bool hotTrack) {
    FHotTrack = hotTrack;
    if (!hotTrack)
        FHoverTimer->stop();
}

// The row under a resting pointer becomes the one selected and focused row, as a plain click
// would make it, without the click.
void TCustomListView::HoverSelect() {
    TListItem* item = GetItemAt(FHoverAt);
    if (!FHotTrack || !item || !CurrentView()->viewport()->underMouse())
        return;
    if (item->Selected() && FItems->SelCount() == 1 && item->Focused())
        return;
    PressAt(item, Qt::LeftButton, Qt::NoModifier);
}

void TCustomListView::EditCaption(const TListItem* item) {
    if (!item || ReadOnly())
        return;
    QAbstractItemView* view = CurrentView();
    view->setFocus(Qt::OtherFocusReason);
    const QModelIndex index = FItems->index(item->Index(), 0);
    view->scrollTo(index);
    view->edit(index);
}
