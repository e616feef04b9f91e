// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TTrackBar.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

// Reports value changes through one valueChanged handler, which emits OnChange unless FQuiet is
// raised. The bar's own setters raise the flag while they run, so mouse and key moves are reported
// and the setters' changes are not. Presses and tooltips both take their value from ValueAt, so
// the text shown at a point names the value a press there would set.
TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    // The pointer's time follows the pointer while its tooltip is up.
    setMouseTracking(true);
    setRange(0, 0);
    setSingleStep(KeyStep);
    FitSteps();
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!FQuiet)
            Q_EMIT OnChange();
    });
}

void TTrackBar::SetMin(int min) {
    // Raising the minimum above the current value moves the value with it, and the valueChanged
    // that follows must not look like the user's move.
    QScopedValueRollback quiet(FQuiet, true);
    setMinimum(min);
    FitSteps();
}

void TTrackBar::SetMax(int max) {
    QScopedValueRollback quiet(FQuiet, true);
    setMaximum(max);
    FitSteps();
}

void TTrackBar::FitSteps() {
    // Subtracted in 64 bits, as the distance between two int limits can exceed an int.
    const qint64 range = qint64{maximum()} - minimum();
    // A range of 3600000 gives a page of 360000; a range of 5 divides to 0 and is raised to 1, so
    // the page keys still move the thumb.
    setPageStep(static_cast<int>(std::max<qint64>(1, range / 10)));
}

int TTrackBar::ValueAt(const QPoint& at) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int span = groove.width() - handle.width();
    // The offset is where the handle's left edge would be with its centre at the point. With a
    // groove 200 wide from x 0, a handle of 10 and a range of 0 to 1000, x 100 gives offset 95 of
    // span 190, so 500. Offsets beyond either end give that end's limit.
    const int offset = at.x() - groove.x() - handle.width() / 2;
    return QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span, option.upsideDown);
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && maximum() > minimum()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const QPoint at = event->position().toPoint();
        // A press on the handle leaves the value alone, so taking hold of it off centre does not
        // make it jump.
        if (!handle.contains(at))
            setValue(ValueAt(at));
    }
    // Runs after the move, so the base class finds the thumb under the pointer and starts a drag
    // instead of a page step.
    QSlider::mousePressEvent(event);
}

QString TTrackBar::PointerToolTip(const QPoint& at) const {
    if (!FPointerText || maximum() <= minimum())
        return toolTip();
    const QString pointer = FPointerText(ValueAt(at));
    return toolTip().isEmpty() ? pointer : pointer + QLatin1Char('\n') + toolTip();
}

bool TTrackBar::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = PointerToolTip(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        // Handled here, or the base class would go on to show the plain tooltip.
        return true;
    }
    return QSlider::event(event);
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event) {
    // Only follows a tooltip already up; the first one still waits for Qt's ToolTip event.
    if (QToolTip::isVisible() && FPointerText) {
        const QPoint at = event->position().toPoint();
        QToolTip::showText(mapToGlobal(at), PointerToolTip(at), this);
    }
    QSlider::mouseMoveEvent(event);
}

void TTrackBar::SetPosition(int position) {
    QScopedValueRollback quiet(FQuiet, true);
    setValue(position);
}
