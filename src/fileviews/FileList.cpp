// SPDX-License-Identifier: GPL-3.0-or-later
#include "fileviews/FileList.h"

#include "core/fs/PathParts.h"
#include "core/fs/ShellInfo.h"
#include "core/rules/FileTimeText.h"
#include "platform/app/TApplication.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTreeView>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace {

const std::string NoText;

// Pending events run at least this often while a folder is listed, in milliseconds: under a
// frame, so input and paints never wait for the listing.
constexpr qint64 YieldInterval = 10;

// Entries a reading thread hands on at once: few enough that rows appear while a big folder is
// read, enough that handing them on costs little.
constexpr std::size_t BatchSize = 2048;

// How long a listing waits for its first entries before the window's events run again: well
// under the tenth of a second within which a key must be answered.
constexpr std::chrono::milliseconds FirstBatchWait{40};

void ProcessPendingEvents() {
    if (TApplication* application = TApplication::Instance())
        application->ProcessMessages();
    else
        QCoreApplication::processEvents();
}

} // namespace

// Where a reading thread leaves its batches for the listing that started it. The thread hands a
// batch on under the lock and wakes the list's thread, so the list cannot go while a hand-over
// is under way; once the listing ends or is taken over, the thread stops at its next entry and
// whatever it still had is dropped with the inbox.
struct TFileList::TInbox {
    struct TBatch {
        std::size_t Folder = 0;
        std::vector<TFindData> Entries;
        // The folder's last batch.
        bool Last = false;
    };
    std::mutex Mutex;
    std::condition_variable Arrived;
    QObject* Wake = nullptr;
    std::vector<TBatch> Batches;
    std::atomic<bool> Cancelled = false;

    bool Put(TBatch&& batch) {
        const std::lock_guard lock(Mutex);
        if (!Wake)
            return false;
        Batches.push_back(std::move(batch));
        QMetaObject::invokeMethod(
            Wake, [] {}, Qt::QueuedConnection);
        Arrived.notify_all();
        return true;
    }
    // Waits up to the time given for a batch to be there.
    void WaitFor(std::chrono::milliseconds time) {
        std::unique_lock lock(Mutex);
        Arrived.wait_for(lock, time, [this] { return !Batches.empty(); });
    }
    std::vector<TBatch> Take() {
        const std::lock_guard lock(Mutex);
        return std::exchange(Batches, {});
    }
    void Cancel() {
        Cancelled = true;
        const std::lock_guard lock(Mutex);
        Wake = nullptr;
        Batches.clear();
    }
};

TFileList::TFileList(TShellInfo& shell, const TFileTypeFilter& filter, QWidget* parent)
    : TFileListView(shell, filter, parent) {
    FMaskList.SortAndIgnoreDuplicates();
    FMaskList.Add("*.*");
    FClock.start();
    SetColumnClick(true);
    Items()->SetColumnText(
        [this](const TListItem& row, int column) -> TRowText { return ColumnText(row, column); });
    connect(Items(), &TListItems::OnDeletions, this, [this](const std::vector<TListItem*>& rows) {
        for (TListItem* row : rows)
            FFacts.erase(row);
    });
    // The report style's header belongs to the view the base class keeps; its clicks sort.
    if (auto* report = findChild<QTreeView*>()) {
        connect(report->header(), &QHeaderView::sectionClicked, this,
                [this](int column) { Guarded([&] { ColumnClick(column); }); });
    }
    // The loading step: the columns are there before anything is listed.
    BuildColumns();
}

// A shown list hides now, while its rows and icons exist: the views ask for them as they hide.
TFileList::~TFileList() {
    if (FInbox)
        FInbox->Cancel();
    hide();
    Items()->SetColumnText(nullptr);
}

void TFileList::SetDirectory(const std::string& directory) {
    FDirectoryList.Clear();
    FDirectoryList.AddDirectories(directory);
    Rescan();
}

std::string TFileList::Mask() const {
    std::string text;
    for (const std::string& mask : FMaskList.Masks()) {
        if (!text.empty())
            text += ';';
        text += mask;
    }
    return text;
}

void TFileList::SetMask(const std::string& mask) {
    ParseMasks(mask, FMaskList, true, false);
    Rescan();
}

void TFileList::SetFileTypes(TFileTypes types) {
    if (types == FFileTypes)
        return;
    FFileTypes = types;
    Rescan();
}

void TFileList::SetDisplayDirectory(bool display) {
    if (display == FDisplayDirectory)
        return;
    FDisplayDirectory = display;
    Rescan();
}

void TFileList::SetDisplayParentDir(bool display) {
    if (display == FDisplayParentDir)
        return;
    FDisplayParentDir = display;
    if (FDisplayDirectory)
        Rescan();
}

void TFileList::SetViewColumns(TFileInfos columns) {
    if (columns == FViewColumns)
        return;
    FViewColumns = columns;
    if (ViewStyle() == TViewStyle::vsReport) {
        BuildColumns();
        Rescan();
    }
}

void TFileList::BuildColumns() {
    FColumns = BuildColumnLayout(FViewColumns);
    std::vector<std::pair<QString, int>> columns;
    std::vector<Qt::Alignment> alignments;
    for (std::size_t i = 0; i < FColumns.ColumnMap.size(); ++i) {
        const TColumnEntry& column = ColumnTable[static_cast<std::size_t>(FColumns.ColumnMap[i])];
        columns.emplace_back(QCoreApplication::translate("TFileList", column.Caption),
                             FColumns.Widths[i]);
        alignments.push_back(column.Alignment == TAlignment::taRightJustify ? Qt::AlignRight
                                                                            : Qt::AlignLeft);
    }
    TCustomListView::SetColumns(columns);
    Items()->SetColumnAlignments(std::move(alignments));
}

void TFileList::SelectSortColumn(TFileInfo column) {
    if (column == fiAll || !Shows(FViewColumns, column))
        return;
    if (column == FSortColumn)
        FSortDescending = !FSortDescending;
    else
        FSortColumn = column;
    if (ViewStyle() == TViewStyle::vsReport)
        SortRows();
}

void TFileList::ColumnClick(int column) {
    if (column >= 0 && static_cast<std::size_t>(column) < FColumns.ColumnMap.size())
        SelectSortColumn(FColumns.ColumnMap[static_cast<std::size_t>(column)]);
    Q_EMIT OnColumnClick(column);
}

void TFileList::ReadFolder(const std::string& dir, bool withParent, const TEntrySink& sink) {
    // Every look-up below is relative to the folder, so its depth does not matter.
    const int folderFd = OpenFolder(dir, O_RDONLY | O_NONBLOCK);
    if (folderFd < 0)
        return;
    const auto closeFolder = qScopeGuard([folderFd] { ::close(folderFd); });
    const std::optional<std::vector<std::string>> names = ListFolderAt(folderFd);
    if (!names)
        return;
    // The folder primitive leaves "." and ".." out; the parent is looked up on its own.
    if (withParent) {
        std::optional<TFindData> parent = FindEntryAt(folderFd, "..");
        if (parent && parent->IsDirectory() && !sink(std::move(*parent)))
            return;
    }
    for (const std::string& name : *names) {
        std::optional<TFindData> entry = FindEntryAt(folderFd, name);
        if (entry && !sink(std::move(*entry)))
            return;
    }
}

void TFileList::Rescan() {
    const unsigned generation = ++FGeneration;
    const QPointer<TFileList> self(this);
    if (FListingDepth++ == 0)
        FStyleBeforeListing = ViewStyle();
    Items()->BeginUpdate();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (FInbox)
        FInbox->Cancel();
    const auto inbox = std::make_shared<TInbox>();
    inbox->Wake = this;
    FInbox = inbox;
    const auto restore = qScopeGuard([this, &self, inbox] {
        inbox->Cancel();
        QGuiApplication::restoreOverrideCursor();
        if (!self)
            return;
        if (--FListingDepth == 0)
            SetViewStyle(FStyleBeforeListing);
        Items()->EndUpdate();
    });
    FFacts.clear();
    // What the filter left out of the pane is what it leaves out of the folders listed now.
    ClearFilterLeftOut();
    Items()->Clear();
    SetViewStyle(TViewStyle::vsIcon);
    FTimes = std::make_unique<TFileTimeFormat>();
    // A copy: a new Directory written while this runs replaces the list.
    const std::vector<std::string> folders = FDirectoryList.Strings();
    const bool withParent = FDisplayDirectory && FDisplayParentDir;
    const auto read = [inbox, folders, withParent, reader = FReader ? FReader : ReadFolder] {
        for (std::size_t i = 0; i < folders.size(); ++i) {
            TInbox::TBatch batch{i, {}, false};
            const TEntrySink sink = [&](TFindData&& entry) {
                if (inbox->Cancelled)
                    return false;
                batch.Entries.push_back(std::move(entry));
                if (batch.Entries.size() < BatchSize)
                    return true;
                return inbox->Put(std::exchange(batch, TInbox::TBatch{i, {}, false}));
            };
            try {
                reader(folders[i], withParent, sink);
            } catch (...) {
                // A folder whose reading failed shows what was read of it.
            }
            batch.Last = true;
            if (!inbox->Put(std::move(batch)))
                return;
        }
    };
    if (folders.empty()) {
        SortRows();
        return;
    }
    try {
        std::thread(read).detach();
    } catch (const std::system_error&) {
        // No thread to read with: the folders are read here, the window waiting for them.
        read();
    }
    // A folder that answers at once is taken in as it always was, its first rows before any event
    // runs; only one that keeps the window waiting longer than this lets events run meanwhile.
    inbox->WaitFor(FirstBatchWait);
    std::size_t listed = 0;
    while (listed < folders.size()) {
        std::vector<TInbox::TBatch> batches = inbox->Take();
        if (batches.empty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!self || generation != FGeneration)
                return;
            continue;
        }
        for (TInbox::TBatch& batch : batches) {
            if (!TakeEntries(folders[batch.Folder], batch.Entries))
                return;
            if (batch.Last) {
                ++listed;
                if (!YieldToEvents(self, generation, true))
                    return;
            }
        }
    }
    SortRows();
}

void TFileList::StopListing() {
    if (FListingDepth == 0)
        return;
    ++FGeneration;
    if (FInbox)
        FInbox->Cancel();
    // The listing waits for an event to look at its generation again.
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

bool TFileList::TakeEntries(const std::string& dir, std::vector<TFindData>& entries) {
    const unsigned generation = FGeneration;
    const QPointer<TFileList> self(this);
    const auto current = [&] { return self && generation == FGeneration; };
    FFacts.reserve(FFacts.size() + entries.size());
    for (TFindData& entry : entries) {
        // The parent is the way up, not a hidden entry, whatever its name begins with.
        if (entry.Name == "..") {
            if (!FDisplayDirectory || !FDisplayParentDir || !entry.IsDirectory())
                continue;
            entry.Attributes &= ~faHidden;
            if (TypesAccept(entry.Attributes, FFileTypes)) {
                FillDetails(AddPlaceholder(), dir, entry, std::string(".."));
                if (!current())
                    return false;
            }
            continue;
        }
        if (TypesAccept(entry.Attributes, FFileTypes)) {
            if (entry.IsDirectory()) {
                if (FDisplayDirectory)
                    FillDetails(AddPlaceholder(), dir, entry, entry.Name);
            } else if (MatchAnyMask(entry.Name, &FMaskList, true, false)) {
                // The base view's own AddFile for a file already found: the filter, then the
                // row, without looking the file up a second time.
                const std::string path = dir + entry.Name;
                TListItem* row = nullptr;
                if (AcceptsFile(path))
                    row = AddRow(path, false);
                else
                    LeftOutByFilter(path);
                FillDetails(row, dir, entry);
            }
            if (!current())
                return false;
        }
        if (!YieldToEvents(self, generation, false))
            return false;
    }
    return true;
}

void TFileList::FillDetails(TListItem* row, const std::string& dir, const TFindData& entry,
                            const std::optional<std::string>& caption) {
    if (row) {
        const bool folder = entry.IsDirectory();
        std::string typeName;
        if (Shows(FViewColumns, fiType))
            typeName =
                folder ? Shell().RootInfo().TypeName : Shell().TypeName(dir + entry.Name, false);
        std::vector<std::string> texts = DetailTexts(entry, dir, typeName, FViewColumns, Times());
        const std::vector<std::string>& before = row->SubItems();
        const auto start = static_cast<std::uint8_t>(std::min<std::size_t>(before.size(), 255));
        texts.insert(texts.begin(), before.begin(), before.end());
        row->SetSubItems(std::move(texts));
        FFacts[row] = {entry.Size,           entry.LastWriteTime, entry.CreationTime,
                       entry.LastAccessTime, FViewColumns,        start};
        // Captioned before the handler sees it, so the handler is free to do as it likes with
        // the row, and with the list, once it has it.
        if (caption)
            row->SetCaption(*caption);
    }
    if (OnFileAdd)
        OnFileAdd(this, row, dir, entry);
}

TListItem* TFileList::AddFile(const std::string& path, const TKeepWalking& keepWalking) {
    const std::optional<TFindData> entry = FindEntry(path);
    if (!entry)
        return nullptr;
    const std::string dir = FolderPart(path);
    TListItem* row =
        entry->IsDirectory() ? AddPlaceholder() : TFileListView::AddFile(path, keepWalking);
    // The handler may list anew or delete the row; the row is handed back only if it is still
    // there.
    const QPointer<TFileList> self(this);
    const unsigned generation = FGeneration;
    FillDetails(row, dir, *entry);
    if (!self || generation != FGeneration)
        return nullptr;
    return row && FFacts.count(row) ? row : nullptr;
}

void TFileList::SortRows() {
    const TRowOrder order{FSortColumn, FColumns.PositionOf(FSortColumn), FSortDescending};
    Items()->Sort(
        [this, &order](const TListItem& row) { return MakeRowKey(row, order); },
        [&order](const TRowKey& a, const TRowKey& b) { return CompareRows(a, b, order) < 0; });
}

TRowKey TFileList::MakeRowKey(const TListItem& row, const TRowOrder& order) const {
    TRowKey key;
    key.Folder = row.SubItem(0).empty();
    key.Caption = SortText(row.Caption());
    if (order.Position < 1)
        return key;
    const auto facts = FFacts.find(&row);
    if (facts == FFacts.end())
        return key;
    const TRowFacts& known = facts->second;
    const auto time = [&key](const TFindData::TTime& value) {
        key.Value = value.Seconds;
        key.Fraction = value.Nanoseconds;
    };
    switch (order.Column) {
    case fiSize:
        key.Value = known.Size;
        break;
    case fiModified:
        time(known.Modified);
        break;
    case fiCreated:
        time(known.Created);
        break;
    case fiLastAccess:
        time(known.LastAccess);
        break;
    default: {
        const int detail = DetailIndex(known.Listed, order.Column);
        if (detail >= 0)
            key.Text = SortText(row.SubItem(known.DetailStart + static_cast<std::size_t>(detail)));
        break;
    }
    }
    return key;
}

// A file row's details follow its path, a folder row's start at once; each column shows the
// detail it names, so the columns line up for both kinds of row.
TRowText TFileList::ColumnText(const TListItem& row, int column) const {
    if (column == 0)
        return row.Caption();
    const auto facts = FFacts.find(&row);
    if (facts == FFacts.end() || static_cast<std::size_t>(column) >= FColumns.ColumnMap.size())
        return row.SubItem(static_cast<std::size_t>(column - 1));
    const int detail =
        DetailIndex(facts->second.Listed, FColumns.ColumnMap[static_cast<std::size_t>(column)]);
    if (detail < 0)
        return NoText;
    return row.SubItem(facts->second.DetailStart + static_cast<std::size_t>(detail));
}

bool TFileList::YieldToEvents(const QPointer<TFileList>& self, unsigned generation, bool always) {
    if (!always && FClock.elapsed() - FLastYield < YieldInterval)
        return generation == FGeneration;
    ProcessPendingEvents();
    if (!self)
        return false;
    FLastYield = FClock.elapsed();
    return generation == FGeneration;
}

TFileTimeFormat& TFileList::Times() {
    if (!FTimes)
        FTimes = std::make_unique<TFileTimeFormat>();
    return *FTimes;
}
