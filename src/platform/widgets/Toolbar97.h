// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>
#include <QPoint>

#include <vector>

class QBoxLayout;
class TToolbar97;

enum class TDockPosition { Top, Bottom, Left, Right };

// A strip along one side of the window that holds toolbars side by side. Its thickness follows
// the toolbars it holds; with none visible it keeps its designed empty thickness.
class TDock97 : public QFrame {
    Q_OBJECT
public:
    TDock97(TDockPosition position, QWidget* parent = nullptr);

    TDockPosition Position() const { return FPosition; }
    bool Horizontal() const {
        return FPosition == TDockPosition::Top || FPosition == TDockPosition::Bottom;
    }

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    void SetEmptyThickness(int thickness);

    const std::vector<TToolbar97*>& Toolbars() const { return FToolbars; }

    // Places the docked toolbars by their DockPos, in order, none overlapping the one before.
    void ArrangeToolbars();

private:
    friend class TToolbar97;
    void Attach(TToolbar97* toolbar);
    void Detach(TToolbar97* toolbar);
    void resizeEvent(QResizeEvent* event) override;

    TDockPosition FPosition;
    QColor FColor;
    int FEmptyThickness = 0;
    std::vector<TToolbar97*> FToolbars;
};

// A toolbar with a grip: dragged by its grip it moves to the dock under the pointer, or floats
// in a small window of its own when no dock is there. The grip's menu offers the same moves.
class TToolbar97 : public QFrame {
    Q_OBJECT
public:
    TToolbar97(const QString& caption, QWidget* owner);

    QString Caption() const { return FCaption; }

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

    void AddItem(QWidget* item);
    // Sizes the toolbar to its items again after they changed size: its dock re-arranges, a
    // floating toolbar's window fits it.
    void Fit();

    // Visibility of the toolbar itself, whatever the window's state. Every way of showing or
    // hiding it (SetVisible, setVisible, show, hide, a window manager's close of a floating one)
    // re-arranges its dock, so the dock never keeps room for a hidden toolbar, and raises
    // OnVisibleChanged when it changed; moving to another dock or floating keeps it.
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }
    void setVisible(bool visible) override;

    TDock97* DockedTo() const { return FDock; }
    bool Floating() const { return FDock == nullptr; }
    void DockTo(TDock97* dock, int dockPos);
    void Float(const QPoint& globalTopLeft);

    // Offset along the dock (Left in a horizontal dock, Top in a vertical one).
    int DockPos() const { return FDockPos; }
    void SetDockPos(int dockPos);

    // Left and Top as the settings keep them. Floating, they are the position of the toolbar's
    // window's frame on the screen (FramePosition). Docked, the offset along the dock is the
    // DockPos (read as where the dock placed the toolbar while it is shown, so toolbars side by
    // side keep their order) and the offset across the dock is 0, since a dock holds one row:
    // setting it does nothing.
    int Left() const;
    int Top() const;
    void SetLeft(int left);
    void SetTop(int top);

    // The docks the user may move this toolbar to, and which sides are refused.
    void SetDockSites(std::vector<TDock97*> docks) { FDockSites = std::move(docks); }
    void SetDockableTo(bool top, bool bottom, bool left, bool right);
    bool CanDockAt(TDockPosition position) const;

    QSize sizeHint() const override;

    // Whether the desktop lets the program place windows. Where it does not (Wayland), a floating
    // toolbar's position is unknown, so dragging it by its grip moves or docks nothing: its grip's
    // menu docks it, and floating leaves the place to the desktop.
    void SetCanPlaceWindows(bool can) { FCanPlaceWindows = can; }
    bool CanPlaceWindows() const { return FCanPlaceWindows; }

Q_SIGNALS:
    // Raised after the toolbar moved to another dock or began or ended floating.
    void OnDockChanged();
    // Raised after the toolbar was shown or hidden, by whatever means.
    void OnVisibleChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool OnGrip(const QPoint& local) const;
    void ApplyOrientation();
    TDock97* DockUnder(const QPoint& global) const;
    bool FCanPlaceWindows = true;
    // Set while the toolbar changes its parent, which hides it for a moment.
    bool FMoving = false;

    QString FCaption;
    QColor FColor;
    QWidget* FOwner;
    TDock97* FDock = nullptr;
    int FDockPos = 0;
    bool FDragging = false;
    bool FDockable[4] = {true, true, true, true};
    QBoxLayout* FLayout;
    std::vector<TDock97*> FDockSites;
};
