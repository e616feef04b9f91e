// Saving the playlist to a playlist file, loading one back (which starts it), and naming the
// default playlist that every start loads.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/OneLineText.h"
#include "platform/app/GuardedConnect.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/fs/FileIo.h"
#include "platform/widgets/ToolbarButton97.h"
#include "storage/LeftOutNotice.h"
#include "storage/PlayListFormat.h"
#include "storage/PlaylistFormats.h"

#include <QAction>
#include <QScopeGuard>

namespace {

// Adds the entries read from another player's playlist file; an entry keeps the display name
// adding gave it unless the file offered a caption. Whether every entry gave a row.
bool AddEntries(TFileListView& list, const TPlaylistRead& read) {
    bool all = read.Skipped == 0;
    for (const TPlaylistEntry& entry : read.Entries) {
        TListItem* row = list.AddFile(entry.Path);
        if (row && !entry.Caption.empty())
            row->SetCaption(entry.Caption);
        all = all && row;
    }
    return all;
}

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
    // rule hear of it once.
    FileList->Items()->BeginUpdate();
    auto endUpdate = qScopeGuard([this] { FileList->Items()->EndUpdate(); });
    FileList->Items()->Clear();
    if (!FileExists(path))
        return;
    bool failed = false;
    const TPlaylistKind kind = PlaylistKindToRead(path);
    if (kind == TPlaylistKind::Mpl) {
        TLineReader reader = TLineReader::FromFile(path);
        ReadPlayList(reader, [this, &failed](std::string caption, std::string entryPath) {
            if (TListItem* row = FileList->AddFile(entryPath))
                row->SetCaption(OneLineText(std::move(caption)));
            else
                failed = true;
        });
    } else {
        failed = !AddEntries(*FileList,
                             ReadPlaylistText(kind, ReadFileIfExists(path).value_or(std::string()),
                                              FolderPart(path)));
    }
    endUpdate.dismiss();
    FileList->Items()->EndUpdate();
    if (failed) {
        QString text = QString::fromLatin1(PlayListLoadFailedText);
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        FServices.Dialogs->MessageBox(this, QStringLiteral("Error"), text, TMsgIcon::None,
                                      TMsgButtons::Ok);
    }
    PlayListFile = path;
    // A loaded playlist starts even with loop off; loop is back as it was however Next ends.
    const bool loop = LoopOn;
    const auto restoreLoop = qScopeGuard([this, loop] { LoopOn = loop; });
    LoopOn = true;
    NextSClick();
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
                                  LeftOutNotice(QString::fromLatin1(PlayListLeftOutText), names),
                                  TMsgIcon::Warning, TMsgButtons::Ok);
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
