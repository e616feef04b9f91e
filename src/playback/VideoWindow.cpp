// Video plays in a window of the program's own, titled like the main window, instead of one
// the video sink would open and name after the renderer.
#include "app/MPlay.h"

#include "platform/app/GuardedConnect.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TVideoWindow.h"

#include <QGuiApplication>

void TKestrova::BuildVideoWindow() {
    // A window of its own, not a child of the main window: its native window id would otherwise
    // make every sibling native too (the floating toolbars among them), which moves them by
    // their frames. The main window deletes it.
    VideoWindow = new TVideoWindow(nullptr);
    VideoWindow->setWindowIcon(windowIcon());
    // Only an X11 window id means anything to the sink; elsewhere it draws a window of its own.
    if (QGuiApplication::platformName() == QStringLiteral("xcb"))
        MediaPlayer1->SetVideoWindow(VideoWindow->NativeHandle());
}

void TKestrova::ShowVideoWindow() {
    if (!MediaPlayer1->HasVideo()) {
        VideoWindow->hide();
        return;
    }
    VideoWindow->setWindowTitle(Caption + QStringLiteral(" [") +
                                QString::fromStdString(NowPlaying) + QLatin1Char(']'));
    VideoWindow->show();
}

void TKestrova::ConnectVideoWindow() {
    // Closing the picture stops the entry, as the Stop command does.
    On(VideoWindow, &TVideoWindow::Closed, this, &TKestrova::PauseClick);
}
