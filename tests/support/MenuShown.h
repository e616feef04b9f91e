// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <string>
#include <vector>

// What a menu shows, item by item: "-" for a separator, "[x]"/"[ ]" for a check mark and
// "(o)"/"( )" for a radio mark, then the caption and every shortcut; a submenu's items follow its
// caption, indented by two spaces.
inline std::vector<std::string> MenuShown(const QMenu& menu, const std::string& indent = "") {
    std::vector<std::string> shown;
    for (const QAction* item : menu.actions()) {
        if (item->isSeparator()) {
            shown.push_back(indent + "-");
            continue;
        }
        std::string text = indent;
        if (item->isCheckable()) {
            const bool radio = item->actionGroup() && item->actionGroup()->isExclusive();
            text += radio ? (item->isChecked() ? "(o) " : "( ) ")
                          : (item->isChecked() ? "[x] " : "[ ] ");
        }
        text += item->text().toStdString();
        for (const QKeySequence& key : item->shortcuts())
            text += " " + key.toString().toStdString();
        shown.push_back(text);
        if (item->menu())
            for (const std::string& inner : MenuShown(*item->menu(), indent + "  "))
                shown.push_back(inner);
    }
    return shown;
}
