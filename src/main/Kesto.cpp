// SPDX-License-Identifier: GPL-3.0-or-later
// The program entry and composition root: the one place that names the concrete platform pieces
// and hands them to the main window.
#include "app/MPlay.h"

#include "core/rules/CommandLine.h"
#include "core/rules/FileTypeFilter.h"
#include "features/DesktopPresence.h"
#include "features/ListeningOptions.h"
#include "features/RemoteControl.h"
#include "features/RowMenu.h"
#include "fileviews/FileListView.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/app/Translations.h"
#include "platform/dbus/FileManager.h"
#include "platform/dbus/InstanceGate.h"
#include "platform/dbus/MprisService.h"
#include "platform/dbus/TrayWatcher.h"
#include "platform/gst/GstCapabilities.h"
#include "platform/gst/GstMediaDevice.h"
#include "platform/tags/TagCache.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

// The desktop's media controls run the window's own handlers and read its state.
TRemoteWindowState RemoteWindowState(const TKestrova& window) {
    return {.LoopOn = window.LoopOn,
            .ShuffleOn = window.ShuffleOn,
            .CurrentIndex = window.CurrentIndex,
            .NowPlaying = window.NowPlaying,
            .WindowHidden = [&window] { return window.Presence().WindowHidden(); },
            .PlayButton = *window.Play,
            .PauseButton = *window.Pause,
            .NextButton = *window.NextS,
            .PreviousButton = *window.PrevS,
            .Volume = [&window] { return window.ListeningOptions().Volume(); }};
}

TRemoteCommands RemoteCommands(TKestrova& window) {
    return {.Play = [&window] { window.PlayClick(); },
            .Pause = [&window] { window.PauseClick(); },
            .Next = [&window] { window.NextSClick(); },
            .Previous = [&window] { window.PrevSClick(); },
            .ToggleLoop = [&window] { window.TBLoopClick(); },
            .ToggleShuffle = [&window] { window.ShuffleClick(); },
            .TrackBarChange = [&window] { window.TrackBarChange(); },
            .ToggleWindow = [&window] { window.Show1Click(); },
            .Exit = [&window] { window.Exit1Click(); },
            .OpenFiles =
                [&window](const std::vector<std::string>& paths) { window.OpenGivenFiles(paths); },
            .SetVolume = [&window](int volume) { window.ListeningOptions().SetVolume(volume); }};
}

// The command line, read before anything is shown or handed over. Names are made absolute
// here: the player they may be handed to works in another folder. Bytes are kept as they are.
TCommandLine ReadCommandLine(int argc, char** argv) {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).native();
    return ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), folder,
                            QString::fromStdString(GstVersionText()));
}

// What lets the desktop bring the running player's window forward for this start's launch.
QVariantMap ActivationIds() {
    QVariantMap ids;
    if (const QByteArray id = qgetenv("DESKTOP_STARTUP_ID"); !id.isEmpty())
        ids.insert(QStringLiteral("desktop-startup-id"), QString::fromUtf8(id));
    if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); !token.isEmpty())
        ids.insert(QStringLiteral("activation-token"), QString::fromUtf8(token));
    return ids;
}

// On X11 Qt follows the X11 tray itself. Elsewhere the tray is the bus's StatusNotifier watcher,
// and Qt decides at its first look whether it talks to one at all: a watcher that starts later
// can never hold the icon, and Qt's answer says so. Whether a tray is registered with the watcher
// right now is asked of the bus as well.
TDesktopAbilities DesktopAbilities(const TTrayWatcher* trayWatcher) {
    TDesktopAbilities abilities = TDesktopAbilities::OfPlatform();
    abilities.TrayAvailable = [trayWatcher] {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return false;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            return true;
        return trayWatcher && trayWatcher->HostThere();
    };
    return abilities;
}

// The program's run: everything it makes lives here and is gone when it returns, each piece of
// work that could be waited for finished with it.
int Run(int argc, char** argv) {
    // Help, the version and a mistaken option need no display and reach no running player.
    const TCommandLine commandLine = ReadCommandLine(argc, argv);
    if (commandLine.Action != TCommandLine::TAction::Run) {
        const QByteArray text = commandLine.Text.toLocal8Bit();
        std::fputs(text.constData(),
                   commandLine.Action == TCommandLine::TAction::Error ? stderr : stdout);
        return commandLine.ExitCode;
    }
    for (const std::string& notTaken : commandLine.NotTaken)
        std::fprintf(stderr, "kestrova: %s: %s\n",
                     QCoreApplication::translate("Kestrova", "not a local file, left out")
                         .toLocal8Bit()
                         .constData(),
                     notTaken.c_str());
    const std::vector<std::string>& files = commandLine.Paths;
    // Read before the application object takes the launcher's ids for itself.
    const QVariantMap activationIds = ActivationIds();
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Kestrova"));
    // The language of the user's locale for every text made from here on; English under C.
    InstallTranslations(QLocale::system());
    // The desktop knows the program by its application id: the menu entry, the Wayland app id.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.kestrova.Kestrova"));
    // A logout or a kill ends the program through its close, so what the close saves is saved.
    // Watched from the start: a signal that comes while the window is still being made (it shows
    // itself then) waits for the window instead of killing the program unsaved.
    TKestrova* mainWindow = nullptr;
    bool endPending = false;
    const auto endRun = [&mainWindow, &endPending] {
        if (!mainWindow) {
            endPending = true;
            return;
        }
        mainWindow->EndingBySignal = true;
        mainWindow->Exit1Click();
    };
    QObject::connect(&application, &TApplication::EndRequested, &application, endRun);
    application.WatchEndSignals();

    // One player per session: a later start gives its files to the first and ends, before it has
    // opened any window or media device. Without a bus each start is a player of its own.
    TInstanceGate gate(QDBusConnection::sessionBus());
    if (gate.Claim() == TInstanceGate::TClaim::Secondary) {
        if (gate.HandOver(files, activationIds))
            return 0;
        // The owner may have ended between the two steps; then this start takes its place.
        if (gate.Claim() == TInstanceGate::TClaim::Secondary) {
            std::fputs("kestrova: the running player did not answer\n", stderr);
            return 1;
        }
    }
    TQtDialogs dialogs;
    application.SetDialogs(&dialogs);
    ChooseIconTheme();

    // The window shows itself during its creation handler only when the settings say so; the
    // application never shows it on its own, so a window hidden at exit starts in the tray.
    // Declared before the window so that it outlives the player that plays through it.
    GstMediaDevice media(GstMediaDevice::AutomaticSink, GstMediaDevice::AutomaticSink);
    // A tray that comes or goes on the bus is asked about again; without one a hidden window shows.
    const std::unique_ptr<TTrayWatcher> trayWatcher =
        TTrayWatcher::Start(QDBusConnection::sessionBus());
    TKestrova window({TConfigFolder::ForCurrentUser(), &dialogs, &media,
                      DesktopAbilities(trayWatcher.get()), !files.empty(), GstPlayableExtensions,
                      TConfigFolder::StateForCurrentUser(), TTagCache::ForCurrentUser()});
    window.CreateDialogs();
    window.RowMenu->SetShowInFileManager(ShowInFileManager);
    if (trayWatcher)
        QObject::connect(trayWatcher.get(), &TTrayWatcher::Changed, window.TrayIcon,
                         &TTrayIcon::Recheck);
    mainWindow = &window;
    // A close while the window was being made (its folder listing lets events run) has ended the
    // run before the loop could start: nothing more is started for it.
    if (application.Ended())
        return application.Exec();
    if (endPending)
        QTimer::singleShot(0, &window, endRun);

    // The desktop's media controls; without a session bus the program runs as it always has.
    TRemoteControl remote(window, *window.FileList->Items(), *window.MediaPlayer1, *window.TrackBar,
                          *window.Timer, RemoteWindowState(window), RemoteCommands(window));
    remote.ReadTagsFrom(window.Tags());
    const std::unique_ptr<TMprisService> mpris = TMprisService::Start(
        QDBusConnection::sessionBus(), remote, remote, MimeTypesOfFilter(window));
    // Files of the command line join the playlist, then those of later starts.
    if (!files.empty())
        remote.OpenFiles(files);
    gate.Serve(remote);

    const int exitCode = application.Exec();
    return exitCode;
}

} // namespace

int main(int argc, char** argv) {
    const int exitCode = Run(argc, argv);
    // What may still run now is work the run gave up waiting for: an open or a folder read held
    // by a stalled file system, a pipeline slow to stop. It holds nothing of the run's, but the
    // libraries it runs in have static objects of their own, and an ordinary exit would destroy
    // those beneath it. The run saved and closed everything, so the process ends here without
    // them.
    std::fflush(nullptr);
    std::quick_exit(exitCode);
}
