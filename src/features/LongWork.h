// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/ProgressGate.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QLabel;
class QWidget;
class TTrayIcon;

// A short note over host, in the style of the progress, gone after ms (or with host).
QLabel* ShowNote(QWidget* host, const QString& text, int ms);

// A load or folder add that may take long. Once it has run for half a second it shows how far
// it has got over the view it fills and in the tray's tooltip, keeps the window painting, and
// stops when the user presses Escape, keeping what was done. While it runs no other input
// reaches the program (a click could edit the very list being filled); the window's close is
// held back and done once the work is over. One runs at a time; GUI thread only.
class TLongWork : public QObject {
    Q_OBJECT
public:
    // what names the work ("Loading", "Adding"); count tells how many entries there are so far;
    // clock gives milliseconds of a monotonic clock (unset: the system's).
    TLongWork(QWidget* host, TTrayIcon* tray, QString what, std::function<std::int64_t()> count,
              std::function<std::int64_t()> clock = {});
    ~TLongWork() override;

    // Called as the work goes on, cheaply; false once the user asked it to stop.
    bool Step();
    bool Cancelled() const { return FCancelled; }
    // Step as the stop request of a folder add made in this work, asked after each entry the
    // walk meets. Usable only while this work lives.
    std::function<bool(std::size_t entriesMet)> KeepWalking() {
        return [this](std::size_t) { return Step(); };
    }

    // Whether long work is under way: handlers that would change what it works on wait.
    static bool Running() { return FRunning > 0; }

    // Called when the work is over and a close was asked for meanwhile.
    std::function<void()> OnCloseHeldBack;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();

    QWidget* FHost;
    TTrayIcon* FTray;
    QString FWhat;
    std::function<std::int64_t()> FCount;
    std::function<std::int64_t()> FClock;
    TProgressGate FGate;
    QLabel* FLabel = nullptr;
    QString FToolTip;
    unsigned FSteps = 0;
    bool FCancelled = false;
    bool FCloseHeldBack = false;
    static inline int FRunning = 0;
};
