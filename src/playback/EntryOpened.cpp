// What follows a successful open beyond the entry itself: the picture gets its window, the row
// its mark, and the device the hint of the entry after it.
#include "app/MPlay.h"

#include <QTimer>

void TKestrova::EntryOpened() {
    ShowVideoWindow();
    MarkPlayingRow();
    // The device forgets its hint at every open.
    FGivenHint.reset();
    GiveNextHint();
    // The handler that opened the entry may still change a mode (a load forces loop on for its
    // start only); once it is over the hint is checked again, and drawn again only if void.
    FHintRefresh->start();
}
