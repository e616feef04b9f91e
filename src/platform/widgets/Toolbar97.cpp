// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Toolbar97.h"

#include "platform/desktop/FramePlacement.h"

#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace {
// Docks lay out toolbars in a row or column, and toolbars move between docks or float in a window
// of their own. A toolbar holds its wanted offset and its visibility; the dock turns these into
// geometry in ArrangeToolbars, which changes to either call again. A grip drag is settled on
// release: DockUnder picks the target, then DockTo or Float detaches, reparents, lays out and
// shows the toolbar again, in that order. Dock and toolbar point at each other, so FDock and the
// dock's list must change together.
constexpr int GripSize = 8;
// Widens the drop area around a dock, so even one of zero thickness can be hit: its catch band is
// then 24 pixels across.
constexpr int DockCatchMargin = 12;
} // namespace

TDock97::TDock97(TDockPosition position, QWidget* parent) : QFrame(parent), FPosition(position) {
    setAutoFillBackground(true);
    SetColor(palette().color(QPalette::Button));
    SetEmptyThickness(0);
}

void TDock97::SetColor(const QColor& color) {
    FColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TDock97::SetEmptyThickness(int thickness) {
    FEmptyThickness = thickness;
    ArrangeToolbars();
}

// The check for a toolbar already held keeps it from being placed twice. A new one goes to the end
// of the list, which decides its place among equal DockPos values.
void TDock97::Attach(TToolbar97* toolbar) {
    if (std::find(FToolbars.begin(), FToolbars.end(), toolbar) == FToolbars.end())
        FToolbars.push_back(toolbar);
    ArrangeToolbars();
}

void TDock97::Detach(TToolbar97* toolbar) {
    FToolbars.erase(std::remove(FToolbars.begin(), FToolbars.end(), toolbar), FToolbars.end());
    ArrangeToolbars();
}

// Hidden toolbars take no room. DockPos is a wish and is not overwritten here: a toolbar pushed
// along by its neighbour returns to its own offset once there is room.
void TDock97::ArrangeToolbars() {
    std::vector<TToolbar97*> shown;
    for (TToolbar97* toolbar : FToolbars)
        if (toolbar->Visible())
            shown.push_back(toolbar);
    // Stable, so toolbars with the same DockPos keep the order in which they were attached.
    std::stable_sort(shown.begin(), shown.end(), [](const TToolbar97* a, const TToolbar97* b) {
        return a->DockPos() < b->DockPos();
    });
    int thickness = shown.empty() ? FEmptyThickness : 0;
    int next = 0;
    for (TToolbar97* toolbar : shown) {
        const QSize size = toolbar->sizeHint();
        // With a first toolbar 200 wide at 0, a second with DockPos 150 lands at 200, while one
        // with DockPos 300 stays at 300 and leaves a gap.
        const int at = std::max(next, toolbar->DockPos());
        if (Horizontal()) {
            toolbar->setGeometry(at, 0, size.width(), size.height());
            next = at + size.width();
            thickness = std::max(thickness, size.height());
        } else {
            toolbar->setGeometry(0, at, size.width(), size.height());
            next = at + size.height();
            thickness = std::max(thickness, size.width());
        }
    }
    if (Horizontal())
        setFixedHeight(thickness);
    else
        setFixedWidth(thickness);
}

// Fixing the thickness in ArrangeToolbars can itself cause a resize and so a second pass; that
// settles, since the thickness comes from the toolbars and not from the dock's size.
void TDock97::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    ArrangeToolbars();
}

TToolbar97::TToolbar97(const QString& caption, QWidget* owner)
    : QFrame(owner), FCaption(caption), FOwner(owner) {
    setAutoFillBackground(true);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Raised);
    setWindowTitle(caption);
    FLayout = new QBoxLayout(QBoxLayout::LeftToRight, this);
    FLayout->setContentsMargins(GripSize + 2, 1, 2, 1);
    FLayout->setSpacing(0);
    SetColor(palette().color(QPalette::Button));
}

void TToolbar97::SetColor(const QColor& color) {
    FColor = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void TToolbar97::AddItem(QWidget* item) {
    item->setParent(this);
    FLayout->addWidget(item);
    if (FDock)
        FDock->ArrangeToolbars();
}

void TToolbar97::Fit() {
    // Drops the layout's cached sizes first, so that the dock reads a fresh sizeHint.
    FLayout->invalidate();
    FLayout->activate();
    if (FDock)
        FDock->ArrangeToolbars();
    else
        adjustSize(); // floating, the toolbar is its own window
}

void TToolbar97::setVisible(bool visible) {
    const bool wasVisible = Visible();
    QFrame::setVisible(visible);
    if (FDock)
        FDock->ArrangeToolbars();
    // Compared with the state before the call, so showing a shown toolbar raises nothing; FMoving
    // silences the brief hide that reparenting causes.
    if (!FMoving && Visible() != wasVisible)
        Q_EMIT OnVisibleChanged();
}

void TToolbar97::SetDockPos(int dockPos) {
    FDockPos = std::max(0, dockPos);
    if (FDock)
        FDock->ArrangeToolbars();
}

int TToolbar97::Left() const {
    if (!FDock)
        return FramePosition(*this).x();
    if (!FDock->Horizontal())
        return 0;
    // The dock does not place a hidden toolbar, so its x() may be stale; the wanted offset is
    // given instead.
    return Visible() ? x() : FDockPos;
}

int TToolbar97::Top() const {
    if (!FDock)
        return FramePosition(*this).y();
    if (FDock->Horizontal())
        return 0;
    return Visible() ? y() : FDockPos;
}

void TToolbar97::SetLeft(int left) {
    if (!FDock)
        MoveFrameTo(*this, {left, FramePosition(*this).y()});
    else if (FDock->Horizontal())
        SetDockPos(left);
}

void TToolbar97::SetTop(int top) {
    if (!FDock)
        MoveFrameTo(*this, {FramePosition(*this).x(), top});
    else if (!FDock->Horizontal())
        SetDockPos(top);
}

void TToolbar97::SetDockableTo(bool top, bool bottom, bool left, bool right) {
    FDockable[int(TDockPosition::Top)] = top;
    FDockable[int(TDockPosition::Bottom)] = bottom;
    FDockable[int(TDockPosition::Left)] = left;
    FDockable[int(TDockPosition::Right)] = right;
}

bool TToolbar97::CanDockAt(TDockPosition position) const {
    return FDockable[int(position)];
}

// Reads FDock, so it must run after FDock is set. The wide margin that keeps items off the grip
// goes to the left in a row and to the top in a column.
void TToolbar97::ApplyOrientation() {
    const bool vertical = FDock && !FDock->Horizontal();
    FLayout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    FLayout->setContentsMargins(vertical ? 1 : GripSize + 2, vertical ? GripSize + 2 : 1, 1, 1);
    FLayout->activate();
    adjustSize();
}

// The dock must not be null. Docking again at the same dock is allowed: the toolbar leaves the
// list and joins at its end, with the new offset.
void TToolbar97::DockTo(TDock97* dock, int dockPos) {
    const bool wasVisible = Visible();
    TDock97* old = FDock;
    if (old)
        old->Detach(this);
    FDock = dock;
    FDockPos = std::max(0, dockPos);
    FMoving = true;
    setParent(dock, Qt::Widget);
    FMoving = false;
    ApplyOrientation();
    // The base call skips the override, so no signal is raised and nothing is arranged before the
    // toolbar is attached.
    QFrame::setVisible(wasVisible);
    // Comes after the orientation and visibility are settled, because attaching arranges the dock
    // from both.
    dock->Attach(this);
    Q_EMIT OnDockChanged();
}

void TToolbar97::Float(const QPoint& globalTopLeft) {
    const bool wasVisible = Visible();
    if (FDock)
        FDock->Detach(this);
    // Cleared before ApplyOrientation, which then lays the items out in a row, and before
    // MoveFrameTo, which applies to a floating window.
    FDock = nullptr;
    // Owned by the main window, so it stays above it, closes with it and has no taskbar entry. A
    // tool window with a title to drag it by and no buttons: a toolbar is hidden from the
    // Toolbar menu, and Qt asks the window manager for no close box (X11's Motif hints).
    FMoving = true;
    setParent(FOwner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FMoving = false;
    ApplyOrientation();
    if (FCanPlaceWindows)
        MoveFrameTo(*this, globalTopLeft);
    QFrame::setVisible(wasVisible);
    Q_EMIT OnDockChanged();
}

QSize TToolbar97::sizeHint() const {
    return FLayout->sizeHint();
}

bool TToolbar97::OnGrip(const QPoint& local) const {
    const bool vertical = FDock && !FDock->Horizontal();
    return vertical ? local.y() < GripSize + 2 : local.x() < GripSize + 2;
}

TDock97* TToolbar97::DockUnder(const QPoint& global) const {
    // Where the catch areas of two docks overlap, as near a corner, the earlier one in FDockSites
    // wins.
    for (TDock97* dock : FDockSites) {
        if (!dock->isVisible() || !CanDockAt(dock->Position()))
            continue;
        const QRect area(dock->mapToGlobal(QPoint(0, 0)), dock->size());
        if (area.adjusted(-DockCatchMargin, -DockCatchMargin, DockCatchMargin, DockCatchMargin)
                .contains(global))
            return dock;
    }
    return nullptr;
}

void TToolbar97::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the grip starts a drag. The toolbar stays put until the release; the
    // cursor alone shows the drag.
    FDragging = event->button() == Qt::LeftButton && OnGrip(event->position().toPoint());
    if (FDragging)
        setCursor(Qt::SizeAllCursor);
    QFrame::mousePressEvent(event);
}

void TToolbar97::mouseReleaseEvent(QMouseEvent* event) {
    if (!FDragging) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    FDragging = false;
    unsetCursor();
    const QPoint global = event->globalPosition().toPoint();
    if (rect().contains(event->position().toPoint()))
        return; // released where it was picked up: a click on the grip moves nothing
    // The pointer's screen position is known only relative to a window the desktop placed
    // where it chose; for a floating toolbar that says nothing about where the docks are.
    if (Floating() && !FCanPlaceWindows)
        return;
    if (TDock97* dock = DockUnder(global)) {
        const QPoint inDock = dock->mapFromGlobal(global);
        DockTo(dock, dock->Horizontal() ? inDock.x() : inDock.y());
    } else {
        Float(global);
    }
}

void TToolbar97::contextMenuEvent(QContextMenuEvent* event) {
    if (!OnGrip(event->pos())) {
        QFrame::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    // Indexed by the dock's position, so the order must match TDockPosition.
    static const char* const names[] = {QT_TR_NOOP("Dock at Top"), QT_TR_NOOP("Dock at Bottom"),
                                        QT_TR_NOOP("Dock at Left"), QT_TR_NOOP("Dock at Right")};
    for (TDock97* dock : FDockSites) {
        if (dock == FDock || !CanDockAt(dock->Position()))
            continue;
        menu.addAction(tr(names[int(dock->Position())]), [this, dock] { DockTo(dock, 0); });
    }
    // Capturing the event is sound because exec returns only after the menu has closed, while the
    // event is still alive.
    if (FDock)
        menu.addAction(tr("Float"), [this, event] { Float(event->globalPos()); });
    menu.exec(event->globalPos());
}

void TToolbar97::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const bool vertical = FDock && !FDock->Horizontal();
    const QColor light = FColor.lighter(150);
    const QColor dark = FColor.darker(160);
    // Two raised ridges, the familiar look of a handle that can be grabbed.
    for (int ridge = 0; ridge < 2; ++ridge) {
        // The ridges start at 3 and 6 and are two pixels thick, so they stay inside the 10-pixel
        // grip margin.
        const int at = 3 + ridge * 3;
        if (vertical) {
            painter.setPen(light);
            painter.drawLine(3, at, width() - 4, at);
            painter.setPen(dark);
            painter.drawLine(3, at + 1, width() - 4, at + 1);
        } else {
            painter.setPen(light);
            painter.drawLine(at, 3, at, height() - 4);
            painter.setPen(dark);
            painter.drawLine(at + 1, 3, at + 1, height() - 4);
        }
    }
}
