// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

// What a window asks of the window manager beyond Qt's window flags: to be kept off the taskbar,
// the desktop's _NET_WM_STATE_SKIP_TASKBAR, which none of Qt's window flags asks for. The
// state is written to the window before each time it is mapped, as the desktop's standard says it
// is read then, and Qt adds its own states to it; it is also sent to the window manager at each
// show and at a change while the window is on screen, as a mapped window's state is the window
// manager's to change. Only X11 has such a state; elsewhere (Wayland) nothing is done.
// GUI thread only.
class TWindowHints : public QObject {
    Q_OBJECT
public:
    // The hints of window, made on first use; they live as long as the window.
    static TWindowHints& Of(QWidget& window);

    // Whether the window asks to be kept off the taskbar; off until set.
    bool SkipTaskbar() const { return FSkipTaskbar; }
    // Asks for it, or no longer: for the window's next show, and at once while it is on screen.
    void SetSkipTaskbar(bool skip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TWindowHints(QWidget& window);
    // Writes the state to the window's property; for a window that is not mapped yet.
    void WriteProperties();
    // Asks the window manager to change the taskbar state of the window on screen.
    void SendTaskbarState();

    QWidget& FWindow;
    bool FSkipTaskbar = false;
};
