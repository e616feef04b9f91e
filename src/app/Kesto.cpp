// The program entry and composition root: the one place that names the concrete platform pieces
// and hands them to the main window.
#include "app/MPlay.h"

#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/media/GstMediaDevice.h"

#include <QIcon>

namespace {

// Desktops without a session theme leave Qt on the bare "hicolor" theme, which has no
// media or editing glyphs; fall back to a full freedesktop theme when one is installed.
void ChooseIconTheme() {
    if (!QIcon::hasThemeIcon(QStringLiteral("media-playback-start")))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestrova"));
    TQtDialogs dialogs;
    application.SetDialogs(&dialogs);
    ChooseIconTheme();

    // The window shows itself during its creation handler only when the settings say so; the
    // application never shows it on its own, so a window hidden at exit starts in the tray.
    // Declared before the window so that it outlives the player that plays through it.
    GstMediaDevice media(GstMediaDevice::AutomaticSink, GstMediaDevice::AutomaticSink);
    TKestrova window({TConfigFolder::ForCurrentUser(), &dialogs, &media});
    Kestrova = &window;
    window.CreateDialogs();
    // A logout or a kill ends the program through its close, so what the close saves is saved.
    QObject::connect(&application, &TApplication::EndRequested, &window, [&window] {
        window.EndingBySignal = true;
        window.Exit1Click();
    });
    application.WatchEndSignals();

    const int exitCode = application.exec();
    Kestrova = nullptr;
    return exitCode;
}
