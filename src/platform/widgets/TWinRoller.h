#pragma once

#include <QToolButton>

class QMainWindow;

// A roll-up button in the menu bar's corner: rolled up, the window shrinks to its menu bar and
// keeps its width; rolled down, it gets its height back.
class TWinRoller : public QToolButton {
    Q_OBJECT
public:
    explicit TWinRoller(QMainWindow* window);

    // A disabled roller is also hidden, however it was disabled (SetEnabled or setEnabled).
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    bool Roller() const { return FRoller; }
    void SetRoller(bool rolled);
    // The height the window gets back when rolled down: its height now while not rolled up.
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
