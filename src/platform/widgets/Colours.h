// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QSplitter>

// A colour given as a 24-bit number with blue in the high byte.
inline QColor FromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Colours the bars the splitter has now, which draw with the style's colours otherwise. Each bar
// gets a palette of its own: a style sheet would cascade to every widget in the splitter and, when
// set again, give them back the palettes they had before.
inline void ColourSplitter(QSplitter* splitter, const QColor& colour) {
    for (int i = 1; i < splitter->count(); ++i) {
        QSplitterHandle* bar = splitter->handle(i);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, colour);
        bar->setPalette(palette);
        bar->setAutoFillBackground(true);
    }
}
