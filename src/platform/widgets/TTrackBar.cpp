#include "platform/widgets/TTrackBar.h"

#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionSlider>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    setRange(0, 0);
    setSingleStep(KeyStep);
    FitSteps();
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!FQuiet)
            Q_EMIT OnChange();
    });
}

void TTrackBar::SetMin(int min) {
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
    const qint64 range = qint64{maximum()} - minimum();
    setPageStep(static_cast<int>(std::max<qint64>(1, range / 10)));
}

void TTrackBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled() && maximum() > minimum()) {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
        const QPoint at = event->position().toPoint();
        if (!handle.contains(at)) {
            const QRect groove =
                style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
            const int span = groove.width() - handle.width();
            const int offset = at.x() - groove.x() - handle.width() / 2;
            setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), offset, span,
                                                     option.upsideDown));
        }
    }
    QSlider::mousePressEvent(event);
}

void TTrackBar::SetPosition(int position) {
    QScopedValueRollback quiet(FQuiet, true);
    setValue(position);
}
