// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TAMAdvLed.h"

#include <QPainter>

TAMAdvLed::TAMAdvLed(QWidget* parent) : QWidget(parent) {
    // In a constructor this calls the class's own sizeHint, 7 by 7, even if a derived class
    // overrides it.
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TAMAdvLed::SetLit(bool lit) {
    if (lit == FLit)
        return;
    // Set before the signal, so a slot that asks Lit() gets the new state.
    FLit = lit;
    update();
    Q_EMIT OnStateChanged();
}

void TAMAdvLed::SetOnColor(const QColor& color) {
    FOnColor = color;
    update();
}

void TAMAdvLed::SetOffColor(const QColor& color) {
    FOffColor = color;
    update();
}

void TAMAdvLed::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel outline reaches one pixel beyond its rectangle at right and bottom, so 6 by 6
    // fills the 7 by 7 widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(box, FLit ? FOnColor : FOffColor);
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(box);
    if (FLit) {
        // A small highlight makes a lit lamp read as light, not as a coloured square.
        painter.fillRect(QRect(box.left() + 1, box.top() + 1, 2, 2), FOnColor.lighter(160));
    }
}
