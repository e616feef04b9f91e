// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AboutPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

// A new QPixmap holds undefined pixels, so the gradient fill over the whole rectangle has to come
// before the rings.
QPixmap AboutBackground(const QSize& size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient depth(0, 0, 0, size.height());
    depth.setColorAt(0.0, QColor(0, 128, 192));
    depth.setColorAt(1.0, QColor(0, 70, 125));
    painter.fillRect(pixmap.rect(), depth);
    painter.setPen(QPen(QColor(255, 255, 255, 28), 2));
    // The rings share a centre 20 right of and 30 below the bottom-right corner, so only arcs
    // show. The corner is about 36 from that centre, so the first radius, 40, just reaches the
    // picture. A width of 100 gives radii 40, 78, 116, 154 and 192.
    for (int r = 40; r < size.width() * 2; r += 38)
        painter.drawEllipse(QPoint(size.width() + 20, size.height() + 30), r, r);
    return pixmap;
}

QPixmap KestrelAtDusk(const QSize& size) {
    const qreal w = size.width();
    const qreal h = size.height();
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0.0, QColor(40, 30, 90));
    sky.setColorAt(0.55, QColor(200, 90, 80));
    sky.setColorAt(1.0, QColor(250, 190, 90));
    painter.fillRect(pixmap.rect(), sky);

    // Gradient and ellipse share centre and radius, and the last stop is fully transparent, so the
    // glow fades out with no visible rim.
    QRadialGradient sun(QPointF(w * 0.72, h * 0.78), h * 0.35);
    sun.setColorAt(0.0, QColor(255, 240, 180));
    sun.setColorAt(0.4, QColor(255, 210, 120, 200));
    sun.setColorAt(1.0, QColor(255, 210, 120, 0));
    painter.setBrush(sun);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(w * 0.72, h * 0.78), h * 0.35, h * 0.35);

    // Hills along the bottom.
    QPainterPath hills(QPointF(0, h));
    hills.lineTo(0, h * 0.86);
    hills.cubicTo(w * 0.25, h * 0.78, w * 0.45, h * 0.95, w * 0.7, h * 0.84);
    hills.cubicTo(w * 0.85, h * 0.79, w * 0.95, h * 0.86, w, h * 0.83);
    hills.lineTo(w, h);
    // Painted after the sun, so the hills cover its lower part.
    painter.setBrush(QColor(35, 25, 45));
    painter.drawPath(hills);

    // The kestrel, hovering: spread pointed wings, a fanned tail, a small head.
    const QPointF body(w * 0.38, h * 0.38);
    // Length of one wing, taken from the width alone so the bird keeps its proportions: at width
    // 400 it is 88, and the tips lie at x 64 and 240.
    const qreal span = w * 0.22;
    QPainterPath bird;
    bird.moveTo(body);
    bird.quadTo(body + QPointF(-span * 0.5, -span * 0.35), body + QPointF(-span, -span * 0.12));
    bird.quadTo(body + QPointF(-span * 0.5, -span * 0.05),
                body + QPointF(-span * 0.12, span * 0.1));
    bird.lineTo(body + QPointF(-span * 0.1, span * 0.45));
    bird.lineTo(body + QPointF(span * 0.1, span * 0.45));
    bird.lineTo(body + QPointF(span * 0.12, span * 0.1));
    bird.quadTo(body + QPointF(span * 0.5, -span * 0.05), body + QPointF(span, -span * 0.12));
    bird.quadTo(body + QPointF(span * 0.5, -span * 0.35), body);
    painter.setBrush(QColor(30, 20, 30));
    painter.drawPath(bird);
    // Overlaps the point where the wings meet, joining the head to the body.
    painter.drawEllipse(body + QPointF(0, -span * 0.06), span * 0.07, span * 0.08);
    return pixmap;
}
