// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TImage.h"

#include <QPainter>

// Scales a pixmap to fill a widget that lets mouse events through, and keeps that widget inside a
// panel which draws a bevel around it.
TImage::TImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TImage::SetPicture(const QPixmap& picture) {
    FPicture = picture;
    update();
}

void TImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), FPicture);
}

TPicturePanel::TPicturePanel(QWidget* parent) : QWidget(parent), FPicture(new TImage(this)) {
    setAutoFillBackground(true);
    FPicture->lower();
}

void TPicturePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A child widget paints over its parent, so the picture stops one pixel short of each edge; at
    // full size it would cover the bevel drawn in paintEvent.
    FPicture->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void TPicturePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // A lowered bevel around the picture.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(1, height() - 1, width() - 1, height() - 1);
    painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
}
