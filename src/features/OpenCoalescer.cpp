// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/OpenCoalescer.h"

#include "core/media/TMediaPlayer.h"
#include "platform/app/GuardedConnect.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <utility>

namespace {

const QEvent::Type BacklogMark = static_cast<QEvent::Type>(QEvent::registerEventType());

// Whether the program's event loop hands out what runs now: only then can a backlog of
// commands be queued behind it. Before the loop runs (the start) or without one (a caller
// driving handlers itself), each command runs in its caller's order.
bool InEventLoop() {
    return QThread::currentThread()->loopLevel() > 0;
}

} // namespace

TOpenCoalescer::TOpenCoalescer(TMediaPlayer& player, std::function<void()> open)
    : FPlayer(player), FOpen(std::move(open)) {}

TOpenCoalescer::~TOpenCoalescer() {
    if (FPlayer.OpenOwed())
        FPlayer.OweOpen(nullptr);
}

void TOpenCoalescer::Request() {
    if (FMarkQueued && InEventLoop()) {
        FPlayer.OweOpen([this] { RunNow(); });
        return;
    }
    RunNow();
}

void TOpenCoalescer::RunNow() {
    // Behind whatever is queued now: the commands handed out before it are the backlog.
    if (!FMarkQueued && InEventLoop()) {
        FMarkQueued = true;
        QCoreApplication::postEvent(this, new QEvent(BacklogMark));
    }
    FOpen();
}

bool TOpenCoalescer::event(QEvent* event) {
    if (event->type() != BacklogMark)
        return QObject::event(event);
    FMarkQueued = false;
    // The backlog is handled: its last open runs now, and marks the backlog of its own.
    Guarded([this] { FPlayer.Settle(); });
    return true;
}
