// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A small square lamp. OnStateChanged fires only when the lit state really changes.
class TAMAdvLed : public QWidget {
    Q_OBJECT
public:
    explicit TAMAdvLed(QWidget* parent = nullptr);

    bool Lit() const { return FLit; }
    void SetLit(bool lit);

    void SetOnColor(const QColor& color);
    void SetOffColor(const QColor& color);

    QSize sizeHint() const override { return {7, 7}; }

Q_SIGNALS:
    void OnStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool FLit = false;
    QColor FOnColor{40, 255, 60};
    QColor FOffColor{Qt::black};
};
