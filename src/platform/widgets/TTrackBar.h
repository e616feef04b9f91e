#pragma once

#include <QSlider>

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

Q_SIGNALS:
    void OnChange();

protected:
    // A press on the groove puts the thumb where it was pressed (and drags from there), instead
    // of stepping towards it a page at a time.
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FitSteps();

    bool FQuiet = false;
};
