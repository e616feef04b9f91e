// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

class QMainWindow;

// A roll-up button in the menu bar's corner: rolled up, the window shrinks to its menu bar and
// keeps its width; rolled down, it gets its height back.
class TWinRoller : public QToolButton {
    Q_OBJECT
    // Rolled up; the settings file sets it like any other option.
    Q_PROPERTY(bool Roller READ Roller WRITE SetRoller)
public:
    explicit TWinRoller(QMainWindow* window);

    // A disabled roller is also hidden, however it was disabled (SetEnabled or setEnabled).
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    bool Roller() const { return FRoller; }
    // Rolling up or down again is harmless; neither changes the window's width.
    void SetRoller(bool rolled);
    // The window's height when rolled down: its present height, or while rolled up the height
    // it gets back. What a caller keeps as the window's height, since the rolled-up height is
    // only the menu bar's.
    int NormalHeight() const;

    // Repaints the button, for callers that changed what stands around it (the caption).
    void Redraw() { update(); }

protected:
    void changeEvent(QEvent* event) override;

private:
    QMainWindow* FWindow;
    bool FRoller = false;
    int FNormalHeight = 0;
};
