// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/app/TApplication.h"

#include <QObject>

// Connects a signal to a handler of receiver that is entered through the one error guard. The
// handler takes the signal's arguments it names, leading ones first, as a Qt slot does.
template <typename Sender, typename Signal, typename Receiver, typename... Args>
void On(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)(Args...)) {
    QObject::connect(sender, signal, receiver, [receiver, handler](Args... args) {
        Guarded([&] { (receiver->*handler)(args...); });
    });
}
