// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <cstdint>

// A top-level window of the program's own that the video sink draws into, so a picture never
// opens a window the renderer titles. Its owner sets the title, shows it for media with a
// picture and hides it for the rest; closed by the person, it hides and raises Closed.
class TVideoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TVideoWindow(QWidget* parent = nullptr);

    // The native window for MediaDevice::SetVideoWindow; it exists from here on, shown or not.
    std::uintptr_t NativeHandle();

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The sink paints every pixel; Qt must not paint over it.
    QPaintEngine* paintEngine() const override { return nullptr; }
};
