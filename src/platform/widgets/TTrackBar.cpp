#include "platform/widgets/TTrackBar.h"

#include <QScopedValueRollback>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setTickPosition(QSlider::NoTicks);
    setRange(0, 0);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!FQuiet)
            Q_EMIT OnChange();
    });
}

void TTrackBar::SetMin(int min) {
    QScopedValueRollback quiet(FQuiet, true);
    setMinimum(min);
}

void TTrackBar::SetMax(int max) {
    QScopedValueRollback quiet(FQuiet, true);
    setMaximum(max);
}

void TTrackBar::SetPosition(int position) {
    QScopedValueRollback quiet(FQuiet, true);
    setValue(position);
}
