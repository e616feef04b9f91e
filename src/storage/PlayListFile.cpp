// SPDX-License-Identifier: GPL-3.0-or-later
// Playlist files: saving the playlist to one, loading one back (which starts it), naming the
// default playlist that every start loads; and the wiring of the session kept for the next start.
#include "app/MPlay.h"

#include "core/formats/ForeignPlaylistFormats.h"
#include "core/formats/MplFormat.h"
#include "core/formats/OwnSettings.h"
#include "core/fs/FileIo.h"
#include "core/fs/KindLookups.h"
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

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The bytes a one-line caption cannot hold (see OneLineText).
constexpr std::string_view OneLineBreakers{"\r\n\x1A", 3};

// Hands an entry read from a playlist file on: its caption and its path.
using TEntryTaker = std::function<void(std::string&& caption, std::string&& path)>;
// Reads a playlist file's entries, handing each to take in file order; how many of them named
// nothing the program can play. Runs on a thread of the load's own.
using TEntryReader = std::function<int(const TEntryTaker& take)>;

// The entries of a playlist file become rows in chunks: a thread of the load's own reads them
// and gives them, a chunk at a time, to a few threads that look up their paths' kinds, while
// this thread makes the rows of the chunks looked up. The look-ups, nearly all of a load's time,
// then overlap one another and the rest; rows still come in file order, each from the kind its
// path had when it was looked up, as they would one by one.
class TPlayListRows {
public:
    // How an entry's caption makes its row's: the program's own files give every row its
    // caption as one line; other players' give a file's row the caption as it is, and leave an
    // empty one to the display name that adding the file gave.
    enum class TCaptions { OneLine, AsGiven };

    TPlayListRows(TFileListView& list, TLongWork& work, TCaptions captions)
        : FList(list), FWork(work), FKeepWalking(work.KeepWalking()), FCaptions(captions),
          FLookups(TKindLookups::DefaultThreads, MostAhead) {}
    TPlayListRows(const TPlayListRows&) = delete;
    TPlayListRows& operator=(const TPlayListRows&) = delete;

    // Makes rows of what read gives; whether every entry gave one. Stopped by the user, what
    // was read so far is kept, nothing more is looked up, and the file is still read to its end.
    // An error raised by read is raised here once the entries read before it have their rows;
    // after a row that could not be made for an error, nothing more is made.
    bool Load(const TEntryReader& read) {
        std::exception_ptr error;
        int unplayable = 0;
        const auto reading = [this, &read, &error, &unplayable] {
            TKindChunk chunk;
            try {
                unplayable = read([this, &chunk](std::string&& caption, std::string&& path) {
                    if (FPassOver)
                        return;
                    chunk.Captions.push_back(std::move(caption));
                    chunk.Paths.push_back(std::move(path));
                    if (chunk.Paths.size() == ChunkSize)
                        FLookups.Put(std::exchange(chunk, TKindChunk()));
                });
                if (!chunk.Paths.empty())
                    FLookups.Put(std::move(chunk));
            } catch (...) {
                error = std::current_exception();
            }
            FLookups.Close();
        };
        std::thread reader;
        try {
            reader = std::thread(reading);
        } catch (const std::system_error&) {
            // No thread to read with: the file is read here, the rows made after.
            FLookups.SetUnbounded();
            reading();
        }
        const auto endReading = qScopeGuard([this, &reader] {
            FPassOver = true;
            FLookups.Abandon();
            if (reader.joinable())
                reader.join();
        });
        while (std::optional<TKindChunk> chunk = FLookups.Take()) {
            if (!AddRows(*chunk)) {
                // Stopped by the user: the rest is passed over and nothing more is looked up.
                FPassOver = true;
                FLookups.Abandon();
                break;
            }
        }
        if (reader.joinable())
            reader.join();
        if (error)
            std::rethrow_exception(error);
        return !FFailed && unplayable == 0;
    }

private:
    // Small enough that the first rows come soon and the last chunk's look-ups are a short wait,
    // large enough that handing chunks on costs nothing beside their look-ups.
    static constexpr std::size_t ChunkSize = 1024;
    // Chunks read ahead of the rows at most: a file read far faster than it is looked up or
    // made into rows waits in memory no more than this.
    static constexpr std::size_t MostAhead = 64;

    // Whether the user let the rows be made to the chunk's end.
    bool AddRows(TKindChunk& chunk) {
        for (std::size_t i = 0; i < chunk.Paths.size(); ++i) {
            if (!FWork.Step())
                return false;
            if (!AddRow(std::move(chunk.Paths[i]), chunk.Captions[i], chunk.Kinds[i]))
                FFailed = true;
        }
        return true;
    }

    TListItem* AddRow(std::string path, const std::string& caption, TEntryKind kind) {
        // A caption already one line is the same either way, and set once.
        if (FCaptions == TCaptions::OneLine ||
            (!caption.empty() && caption.find_first_of(OneLineBreakers) == std::string::npos))
            return FList.AddFile(std::move(path), caption, kind, FKeepWalking);
        TListItem* row = FList.AddFile(std::move(path), kind, FKeepWalking);
        if (row && !caption.empty())
            row->SetCaption(caption);
        return row;
    }

    TFileListView& FList;
    TLongWork& FWork;
    const TKeepWalking FKeepWalking;
    const TCaptions FCaptions;
    TKindLookups FLookups;
    // Set once the rows are not wanted: the reader reads on without handing entries over.
    std::atomic<bool> FPassOver = false;
    bool FFailed = false;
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
        // Opened here, so that a file that cannot be opened says so before anything is read.
        auto reader = std::make_shared<TLineReader>(TLineReader::FromFile(path));
        TPlayListRows rows(*FileList, *work, TPlayListRows::TCaptions::OneLine);
        failed = !rows.Load([reader](const TEntryTaker& take) {
            ForEachPlayListEntry(*reader,
                                 [&take](const std::string& caption, const std::string& entryPath) {
                                     take(std::string(caption), std::string(entryPath));
                                 });
            return 0;
        });
    } else {
        TPlayListRows rows(*FileList, *work, TPlayListRows::TCaptions::AsGiven);
        failed = !rows.Load([&path, kind](const TEntryTaker& take) {
            const std::string text = ReadFileIfExists(path).value_or(std::string());
            return ForEachPlaylistEntry(kind, text, FolderPart(path),
                                        [&take](TPlaylistEntry& entry) {
                                            take(std::move(entry.Caption), std::move(entry.Path));
                                        });
        });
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
