// The session kept for the next start: the playlist, its current row, the position and whether
// it played, written a short while after each change and at every clean exit; the marker that
// tells a start whether the last run ended cleanly; and the start that brings the session back.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/OneLineText.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/desktop/ShellInfo.h"
#include "platform/fs/FileIo.h"
#include "platform/media/TMediaPlayer.h"
#include "storage/OwnSettings.h"
#include "storage/SaveSchedule.h"
#include "storage/SessionFormat.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

// How often a pending save is looked at; the schedule decides when it is made.
constexpr int SessionTickMs = 250;

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ReportOnStandardError(const std::string& text) {
    std::fprintf(stderr, "kestrova: %s\n", text.c_str());
}

} // namespace

void TKestrova::ConnectSession() {
    SessionClock = SteadyMilliseconds;
    FSessionSchedule = std::make_unique<TSaveSchedule>([this] { return SessionClock(); });
    SessionTimer = new QTimer(this);
    SessionTimer->setInterval(SessionTickMs);
    On(SessionTimer, &QTimer::timeout, this, &TKestrova::SessionTimerTimer);
    TListItems* items = FileList->Items();
    connect(items, &TListItems::OnChange, this, [this] { SessionChanged(); });
    // Which row is current is part of the session; selecting other rows is not.
    connect(items, &TListItems::OnSelectionChanged, this, [this, items] {
        const std::uint64_t serial = items->Focused() ? items->Focused()->Serial() : 0;
        if (serial != FSessionRowSerial) {
            FSessionRowSerial = serial;
            SessionChanged();
        }
    });
}

TOwnSettings& TKestrova::OwnSettings() {
    if (!FOwnSettings) {
        FOwnSettings = std::make_unique<TOwnSettings>(FServices.ConfigFolder);
        if (!FOwnSettings->ReadError().isEmpty())
            ReportOnStandardError(FOwnSettings->ReadError().toStdString());
    }
    return *FOwnSettings;
}

void TKestrova::MarkRun() {
    if (FRunMarked)
        return;
    FRunMarked = true;
    try {
        ReplaceTextFile(FServices.ConfigFolder.FileForWriting(RunMarkerFileName),
                        std::to_string(::getpid()) + "\r\n");
    } catch (const std::exception& error) {
        // The run goes on; only the next start's knowledge of how this one ended is lost.
        ReportOnStandardError(ErrorReportText(error.what()));
    }
}

void TKestrova::SessionChanged() {
    if (Closed || Resetting)
        return;
    MarkRun();
    FSessionSchedule->Changed();
    if (!SessionTimer->isActive())
        SessionTimer->start();
}

void TKestrova::SessionTimerTimer() {
    if (Closed || Resetting || !FSessionSchedule->Pending()) {
        SessionTimer->stop();
        return;
    }
    // A load or an add still under way holds its changes back; writing now would keep half a
    // list.
    if (FileList->Items()->Updating() || !FSessionSchedule->Due())
        return;
    try {
        SaveSession();
        FSessionSchedule->Saved();
        SessionTimer->stop();
    } catch (const std::exception& error) {
        // Tried again later; said once, not at every try.
        if (FSessionSchedule->Failed())
            FServices.Dialogs->MessageBox(
                this, TApplication::Instance()->Title(),
                QStringLiteral("The playlist could not be kept for the next start:\n\n") +
                    QString::fromStdString(ErrorReportText(error.what())),
                TMsgIcon::Warning, TMsgButtons::Ok);
    }
}

void TKestrova::SaveSession() {
    const TListItems& items = *FileList->Items();
    TSession session;
    session.Entries.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i)
        session.Entries.emplace_back(items.Item(i)->Caption(), items.Item(i)->SubItem(0));
    const TListItem* current = items.Focused();
    session.Row = current ? current->Index() : -1;
    const TMPModes mode = MediaPlayer1->Mode();
    session.Playing = mode == mpPlaying;
    if (current && mode != mpNotReady && current->SubItem(0) == MediaPlayer1->FileName())
        session.PositionMs = MediaPlayer1->Position();
    ReplaceTextFile(FServices.ConfigFolder.FileForWriting(SessionFileName),
                    SessionFileText(session));
}

void TKestrova::EndSession(bool cleanEnd) {
    SessionTimer->stop();
    SaveSession();
    FSessionSchedule->Saved();
    OwnSettings().Save();
    if (cleanEnd) {
        DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(RunMarkerFileName));
        FRunMarked = false;
    }
}

void TKestrova::ForgetSession() {
    SessionTimer->stop();
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(SessionFileName));
    DeleteFileIfExists(FServices.ConfigFolder.WindowsDirFile(RunMarkerFileName));
}

void TKestrova::LoadStartPlaylist() {
    const std::string marker = FServices.ConfigFolder.WindowsDirFile(RunMarkerFileName);
    const bool endedUncleanly = FileExists(marker);
    if (endedUncleanly || OwnSettings().Value(OwnKeys::RestoreSession)) {
        // After a run that did not end cleanly nothing starts by itself: what it played may be
        // what ended it.
        if (RestoreSession(!endedUncleanly) || endedUncleanly)
            return;
    }
    if (!DefaultPlayList.empty()) {
        // Marked before anything plays: should the playlist end the run, the next start knows.
        MarkRun();
        LoadIt(DefaultPlayList);
    }
}

bool TKestrova::RestoreSession(bool resumePlaying) {
    const std::string path = FServices.ConfigFolder.WindowsDirFile(SessionFileName);
    std::optional<std::string> text;
    try {
        text = ReadFileIfExists(path);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorReportText(error.what()));
        return false;
    }
    if (!text)
        return false;
    std::optional<TSession> session = ReadSessionText(std::move(*text));
    if (!session) {
        FServices.Dialogs->MessageBox(
            this, TApplication::Instance()->Title(),
            QStringLiteral("The playlist of the last run could not be brought back: ") +
                QString::fromStdString(path) + QStringLiteral(" is not a whole session file."),
            TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    TListItems& items = *FileList->Items();
    TListItem* current = nullptr;
    items.BeginUpdate();
    items.Clear();
    for (std::size_t i = 0; i < session->Entries.size(); ++i) {
        auto& [caption, entryPath] = session->Entries[i];
        // The rows come back as they were, without a look at each file: a file that is gone
        // leaves the playlist when it is played, as it always does.
        TListItem* row = items.Add();
        row->SetImageIndex(FileList->Shell().IconIndex(entryPath, false));
        row->SetCaption(OneLineText(std::move(caption)));
        row->SetSubItems({std::move(entryPath)});
        if (static_cast<int>(i) == session->Row)
            current = row;
    }
    items.EndUpdate();
    if (current) {
        current->SetSelected(true);
        items.SetFocused(current);
        CurrentIndex = current->Index();
        MediaPlayer1->SetFileName(current->SubItem(0));
    }
    // The file holds exactly this.
    FSessionSchedule->Saved();
    if (resumePlaying && session->Playing && current) {
        MarkRun();
        PlayRow(*current);
        if (session->PositionMs > 0 && MediaPlayer1->Mode() == mpPlaying &&
            session->PositionMs < MediaPlayer1->Length()) {
            MediaPlayer1->SetPosition(session->PositionMs);
            MediaPlayer1->Play();
        }
    }
    return true;
}
