// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/ShellIcons.h"

#include <QApplication>
#include <QStyle>

QIcon TShellIcons::Icon(int index) {
    if (index < 0 || index >= FInfo.IconCount())
        return {};
    // The registry can gain entries between calls, so the cache grows to its present size first;
    // growing may move the icons, which is why the reference below is taken only afterwards.
    while (static_cast<int>(FIcons.size()) < FInfo.IconCount())
        FIcons.emplace_back();
    QIcon& icon = FIcons[static_cast<std::size_t>(index)];
    // A null slot means not made yet; an icon that comes out null is looked up again next time.
    if (icon.isNull()) {
        const TShellInfo::TIcon& entry = FInfo.Icon(index);
        const QString name = QString::fromStdString(entry.Name);
        const QString generic = QString::fromStdString(entry.GenericName);
        if (QIcon::hasThemeIcon(name))
            icon = QIcon::fromTheme(name);
        else if (QIcon::hasThemeIcon(generic))
            icon = QIcon::fromTheme(generic);
        else
            icon = QApplication::style()->standardIcon(entry.Folder ? QStyle::SP_DirIcon
                                                                    : QStyle::SP_FileIcon);
    }
    return icon;
}
