// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/TWinRoller.h"

#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>

// Rolls the main window up by hiding its central widget and fixing its height to the menu bar's,
// and down by undoing both. Clicks and the Roller property both go through SetRoller, which keeps
// the arrow and tooltip in step with FRoller.
TWinRoller::TWinRoller(QMainWindow* window) : QToolButton(window), FWindow(window) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setArrowType(Qt::UpArrow);
    setToolTip(tr("Roll Up"));
    setFixedSize(20, 18);
    window->menuBar()->setCornerWidget(this, Qt::TopRightCorner);
    connect(this, &QToolButton::clicked, this, [this] { SetRoller(!FRoller); });
}

void TWinRoller::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    // Only its own switch counts: a window disabled around it must not make it vanish.
    if (event->type() == QEvent::EnabledChange)
        setVisible(!testAttribute(Qt::WA_ForceDisabled));
}

void TWinRoller::SetRoller(bool rolled) {
    // Without this, a second roll up would save the menu bar's height as the normal one.
    if (rolled == FRoller)
        return;
    FRoller = rolled;
    QWidget* central = FWindow->centralWidget();
    if (rolled) {
        FNormalHeight = FWindow->height();
        if (central)
            central->hide();
        FWindow->setFixedHeight(FWindow->menuBar()->sizeHint().height());
    } else {
        // Fixing the height set both limits, so they are released before the resize, which would
        // otherwise be held to the rolled-up height.
        FWindow->setMinimumHeight(0);
        FWindow->setMaximumHeight(QWIDGETSIZE_MAX);
        if (central)
            central->show();
        FWindow->resize(FWindow->width(), FNormalHeight);
    }
    setArrowType(rolled ? Qt::DownArrow : Qt::UpArrow);
    setToolTip(rolled ? tr("Roll Down") : tr("Roll Up"));
}

int TWinRoller::NormalHeight() const {
    return FRoller ? FNormalHeight : FWindow->height();
}
