// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/ProgressGate.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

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

    // What an entry that ends during this work starts in place of Next (a load or drop gives the
    // start it makes when done); unset: Next on the rows as they stand.
    void SetStartOnEnd(std::function<void()> start) { FStartOnEnd = std::move(start); }
    // Whether an entry was opened while this work ran: the work then leaves that one playing
    // instead of making its own start.
    bool EntryOpened() const { return FEntryOpened; }
    // Tells every work under way that an entry was opened; does nothing when none runs.
    static void NoteEntryOpened();
    // An entry ended during long work: runs the start the innermost work under way gave, or
    // next when it gave none. Returns false, running nothing, when no work is under way.
    static bool FollowEnd(const std::function<void()>& next);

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
    std::function<void()> FStartOnEnd;
    bool FEntryOpened = false;
    // The work this one runs inside of, if any; works end in the reverse order they start.
    TLongWork* FOuter = nullptr;
    static inline int FRunning = 0;
    static inline TLongWork* FInnermost = nullptr;
};
