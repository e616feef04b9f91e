// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/PlayKeys.h"

#include "core/formats/OwnSettings.h"
#include "features/OwnSwitch.h"
#include "platform/app/TApplication.h"
#include "platform/widgets/TCustomListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>

#include <utility>

// Turns plain Space and Enter presses on the playlist into player commands while its switch is on.
// The constructor puts one event filter on the item views that exist under the list at that
// moment, so a view added later is not watched. The filter reads the switch at each key press, so
// a toggle counts from the next key on.
TPlayKeys::TPlayKeys(TCustomListView& view, TOwnSettings& settings, TPlayKeyCommands commands)
    : FCommands(std::move(commands)) {
    FItem = NewOwnSwitch(settings, OwnKeys::PlayKeys,
                         tr("Space plays and pauses, Enter plays the focused row"), this);
    // Installed after the list's own filter, so this one sees the keys first.
    for (QAbstractItemView* shown : view.findChildren<QAbstractItemView*>())
        shown->installEventFilter(this);
}

TPlayKeys::~TPlayKeys() = default;

bool TPlayKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !FItem->isChecked())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Enter on the number pad arrives with KeypadModifier, which is masked out; Shift+Space keeps
    // its modifier and goes on to the list.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    switch (key->key()) {
    case Qt::Key_Space:
        Guarded(FCommands.PlayPause);
        // Returning true ends the event here, so the list does not act on the same key too.
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Guarded(FCommands.PlayFocused);
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
