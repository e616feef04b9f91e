// Commands that edit the playlist, and the rule that makes the playlist's commands usable only
// while it has entries.
#include "app/MPlay.h"

#include "fileviews/FileListView.h"
#include "platform/widgets/TLCDLabel.h"
#include "platform/widgets/ToolbarButton97.h"

#include "platform/widgets/TTrackBar.h"
#include <QAction>

void TKestrova::FileListChange() {
    const bool wasEnabled = Play->isEnabled();
    if (FileList->Items()->Count() == 0) {
        Play->setEnabled(false);
        LCDLabel1->SetCaption(QStringLiteral("   "));
        TrackBar->SetMin(0);
        TrackBar->SetMax(0);
        TrackBar->SetPosition(0);
        setWindowTitle(Caption + QLatin1Char(' '));
    } else {
        Play->setEnabled(true);
    }
    const bool enabled = Play->isEnabled();
    // Only a flip is passed on, so items that start enabled stay so until the playlist has
    // held an entry once.
    if (enabled == wasEnabled)
        return;
    TrackBar->setEnabled(enabled);
    for (QAction* item :
         {SavePlayList1, Play1, Pause1, Next, Skip, Save1, NextSong1, PrevSong1, Play2, Pause2})
        item->setEnabled(enabled);
    for (TToolbarButton97* button : {Pause, NextS, PrevS, Save})
        button->setEnabled(enabled);
}
