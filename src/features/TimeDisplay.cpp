#include "features/TimeDisplay.h"

#include "core/formats/OwnSettings.h"
#include "core/media/TMediaPlayer.h"
#include "core/tags/TagSort.h"
#include "features/PlaylistTags.h"
#include "platform/app/GuardedConnect.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>

TTimeDisplay::TTimeDisplay(QWidget& panel, const QRect& place, TMediaPlayer& player,
                           TPlaylistTags& tags, QTimer& tick, TOwnSettings& settings,
                           QMenu& viewMenu)
    : FPlayer(player), FTags(tags), FSettings(settings), FLabel(new QLabel(&panel)) {
    FLabel->setObjectName(QStringLiteral("TimeDisplay"));
    FLabel->setGeometry(place);
    FLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabel->hide();
    FItem = viewMenu.addAction(tr("Time Display"));
    FItem->setCheckable(true);
    connect(FItem, &QAction::triggered, this,
            [this](bool checked) { Guarded([&] { SetShown(checked); }); });
    On(&tick, &QTimer::timeout, this, &TTimeDisplay::Refresh);
    On(&tags, &TPlaylistTags::TagsArrived, this, &TTimeDisplay::Refresh);
    if (FSettings.Value(OwnKeys::TimeDisplay)) {
        FItem->setChecked(true);
        FLabel->show();
        Refresh();
    }
}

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
    FLabel->setVisible(shown);
    Refresh();
}

void TTimeDisplay::Refresh() {
    if (FItem->isChecked())
        FLabel->setText(Text());
}
