// Playing one entry: opening the current file, starting and stopping it, naming it in the
// caption and the tray, reacting to the player's end-of-entry notice, and what goes with the
// entry that plays: the mark on its row, the window of its picture, and how loud it plays.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/LongWork.h"
#include "platform/media/TMediaPlayer.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TImage.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/TVideoWindow.h"
#include "platform/widgets/TVolumeControl.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/ToolbarButton97.h"
#include "playback/ModeNames.h"
#include "playback/SequencingRules.h"
#include "storage/OwnSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <algorithm>
#include <array>

void TKestrova::OpenAndPlay() {
    MediaPlayer1->SetTimeFormat(tfMilliseconds);
    try {
        MediaPlayer1->Open();
    } catch (const EMCIDeviceError&) {
        // A file that will not open is dropped quietly: the user sees it leave the playlist.
        setWindowTitle(Caption + QLatin1Char(' '));
        FileList->SetPlayingItem(nullptr);
        TListItem* focused = FileList->Items()->Focused();
        if (focused && focused->SubItem(0) == MediaPlayer1->FileName()) {
            FileList->Items()->Delete(focused->Index());
            DragItem = nullptr;
        }
        return;
    }
    const int length = MediaPlayer1->Length();
    TrackBar->SetMax(length);
    if (PreviewOn) {
        if (const std::optional<std::string> text =
                PreviewLengthFor(PMLen->text().toStdString(), length))
            PMLen->setText(QString::fromStdString(*text));
    }
    TrackBar->SetPosition(0);
    PreviewTicks = 0;
    PlayFile();
    EntryOpened();
}

void TKestrova::PlayRow(const TListItem& row) {
    MediaPlayer1->SetFileName(row.SubItem(0));
    CurrentIndex = row.Index();
    OpenAndPlay();
}

void TKestrova::PlayFile() {
    const std::string namePart = NamePart(MediaPlayer1->FileName());
    TrayIcon->SetToolTip(QString::fromStdString("Playing " + namePart));
    NowPlaying = "Playing " + namePart;
    const TListItems& items = *FileList->Items();
    if (CurrentIndex >= 0 && CurrentIndex < items.Count())
        NowPlaying = items.Item(CurrentIndex)->Caption();
    setWindowTitle(Caption + QStringLiteral(" [") + QString::fromStdString(NowPlaying) +
                   QLatin1Char(']'));
    WinRoller->Redraw();
    MediaPlayer1->Play();
}

void TKestrova::PlayClick() {
    TListItem* focused = FileList->Items()->Focused();
    if (!focused)
        return;
    if (MediaPlayer1->Mode() != mpNotReady && focused->SubItem(0) == MediaPlayer1->FileName()) {
        PlayFile();
        return;
    }
    PlayRow(*focused);
}

void TKestrova::PauseClick() {
    if (MediaPlayer1->Mode() == mpPlaying)
        MediaPlayer1->Stop();
}

void TKestrova::Play1Click() {
    PlayClick();
}

void TKestrova::Pause1Click() {
    PauseClick();
}

void TKestrova::Play2Click() {
    PlayClick();
}

void TKestrova::Pause2Click() {
    PauseClick();
}

void TKestrova::FileListDblClick() {
    FileList->SetShowHint(false);
    if (FileList->Items()->SelCount() == 0)
        return;
    if (const TListItem* focused = FileList->Items()->Focused())
        PlayRow(*focused);
}

void TKestrova::FileListClick() {
    FileList->SetShowHint(false);
    if (FileList->HotTrack())
        FileListDblClick();
}

void TKestrova::MediaPlayer1Notify() {
    // An entry that ends while a long load or add fills the list stops there: the list is not
    // whole, and the load or add starts what it starts once it is.
    if (TLongWork::Running())
        return;
    if (MediaPlayer1->NotifyValue() != nvSuccessful)
        return;
    TrayIcon->SetToolTip(QString::fromLatin1(ModeNames[MediaPlayer1->Mode()]));
    if (MediaPlayer1->Mode() != mpNotReady)
        NextSClick();
}

void TKestrova::ConnectPlayback() {
    On(Play, &QToolButton::clicked, this, &TKestrova::PlayClick);
    On(Pause, &QToolButton::clicked, this, &TKestrova::PauseClick);
    On(Play1, &QAction::triggered, this, &TKestrova::Play1Click);
    On(Pause1, &QAction::triggered, this, &TKestrova::Pause1Click);
    On(Play2, &QAction::triggered, this, &TKestrova::Play2Click);
    On(Pause2, &QAction::triggered, this, &TKestrova::Pause2Click);
    On(FileList, &TCustomListView::OnClick, this, &TKestrova::FileListClick);
    On(FileList, &TCustomListView::OnDblClick, this, &TKestrova::FileListDblClick);
    On(MediaPlayer1, &TMediaPlayer::OnNotify, this, &TKestrova::MediaPlayer1Notify);
}

// What follows a successful open beyond the entry itself: the picture gets its window, the row
// its mark, and the device the hint of the entry after it.

void TKestrova::EntryOpened() {
    ShowVideoWindow();
    MarkPlayingRow();
    // The device forgets its hint at every open.
    FGivenHint.reset();
    GiveNextHint();
    // The handler that opened the entry may still change a mode (a load forces loop on for its
    // start only); once it is over the hint is checked again, and drawn again only if void.
    FHintRefresh->start();
}

// The mark on the playing row. The selection has its own roles (shuffle's rows still to play),
// so which row plays is shown apart from it, and the mark stays with the row object itself.

void TKestrova::MarkPlayingRow() {
    const TListItems& items = *FileList->Items();
    const TListItem* row =
        CurrentIndex >= 0 && CurrentIndex < items.Count() ? items.Item(CurrentIndex) : nullptr;
    FileList->SetPlayingItem(row && row->SubItem(0) == MediaPlayer1->FileName() ? row : nullptr);
}

void TKestrova::ConnectNowPlayingMark() {
    // Connected after the window's own notice handler: by then the end has started whatever
    // follows, and when nothing does, playback has stopped at the end.
    connect(MediaPlayer1, &TMediaPlayer::OnNotify, this, [this] {
        const TMPModes mode = MediaPlayer1->Mode();
        if (mode == mpNotReady ||
            (MediaPlayer1->NotifyValue() == nvSuccessful && mode != mpPlaying))
            FileList->SetPlayingItem(nullptr);
    });
}

// Video plays in a window of the program's own, titled like the main window, instead of one
// the video sink would open and name after the renderer.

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

// How loud it plays: the volume control beside the mode buttons, its menu items and keys, mute,
// and the ReplayGain mode. The device keeps all of it across every change of entry.

namespace {

// The modes as the menu names them and the option file spells them, by TReplayGainMode.
constexpr std::array<const char*, 4> GainModeNames{"Off", "Track", "Album", "Auto"};

} // namespace

void TKestrova::BuildVolumeItems(QMenu* sequence) {
    sequence->addSeparator();
    VolumeUp1 = sequence->addAction(QStringLiteral("Volume Up"));
    VolumeUp1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    VolumeDown1 = sequence->addAction(QStringLiteral("Volume Down"));
    VolumeDown1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    Mute1 = sequence->addAction(QStringLiteral("Mute"));
    Mute1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    Mute1->setCheckable(true);

    QMenu* gain = sequence->addMenu(QStringLiteral("ReplayGain"));
    auto* group = new QActionGroup(gain);
    for (const char* name : GainModeNames) {
        QAction* mode = gain->addAction(QString::fromLatin1(name));
        mode->setCheckable(true);
        group->addAction(mode);
        ReplayGainModes.push_back(mode);
    }
    ReplayGainModes.front()->setChecked(true);
}

// In the free end of the status panel, right of the "MD" button, so no control there moves.
void TKestrova::BuildVolumeControl() {
    VolumeControl = new TVolumeControl(Panel3);
    VolumeControl->setGeometry(324, 3, 110, 21);
}

void TKestrova::VolumeChange(int volume) {
    MediaPlayer1->SetVolume(volume / 100.0);
    OwnSettings().SetValue(OwnKeys::Volume, volume);
}

void TKestrova::VolumeUp1Click() {
    VolumeControl->SetVolume(VolumeControl->Volume() + TVolumeControl::WheelStep);
    VolumeChange(VolumeControl->Volume());
}

void TKestrova::VolumeDown1Click() {
    VolumeControl->SetVolume(VolumeControl->Volume() - TVolumeControl::WheelStep);
    VolumeChange(VolumeControl->Volume());
}

void TKestrova::MuteChange(bool muted) {
    MediaPlayer1->SetMuted(muted);
    VolumeControl->SetMuted(muted);
    Mute1->setChecked(muted);
}

void TKestrova::Mute1Click() {
    MuteChange(Mute1->isChecked());
}

void TKestrova::ApplyReplayGain() {
    const auto chosen = std::find_if(ReplayGainModes.begin(), ReplayGainModes.end(),
                                     [](const QAction* mode) { return mode->isChecked(); });
    const auto mode = static_cast<TReplayGainMode>(
        chosen == ReplayGainModes.end() ? 0 : chosen - ReplayGainModes.begin());
    MediaPlayer1->SetReplayGain(
        {EffectiveGainMode(mode, ShuffleOn),
         static_cast<double>(OwnSettings().Value(OwnKeys::ReplayGainPreAmpDb)),
         static_cast<double>(OwnSettings().Value(OwnKeys::ReplayGainFallbackDb))});
}

void TKestrova::ReplayGainModeClick() {
    for (std::size_t i = 0; i < ReplayGainModes.size(); ++i)
        if (ReplayGainModes[i]->isChecked())
            OwnSettings().SetValue(OwnKeys::ReplayGainMode, QString::fromLatin1(GainModeNames[i]));
    ApplyReplayGain();
}

void TKestrova::ConnectVolume() {
    VolumeControl->SetVolume(OwnSettings().Value(OwnKeys::Volume));
    MediaPlayer1->SetVolume(VolumeControl->Volume() / 100.0);
    const QString gainMode = OwnSettings().Value(OwnKeys::ReplayGainMode);
    for (std::size_t i = 0; i < GainModeNames.size(); ++i)
        if (gainMode.compare(QString::fromLatin1(GainModeNames[i]), Qt::CaseInsensitive) == 0)
            ReplayGainModes[i]->setChecked(true);
    ApplyReplayGain();

    On(VolumeControl, &TVolumeControl::OnVolumeChange, this, &TKestrova::VolumeChange);
    On(VolumeControl, &TVolumeControl::OnMuteChange, this, &TKestrova::MuteChange);
    On(VolumeUp1, &QAction::triggered, this, &TKestrova::VolumeUp1Click);
    On(VolumeDown1, &QAction::triggered, this, &TKestrova::VolumeDown1Click);
    On(Mute1, &QAction::triggered, this, &TKestrova::Mute1Click);
    for (QAction* mode : ReplayGainModes)
        On(mode, &QAction::triggered, this, &TKestrova::ReplayGainModeClick);
    // Auto follows the order: album gain in order, each track's own when shuffled.
    connect(LedS, &TAMAdvLed::OnStateChanged, this,
            [this] { Guarded([this] { ApplyReplayGain(); }); });
}
