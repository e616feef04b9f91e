// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A dot-matrix display of a few character cells on one line (5 x 7 dots a character). A caption
// longer than the cells, such as "100%", is set in narrow glyphs so that it still fits.
class TLCDLabel : public QWidget {
    Q_OBJECT
public:
    explicit TLCDLabel(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);

    int CharCount() const { return FCharCount; }
    void SetCharCount(int count);

    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show);

    void SetBackground(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ApplyHint();

    QString FCaption;
    int FCharCount = 3;
    QString FHint;
    bool FShowHint = false;
    QColor FBackground{106, 174, 215};
    QColor FDotOn{10, 20, 60};
};
