// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FramePlacement.h"

#include <QEvent>
#include <QWidget>

#include <optional>

namespace {

const QString PlacementName = QStringLiteral("TFramePlacement");

// The place a window waits to have its frame put at, kept beside it while it waits.
class TFramePlacement : public QObject {
public:
    explicit TFramePlacement(QWidget& window) : QObject(&window), FWindow(window) {
        setObjectName(PlacementName);
        window.installEventFilter(this);
    }

    static TFramePlacement* Find(const QWidget& window) {
        return window.findChild<TFramePlacement*>(PlacementName, Qt::FindDirectChildrenOnly);
    }

    std::optional<QPoint> Wanted;

    // Makes the wanted place good once the window is on screen with a frame Qt knows.
    void Settle() {
        if (!Wanted || !FWindow.isWindow() || !FWindow.isVisible())
            return;
        const QRect frame = FWindow.frameGeometry();
        if (frame == FWindow.geometry())
            return; // not framed yet, or the frame not known yet
        if (frame.topLeft() != *Wanted)
            FWindow.move(*Wanted);
        Wanted.reset();
    }

protected:
    // Qt learns the frame from the window manager's answers to the map: the window's first
    // moves, resizes and paints after it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &FWindow && Wanted) {
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
                Settle();
                break;
            default:
                break;
            }
        }
        return false;
    }

private:
    QWidget& FWindow;
};

} // namespace

QPoint FramePosition(const QWidget& window) {
    if (const TFramePlacement* placement = TFramePlacement::Find(window))
        if (placement->Wanted && window.isWindow())
            return *placement->Wanted;
    return window.pos();
}

void MoveFrameTo(QWidget& window, const QPoint& topLeft) {
    TFramePlacement* placement = TFramePlacement::Find(window);
    if (!placement)
        placement = new TFramePlacement(window);
    placement->Wanted = topLeft;
    // Qt takes a place asked for before the frame is known as the frame's; the window manager
    // may still put the window itself there, which the frame's arrival then mends.
    window.move(topLeft);
    placement->Settle();
}
