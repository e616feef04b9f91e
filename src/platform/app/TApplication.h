// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

#include <exception>
#include <functional>
#include <optional>

class QSocketNotifier;
class TDialogs;

// The application object: its title, the message loop, and the default error report that every
// exception escaping a handler ends in. Exactly one exists per process, as QApplication demands.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);

    static TApplication* Instance();

    // The title shown by the desktop for the program (task list, window-title suffixes).
    void SetTitle(const QString& title);
    QString Title() const;

    // Where the error report and other questions are shown; must be set before the loop runs.
    void SetDialogs(TDialogs* dialogs) { FDialogs = dialogs; }
    TDialogs* Dialogs() const { return FDialogs; }

    // Lets pending events (paints, timers, notices) run now; GUI thread only.
    void ProcessMessages();

    // Ends the message loop (every nested one too) without closing any window first, so no
    // close handler runs; exec() then returns exitCode. The first request's code counts. A
    // request made before the loop has started is kept: Exec then returns at once.
    void Terminate(int exitCode = 0);
    // Whether the program was asked to end (Terminate).
    bool Ended() const { return FExitCode.has_value(); }
    // Runs the message loop until Terminate and returns its exit code; returns at once when the
    // end was asked for before. GUI thread only.
    int Exec();

    // Turns SIGTERM, SIGINT and SIGHUP (how the desktop ends programs at logout, and Ctrl+C in
    // a terminal) into EndRequested on the GUI thread. The handler itself only writes the
    // signal's number into a socket pair; a notifier on its other end does the rest from the
    // event loop. A signal that was ignored when the program started (nohup) stays ignored.
    // Call on the GUI thread, after whatever answers EndRequested exists.
    void WatchEndSignals();
    // Gives the three signals back what they did before the watch.
    void StopWatchingEndSignals();

    // The default error report: a stop box captioned with the title, the error's text with a
    // "." added where ErrorReportText says. The program goes on afterwards.
    void ShowException(const std::exception& error);
    void ShowUnknownException();

    // Every event goes through here; an exception that a handler let escape is reported instead
    // of unwinding through Qt's event code.
    bool notify(QObject* receiver, QEvent* event) override;

Q_SIGNALS:
    // A termination signal arrived. Emitted at most once per watch, on the GUI thread, after any
    // open modal dialog or box was closed as if cancelled, so the answer can close the window.
    void EndRequested(int signalNumber);

private:
    void SignalArrived();
    void DeliverEnd(int signalNumber);

    TDialogs* FDialogs = nullptr;
    QSocketNotifier* FSignalNotifier = nullptr;
    bool FEndRequested = false;
    std::optional<int> FExitCode;
};

// The guard that every handler is entered through: runs it, and hands anything it throws to the
// application's default error report. Returns true when the handler finished without an error.
bool Guarded(const std::function<void()>& handler);
