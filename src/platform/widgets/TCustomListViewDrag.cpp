// SPDX-License-Identifier: GPL-3.0-or-later
// Dragging a view onto another control of the program: the source follows the mouse itself
// (the press gave it the mouse), asks the control under the pointer whether it takes the drag,
// and tells both ends when the button is released.
#include "platform/widgets/TCustomListView.h"

#include <QApplication>
#include <QPointer>

TCustomListView* TCustomListView::DragTargetAt(const QPoint& global, QPoint& local) {
    for (QWidget* widget = QApplication::widgetAt(global); widget;
         widget = widget->parentWidget()) {
        auto* view = qobject_cast<TCustomListView*>(widget);
        if (!view)
            continue;
        if (!view->OnDragOver)
            return nullptr;
        local = view->mapFromGlobal(global);
        bool accept = true;
        view->OnDragOver(this, local.x(), local.y(), accept);
        return accept ? view : nullptr;
    }
    return nullptr;
}

void TCustomListView::BeginDrag() {
    FDragging = true;
    QGuiApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

void TCustomListView::DragMoveTo(const QPoint& global) {
    QPoint local;
    const bool taken = DragTargetAt(global, local) != nullptr;
    QGuiApplication::changeOverrideCursor(taken ? Qt::DragCopyCursor : Qt::ForbiddenCursor);
}

// The drag is over before the handlers run, so whatever they do (an error box, a new drag)
// starts from a view at rest with the normal pointer.
void TCustomListView::EndDrag(const QPoint& global, bool cancelled) {
    FDragging = false;
    FMayDrag = false;
    if (cancelled)
        FPressed = false;
    QGuiApplication::restoreOverrideCursor();
    QPoint local;
    const QPointer<TCustomListView> target = cancelled ? nullptr : DragTargetAt(global, local);
    const QPointer<TCustomListView> self(this);
    if (target && target->OnDragDrop)
        target->OnDragDrop(this, local.x(), local.y());
    if (!self || !OnEndDrag)
        return;
    if (target)
        OnEndDrag(target.data(), local.x(), local.y());
    else
        OnEndDrag(nullptr, 0, 0);
}
