// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/fs/FindFile.h"
#include "core/fs/FolderWalk.h"
#include "core/rules/FileTypeFilter.h"
#include "core/rules/FilterLeftOut.h"
#include "platform/widgets/TCustomListView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TShellIcons;
class TShellInfo;

// Called once per drop with the dropped paths, in the order the file manager gave them, and the
// drop point in the view's coordinates. The list is the view's and gone when the call returns.
using TFileDropEvent = std::function<void(const std::vector<std::string>& files, int x, int y)>;

// The stop request of one add: asked after each entry a folder walk of that add meets, with the
// number of entries met so far in it; false ends the add there, keeping the rows made so far.
// Empty, the walk runs to its end.
using TKeepWalking = std::function<bool(std::size_t entriesMet)>;

// A list view whose rows are files, shown with the desktop's names and icons. It takes files and
// folders dropped from a file manager, and adds a file, or every file below a folder, as rows
// through the file-type filter. The icon registry and the filter are shared and outlive the view;
// the filter is asked at every add, never changed. GUI thread only.
class TFileListView : public TCustomListView {
    Q_OBJECT
public:
    TFileListView(TShellInfo& shell, const TFileTypeFilter& filter, QWidget* parent = nullptr);
    ~TFileListView() override;

    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool accept);
    TFileDropEvent OnFileDrop;

    // A row for an accepted file, or for a folder that cannot be listed; for a folder that can,
    // every accepted file below it becomes a row, in folder order (FolderNameLess), depth first,
    // each sub-folder that cannot be listed a row of its own, and the result is null, as it is
    // for a rejected or missing file. No check for duplicates. One add enters each real folder
    // once and no pseudo file system (TFolderWalk); what it had to leave out is counted in
    // Skipped(). The walk stops when keepWalking says so; it holds for this add only.
    virtual TListItem* AddFile(const std::string& path, const TKeepWalking& keepWalking = {});
    // What this view's AddFile(path, keepWalking) does when FindEntryKind(path) has just given
    // kind, with the row it returns captioned caption (made one line): a file's row is captioned
    // once, as a playlist's entries want, and its path is moved in.
    TListItem* AddFile(std::string path, std::string_view caption, TEntryKind kind,
                       const TKeepWalking& keepWalking = {});
    // What this view's AddFile(path, keepWalking) does when FindEntryKind(path) has just given
    // kind, the path moved in.
    TListItem* AddFile(std::string path, TEntryKind kind, const TKeepWalking& keepWalking = {});

    // What the folder walks of AddFile left out since the last ClearSkipped, by reason.
    const TWalkSkips& Skipped() const { return FSkipped; }
    void ClearSkipped() { FSkipped = {}; }
    // The files the file-type filter refused since the last ClearFilterLeftOut: those AddFile
    // was given and those its folder walks met.
    const TFilterLeftOut& FilterLeftOut() const { return FFilterLeftOut; }
    void ClearFilterLeftOut() { FFilterLeftOut.Clear(); }

    // A row captioned "????" with the root folder's icon.
    virtual TListItem* AddPlaceholder();

    TShellInfo& Shell() const { return FShell; }

protected:
    // Step 4 of adding a file: a row with the path, its display name and its icon.
    TListItem* AddRow(const std::string& path, bool folder);
    // The same with the path moved in.
    TListItem* AddRow(std::string&& path, bool folder);
    // Whether the file-type filter, as it is now, lets the file at path become a row.
    bool AcceptsFile(const std::string& path) const { return FFilter.Accepts(path); }
    // Counts a file the filter refused in FilterLeftOut.
    void LeftOutByFilter(const std::string& path) { FFilterLeftOut.Count(path); }

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The column set belongs to the view; only a TFileView opens it.
    using TCustomListView::SetColumns;
    friend class TFileView;

    // AddFile's steps for a path of a kind just found; unset, the caption is the display name.
    TListItem* AddEntry(std::string path, TEntryKind kind, std::optional<std::string_view> caption,
                        const TKeepWalking& keepWalking);
    TListItem* AddFolder(const std::string& path, const TKeepWalking& keepWalking);
    TListItem* AddRow(std::string path, bool folder, std::string caption);

    TShellInfo& FShell;
    std::unique_ptr<TShellIcons> FIcons;
    const TFileTypeFilter& FFilter;
    bool FAcceptFiles = false;
    TWalkSkips FSkipped;
    TFilterLeftOut FFilterLeftOut;
};

// A file list view whose columns the owner sets.
class TFileView : public TFileListView {
    Q_OBJECT
public:
    using TFileListView::SetColumns;
    using TFileListView::TFileListView;
};
