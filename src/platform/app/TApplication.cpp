#include "platform/app/TApplication.h"

#include "platform/Exceptions.h"
#include "platform/app/TDialogs.h"

#include <cstdio>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
void TApplication::Terminate() {
    exit(0);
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
