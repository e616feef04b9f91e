// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TVideoWindow.h"

#include <QCloseEvent>

// Prepares a native window whose surface Qt neither erases nor paints, hands out its id for
// drawing, and reports its closing.
TVideoWindow::TVideoWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Closing the picture must not end the program as its last window.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 360);
}

std::uintptr_t TVideoWindow::NativeHandle() {
    return static_cast<std::uintptr_t>(winId());
}

void TVideoWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    Q_EMIT Closed();
}
