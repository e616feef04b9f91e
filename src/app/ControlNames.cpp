// SPDX-License-Identifier: GPL-3.0-or-later
// The names assistive technology gives the window's controls. Captions come and go with the
// text on the buttons and several buttons never had one, so each control is named here, once.
#include "app/MPlay.h"

#include "fileviews/FileList.h"
#include "fileviews/FileListView.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/TTrackBar.h"
#include "platform/widgets/TWinRoller.h"
#include "platform/widgets/Tdirtree.h"
#include "platform/widgets/Toolbar97.h"
#include "platform/widgets/ToolbarButton97.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QToolButton>

#include <utility>

void TKestrova::NameControls() {
    const std::pair<QWidget*, QString> names[] = {
        {Play, tr("Play")},
        {Pause, tr("Stop")},
        {PrevS, tr("Previous")},
        {NextS, tr("Next")},
        {MoveFwd, tr("Move Forward")},
        {MoveBack, tr("Move Back")},
        {TBDelete, tr("Delete")},
        {Clear, tr("Clear")},
        {Load, tr("Load")},
        {Save, tr("Save")},
        {ToolbarButton975, tr("View")},
        {CDUp, tr("Parent Directory")},
        {AddFiles, tr("Add Folder and Subfolders")},
        {ToolbarButton973, tr("Add Folder")},
        {ToolbarButton971, tr("Add Selected Files")},
        {Shuffle, tr("Shuffle")},
        {TBLoop, tr("Loop")},
        {TBPlayMode, tr("Preview")},
        {PMLen, tr("Preview Seconds")},
        {ToolbarButton972, tr("Make Default")},
        {TrackBar, tr("Seek")},
        {LCDLabel1, tr("Percentage Played")},
        {WinRoller, tr("Roll Up")},
        {dirtree1, tr("Folders")},
        {TBFunctions, tr("Functions")},
        {TBOPtions, tr("Options")},
        {TBSystem, tr("System")},
        {TBTrackBar, tr("Progress Bar")},
    };
    for (const auto& [control, name] : names)
        control->setAccessibleName(name);
    // The menu bar's own button for the menus a narrow window cannot show.
    if (auto* more = menuBar()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(tr("More Menus"));
    FileList->SetAccessibleName(tr("Playlist"));
    ExpList->SetAccessibleName(tr("Files"));
}
