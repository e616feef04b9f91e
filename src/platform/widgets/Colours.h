#pragma once

#include <QColor>
#include <QSplitter>

// A colour given as a 24-bit number with blue in the high byte.
inline QColor FromBgr(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Colours the bars of a splitter, which draw with the style's colours otherwise.
inline void ColourSplitter(QSplitter* splitter, const QColor& colour) {
    splitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background-color: %1; }").arg(colour.name()));
}
