// What follows a successful open beyond the entry itself: the picture gets its window, the row
// its mark, and the device the hint of the entry after it.
#include "app/MPlay.h"

void TKestrova::EntryOpened() {
    ShowVideoWindow();
    MarkPlayingRow();
    // The device forgets its hint at every open.
    FGivenHint.reset();
    GiveNextHint();
}
