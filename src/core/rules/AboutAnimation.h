// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the About dialog's moving parts stand, in pixels of the dialog's client area.
struct TAboutLayout {
    int PanelLeft = 150;
    int PanelWidth = 0;
    int BuildLeft = 360;
    int BuildWidth = 75;
    int Label1Left = -362;
    int Label1Width = 78;
    int Label2Left = -488;
    int MMLabel2Left = 713;
    int MMLabel2Width = 100;
    int MMLabel1Top = -616;
    int BitBtn1Top = 138;
};

// One tick of the opening animation for a dialog whose outer width is width: each text moves
// until it passes its goal, and the title panel widens once the release line has arrived.
void AboutAnimationStep(TAboutLayout& layout, int width);
