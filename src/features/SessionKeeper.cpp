// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/SessionKeeper.h"

#include "core/formats/OwnSettings.h"
#include "core/formats/SessionFormat.h"
#include "core/fs/FileIo.h"
#include "core/fs/ShellInfo.h"
#include "core/media/TMediaPlayer.h"
#include "core/rules/SaveSchedule.h"
#include "core/text/Exceptions.h"
#include "core/text/OneLineText.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// How often a pending save is looked at; the schedule decides when it is made.
constexpr int SessionTickMs = 250;

void ReportOnStandardError(const std::string& text) {
    std::fprintf(stderr, "kestrova: %s\n", text.c_str());
}

} // namespace

TSessionKeeper::TSessionKeeper(TFileView& rows, TMediaPlayer& player, TConfigFolder folder,
                               TOwnSettings& settings, TDialogs& dialogs, QWidget* boxOwner,
                               TClock clock, TSessionHooks hooks)
    : FRows(rows), FPlayer(player), FFolder(std::move(folder)), FSettings(settings),
      FDialogs(dialogs), FBoxOwner(boxOwner), FHooks(std::move(hooks)),
      FSchedule(std::make_unique<TSaveSchedule>(std::move(clock))), FTimer(new QTimer(this)) {
    FTimer->setInterval(SessionTickMs);
    On(FTimer, &QTimer::timeout, this, &TSessionKeeper::Tick);
    TListItems* items = FRows.Items();
    connect(items, &TListItems::OnChange, this, [this] { Changed(); });
    // Which row is current is part of the session; selecting other rows is not.
    connect(items, &TListItems::OnSelectionChanged, this, [this, items] {
        const std::uint64_t serial = items->Focused() ? items->Focused()->Serial() : 0;
        if (serial != FRowSerial) {
            FRowSerial = serial;
            Changed();
        }
    });
}

TSessionKeeper::~TSessionKeeper() = default;

void TSessionKeeper::MarkRun() {
    if (FRunMarked)
        return;
    FRunMarked = true;
    try {
        ReplaceTextFile(FFolder.FileForWriting(RunMarkerFileName),
                        std::to_string(::getpid()) + "\r\n");
    } catch (const std::exception& error) {
        // The run goes on; only the next start's knowledge of how this one ended is lost.
        ReportOnStandardError(ErrorReportText(error.what()));
    }
}

void TSessionKeeper::Changed() {
    if (FHooks.Ended())
        return;
    MarkRun();
    FSchedule->Changed();
    if (!FTimer->isActive())
        FTimer->start();
}

bool TSessionKeeper::SavePending() const {
    return FTimer->isActive() && FSchedule->Pending();
}

void TSessionKeeper::Tick() {
    if (FHooks.Ended() || !FSchedule->Pending()) {
        FTimer->stop();
        return;
    }
    // A load or an add still under way holds its changes back; writing now would keep half a
    // list.
    if (FRows.Items()->Updating() || !FSchedule->Due())
        return;
    try {
        Save();
        FSchedule->Saved();
        FTimer->stop();
    } catch (const std::exception& error) {
        // Tried again later; said once, not at every try.
        ReportUnkept(error, TSessionReport::Box);
    }
}

void TSessionKeeper::ReportUnkept(const std::exception& error, TSessionReport report) {
    if (!FSchedule->Failed())
        return;
    const std::string lead =
        QCoreApplication::translate("TSessionKeeper",
                                    "The playlist could not be kept for the next start:")
            .toStdString();
    const std::string reason = ErrorReportText(error.what());
    if (report == TSessionReport::StandardError) {
        ReportOnStandardError(lead + " " + reason);
        return;
    }
    FDialogs.MessageBox(FBoxOwner, TApplication::Instance()->Title(),
                        QString::fromStdString(lead + "\n\n" + reason), TMsgIcon::Warning,
                        TMsgButtons::Ok);
}

void TSessionKeeper::Save() {
    const TListItems& items = *FRows.Items();
    TSession session;
    session.Entries.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i)
        session.Entries.emplace_back(items.Item(i)->Caption(), items.Item(i)->SubItem(0));
    const TListItem* current = items.Focused();
    session.Row = current ? current->Index() : -1;
    const TMPModes mode = FPlayer.Mode();
    session.Playing = mode == mpPlaying;
    if (current && mode != mpNotReady && current->SubItem(0) == FPlayer.FileName())
        session.PositionMs = FPlayer.Position();
    // The session is ours: a link put in its place is replaced, never written through.
    ReplaceTextFile(FFolder.FileForWriting(SessionFileName), SessionFileText(session),
                    TLinkAtPath::Replace);
}

void TSessionKeeper::End(bool cleanEnd, TSessionReport report) {
    FTimer->stop();
    // The session is the program's own addition: without it the next start is a first start,
    // which is no reason to hold an exit back.
    try {
        Save();
        FSchedule->Saved();
    } catch (const std::exception& error) {
        ReportUnkept(error, report);
    }
    FSettings.Save();
    if (cleanEnd) {
        DeleteFileIfExists(FFolder.WindowsDirFile(RunMarkerFileName));
        FRunMarked = false;
    }
}

void TSessionKeeper::Forget() {
    FTimer->stop();
    DeleteFileIfExists(FFolder.WindowsDirFile(SessionFileName));
    DeleteFileIfExists(FFolder.WindowsDirFile(RunMarkerFileName));
}

void TSessionKeeper::Start(const std::string& defaultPlayList, bool filesGiven) {
    // A run killed between naming its new session and putting it in place leaves the new copy
    // under its temporary name; only one player runs, so nothing is writing it now.
    DeleteFileIfExists(SaveTempName(FFolder.WindowsDirFile(SessionFileName)));
    const bool endedUncleanly = FileExists(FFolder.WindowsDirFile(RunMarkerFileName));
    if (endedUncleanly || FSettings.Value(OwnKeys::RestoreSession)) {
        // After a run that did not end cleanly nothing starts by itself: what it played may be
        // what ended it.
        if (Restore(!endedUncleanly) || endedUncleanly)
            return;
    }
    if (!defaultPlayList.empty() && !filesGiven) {
        // Marked before anything plays: should the playlist end the run, the next start knows.
        MarkRun();
        FHooks.LoadPlayList(defaultPlayList);
    }
}

bool TSessionKeeper::Restore(bool resumePlaying) {
    const std::string path = FFolder.WindowsDirFile(SessionFileName);
    std::optional<std::string> text;
    try {
        text = ReadFileIfExists(path);
    } catch (const std::exception& error) {
        ReportOnStandardError(ErrorReportText(error.what()));
        return false;
    }
    if (!text)
        return false;
    std::optional<TSessionRead> read = ReadSessionParts(*text);
    if (!read) {
        FDialogs.MessageBox(
            FBoxOwner, TApplication::Instance()->Title(),
            QCoreApplication::translate("TSessionKeeper",
                                        "The playlist of the last run could not be brought back: "
                                        "%1 is not a whole session file.")
                    .arg(QString::fromStdString(path)) +
                KeepDamaged(*text),
            TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    std::optional<QString> damage;
    if (!read->Whole)
        damage = QCoreApplication::translate("TSessionKeeper",
                                             "The playlist of the last run was damaged: %1 of its "
                                             "%2 entries could not be brought back.")
                     .arg(read->Lost)
                     .arg(read->Lost + static_cast<long long>(read->Session.Entries.size())) +
                 KeepDamaged(*text);
    text.reset();
    if (damage && read->Session.Entries.empty()) {
        // Nothing to bring back: the start goes on as it would without a session.
        FDialogs.MessageBox(FBoxOwner, TApplication::Instance()->Title(), *damage,
                            TMsgIcon::Warning, TMsgButtons::Ok);
        return false;
    }
    TSession* session = &read->Session;
    TListItems& items = *FRows.Items();
    TListItem* current = nullptr;
    items.BeginUpdate();
    items.Clear();
    for (std::size_t i = 0; i < session->Entries.size(); ++i) {
        auto& [caption, entryPath] = session->Entries[i];
        // The rows come back as they were, without a look at each file: a file that is gone
        // leaves the playlist when it is played, as it always does.
        TListItem* row = items.Add();
        row->SetImageIndex(FRows.Shell().IconIndex(entryPath, false));
        row->SetCaption(OneLineText(std::move(caption)));
        row->SetSubItems({std::move(entryPath)});
        if (static_cast<int>(i) == session->Row)
            current = row;
    }
    items.EndUpdate();
    if (current) {
        current->SetSelected(true);
        items.SetFocused(current);
        FPlayer.SetFileName(current->SubItem(0));
        FHooks.MakeCurrent(*current);
    }
    if (damage) {
        // The rows differ from the file, so the change they made stays pending: what was brought
        // back is written over the damaged file soon, and only then.
        FDialogs.MessageBox(FBoxOwner, TApplication::Instance()->Title(), *damage,
                            TMsgIcon::Warning, TMsgButtons::Ok);
    } else {
        // The file holds exactly this.
        FSchedule->Saved();
    }
    if (resumePlaying && session->Playing && current) {
        MarkRun();
        FHooks.PlayRow(*current);
        if (session->PositionMs > 0 && FPlayer.Mode() == mpPlaying &&
            session->PositionMs < FPlayer.Length()) {
            FPlayer.SetPosition(session->PositionMs);
            FPlayer.Play();
        }
    }
    return true;
}

QString TSessionKeeper::KeepDamaged(const std::string& bytes) {
    const std::string kept = FFolder.WindowsDirFile(DamagedSessionFileName);
    try {
        ReplaceFile(FFolder.FileForWriting(DamagedSessionFileName), bytes, TLinkAtPath::Replace);
    } catch (const std::exception& error) {
        return QCoreApplication::translate("TSessionKeeper", " It could not be kept as %1: %2")
            .arg(QString::fromStdString(kept),
                 QString::fromStdString(ErrorReportText(error.what())));
    }
    return QCoreApplication::translate("TSessionKeeper", " The file is kept as %1.")
        .arg(QString::fromStdString(kept));
}
