// SPDX-License-Identifier: GPL-3.0-or-later
// Playlist files: saving the playlist to one, loading one back (which starts it), naming the
// default playlist that every start loads; and the wiring of the session kept for the next start.
#include "app/MPlay.h"

#include "core/formats/ForeignPlaylistFormats.h"
#include "core/formats/MplFormat.h"
#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "core/fs/StateMove.h"
#include "core/media/TMediaPlayer.h"
#include "core/rows/PlaylistUndo.h"
#include "core/rules/LeftOutNotice.h"
#include "features/LongWork.h"
#include "features/SessionKeeper.h"
#include "fileviews/FileListView.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QAction>
#include <QScopeGuard>

#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <system_error>
#include <vector>

namespace {

// Adds the entries read from another player's playlist file; an entry keeps the display name
// adding gave it unless the file offered a caption. Whether every entry gave a row.
bool AddEntries(TFileListView& list, const TPlaylistRead& read, TLongWork& work) {
    bool all = read.Skipped == 0;
    const TKeepWalking keepWalking = work.KeepWalking();
    for (const TPlaylistEntry& entry : read.Entries) {
        if (!work.Step())
            break;
        TListItem* row = list.AddFile(entry.Path, keepWalking);
        if (row && !entry.Caption.empty())
            row->SetCaption(entry.Caption);
        all = all && row;
    }
    return all;
}

// The entries of a playlist file become rows in batches: a helper thread looks up the kinds of
// one batch's paths while this thread reads the next and makes the rows of the one before. The
// look-ups, nearly all of a load's time, then overlap the rest; rows still come in file order,
// each from the kind its path had just before, as they would one by one.
class TPlayListRows {
public:
    TPlayListRows(TFileListView& list, TLongWork& work)
        : FList(list), FWork(work), FKeepWalking(work.KeepWalking()) {}
    TPlayListRows(const TPlayListRows&) = delete;
    TPlayListRows& operator=(const TPlayListRows&) = delete;
    // Waits for the helper: its batch must not go while it is read.
    ~TPlayListRows() {
        if (FLooking && FLooking->Kinds.valid())
            FLooking->Kinds.wait();
    }

    // Takes an entry read from the file; its row follows later, or at Finish.
    void Take(const std::string& caption, const std::string& path) {
        if (!FFilling)
            FFilling = std::make_unique<TBatch>();
        FFilling->Captions.push_back(caption);
        FFilling->Paths.push_back(path);
        if (FFilling->Paths.size() == BatchSize)
            Rotate();
    }
    // Makes the rows of every entry taken; whether each gave one. After a row that could not be
    // made for an error, nothing more is made.
    bool Finish() {
        if (!FInterrupted) {
            Rotate();
            Rotate();
        }
        return !FFailed;
    }

private:
    static constexpr std::size_t BatchSize = 2048;
    struct TBatch {
        std::vector<std::string> Captions;
        std::vector<std::string> Paths;
        std::future<std::vector<TEntryKind>> Kinds;
    };

    // The batch being filled goes to the helper; the one it had is made into rows meanwhile.
    void Rotate() {
        std::unique_ptr<TBatch> done = std::move(FLooking);
        FLooking = std::move(FFilling);
        // Stopped by the user: nothing more is looked up, what was read so far is kept.
        if (FLooking && !FStopped) {
            const std::vector<std::string>* paths = &FLooking->Paths;
            try {
                FLooking->Kinds = std::async(std::launch::async, [paths] {
                    std::vector<TEntryKind> kinds;
                    kinds.reserve(paths->size());
                    for (const std::string& path : *paths)
                        kinds.push_back(FindEntryKind(path));
                    return kinds;
                });
            } catch (const std::system_error&) {
                // No thread to be had: the batch's paths are looked up as its rows are made.
            }
        }
        if (!done)
            return;
        FInterrupted = true;
        AddRows(*done);
        FInterrupted = false;
    }

    void AddRows(TBatch& batch) {
        const std::vector<TEntryKind> kinds =
            batch.Kinds.valid() ? batch.Kinds.get() : std::vector<TEntryKind>();
        for (std::size_t i = 0; i < batch.Paths.size(); ++i) {
            // Stopped by the user: the rest is passed over.
            if (!FWork.Step()) {
                FStopped = true;
                continue;
            }
            const TEntryKind kind = i < kinds.size() ? kinds[i] : FindEntryKind(batch.Paths[i]);
            if (!FList.AddFile(std::move(batch.Paths[i]), batch.Captions[i], kind, FKeepWalking))
                FFailed = true;
        }
    }

    TFileListView& FList;
    TLongWork& FWork;
    const TKeepWalking FKeepWalking;
    std::unique_ptr<TBatch> FFilling;
    std::unique_ptr<TBatch> FLooking;
    bool FStopped = false;
    bool FFailed = false;
    // Set while rows are made: an error raised then leaves the rest without rows.
    bool FInterrupted = false;
};

} // namespace

void TKestrova::LoadPlayList() {
    if (!PlayListDir.empty())
        OpenDialog.InitialDir = PlayListDir;
    const std::optional<std::string> name =
        FServices.Dialogs->FileName(this, TFileDialogKind::Open, OpenDialog);
    if (!name)
        return;
    PlayListDir = FolderPart(*name);
    LoadIt(*name);
}

void TKestrova::LoadIt(const std::string& path) {
    // The old entries go and the new arrive as one bulk change: the views and the enablement
    // rule hear of it once. The old entries are kept, so that the load can be taken back.
    const auto edit = FUndo->Begin(TPlaylistUndo::TKind::Load);
    FileList->Items()->BeginUpdate();
    auto endUpdate = qScopeGuard([this] { FileList->Items()->EndUpdate(); });
    edit->TakeAll();
    if (!FileExists(path))
        return;
    bool failed = false;
    // A loaded playlist starts even with loop off; loop is back as it was however Next ends.
    const auto startFirst = [this] {
        const bool loop = LoopOn;
        const auto restoreLoop = qScopeGuard([this, loop] { LoopOn = loop; });
        LoopOn = true;
        NextSClick();
    };
    // An entry that ends while the rows arrive is followed by that very start, made early.
    std::unique_ptr<TLongWork> work = StartLongWork(tr("Loading"), startFirst);
    const TPlaylistKind kind = PlaylistKindToRead(path);
    if (kind == TPlaylistKind::Mpl) {
        TLineReader reader = TLineReader::FromFile(path);
        TPlayListRows rows(*FileList, *work);
        try {
            ForEachPlayListEntry(reader,
                                 [&rows](const std::string& caption, const std::string& entryPath) {
                                     rows.Take(caption, entryPath);
                                 });
        } catch (...) {
            // A read error is raised once the entries read before it have their rows.
            rows.Finish();
            throw;
        }
        failed = !rows.Finish();
    } else {
        failed = !AddEntries(*FileList,
                             ReadPlaylistText(kind, ReadFileIfExists(path).value_or(std::string()),
                                              FolderPart(path)),
                             *work);
    }
    endUpdate.dismiss();
    FileList->Items()->EndUpdate();
    edit->End();
    // Over before anything asks the user: the message box must take keys again.
    const bool entryOpened = work->EntryOpened();
    work.reset();
    if (failed) {
        QString text = tr(PlayListLoadFailedText);
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        FServices.Dialogs->MessageBox(this, tr("Error"), text, TMsgIcon::None, TMsgButtons::Ok);
    }
    PlayListFile = path;
    if (!entryOpened)
        startFirst();
}

void TKestrova::SavePlayList() {
    if (!PlayListDir.empty())
        SaveDialog.InitialDir = PlayListDir;
    if (!PlayListFile.empty())
        SaveDialog.FileName = QString::fromStdString(PlayListFile);
    const std::optional<std::string> name =
        FServices.Dialogs->FileName(this, TFileDialogKind::Save, SaveDialog);
    if (!name)
        return;
    PlayListDir = FolderPart(*name);
    const TListItems& items = *FileList->Items();
    std::vector<std::pair<std::string, std::string>> entries;
    entries.reserve(static_cast<std::size_t>(items.Count()));
    for (int i = 0; i < items.Count(); ++i)
        entries.emplace_back(items.Item(i)->Caption(), items.Item(i)->SubItem(0));
    const TPlaylistKind kind =
        PlaylistKindToSave(*name, PlaylistKindOfFilter(SaveDialog.ChosenFilter.toStdString()));
    if (kind != TPlaylistKind::Mpl) {
        ReplaceTextFile(*name, PlaylistText(kind, entries, FolderPart(*name)));
        return;
    }
    std::vector<std::size_t> leftOut;
    ReplaceTextFile(*name, PlayListFileText(entries, &leftOut));
    if (leftOut.empty())
        return;
    // The others are saved; these must not vanish without a word.
    std::vector<std::string> names;
    names.reserve(leftOut.size());
    for (const std::size_t i : leftOut)
        names.push_back(entries[i].second);
    FServices.Dialogs->MessageBox(this, TApplication::Instance()->Title(),
                                  LeftOutNotice(tr(PlayListLeftOutText), names), TMsgIcon::Warning,
                                  TMsgButtons::Ok);
}

void TKestrova::ToolbarButton972Click() {
    DefaultPlayList = FileList->Items()->Count() > 0 ? PlayListFile : std::string();
}

void TKestrova::Open1Click() {
    LoadClick();
}

void TKestrova::LoadClick() {
    LoadPlayList();
}

void TKestrova::Save1Click() {
    SaveClick();
}

void TKestrova::SaveClick() {
    SavePlayList();
}

void TKestrova::LoadPlayList1Click() {
    LoadPlayList();
}

void TKestrova::SavePlayList1Click() {
    SavePlayList();
}

void TKestrova::ConnectPlaylistFiles() {
    On(Open1, &QAction::triggered, this, &TKestrova::Open1Click);
    On(Save1, &QAction::triggered, this, &TKestrova::Save1Click);
    On(LoadPlayList1, &QAction::triggered, this, &TKestrova::LoadPlayList1Click);
    On(SavePlayList1, &QAction::triggered, this, &TKestrova::SavePlayList1Click);
    On(Load, &QToolButton::clicked, this, &TKestrova::LoadClick);
    On(Save, &QToolButton::clicked, this, &TKestrova::SaveClick);
    On(ToolbarButton972, &QToolButton::clicked, this, &TKestrova::ToolbarButton972Click);
}

// The session kept for the next start is its keeper's; the window gives it the playlist, the
// player, the config folder, the own settings and the window's operations it needs.

namespace {

std::int64_t SteadyMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void TKestrova::ConnectSession() {
    TSessionHooks hooks;
    hooks.Ended = [this] { return Closed || Resetting; };
    hooks.LoadPlayList = [this](const std::string& path) { LoadIt(path); };
    hooks.MakeCurrent = [this](const TListItem& row) { CurrentIndex = row.Index(); };
    hooks.PlayRow = [this](const TListItem& row) { PlayRow(row); };
    const TConfigFolder state = FServices.StateFolder.value_or(FServices.ConfigFolder);
    // Before the keeper looks for the last run's marker, so that an upgrade keeps the session.
    for (const std::string& unmoved :
         MoveStateFiles(FServices.ConfigFolder, state,
                        {SessionFileName, RunMarkerFileName, DamagedSessionFileName}))
        std::fprintf(stderr, "kestrova: not moved to the state folder: %s\n", unmoved.c_str());
    SessionKeeper = std::make_unique<TSessionKeeper>(*FileList, *MediaPlayer1, state, OwnSettings(),
                                                     *FServices.Dialogs, this, SteadyMilliseconds,
                                                     std::move(hooks));
}

TOwnSettings& TKestrova::OwnSettings() {
    if (!FOwnSettings) {
        FOwnSettings = std::make_unique<TOwnSettings>(FServices.ConfigFolder);
        if (!FOwnSettings->ReadError().isEmpty())
            std::fprintf(stderr, "kestrova: %s\n", FOwnSettings->ReadError().toStdString().c_str());
    }
    return *FOwnSettings;
}
