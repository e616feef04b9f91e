// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/FollowPlaying.h"

#include "core/formats/OwnSettings.h"
#include "features/OwnSwitch.h"
#include "platform/widgets/TCustomListView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QEvent>
#include <QScrollBar>

#include <utility>

// Scrolls the list to the row that starts playing unless the person has just scrolled. Wheel
// events and scroll bar actions both end in Scrolled, which stamps FScrolledAt from the clock;
// EntryStarted compares that stamp with the present time. Only the item views that exist at
// construction are watched.
TFollowPlaying::TFollowPlaying(TCustomListView& view, TOwnSettings& settings, TClock clock)
    : FView(view), FClock(std::move(clock)) {
    FItem = NewOwnSwitch(settings, OwnKeys::FollowPlaying,
                         tr("Follow the playing entry (scroll the list to it)"), this);
    // Both styles of the view scroll on their own; what the person does to either counts.
    for (QAbstractItemView* shown : FView.findChildren<QAbstractItemView*>()) {
        shown->viewport()->installEventFilter(this);
        // actionTriggered reports actions on the bar and not setValue, so a scroll made by setting
        // the value does not count as the person's.
        for (QScrollBar* bar : {shown->verticalScrollBar(), shown->horizontalScrollBar()})
            connect(bar, &QAbstractSlider::actionTriggered, this, &TFollowPlaying::Scrolled);
    }
}

TFollowPlaying::~TFollowPlaying() = default;

bool TFollowPlaying::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel)
        Scrolled();
    // The wheel event is only noted and passes on, so the list still scrolls.
    return QObject::eventFilter(watched, event);
}

void TFollowPlaying::Scrolled() {
    FScrolledAt = FClock();
}

void TFollowPlaying::EntryStarted(const TListItem* row) {
    if (!row || !FItem->isChecked())
        return;
    // With a scroll at 1000, a start at 5999 leaves the list alone and one at 6000 scrolls it.
    // Before the first scroll there is no stamp and nothing holds it.
    if (FScrolledAt && FClock() - *FScrolledAt < HoldAfterScrollMs)
        return;
    FView.ScrollIntoView(row);
}
