// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Glyphs.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Each measure is a fraction of size, so one drawing serves every size: at 48 the rim is 48 / 24 =
// 2 pixels wide and the disc stands 1.92 pixels in from the edge, which leaves room for the rim's
// outer half.
QPixmap DrawIcon(int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's pixels are undefined; without this the corners around the disc could show
    // anything.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient disc(0, 0, 0, s);
    disc.setColorAt(0, QColor(150, 205, 240));
    disc.setColorAt(1, QColor(40, 100, 170));
    painter.setBrush(disc);
    painter.setPen(QPen(QColor(20, 50, 90), s / 24));
    painter.drawEllipse(QRectF(s * 0.04, s * 0.04, s * 0.92, s * 0.92));
    // A play triangle: what the program is for, readable at 16 pixels.
    QPainterPath triangle;
    triangle.moveTo(s * 0.38, s * 0.26);
    triangle.lineTo(s * 0.76, s * 0.5);
    triangle.lineTo(s * 0.38, s * 0.74);
    triangle.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(triangle);
    return pixmap;
}

} // namespace

QIcon KestrovaIcon() {
    QIcon icon;
    // Each size is drawn afresh, not scaled from another, so edges stay sharp.
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(DrawIcon(size));
    return icon;
}

QIcon ThemeGlyph(const char* themeName, QStyle::StandardPixmap fallback) {
    const QString name = QString::fromLatin1(themeName);
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QApplication::style()->standardIcon(fallback);
}

QPixmap BackgroundPicture() {
    // Needs no transparent fill first: the opaque sheen covers the whole square.
    QPixmap pixmap(64, 64);
    QPainter painter(&pixmap);
    QLinearGradient sheen(0, 0, 0, 64);
    sheen.setColorAt(0.0, QColor(150, 200, 232));
    sheen.setColorAt(0.45, QColor(106, 174, 215));
    sheen.setColorAt(1.0, QColor(70, 130, 180));
    painter.fillRect(pixmap.rect(), sheen);
    return pixmap;
}
