#include "platform/widgets/TWinRoller.h"

#include <QMainWindow>
#include <QMenuBar>

TWinRoller::TWinRoller(QMainWindow* window) : QToolButton(window), FWindow(window) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setArrowType(Qt::UpArrow);
    setToolTip(QStringLiteral("Roll Up"));
    setFixedSize(20, 18);
    window->menuBar()->setCornerWidget(this, Qt::TopRightCorner);
    connect(this, &QToolButton::clicked, this, [this] { SetRoller(!FRoller); });
}

void TWinRoller::SetEnabled(bool enabled) {
    setEnabled(enabled);
    setVisible(enabled);
}

void TWinRoller::SetRoller(bool rolled) {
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
        FWindow->setMinimumHeight(0);
        FWindow->setMaximumHeight(QWIDGETSIZE_MAX);
        if (central)
            central->show();
        FWindow->resize(FWindow->width(), FNormalHeight);
    }
    setArrowType(rolled ? Qt::DownArrow : Qt::UpArrow);
    setToolTip(rolled ? QStringLiteral("Roll Down") : QStringLiteral("Roll Up"));
}
