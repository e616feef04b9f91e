// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QWidget;

// Where a window's frame stands on the screen: the place a person sees the window at, which the
// settings keep for it and give back. A window manager frames a window only once it is mapped,
// and Qt knows the frame only from then on, so a place asked for before that (or while the frame
// is still unknown) is kept and made good as soon as the frame is known; until then it is also
// what the window's place reads as, so that a place read and written again stays the same. Where
// the desktop places windows itself (Wayland) the window just stays where it is put. GUI thread
// only.

// The top-left corner of the window's frame: the place last asked for while it waits for the
// frame, else where the window is (its frame included, once Qt knows it).
QPoint FramePosition(const QWidget& window);
// Puts the window's frame's top-left corner at topLeft, now where the frame is known, else once
// the window is framed. window must be a window of its own.
void MoveFrameTo(QWidget& window, const QPoint& topLeft);
