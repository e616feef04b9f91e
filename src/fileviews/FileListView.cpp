// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileviews/FileListView.h"

#include "core/fs/FileUriPath.h"
#include "core/fs/FindFile.h"
#include "core/fs/FolderWalkAhead.h"
#include "core/fs/ShellInfo.h"
#include "core/text/OneLineText.h"
#include "platform/desktop/ShellIcons.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>

namespace {

// A URL names a file of this machine only without a host or with "localhost": file://server/x
// is a file on another machine, not the local /x.
bool IsLocalFile(const QUrl& url) {
    return url.isLocalFile() &&
           (url.host().isEmpty() || url.host().compare(u"localhost", Qt::CaseInsensitive) == 0);
}

// The local file paths a drag carries, as bytes: percent-decoded from the URL itself, so a name
// that is not valid UTF-8 keeps its bytes. Other URLs are not files and are left out.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!IsLocalFile(url))
            continue;
        if (std::optional<std::string> path =
                DecodedLocalPath(url.path(QUrl::FullyEncoded).toStdString()))
            files.push_back(std::move(*path));
    }
    return files;
}

bool CarriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (IsLocalFile(url))
            return true;
    return false;
}

} // namespace

TFileListView::TFileListView(TShellInfo& shell, const TFileTypeFilter& filter, QWidget* parent)
    : TCustomListView(parent), FShell(shell), FIcons(std::make_unique<TShellIcons>(shell)),
      FFilter(filter) {
    Items()->SetIconProvider(
        [icons = FIcons.get()](int index) { return QVariant(icons->Icon(index)); });
    SetAcceptFiles(false);
}

TFileListView::~TFileListView() = default;

void TFileListView::SetAcceptFiles(bool accept) {
    setAcceptDrops(accept);
    FAcceptFiles = accept;
}

TListItem* TFileListView::AddFile(const std::string& path, const TKeepWalking& keepWalking) {
    return AddEntry(path, FindEntryKind(path), std::nullopt, keepWalking);
}

TListItem* TFileListView::AddFile(std::string path, std::string_view caption, TEntryKind kind,
                                  const TKeepWalking& keepWalking) {
    return AddEntry(std::move(path), kind, caption, keepWalking);
}

TListItem* TFileListView::AddFile(std::string path, TEntryKind kind,
                                  const TKeepWalking& keepWalking) {
    return AddEntry(std::move(path), kind, std::nullopt, keepWalking);
}

TListItem* TFileListView::AddEntry(std::string path, TEntryKind kind,
                                   std::optional<std::string_view> caption,
                                   const TKeepWalking& keepWalking) {
    switch (kind) {
    case TEntryKind::Missing:
        return nullptr;
    case TEntryKind::Folder: {
        TListItem* row = AddFolder(path, keepWalking);
        if (row && caption)
            row->SetCaption(OneLineText(std::string(*caption)));
        return row;
    }
    case TEntryKind::Other:
        break;
    }
    if (!AcceptsFile(path)) {
        LeftOutByFilter(path);
        return nullptr;
    }
    std::string shown =
        OneLineText(caption ? std::string(*caption) : TShellInfo::DisplayName(path));
    return AddRow(std::move(path), false, std::move(shown));
}

// The walk's entries are taken as they come, without a look-up of each path: the listing has
// said what they are. The walk runs ahead on a thread of its own, so its system calls overlap
// the making of the rows; a stop ends it where this add stopped, as if it had stopped there
// itself. Its rows are one bulk change, told to the views and listeners once.
TListItem* TFileListView::AddFolder(const std::string& path, const TKeepWalking& keepWalking) {
    Items()->BeginUpdate();
    const auto endUpdate = qScopeGuard([this] { Items()->EndUpdate(); });
    TFolderWalkAhead walk(path);
    std::size_t met = 0;
    std::vector<TWalkMet> batch;
    while (walk.Next(batch)) {
        for (TWalkMet& found : batch) {
            if (found.Entry == TWalkEntry::File) {
                if (AcceptsFile(found.Path))
                    AddRow(std::move(found.Path), false);
                else
                    LeftOutByFilter(found.Path);
            } else if (found.Entry == TWalkEntry::UnlistableFolder) {
                AddRow(std::move(found.Path), true);
            }
            ++met;
            if (keepWalking && !keepWalking(met)) {
                walk.Stop();
                FSkipped += found.SkipsSoFar;
                return nullptr;
            }
        }
    }
    FSkipped += walk.Skips();
    return walk.End() == TWalkEnd::Unlistable ? AddRow(path, true) : nullptr;
}

TListItem* TFileListView::AddRow(const std::string& path, bool folder) {
    return AddRow(path, folder, OneLineText(TShellInfo::DisplayName(path)));
}

TListItem* TFileListView::AddRow(std::string&& path, bool folder) {
    std::string caption = OneLineText(TShellInfo::DisplayName(path));
    return AddRow(std::move(path), folder, std::move(caption));
}

TListItem* TFileListView::AddRow(std::string path, bool folder, std::string caption) {
    const int icon = FShell.IconIndex(path, folder);
    TListItem* row = Items()->Add();
    // Built in place: a list of one would copy the path twice.
    std::vector<std::string> subItems;
    subItems.reserve(1);
    subItems.push_back(std::move(path));
    row->SetSubItems(std::move(subItems));
    row->SetCaption(std::move(caption));
    row->SetImageIndex(icon);
    return row;
}

TListItem* TFileListView::AddPlaceholder() {
    TListItem* row = Items()->Add();
    row->SetCaption("????");
    row->SetImageIndex(FShell.RootInfo().IconIndex);
    return row;
}

void TFileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

void TFileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (CarriesFiles(event->mimeData()))
        event->acceptProposedAction();
}

void TFileListView::dropEvent(QDropEvent* event) {
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (files.empty())
        return;
    event->acceptProposedAction();
    const QPoint at = event->position().toPoint();
    if (OnFileDrop)
        OnFileDrop(files, at.x(), at.y());
}
