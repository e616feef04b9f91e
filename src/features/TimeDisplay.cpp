// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/TimeDisplay.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "core/tags/TagSort.h"
#include "features/PlaylistTags.h"
#include "platform/app/GuardedConnect.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>

namespace {
// The height of the display's line and its margin from the panel's sides.
constexpr int LineHeight = 18;
constexpr int Margin = 6;
} // namespace

TTimeDisplay::TTimeDisplay(QWidget& panel, TMediaPlayer& player, TPlaylistTags& tags, QTimer& tick,
                           TOwnSettings& settings, QMenu& viewMenu)
    : FPlayer(player), FTags(tags), FSettings(settings), FPanel(panel),
      FPanelHeight(panel.minimumHeight()), FLabel(new QLabel(&panel)) {
    FLabel->setObjectName(QStringLiteral("TimeDisplay"));
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabel->hide();
    panel.installEventFilter(this);
    FItem = viewMenu.addAction(tr("Time Display"));
    FItem->setCheckable(true);
    // The signal triggered comes from the user choosing the item, not from setChecked, so SetShown
    // can set the check mark without being called again from here.
    connect(FItem, &QAction::triggered, this,
            [this](bool checked) { Guarded([&] { SetShown(checked); }); });
    On(&tick, &QTimer::timeout, this, &TTimeDisplay::Refresh);
    On(&tags, &TPlaylistTags::TagsArrived, this, &TTimeDisplay::Refresh);
    // Runs last because SetShown needs the menu item and the label. When the setting is off, the
    // hidden label and the panel's unchanged height are already right.
    if (FSettings.Value(OwnKeys::TimeDisplay))
        SetShown(true);
}

// The label is in no layout, so its width has to follow the panel by hand. The event is only
// observed; the base class's result is passed on.
bool TTimeDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &FPanel && event->type() == QEvent::Resize && FItem->isChecked())
        Place();
    return QObject::eventFilter(watched, event);
}

// The line begins right where the panel's own height ends. A panel 200 wide gives a label of 200 -
// 12 = 188; one narrower than 12 gives 0, not a negative width.
void TTimeDisplay::Place() {
    FLabel->setGeometry(Margin, FPanelHeight, std::max(0, FPanel.width() - 2 * Margin), LineHeight);
}

// While the player is not ready, elapsed stays empty rather than 0, which keeps "nothing open"
// apart from "at the start".
QString TTimeDisplay::Text() const {
    std::optional<std::int64_t> elapsed;
    std::int64_t length = 0;
    if (FPlayer.Mode() != mpNotReady) {
        elapsed = FPlayer.Position();
        length = FPlayer.Length();
    }
    return QString::fromStdString(
        TimeDisplayText(elapsed, length, FTags.TotalLengthMs(), FTags.LengthsComplete()));
}

bool TTimeDisplay::Shown() const {
    return FItem->isChecked();
}

void TTimeDisplay::SetShown(bool shown) {
    FItem->setChecked(shown);
    FSettings.SetValue(OwnKeys::TimeDisplay, shown);
    // Counted from the panel's own height, not its present one, so repeated calls do not add up:
    // 40 becomes 58 when shown, however often, and 40 again when hidden.
    FPanel.setFixedHeight(FPanelHeight + (shown ? LineHeight : 0));
    Place();
    FLabel->setVisible(shown);
    Refresh();
}

void TTimeDisplay::Refresh() {
    if (FItem->isChecked())
        FLabel->setText(Text());
}
