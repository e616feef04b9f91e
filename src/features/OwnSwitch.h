// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QAction;
class QObject;
class TOwnSettings;
struct TOwnFlag;

// A checkable item for one flag of the own settings, made with parent: it starts as the settings
// say, and every change of its check mark is kept there at once. settings outlives the item.
QAction* NewOwnSwitch(TOwnSettings& settings, const TOwnFlag& key, const QString& text,
                      QObject* parent);
