// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class TMediaPlayer;

// Opens that supersede each other (Next, Previous, Play of another entry) when commands come
// faster than entries open. An open asked for from the running event loop runs at once, unless
// the events that were queued when the last open ran have not all been handled yet: the command
// is then one of a backlog, and the open is owed to the player instead, replacing the one owed
// before. The owed open runs once that backlog is handled, or as soon as anything reads or
// drives the player. A burst thus moves the rows once per command but opens twice, and what is
// queued behind it is answered without waiting for an open per command. Outside a running event
// loop (the start, a caller driving the handlers itself) every open runs at once. GUI thread
// only.
class TOpenCoalescer : public QObject {
    Q_OBJECT
public:
    // open opens and starts the player's current file (the window's open-and-play); player
    // outlives the coalescer.
    TOpenCoalescer(TMediaPlayer& player, std::function<void()> open);
    // Withdraws an open still owed: nothing is left to run it.
    ~TOpenCoalescer() override;

    // To be called once the player names the file to open: opens it now, or owes the open.
    void Request();

protected:
    bool event(QEvent* event) override;

private:
    void RunNow();

    TMediaPlayer& FPlayer;
    std::function<void()> FOpen;
    // An event posted when an open ran, behind whatever was queued then: until it arrives, the
    // commands handed out are a backlog.
    bool FMarkQueued = false;
};
