// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/widgets/Tdirtree.h"

#include "core/fs/FindFile.h"
#include "core/text/OneLineText.h"
#include "platform/widgets/Glyphs.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <mutex>
#include <thread>

namespace {

constexpr int NameRole = Qt::UserRole;
constexpr int ReadingRole = Qt::UserRole + 1;

std::string NameOf(const TTreeNode* node) {
    const QByteArray name = node->data(0, NameRole).toByteArray();
    return {name.constData(), static_cast<std::size_t>(name.size())};
}

// The components of an absolute path below the root, "." and empty ones dropped; nothing when
// the path is not absolute or climbs with "..", whose meaning depends on the links it passes.
std::optional<std::vector<std::string>> Components(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos)
        return std::nullopt;
    std::vector<std::string> parts;
    std::size_t from = 1;
    while (from <= path.size()) {
        std::size_t to = path.find('/', from);
        if (to == std::string::npos)
            to = path.size();
        std::string part = path.substr(from, to - from);
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        from = to + 1;
    }
    return parts;
}

// Whether node is ancestor or the same as other.
bool Holds(const TTreeNode* node, const TTreeNode* other) {
    for (; other; other = other->parent())
        if (other == node)
            return true;
    return false;
}

} // namespace

// Where the reading threads leave their results: the tree while it lives, null after. A thread
// hands its result on under the lock, so the tree cannot go while a hand-over is under way, and a
// result queued for a tree that went is dropped with it.
struct Tdirtree::TInbox {
    std::mutex Mutex;
    Tdirtree* Tree = nullptr;
};

Tdirtree::Tdirtree(QWidget* parent, TSubFolderLister lister)
    : QTreeWidget(parent), FLister(lister ? std::move(lister) : TSubFolderLister(ListSubFolders)),
      FRoot(new QTreeWidgetItem), FInbox(std::make_shared<TInbox>()),
      FFolderIcon(ThemeGlyph("folder", QStyle::SP_DirIcon)) {
    FInbox->Tree = this;
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    // Deep folders keep their whole names: the column grows and the tree scrolls sideways.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    viewport()->installEventFilter(this);
    installEventFilter(this);
    // Dragging the scroll bar is moving in the tree too.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this,
            [this] { FRevealed = QPersistentModelIndex(); });

    FRoot->setText(0, QStringLiteral("/"));
    FRoot->setData(0, NameRole, QByteArray("/"));
    FRoot->setIcon(0, ThemeGlyph("drive-harddisk", QStyle::SP_DriveHDIcon));
    FRoot->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    addTopLevelItem(FRoot);

    connect(this, &QTreeWidget::itemExpanded, this, &Tdirtree::Read);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &Tdirtree::OnChange);

    FRoot->setExpanded(true);
    const QByteArray home = QFile::encodeName(QDir::homePath());
    const std::optional<std::vector<std::string>> homeParts =
        Components(std::string(home.constData(), static_cast<std::size_t>(home.size())));
    if (homeParts && !homeParts->empty()) {
        if (TTreeNode* node = MakeChain(*homeParts)) {
            node->setIcon(0, ThemeGlyph("user-home", QStyle::SP_DirHomeIcon));
            for (TTreeNode* at = node; at; at = at->parent())
                at->setExpanded(true);
            scrollToItem(node);
        }
    }
}

Tdirtree::~Tdirtree() {
    const std::lock_guard lock(FInbox->Mutex);
    FInbox->Tree = nullptr;
}

std::string Tdirtree::Directory() const {
    const TTreeNode* node = Selected();
    return node ? NodePath(node) : "?";
}

void Tdirtree::SetDirectory(const std::string& directory) {
    const std::optional<std::vector<std::string>> parts = Components(directory);
    if (!parts)
        return;
    std::string path = "/";
    for (const std::string& part : *parts)
        path += part + "/";
    const std::optional<TFindData> entry = FindEntry(path);
    if (!entry || !entry->IsDirectory())
        return;
    TTreeNode* node = MakeChain(*parts);
    if (!node)
        return;
    for (TTreeNode* at = node->parent(); at; at = at->parent())
        at->setExpanded(true);
    SetSelected(node);
    // The levels above the node may arrive later and push it out of sight; until the person
    // moves in the tree, each of them brings it back.
    FRevealed = QPersistentModelIndex(indexFromItem(node));
    scrollToItem(node);
}

void Tdirtree::KeepRevealed() {
    if (!FRevealed.isValid() || currentIndex() != FRevealed)
        return;
    if (TTreeNode* node = itemFromIndex(FRevealed))
        scrollToItem(node);
}

void Tdirtree::resizeEvent(QResizeEvent* event) {
    QTreeWidget::resizeEvent(event);
    KeepRevealed();
}

TTreeNode* Tdirtree::Selected() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void Tdirtree::SetSelected(TTreeNode* node) {
    if (node) {
        setCurrentItem(node);
        return;
    }
    setCurrentItem(nullptr);
    clearSelection();
}

std::string Tdirtree::NodePath(const TTreeNode* node) const {
    if (!node || node == FRoot)
        return "/";
    return NodePath(node->parent()) + NameOf(node) + "/";
}

void Tdirtree::SetHint(const QString& hint) {
    FHint = hint;
    ApplyHint();
}

void Tdirtree::SetShowHint(bool show) {
    FShowHint = show;
    ApplyHint();
}

void Tdirtree::ApplyHint() {
    setToolTip(FShowHint ? FHint : QString());
}

bool Tdirtree::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        FRevealed = QPersistentModelIndex();
        break;
    default:
        break;
    }
    if (watched == viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            FPressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        if (event->type() == QEvent::MouseButtonRelease && FPressed &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FPressed = false;
            Q_EMIT OnClick();
        }
    }
    return QTreeWidget::eventFilter(watched, event);
}

TTreeNode* Tdirtree::NewNode(const std::string& name) const {
    auto* node = new QTreeWidgetItem;
    node->setData(0, NameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
    node->setText(0, QString::fromUtf8(OneLineText(name)));
    node->setIcon(0, FFolderIcon);
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return node;
}

TTreeNode* Tdirtree::MakeChain(const std::vector<std::string>& components) {
    TTreeNode* node = FRoot;
    for (const std::string& name : components) {
        int at = 0;
        TTreeNode* found = nullptr;
        for (; at < node->childCount(); ++at) {
            const std::string existing = NameOf(node->child(at));
            if (existing == name) {
                found = node->child(at);
                break;
            }
            if (FolderNameLess(name, existing))
                break;
        }
        if (!found) {
            found = NewNode(name);
            node->insertChild(at, found);
        }
        node = found;
    }
    return node;
}

TTreeNode* Tdirtree::FindNode(const std::string& path) const {
    const std::optional<std::vector<std::string>> parts = Components(path);
    if (!parts)
        return nullptr;
    TTreeNode* node = FRoot;
    for (const std::string& name : *parts) {
        TTreeNode* next = nullptr;
        for (int i = 0; i < node->childCount() && !next; ++i)
            if (NameOf(node->child(i)) == name)
                next = node->child(i);
        if (!next)
            return nullptr;
        node = next;
    }
    return node;
}

// Every expansion reads the folder again, so folders made since the last look appear.
void Tdirtree::Read(TTreeNode* node) {
    if (node->data(0, ReadingRole).toBool())
        return;
    node->setData(0, ReadingRole, true);
    ++FReadsPending;
    std::string path = NodePath(node);
    try {
        std::thread([inbox = FInbox, path, lister = FLister]() {
            std::optional<std::vector<std::string>> names;
            try {
                names = lister(path);
            } catch (...) {
                names.reset();
            }
            const std::lock_guard lock(inbox->Mutex);
            if (Tdirtree* tree = inbox->Tree) {
                QMetaObject::invokeMethod(
                    tree, [tree, path, names = std::move(names)] { tree->TakeLevel(path, names); },
                    Qt::QueuedConnection);
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to read with: the folder shows as one that cannot be read.
        TakeLevel(path, std::nullopt);
    }
}

// The listing is merged into the children there are: a node already made (one revealed before
// its folder was read) stays the same object, so a selection in it is kept; folders that went
// go too, unless the selection is in them.
void Tdirtree::TakeLevel(const std::string& path,
                         const std::optional<std::vector<std::string>>& names) {
    --FReadsPending;
    TTreeNode* node = FindNode(path);
    if (!node)
        return;
    node->setData(0, ReadingRole, false);
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (!names)
        return;
    const TTreeNode* current = currentItem();
    for (int i = node->childCount() - 1; i >= 0; --i) {
        TTreeNode* child = node->child(i);
        if (!std::binary_search(
                names->begin(), names->end(), NameOf(child),
                [](const std::string& a, const std::string& b) { return FolderNameLess(a, b); }) &&
            !Holds(child, current))
            delete node->takeChild(i);
    }
    int i = 0;
    QList<QTreeWidgetItem*> run;
    const auto flush = [&] {
        if (run.isEmpty())
            return;
        node->insertChildren(i, run);
        i += static_cast<int>(run.size());
        run.clear();
    };
    for (const std::string& name : *names) {
        while (i < node->childCount() && FolderNameLess(NameOf(node->child(i)), name)) {
            flush();
            ++i;
        }
        if (i < node->childCount() && NameOf(node->child(i)) == name) {
            flush();
            ++i;
            continue;
        }
        run.append(NewNode(name));
    }
    flush();
    KeepRevealed();
}
