// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: creation, the start-up sequence, minimise-to-tray and the ways it ends.
#include "app/MPlay.h"

#include "core/formats/OwnSettings.h"
#include "core/fs/ShellInfo.h"
#include "core/rows/PlaylistUndo.h"
#include "core/text/Exceptions.h"
#include "features/AddDialogs.h"
#include "features/DesktopPresence.h"
#include "features/FilterNote.h"
#include "features/FirstRunNotes.h"
#include "features/FollowPlaying.h"
#include "features/GaplessHint.h"
#include "features/JumpToFile.h"
#include "features/ListeningOptions.h"
#include "features/LongWork.h"
#include "features/NowPlayingMark.h"
#include "features/OpenCoalescer.h"
#include "features/PlayKeys.h"
#include "features/PlaylistTags.h"
#include "features/Preferences.h"
#include "features/RowMenu.h"
#include "features/SequenceHabits.h"
#include "features/SessionKeeper.h"
#include "features/TagSearchText.h"
#include "features/TimeDisplay.h"
#include "features/UndoActions.h"
#include "fileviews/FileList.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/widgets/TAMAdvLed.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TTrayIcon.h"
#include "platform/widgets/TVideoWindow.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"
#include "shell/AboutBox.h"
#include "storage/FileTypeBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <utility>

#include <cstdio>
#include <exception>
#include <optional>

TKestrova::TKestrova(TKestrovaServices services)
    : FServices(std::move(services)), FShellInfo(std::make_unique<TShellInfo>()) {
    BuildForm();
    ConnectHandlers();
    // Before the creation handler: the settings it applies ask whether a tray is there.
    FPresence = std::make_unique<TDesktopPresence>(
        *this, *TrayIcon, FServices.Desktop,
        TPresencePieces{{TBFunctions, TBOPtions, TBSystem, TBTrackBar}, AlwaysOnTop1, TrayPopUp});
    Guarded([this] { FormCreate(); });
    // A stored hidden state, or an error before the window was shown, leaves it hidden; that is
    // right only while a tray icon can bring it back. A window closed while it was being made
    // stays closed.
    if (!Closed && !Resetting)
        FPresence->KeepReachable();
}

// The components go after this destructor has run, when the window is no longer a TKestrova;
// whatever they signal on their way out (an open caption editor committing, rows going) must
// not reach its handlers.
TKestrova::~TKestrova() {
    for (QObject* component : findChildren<QObject*>())
        component->blockSignals(true);
    // The video window is a window of its own, not one of the components.
    if (VideoWindow) {
        VideoWindow->blockSignals(true);
        delete VideoWindow;
    }
}

void TKestrova::ConnectHandlers() {
    ConnectShutdown();
    ConnectPlayback();
    ConnectSequencing();
    ConnectProgress();
    ConnectEditing();
    ConnectDrops();
    ConnectPlaylistFiles();
    ConnectFilter();
    ConnectWindowOptions();
    ConnectViewOptions();
    ConnectBrowser();
    ConnectSession();
    // Listening beyond the playlist. A change of a mode may change what Next chooses; Auto
    // ReplayGain follows the order: the album's gain in order, each track's own when shuffled.
    for (TAMAdvLed* lamp : {LedS, LedL, LedP})
        connect(lamp, &TAMAdvLed::OnStateChanged, FGaplessHint.get(), &TGaplessHint::ModesChanged);
    On(LedS, &TAMAdvLed::OnStateChanged, FListeningOptions.get(),
       &TListeningOptions::ApplyReplayGain);
    ConnectVideoWindow();
    // After the window's own notice handler: by then an end has started whatever follows it.
    FNowPlayingMark = std::make_unique<TNowPlayingMark>(*FileList, *MediaPlayer1);
    BuildHabits();
}

void TKestrova::FormCreate() {
    FilterList = std::make_unique<std::vector<std::string>>();
    FilterOn = true;
    FileList->SetHotTrack(true);
    LoopOn = true;
    ShowRemaining = false;
    LCDLabel1->SetShowHint(true);
    WindowsColors = false;
    LoadConfig();
    Undo().Forget();
}

void TKestrova::FormClose() {
    std::exception_ptr failure;
    try {
        SaveConfig();
    } catch (...) {
        failure = std::current_exception();
    }
    // The session is kept even when the settings could not be, and says itself when it cannot
    // be; the own settings' failure is raised unless the settings failed first, and a close
    // that failed does not count as a clean end.
    try {
        SessionKeeper->End(!failure,
                           EndingBySignal ? TSessionReport::StandardError : TSessionReport::Box);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    FilterList.reset();
}

void TKestrova::CreateDialogs() {
    AboutBox = new TAboutBox(*FServices.Dialogs, this, FPresence->CanKeepOnTop());
    FileTypeBox = new TFileTypeBox(FileTypeFilter, this, FServices.PlayableExtensions);
    FFilterNote = std::make_unique<TFilterNote>(*FileList, *TrayIcon,
                                                [this](const std::vector<std::string>& types) {
                                                    FileTypeBox->OfferTypes(types);
                                                    FileTypes1Click();
                                                });
}

void TKestrova::closeEvent(QCloseEvent* event) {
    if (Resetting || Closed) {
        // Already ended: by a reset, or by a close that saved everything. The end is asked for
        // again, so that no later close can leave the program running without its window.
        event->accept();
        TApplication::Instance()->Terminate();
        return;
    }
    if (EndingBySignal) {
        // The session is ending: one attempt to save, then the program ends whatever came of
        // it, for nobody may be there to answer a box and the desktop will not wait.
        int exitCode = 0;
        try {
            FormClose();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", ErrorReportText(error.what()).c_str());
            exitCode = 1;
        }
        FilterList.reset();
        Closed = true;
        event->accept();
        ExpList->StopListing();
        TApplication::Instance()->Terminate(exitCode);
        return;
    }
    // A close that fails to save does not complete unless the person says so: the error comes
    // with the offer to end without saving, No by default, at every try, so nothing is lost
    // without a word and a config folder that cannot be written does not trap anyone.
    std::optional<std::string> error;
    try {
        FormClose();
    } catch (const std::exception& failure) {
        error = failure.what();
    } catch (...) {
        error = "Unknown error";
    }
    if (error) {
        const QString text =
            QString::fromStdString(ErrorReportText(*error)) + tr("\n\nExit without saving?");
        if (FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(), text,
                                          TMsgIcon::Stop,
                                          TMsgButtons::YesNoDefaultNo) != TMsgResult::Yes) {
            event->ignore();
            return;
        }
        FilterList.reset();
    }
    Closed = true;
    event->accept();
    // Closing the main window ends the program, whether or not it was on screen: a listing of
    // the file pane that waits on a folder would otherwise hold the loop that is to end.
    ExpList->StopListing();
    TApplication::Instance()->Terminate();
}

void TKestrova::Exit1Click() {
    TrayIcon->SetToolTip(tr("Closing"));
    close();
}

void TKestrova::Exit2Click() {
    TBExitClick();
}

void TKestrova::TBExitClick() {
    Exit1Click();
}

std::unique_ptr<TLongWork> TKestrova::StartLongWork(const QString& what,
                                                    std::function<void()> startOnEnd) {
    auto work = std::make_unique<TLongWork>(
        FileList, TrayIcon, what, [this] { return std::int64_t{FileList->Items()->Count()}; },
        LongWorkClock);
    work->SetStartOnEnd(std::move(startOnEnd));
    // A close asked for meanwhile is done once the list is whole again.
    work->OnCloseHeldBack = [this] { QTimer::singleShot(0, this, [this] { close(); }); };
    return work;
}

void TKestrova::CentreOnScreen() {
    // A compositor that places windows itself ignores a move and reports back what was asked.
    if (!FPresence->CanPlaceWindows())
        return;
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void TKestrova::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimise sends the window to the tray; without a tray, hiding would strand it, so there it
    // just minimises.
    if (event->type() != QEvent::WindowStateChange || !isMinimized())
        return;
    if (FPresence->TrayHoldsIcon()) {
        // The minimised flag stays until the window is shown again: clearing it here would
        // de-iconify a window that is being withdrawn, and window managers keep its frame.
        QTimer::singleShot(0, this, [this] { hide(); });
    }
}

void TKestrova::ConnectShutdown() {
    On(Exit1, &QAction::triggered, this, &TKestrova::Exit1Click);
    On(Exit2, &QAction::triggered, this, &TKestrova::Exit2Click);
}
