// The program entry and composition root: the one place that names the concrete platform pieces
// and hands them to the main window.
#include "app/MPlay.h"

#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/dbus/MprisService.h"
#include "platform/media/GstMediaDevice.h"
#include "shell/RemoteControl.h"
#include "storage/FileTypeFilter.h"

#include <QIcon>

namespace {

// Desktops without a session theme leave Qt on the bare "hicolor" theme, which has no
// media or editing glyphs; fall back to a full freedesktop theme when one is installed.
void ChooseIconTheme() {
    if (!QIcon::hasThemeIcon(QStringLiteral("media-playback-start")))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QStringList MimeTypesOfFilter(const TKestrova& window) {
    QStringList types;
    const std::vector<std::string>& extensions =
        window.FilterList && !window.FilterList->empty() ? *window.FilterList : BuiltInFilterList();
    for (const std::string& type : MimeTypesOfExtensions(extensions))
        types << QString::fromStdString(type);
    return types;
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestrova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrova"));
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

    // The desktop's media controls; without a session bus the program runs as it always has.
    TRemoteControl remote(window);
    const std::unique_ptr<TMprisService> mpris = TMprisService::Start(
        QDBusConnection::sessionBus(), remote, remote, MimeTypesOfFilter(window));

    const int exitCode = application.exec();
    Kestrova = nullptr;
    return exitCode;
}
