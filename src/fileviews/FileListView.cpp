#include "fileviews/FileListView.h"

#include "platform/OneLineText.h"
#include "platform/desktop/ShellIcons.h"
#include "platform/desktop/ShellInfo.h"
#include "platform/fs/FindFile.h"

#include <QDropEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>

namespace {

// The local file paths a drag carries, as bytes: percent-decoded from the URL itself, so a name
// that is not valid UTF-8 keeps its bytes. Other URLs are not files and are left out.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QByteArray path =
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        if (!path.isEmpty())
            files.emplace_back(path.constData(), static_cast<std::size_t>(path.size()));
    }
    return files;
}

bool CarriesFiles(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return true;
    return false;
}

} // namespace

TFileListView::TFileListView(TShellInfo& shell, QWidget* parent)
    : TCustomListView(parent), FShell(shell), FIcons(std::make_unique<TShellIcons>(shell)) {
    Items()->SetIconProvider(
        [icons = FIcons.get()](int index) { return QVariant(icons->Icon(index)); });
    SetAcceptFiles(false);
}

TFileListView::~TFileListView() = default;

void TFileListView::SetAcceptFiles(bool accept) {
    setAcceptDrops(accept);
    FAcceptFiles = accept;
}

TListItem* TFileListView::AddFile(const std::string& path) {
    const std::optional<TFindData> entry = FindEntry(path);
    if (!entry)
        return nullptr;
    if (entry->IsDirectory())
        return AddFolder(path, entry->Device, entry->Inode);
    if (FAcceptRule && !FAcceptRule(path))
        return nullptr;
    return AddRow(path, false);
}

// Inside a walk, a folder is not listed here and now but put on the walk, which takes its
// entries next: the order is that of a recursive descent, without the recursion.
TListItem* TFileListView::AddFolder(const std::string& path, std::uint64_t device,
                                    std::uint64_t inode) {
    std::vector<TFolderLevel> walk;
    const bool outermost = FWalk == nullptr;
    if (!outermost) {
        for (const TFolderLevel& level : *FWalk)
            if (level.Device == device && level.Inode == inode)
                return nullptr;
    }
    std::optional<std::vector<std::string>> names = ListFolder(path);
    if (!names)
        return AddRow(path, true);
    std::vector<TFolderLevel>& levels = outermost ? walk : *FWalk;
    levels.push_back({path.back() == '/' ? path : path + '/', std::move(*names), 0, device, inode});
    if (!outermost)
        return nullptr;

    FWalk = &walk;
    const auto done = qScopeGuard([this] { FWalk = nullptr; });
    while (!walk.empty()) {
        TFolderLevel& top = walk.back();
        if (top.Next == top.Names.size()) {
            walk.pop_back();
            continue;
        }
        // The call may put a folder on the walk, which moves `top`: take what it needs first.
        const std::string child = top.Prefix + top.Names[top.Next++];
        AddFile(child);
    }
    return nullptr;
}

TListItem* TFileListView::AddRow(const std::string& path, bool folder) {
    TListItem* row = Items()->Add();
    row->SetSubItems({path});
    row->SetCaption(OneLineText(TShellInfo::DisplayName(path)));
    row->SetImageIndex(FShell.IconIndex(path, folder));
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
