// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

// The About dialog's pictures, drawn here so that no outside artwork is needed.

// The dialog's background: the dialog's blue, deepening towards the bottom, with faint rings.
QPixmap AboutBackground(const QSize& size);
// The hidden picture: a kestrel hovering against a dusk sky.
QPixmap KestrelAtDusk(const QSize& size);
