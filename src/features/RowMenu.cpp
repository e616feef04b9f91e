// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/RowMenu.h"

#include "core/formats/OwnSettings.h"
#include "core/rows/TListItems.h"
#include "features/OwnSwitch.h"
#include "platform/app/GuardedConnect.h"
#include "platform/widgets/TCustomListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>

#include <utility>

namespace {

// An item of the row menu that does what item does.
QAction* Twin(QMenu& menu, const QString& text, QAction* item) {
    QAction* twin = menu.addAction(text);
    // Without an item to act for, the entry stays in the menu but is greyed out.
    twin->setEnabled(item != nullptr);
    // Triggering the window's own item runs whatever is connected to it, so the two cannot come to
    // differ.
    if (item)
        QObject::connect(twin, &QAction::triggered, item, &QAction::trigger);
    return twin;
}

} // namespace

TRowMenu::TRowMenu(TCustomListView& view, TOwnSettings& settings, TRowMenuCommands commands)
    : FView(view), FCommands(std::move(commands)) {
    FItem = NewOwnSwitch(settings, OwnKeys::RowMenu,
                         tr("A right click on a row gives the row's menu"), this);
    FMenu = new QMenu(&FView);
    FMenu->setObjectName(QStringLiteral("RowMenu"));
    Twin(*FMenu, tr("Play"), FCommands.Play);
    Twin(*FMenu, tr("Edit Caption"), FCommands.EditCaption);
    Twin(*FMenu, tr("Delete"), FCommands.Delete);
    FJumpToFile = FMenu->addAction(tr("Jump to File"));
    FJumpToFile->setVisible(false);
    FMenu->addSeparator();
    On(FMenu->addAction(tr("Show in Folder")), &QAction::triggered, this, &TRowMenu::ShowInFolder);
    On(FMenu->addAction(tr("Copy Path")), &QAction::triggered, this, &TRowMenu::CopyPath);

    // A row can be deleted while the menu is open. ShowInFolder and CopyPath then find null and do
    // nothing, instead of reading a deleted row.
    connect(FView.Items(), &TListItems::OnDeletions, this,
            [this](const std::vector<TListItem*>& rows) {
                for (const TListItem* row : rows)
                    if (row == FRow)
                        FRow = nullptr;
            });
    // A scrolling view gets its context menu events at the viewport, so the filter sits there and
    // not on the view. Only views that exist by now are watched.
    for (QAbstractItemView* shown : FView.findChildren<QAbstractItemView*>())
        shown->viewport()->installEventFilter(this);
}

TRowMenu::~TRowMenu() = default;

void TRowMenu::SetJumpToFile(QAction* item) {
    FJumpToFile->setVisible(item != nullptr);
    // Drops the link to an item given earlier; otherwise one click would trigger both.
    disconnect(FJumpToFile, &QAction::triggered, nullptr, nullptr);
    if (item)
        connect(FJumpToFile, &QAction::triggered, item, &QAction::trigger);
}

bool TRowMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu || !FItem->isChecked())
        return QObject::eventFilter(watched, event);
    const auto* asked = static_cast<const QContextMenuEvent*>(event);
    const QAbstractItemView* shown = FView.CurrentView();
    // Several views are watched, but only the current one is asked for the row.
    if (watched != shown->viewport())
        return QObject::eventFilter(watched, event);
    // The event's position is relative to the viewport, which is what indexAt expects.
    const QModelIndex at = shown->indexAt(asked->pos());
    const TListItem* row =
        at.isValid() && at.row() < FView.Items()->Count() ? FView.Items()->Item(at.row()) : nullptr;
    if (!row)
        return QObject::eventFilter(watched, event);
    // popup returns at once, so the row must be remembered until an item is chosen.
    FRow = row;
    FMenu->popup(asked->globalPos());
    // Consuming the event keeps the right click from also reaching the handling that applies off
    // the rows.
    return true;
}

void TRowMenu::ShowInFolder() {
    if (!FRow)
        return;
    const std::string path = FRow->SubItem(0);
    // "/music/a.ogg" gives "/music", "/a.ogg" gives "/", and a bare "a.ogg" gives ".".
    const std::string::size_type slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : path.substr(0, slash);
    // Holds its own copies of the handler and the folder, because the file manager's side may call
    // it after this method has returned and the row is gone.
    auto openFolder = [open = FCommands.OpenFolder, folder] {
        if (open)
            open(folder);
    };
    if (FCommands.ShowInFileManager)
        FCommands.ShowInFileManager(path, std::move(openFolder));
    else
        openFolder();
}

void TRowMenu::CopyPath() {
    // The path is kept as bytes, so it is decoded by Qt's rule for file names before it becomes
    // text.
    if (FRow)
        QGuiApplication::clipboard()->setText(
            QFile::decodeName(QByteArray::fromStdString(FRow->SubItem(0))));
}
