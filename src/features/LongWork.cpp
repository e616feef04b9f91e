// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/LongWork.h"

#include "platform/app/TApplication.h"
#include "platform/widgets/TTrayIcon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTimer>

namespace {

// Lets a long job on the GUI thread show progress and be stopped. The job calls Step() repeatedly;
// once the gate is due, that updates the label and tooltip and processes waiting events. Those
// pass through eventFilter(), which swallows input and turns Escape into the cancel flag that
// Step() then reports. Running works form a chain from FInnermost through FOuter, so they must be
// destroyed in the reverse order of their making.
std::function<std::int64_t()> SystemClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

bool IsInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    default:
        return false;
    }
}

QLabel* OverlayLabel(QWidget* host) {
    auto* label = new QLabel(host);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::ToolTipBase);
    label->setForegroundRole(QPalette::ToolTipText);
    label->setMargin(4);
    label->move(4, 4);
    return label;
}

} // namespace

QLabel* ShowNote(QWidget* host, const QString& text, int ms) {
    QLabel* note = OverlayLabel(host);
    note->setText(text);
    note->adjustSize();
    note->show();
    note->raise();
    // With note as the context, the timer does nothing if the host has already deleted it.
    QTimer::singleShot(ms, note, &QObject::deleteLater);
    return note;
}

// FGate starts from a reading of FClock, so FClock must stay declared before it. FOuter takes the
// old innermost work before the body replaces it.
TLongWork::TLongWork(QWidget* host, TTrayIcon* tray, QString what,
                     std::function<std::int64_t()> count, std::function<std::int64_t()> clock)
    : FHost(host), FTray(tray), FWhat(std::move(what)), FCount(std::move(count)),
      FClock(clock ? std::move(clock) : SystemClock()), FGate(FClock()), FOuter(FInnermost) {
    ++FRunning;
    FInnermost = this;
    qApp->installEventFilter(this);
}

TLongWork::~TLongWork() {
    qApp->removeEventFilter(this);
    --FRunning;
    FInnermost = FOuter;
    delete FLabel;
    if (FGate.Shown() && FTray)
        FTray->SetToolTip(FToolTip);
    // Comes last, when this work's filter is gone and can't hold back the close again.
    if (FCloseHeldBack && OnCloseHeldBack)
        OnCloseHeldBack();
}

void TLongWork::NoteEntryOpened() {
    for (TLongWork* work = FInnermost; work; work = work->FOuter)
        work->FEntryOpened = true;
}

bool TLongWork::FollowEnd(const std::function<void()>& next) {
    if (!FInnermost)
        return false;
    // A copy: the start may run events during which the work ends.
    const std::function<void()> start = FInnermost->FStartOnEnd;
    if (start)
        start();
    else
        next();
    return true;
}

// Only one call in 64 reads the clock: the masked count is zero at 64, 128, 192 and so on.
bool TLongWork::Step() {
    // The clock is asked only now and then: a load calls this for each of a million entries.
    if (FCancelled || (++FSteps & 63U) != 0)
        return !FCancelled;
    if (!FGate.Due(FClock()))
        return true;
    Show();
    TApplication::Instance()->ProcessMessages();
    // Read again because Escape may have arrived while the events were processed.
    return !FCancelled;
}

void TLongWork::Show() {
    if (!FLabel && FHost) {
        FLabel = OverlayLabel(FHost);
        // Saved once, before the first progress text replaces it, for the destructor to put back.
        if (FTray)
            FToolTip = FTray->ToolTip();
    }
    const QString text = QStringLiteral("%1: %2 entries (Esc stops)")
                             .arg(FWhat, QLocale().toString(static_cast<qlonglong>(FCount())));
    if (FLabel) {
        FLabel->setText(text);
        FLabel->adjustSize();
        FLabel->show();
        FLabel->raise();
    }
    if (FTray)
        FTray->SetToolTip(text);
}

bool TLongWork::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        FCancelled = true;
        return true;
    }
    // Only the host's own top-level window is held back; other windows may close.
    if (event->type() == QEvent::Close && watched == FHost->window()) {
        FCloseHeldBack = true;
        event->ignore();
        return true;
    }
    if (IsInput(event->type()))
        return true;
    return QObject::eventFilter(watched, event);
}
