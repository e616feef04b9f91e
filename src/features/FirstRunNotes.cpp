// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/FirstRunNotes.h"

#include "core/formats/OwnSettings.h"
#include "features/LongWork.h"
#include "features/OwnSwitch.h"

#include <QAction>
#include <QLabel>

#include <algorithm>

// Ties a stored switch to a note shown over the host. The constructor makes the switch from the
// settings, and Start reads its state at the moment of the call, so turning it on later shows
// nothing until Start is called again.
TFirstRunNotes::TFirstRunNotes(QWidget& host, TOwnSettings& settings) : FHost(host) {
    FItem = NewOwnSwitch(settings, OwnKeys::FirstRunNotes, tr("Show the newcomer's notes at start"),
                         this);
}

TFirstRunNotes::~TFirstRunNotes() = default;

QLabel* TFirstRunNotes::Start() {
    if (!FItem->isChecked())
        return nullptr;
    QLabel* note =
        ShowNote(&FHost,
                 tr("Hovering over a row selects it and plays it: View > HotTrack turns that "
                    "off. Space and Enter, following the playing entry, a row menu and "
                    "restoring the last session are in Edit > Preferences..."),
                 12000);
    note->setWordWrap(true);
    // The fixed width must precede adjustSize, which then finds the height of the wrapped text: a
    // host 400 wide gives 392, one 100 wide gives 120.
    note->setFixedWidth(std::max(FHost.width() - 8, 120));
    note->adjustSize();
    return note;
}
