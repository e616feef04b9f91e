// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSlider>

#include <functional>

// A horizontal track bar whose OnChange reports the user's moves of the thumb (mouse or keys)
// only: positions and limits set through its own setters stay silent, so the program can follow
// playback without seeking. GUI thread only.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Position() const { return value(); }
    void SetMin(int min);
    // The position is kept between the limits, as a change of a limit may move it.
    void SetMax(int max);
    void SetPosition(int position);

    // What an arrow key moves the thumb by: a few seconds, as the range is in milliseconds; the
    // page keys move it by a tenth of the range.
    static constexpr int KeyStep = 5000;

    // What a pointer resting over the bar shows of the place under it: text(value) names the
    // value a press there would jump to, shown above the bar's own tooltip. Unset, the bar shows
    // its tooltip alone.
    void SetPointerText(std::function<QString(int value)> text) { FPointerText = std::move(text); }
    // The tooltip for a pointer at a point of the bar: the pointer's text, when there is a range
    // to point into, then the bar's own tooltip.
    QString PointerToolTip(const QPoint& at) const;

Q_SIGNALS:
    void OnChange();

protected:
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A press on the groove puts the thumb where it was pressed (and drags from there), instead
    // of stepping towards it a page at a time.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FitSteps();
    // The value whose thumb would be centred at the point.
    int ValueAt(const QPoint& at) const;

    std::function<QString(int)> FPointerText;
    bool FQuiet = false;
};
