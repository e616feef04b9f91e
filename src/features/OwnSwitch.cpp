// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/OwnSwitch.h"

#include "core/formats/OwnSettings.h"

#include <QAction>

// Ties a checkable action to one stored flag: it loads the flag first, then writes each toggle
// back.
QAction* NewOwnSwitch(TOwnSettings& settings, const TOwnFlag& key, const QString& text,
                      QObject* parent) {
    auto* item = new QAction(text, parent);
    item->setCheckable(true);
    item->setChecked(settings.Value(key));
    // Connected after setChecked, so loading stores nothing; key is captured by reference and must
    // outlive the item.
    QObject::connect(item, &QAction::toggled, item,
                     [&settings, &key](bool on) { settings.SetValue(key, on); });
    return item;
}
