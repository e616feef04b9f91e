// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/WindowFixture.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include <string>
#include <vector>

namespace {

// One line per item, a submenu's items indented under it: the caption, then what a person sees
// or meets of it. "---" is a separator; [ ] an item that checks, [x] one checked; (radio) one of
// an exclusive group; {Ctrl+L} its shortcuts; (off) disabled; (hidden) not shown; #name its
// object name; > a submenu, itself #name when it has one.
void Describe(const QList<QAction*>& actions, const std::string& indent,
              std::vector<std::string>& lines) {
    // Lines are appended in menu order, depth first. Each level adds two spaces of indent, so two
    // menus compare equal only when their nesting agrees as well as their captions.
    for (const QAction* action : actions) {
        // A separator is finished here, before the state checks, so none of its other properties
        // can add to the bare "---".
        if (action->isSeparator()) {
            lines.push_back(indent + "---");
            continue;
        }
        std::string line = indent + action->text().toStdString();
        // The marks are added in a fixed order: check, radio, shortcuts, off, hidden, object name.
        // The expected tables must use the same order, as in "Mute [ ] {Ctrl+M}" or "List [x]
        // (radio)".
        if (action->isCheckable())
            line += action->isChecked() ? " [x]" : " [ ]";
        // Belonging to a group is not enough; only an exclusive one, where checking one item
        // unchecks the others, earns the mark.
        if (action->actionGroup() && action->actionGroup()->isExclusive())
            line += " (radio)";
        // PortableText gives the same key names on every platform, which the fixed tables rely on.
        // Several shortcuts are joined by "; ", so Volume Up reads "{Ctrl++; Ctrl+=}".
        if (!action->shortcuts().isEmpty())
            line += " {" +
                    QKeySequence::listToString(action->shortcuts(), QKeySequence::PortableText)
                        .toStdString() +
                    "}";
        if (!action->isEnabled())
            line += " (off)";
        if (!action->isVisible())
            line += " (hidden)";
        // No expected line holds a "#", so giving a listed item an object name makes the
        // comparison fail.
        if (!action->objectName().isEmpty())
            line += " #" + action->objectName().toStdString();
        if (const QMenu* menu = action->menu()) {
            line += " >";
            if (!menu->objectName().isEmpty())
                line += " #" + menu->objectName().toStdString();
            // The submenu's own line has to go in before the recursion, because its items are
            // appended to the same vector. "  ReplayGain >" is thus followed by "    Off [x]
            // (radio)", two spaces deeper.
            lines.push_back(line);
            Describe(menu->actions(), indent + "  ", lines);
        } else {
            lines.push_back(line);
        }
    }
}

// Describe only appends, so each description starts from an empty vector and an empty indent.
std::vector<std::string> Described(const QList<QAction*>& actions) {
    std::vector<std::string> lines;
    Describe(actions, "", lines);
    return lines;
}

// Written from the window as it was built by hand, item by item, before its menus came from
// tables.
const std::vector<std::string> MenuBarItems{
    "PlayList >",
    "  Load PlayList {Ctrl+L}",
    "  Save PlayList {Ctrl+S}",
    "  ---",
    "  FileType Filtering",
    "  Reset Kestrova",
    "  ---",
    "  Add Files...",
    "  Add Folder...",
    "  ---",
    "  Exit {Ctrl+X}",
    "Edit >",
    "  Delete Selected {Del}",
    "  Clear PlayList {Ctrl+Del}",
    "  Move Back {Ctrl+Q}",
    "  Move Fwd {Ctrl+Z}",
    "  Edit Caption {F2}",
    "  ---",
    "  Undo {Alt+Backspace} (off)",
    "  Redo {Ctrl+Y} (off)",
    "  ---",
    "  Jump to File {Ctrl+J}",
    "  ---",
    "  Preferences...",
    "Sequence >",
    "  Play {F7}",
    "  Pause {F8}",
    "  Next {F6}",
    "  Prev {F5}",
    "  ---",
    "  Shuffle [ ]",
    "  Loop [x]",
    "  Preview [ ]",
    "  Stop After This Entry [ ]",
    "  ---",
    "  Gapless [x]",
    "  ---",
    "  Volume Up {Ctrl++; Ctrl+=}",
    "  Volume Down {Ctrl+-}",
    "  Mute [ ] {Ctrl+M}",
    "  ReplayGain >",
    "    Off [x] (radio)",
    "    Track [ ] (radio)",
    "    Album [ ] (radio)",
    "    Auto [ ] (radio)",
    "View >",
    "  Explorer Toggle {Ctrl+E}",
    "  Folder Interface Toggle {Ctrl+F}",
    "  ---",
    "  Windows Colors [ ]",
    "  Sorting [ ]",
    "  ---",
    "  List [x] (radio)",
    "  Detailed [ ] (radio)",
    "  ---",
    "  Text on Buttons [x]",
    "  HotTrack [x]",
    "  ---",
    "  Tag Columns >",
    "    Artist [ ]",
    "    Title [ ]",
    "    Album [ ]",
    "    Album Artist [ ]",
    "    Track [ ]",
    "    Disc [ ]",
    "    Year [ ]",
    "    Genre [ ]",
    "    Length [ ]",
    "  Time Display [ ]",
    "Toolbar >",
    "  Functions Toolbar [x]",
    "  Load/Save Toolbar [x]",
    "  Options Toolbar [x]",
    "About",
};
// The tray menu has its own wording and is not a copy of the menu bar: "Previous" where the bar
// has "Prev", "File Type Filtering" where it has "FileType Filtering", and an "Exit" without a
// shortcut.
const std::vector<std::string> TrayItems{
    "File Type Filtering",
    "---",
    "Load PlayList {Ctrl+L}",
    "Save PlayList {Ctrl+S}",
    "---",
    "Loop [x]",
    "Shuffle [ ]",
    "Preview [ ]",
    "---",
    "Play {F7}",
    "Pause {F8}",
    "Next {F6}",
    "Previous {F5}",
    "---",
    "Jump to File {Ctrl+J}",
    "---",
    "Preferences...",
    "AlwaysOnTop [ ]",
    "Exit",
};
// The toggles carry no shortcut here, although the menu bar shows Ctrl+E and Ctrl+F for its own. A
// key added to these items would change their lines.
const std::vector<std::string> ViewButtonItems{
    "Explorer Toggle",  "Folder Toggle",        "---", "Windows Colors [ ]",  "Sorting [ ]",  "---",
    "List [x] (radio)", "Detailed [ ] (radio)", "---", "Text on Buttons [x]", "HotTrack [x]",
};

// Where an item is: the captions of the menus above it and its own, joined by "/"; the tray
// menu's items under "tray". Empty when neither the menu bar nor the tray menu holds it.
std::string PathOf(const QAction* item, const QList<QAction*>& actions, const std::string& above) {
    // Items are matched by pointer, not by caption, since captions such as "Play" and "Exit" occur
    // in more than one menu. The first match in menu order gives the path.
    for (const QAction* action : actions) {
        const std::string path = above + action->text().toStdString();
        if (action == item)
            return path;
        // An empty result means the submenu does not hold the item, and the search goes on with
        // the next sibling. The path so far is passed down with a "/" added, so Load PlayList
        // comes back as "PlayList/Load PlayList".
        if (const QMenu* menu = action->menu())
            if (std::string found = PathOf(item, menu->actions(), path + "/"); !found.empty())
                return found;
    }
    return {};
}

} // namespace

using MenuStructure = WindowFixture;

// Whole lists are compared, so an item that is added, missing, moved or renamed fails the test,
// and so does a changed default state. A deliberate menu change has to be made in the matching
// table too.
TEST_F(MenuStructure, AFreshWindowHasEveryMenuItemInItsPlace) {
    TKestrova& window = CreateWindow();
    const struct {
        const char* Name;
        QList<QAction*> Actions;
        // A reference to one of the tables above, which live as long as the program, so nothing is
        // copied.
        const std::vector<std::string>& Expected;
    } menus[] = {{"menu bar", window.menuBar()->actions(), MenuBarItems},
                 {"tray menu", window.TrayPopUp->actions(), TrayItems},
                 {"View button's menu", window.PopupMenu1->actions(), ViewButtonItems}};
    for (const auto& menu : menus) {
        const std::vector<std::string> lines = Described(menu.Actions);
        // A mismatch in one menu does not stop the loop, so a single run reports all the menus
        // that differ.
        EXPECT_EQ(lines, menu.Expected) << menu.Name;
    }
}

// The handlers reach the items through the window's fields: each must name the item at its place.
TEST_F(MenuStructure, EachItemFieldNamesTheItemAtItsPlace) {
    TKestrova& window = CreateWindow();
    // A path is plain text and is not split again, so a "/" inside a caption does no harm:
    // "Toolbar/Load/Save Toolbar" is the item "Load/Save Toolbar" in the menu "Toolbar". A path of
    // one part, such as "Edit" or "About", names an entry of the bar itself.
    const struct {
        QAction* Item;
        const char* Path;
    } cases[] = {{window.Open1, "PlayList/Load PlayList"},
                 {window.Save1, "PlayList/Save PlayList"},
                 {window.FileTypes1, "PlayList/FileType Filtering"},
                 {window.ResetKestrova1, "PlayList/Reset Kestrova"},
                 {window.Exit2, "PlayList/Exit"},
                 {window.Edit1, "Edit"},
                 {window.DeleteSelected1, "Edit/Delete Selected"},
                 {window.ClearPlayList1, "Edit/Clear PlayList"},
                 {window.MoveBack1, "Edit/Move Back"},
                 {window.MoveFwd1, "Edit/Move Fwd"},
                 {window.RenameFileinPlayList1, "Edit/Edit Caption"},
                 {window.Play2, "Sequence/Play"},
                 {window.Pause2, "Sequence/Pause"},
                 {window.NextSong1, "Sequence/Next"},
                 {window.PrevSong1, "Sequence/Prev"},
                 {window.Shuffle2, "Sequence/Shuffle"},
                 {window.Loop1, "Sequence/Loop"},
                 {window.Preview1, "Sequence/Preview"},
                 {window.FunctionsToolbar1, "Toolbar/Functions Toolbar"},
                 {window.LoadSaveToolbar1, "Toolbar/Load/Save Toolbar"},
                 {window.OptionsToolbar1, "Toolbar/Options Toolbar"},
                 {window.Help1, "About"},
                 {window.FIleTypeFilter1, "tray/File Type Filtering"},
                 {window.LoadPlayList1, "tray/Load PlayList"},
                 {window.SavePlayList1, "tray/Save PlayList"},
                 {window.LoopN, "tray/Loop"},
                 {window.Shuffle1, "tray/Shuffle"},
                 {window.PreviewN, "tray/Preview"},
                 {window.Play1, "tray/Play"},
                 {window.Pause1, "tray/Pause"},
                 {window.Next, "tray/Next"},
                 {window.Skip, "tray/Previous"},
                 {window.AlwaysOnTop1, "tray/AlwaysOnTop"},
                 {window.Exit1, "tray/Exit"}};
    for (const auto& c : cases) {
        // A null field ends the test here with its path as the message, instead of showing up
        // below as an item found nowhere.
        ASSERT_NE(c.Item, nullptr) << c.Path;
        // The menu bar is searched first and the tray menu only if that finds nothing. The "tray/"
        // prefix keeps twins apart: Play2 must give "Sequence/Play" and Play1 "tray/Play". An item
        // in neither menu leaves the path empty, which matches no case.
        std::string path = PathOf(c.Item, window.menuBar()->actions(), "");
        if (path.empty())
            path = PathOf(c.Item, window.TrayPopUp->actions(), "tray/");
        EXPECT_EQ(path, c.Path);
    }
}
