// Saving the playlist to a playlist file, loading one back (which starts it), and naming the
// default playlist that every start loads.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/OneLineText.h"
#include "platform/app/TApplication.h"
#include "platform/app/TDialogs.h"
#include "platform/fs/FileIo.h"
#include "storage/LeftOutNotice.h"
#include "storage/PlayListFormat.h"

#include <QScopeGuard>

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
    FileList->Items()->Clear();
    if (!FileExists(path))
        return;
    TLineReader reader = TLineReader::FromFile(path);
    bool failed = false;
    ReadPlayList(reader, [this, &failed](std::string caption, std::string entryPath) {
        if (TListItem* row = FileList->AddFile(entryPath))
            row->SetCaption(OneLineText(std::move(caption)));
        else
            failed = true;
    });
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
