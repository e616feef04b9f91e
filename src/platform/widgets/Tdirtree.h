// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPersistentModelIndex>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using TTreeNode = QTreeWidgetItem;

// Lists the sub-folders of the folder at path (ending in "/") in folder order, or gives nothing
// when it cannot be read. Runs on a reading thread, so it touches nothing but its argument.
using TSubFolderLister =
    std::function<std::optional<std::vector<std::string>>(const std::string& path)>;

// A tree of the file system's folders, rooted at "/", with the user's home folder shown
// expanded from the start. A folder's sub-folders (hidden ones too) are read when its node is
// expanded, one level at a time, on a thread of their own, so a slow or huge folder never holds
// the window; a folder that cannot be read simply has no children. Names are kept as the bytes
// the file system gave, whatever their encoding. A folder written to the tree stays in sight
// while the levels above it arrive, until the person moves in the tree. GUI thread only.
class Tdirtree : public QTreeWidget {
    Q_OBJECT
public:
    // lister reads the levels (unset: the folder primitive's ListSubFolders).
    explicit Tdirtree(QWidget* parent = nullptr, TSubFolderLister lister = {});
    ~Tdirtree() override;

    // The selected node's folder, its full path ending in "/", or "?" when no node is selected.
    std::string Directory() const;
    // An existing folder (an absolute path, the trailing "/" optional, no ".." in it) becomes the
    // selected node, its ancestors expanded so that it shows. "?" and anything else leave the
    // tree as it is.
    void SetDirectory(const std::string& directory);

    // The selected node, or null.
    TTreeNode* Selected() const;
    // Makes node the one selected node; null leaves no node selected.
    void SetSelected(TTreeNode* node);
    // The folder a node stands for, ending in "/".
    std::string NodePath(const TTreeNode* node) const;
    TTreeNode* RootNode() const { return FRoot; }

    // The tooltip the tree shows while ShowHint is on.
    QString Hint() const { return FHint; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool show);

    // How many folder reads have been asked for and not yet taken in.
    int ReadsPending() const { return FReadsPending; }

Q_SIGNALS:
    // The selected node changed, to another node or to none.
    void OnChange();
    // A mouse click (press and release of the left button) on the tree.
    void OnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TInbox;
    TTreeNode* NewNode(const std::string& name) const;
    // The node for a path's components below the root, made where missing (unread, in folder
    // order among its siblings), or null when a component cannot be a folder name.
    TTreeNode* MakeChain(const std::vector<std::string>& components);
    TTreeNode* FindNode(const std::string& path) const;
    void Read(TTreeNode* node);
    void TakeLevel(const std::string& path, const std::optional<std::vector<std::string>>& names);
    void ApplyHint();
    // Scrolls the folder last written to the tree into sight while it is still the selected one
    // and the person has not moved in the tree since.
    void KeepRevealed();

    TSubFolderLister FLister;
    // The node SetDirectory revealed; invalid once the person moves in the tree.
    QPersistentModelIndex FRevealed;
    TTreeNode* FRoot;
    std::shared_ptr<TInbox> FInbox;
    int FReadsPending = 0;
    QIcon FFolderIcon;
    QString FHint;
    bool FShowHint = true;
    bool FPressed = false;
};
