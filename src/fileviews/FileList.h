// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/FindFile.h"
#include "core/rules/FileListRules.h"
#include "core/rules/MaskSearch.h"
#include "fileviews/FileListView.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

class TFileList;
class TFileTimeFormat;

// Called for every entry that passed the attribute and name tests: the list, the row made for
// it (null when the file-type filter refused it), the folder listed (with its trailing
// delimiter) and the entry's find data. The row, when there is one, is the handler's to extend.
using TFlInsertEvent = std::function<void(TFileList* sender, TListItem* item,
                                          const std::string& path, const TFindData& findData)>;

// Reads the entries of one folder (dir ends in the delimiter), off the GUI thread: the parent
// "..", when withParent is set and it can be had, first, then the others in folder order. Each
// goes to sink, which says false once nobody wants the rest; a folder that cannot be read gives
// nothing. Runs on a thread of its own, so it touches nothing but its arguments.
using TEntrySink = std::function<bool(TFindData&& entry)>;
using TFolderReader =
    std::function<void(const std::string& dir, bool withParent, const TEntrySink& sink)>;

// A file list view that shows the contents of one or more folders: the entries that pass the
// attribute test (FileTypes) and the name test (Mask), with detail texts in columns, sorted by a
// chosen column, each reported through OnFileAdd. Every listing rebuilds all rows. The folders
// are read on a thread of their own and their entries taken in by batches, pending events
// running meanwhile, so a folder that does not answer never holds the window; a new listing
// started meanwhile cancels it, so rows of two listings never mix. GUI thread only.
class TFileList : public TFileListView {
    Q_OBJECT
public:
    TFileList(TShellInfo& shell, const TFileTypeFilter& filter, QWidget* parent = nullptr);
    ~TFileList() override;

    // The folders listed, joined by ";", each ending in the delimiter. Writing replaces them (a
    // delimiter added where missing, empty pieces skipped) and lists again, changed or not.
    std::string Directory() const { return FDirectoryList.Joined(); }
    void SetDirectory(const std::string& directory);
    // The file masks, lower-cased and sorted, joined by ";". Writing parses the masks (bare
    // words widened, case folded) and lists again, changed or not.
    std::string Mask() const;
    void SetMask(const std::string& mask);
    // Writing a different value lists again; the same value does nothing.
    TFileTypes FileTypes() const { return FFileTypes; }
    void SetFileTypes(TFileTypes types);
    bool DisplayDirectory() const { return FDisplayDirectory; }
    void SetDisplayDirectory(bool display);
    // A different value lists again only while DisplayDirectory is on.
    bool DisplayParentDir() const { return FDisplayParentDir; }
    void SetDisplayParentDir(bool display);
    // A different value rebuilds the columns and lists again in the report style only; in the
    // other styles it takes effect at the next listing.
    TFileInfos ViewColumns() const { return FViewColumns; }
    void SetViewColumns(TFileInfos columns);
    // Writing runs SelectSortColumn: the same column again reverses the direction.
    TFileInfo SortColumn() const { return FSortColumn; }
    void SetSortColumn(TFileInfo column) { SelectSortColumn(column); }
    bool SortDescending() const { return FSortDescending; }

    const TPatternList& DirectoryList() const { return FDirectoryList; }
    const TMaskList& MaskList() const { return FMaskList; }
    // The columns as the last BuildColumns laid them out: positions and ColumnMap.
    const TColumnLayout& Columns() const { return FColumns; }

    TFlInsertEvent OnFileAdd;

    // What reads the folders; ReadFolder unless replaced. A listing under way keeps the reader
    // it started with.
    void SetFolderReader(TFolderReader reader) { FReader = std::move(reader); }
    // The reader every list starts with: the folder's entries through the folder primitive.
    static void ReadFolder(const std::string& dir, bool withParent, const TEntrySink& sink);

    // Lays the report columns out anew for ViewColumns.
    void BuildColumns();
    // Does nothing for fiAll or a column ViewColumns does not show. The sort column again
    // reverses the direction; another column becomes the sort column, the direction kept. The
    // rows are sorted now in the report style, else at the next listing.
    void SelectSortColumn(TFileInfo column);
    // What a click on the report header of column (a view index) does: SelectSortColumn with
    // the column it shows, then OnColumnClick.
    void ColumnClick(int column);
    // Lists every folder of DirectoryList from scratch, then sorts the rows, and returns once
    // they are there. The folders are read on a thread of their own; pending events run while
    // it waits for their entries and while it makes rows of them, so a folder that does not
    // answer holds the listing, never the window. A new listing started meanwhile takes over:
    // this one stops without touching the rows again, and what its folders give later is
    // dropped. The cursor, the view style and the bulk update are restored
    // however it ends, an error from an OnFileAdd handler included (which then propagates).
    void Rescan();
    // Ends the listing under way, if any, as a new listing would take it over: it returns
    // without touching the rows again, and whatever its folders give later is dropped. The rows
    // listed so far stay. What ends the program calls this, so a folder that never answers
    // cannot hold the listing's wait, and with it the program, open.
    void StopListing();

    // A row for the entry at path (a folder gives a placeholder captioned "????") with its
    // detail texts, reported through OnFileAdd; null when there is no entry or the file-type
    // filter refuses the file. The folder is not listed, so keepWalking is never asked.
    TListItem* AddFile(const std::string& path, const TKeepWalking& keepWalking = {}) override;

Q_SIGNALS:
    // A report column header was clicked (the view index of the column).
    void OnColumnClick(int column);

protected:
    // Makes rows of a batch of entries read from one folder (dir ends in the delimiter). Returns
    // false when a newer listing took over.
    bool TakeEntries(const std::string& dir, std::vector<TFindData>& entries);
    // Appends the detail texts to row (when there is one), captions it when a caption is given,
    // and reports the entry through OnFileAdd, with or without a row.
    void FillDetails(TListItem* row, const std::string& dir, const TFindData& entry,
                     const std::optional<std::string>& caption = std::nullopt);
    // Sorts the rows by SortColumn in its direction.
    void SortRows();

private:
    struct TInbox;
    // What a row was listed with, for sorting by values rather than by texts.
    struct TRowFacts {
        std::int64_t Size = 0;
        TFindData::TTime Modified;
        TFindData::TTime Created;
        TFindData::TTime LastAccess;
        // The columns the details were made for, and where they begin among the sub-items.
        TFileInfos Listed;
        std::uint8_t DetailStart = 0;
    };
    TRowKey MakeRowKey(const TListItem& row, const TRowOrder& order) const;
    // Lets pending events run (always, or when most of a frame has passed since they last did).
    // Returns false when the list is gone or a newer listing took over meanwhile.
    bool YieldToEvents(const QPointer<TFileList>& self, unsigned generation, bool always);
    TRowText ColumnText(const TListItem& row, int column) const;
    TFileTimeFormat& Times();

    TFileTypes FFileTypes{ftArchive, ftReadonly};
    TPatternList FDirectoryList;
    TMaskList FMaskList;
    bool FDisplayDirectory = true;
    bool FDisplayParentDir = false;
    TFileInfos FViewColumns{fiName, fiSize, fiType, fiModified};
    TFileInfo FSortColumn = fiName;
    bool FSortDescending = false;
    TColumnLayout FColumns;

    std::unordered_map<const TListItem*, TRowFacts> FFacts;
    std::unique_ptr<TFileTimeFormat> FTimes;
    // Increased by every listing; a listing that finds it changed has been taken over.
    unsigned FGeneration = 0;
    // Listings in progress: one started from an event during another runs inside it.
    int FListingDepth = 0;
    TViewStyle FStyleBeforeListing = TViewStyle::vsList;
    TFolderReader FReader;
    // Where the listing under way takes its batches from; the reader's thread gives up on it
    // once it is replaced.
    std::shared_ptr<TInbox> FInbox;
    QElapsedTimer FClock;
    qint64 FLastYield = 0;
};
