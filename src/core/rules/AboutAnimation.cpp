// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/AboutAnimation.h"

// Each part that has not yet passed its goal moves one fixed step per call. The panel is tested
// before the build text moves, so it starts to widen on the call after that text has passed.
void AboutAnimationStep(TAboutLayout& at, int width) {
    if (at.BuildLeft < width - 20 - at.BuildWidth && at.PanelWidth < width) {
        // Going left by 2 while growing by 4 keeps the panel's centre where it is.
        at.PanelLeft -= 2;
        at.PanelWidth += 4;
    }
    if (at.Label1Left <= width - 20 - at.Label1Width)
        at.Label1Left += 6;
    if (at.MMLabel1Top <= at.BitBtn1Top - 32)
        at.MMLabel1Top += 6;
    if (at.BuildLeft >= width - 20 - at.BuildWidth)
        at.BuildLeft -= 6;
    if (at.Label2Left <= 20)
        at.Label2Left += 6;
    if (at.MMLabel2Left >= width - 20 - at.MMLabel2Width)
        at.MMLabel2Left -= 6;
}
