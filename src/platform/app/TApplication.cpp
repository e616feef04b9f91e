// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app/TApplication.h"

#include <malloc.h>

#include "core/text/Exceptions.h"
#include "platform/app/TDialogs.h"

#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int EndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The socket pair between the signal handler and the GUI thread. A signal handler can reach
// nothing else, so this one pair is process-wide, like the signals themselves.
int SignalPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int signalNumber) {
    // Only what is safe in a handler: one write that cannot block (a full pipe already holds a
    // byte, which is all the notifier needs), with errno kept for the code it interrupted.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (::write(SignalPipe[1], &byte, 1) < 0) {
        // Nothing to do: the byte already waiting tells the same.
    }
    errno = savedErrno;
}

// What each signal did before the watch, given back when it stops.
struct sigaction PreviousActions[std::size(EndSignals)];
bool Watching = false;

void HandleEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : EndSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (std::size_t i = 0; i < std::size(EndSignals); ++i) {
        ::sigaction(EndSignals[i], nullptr, &PreviousActions[i]);
        // A signal ignored from the start stays ignored: whoever started the program (nohup, a
        // shell running it in the background) asked for that.
        if (PreviousActions[i].sa_handler != SIG_IGN)
            ::sigaction(EndSignals[i], &action, nullptr);
    }
    Watching = true;
}

void RestoreEndSignals() {
    if (!Watching)
        return;
    for (std::size_t i = 0; i < std::size(EndSignals); ++i)
        ::sigaction(EndSignals[i], &PreviousActions[i], nullptr);
    Watching = false;
}

} // namespace

// A playlist of a million rows frees two million small blocks when it goes, on a thread of its
// own. Kept in the allocator's fast bins, they would be merged all at once by the GUI thread's
// next larger allocation, a stall of tens of milliseconds just after the list was cleared;
// without fast bins each is merged as it is freed, by the thread that frees it. Small blocks
// still come quickest from the per-thread caches.
TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    mallopt(M_MXFAST, 0);
}

TApplication* TApplication::Instance() {
    return qobject_cast<TApplication*>(QCoreApplication::instance());
}

// Only the application name is set: an explicit display name would be appended to every window
// caption by the X11 platform plugin.
void TApplication::SetTitle(const QString& title) {
    setApplicationName(title);
}

QString TApplication::Title() const {
    return applicationName();
}

void TApplication::ProcessMessages() {
    processEvents();
}

// exit(), not quit(): quit() first tries to close every window, which would run their close
// handlers, and ending without them is the point of this call.
// A loop that is not running yet cannot be ended (a close while the window is still being made
// comes before it), so the request is kept for Exec.
void TApplication::Terminate(int exitCode) {
    if (!FExitCode)
        FExitCode = exitCode;
    exit(*FExitCode);
}

int TApplication::Exec() {
    if (FExitCode)
        return *FExitCode;
    return exec();
}

void TApplication::WatchEndSignals() {
    FEndRequested = false;
    if (SignalPipe[0] < 0 &&
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, SignalPipe) != 0) {
        std::perror("Kestrova: no pipe for termination signals");
        return;
    }
    if (!FSignalNotifier) {
        FSignalNotifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, this);
        connect(FSignalNotifier, &QSocketNotifier::activated, this, [this] { SignalArrived(); });
    }
    FSignalNotifier->setEnabled(true);
    RestoreEndSignals();
    HandleEndSignals();
}

void TApplication::StopWatchingEndSignals() {
    RestoreEndSignals();
    if (FSignalNotifier)
        FSignalNotifier->setEnabled(false);
}

void TApplication::SignalArrived() {
    unsigned char bytes[16];
    int first = 0;
    ssize_t got = 0;
    while ((got = ::read(SignalPipe[0], bytes, sizeof bytes)) > 0 || (got < 0 && errno == EINTR))
        if (got > 0 && first == 0)
            first = bytes[0];
    if (first == 0 || FEndRequested)
        return;
    FEndRequested = true;
    DeliverEnd(first);
}

void TApplication::DeliverEnd(int signalNumber) {
    // A modal dialog runs a loop of its own inside some handler: it is cancelled first, and the
    // end comes once it is gone, so that handler finishes as for any cancel.
    if (QWidget* modal = activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->hide();
        QTimer::singleShot(0, this, [this, signalNumber] { DeliverEnd(signalNumber); });
        return;
    }
    Q_EMIT EndRequested(signalNumber);
}

void TApplication::ShowException(const std::exception& error) {
    const QString text = QString::fromStdString(ErrorReportText(error.what()));
    if (FDialogs == nullptr) {
        // Nothing to show it with yet: the error still must not vanish.
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    FDialogs->MessageBox(activeWindow(), Title(), text, TMsgIcon::Stop, TMsgButtons::Ok);
}

void TApplication::ShowUnknownException() {
    ShowException(Exception("Unknown error"));
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowUnknownException();
    }
    return false;
}

bool Guarded(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        if (TApplication* app = TApplication::Instance())
            app->ShowException(error);
        else
            std::fprintf(stderr, "%s\n", error.what());
    } catch (...) {
        if (TApplication* app = TApplication::Instance())
            app->ShowUnknownException();
    }
    return false;
}
