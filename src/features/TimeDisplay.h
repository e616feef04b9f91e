// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QWidget;
class TMediaPlayer;
class TOwnSettings;
class TPlaylistTags;

// The status panel's time display: elapsed / total of the open entry and the playlist's total
// length as far as the tags know it (TimeDisplayText), on a line of its own below the panel's
// controls, which grows the panel by that line while it shows. Off at first; its View menu item
// turns it on and off, kept in the own settings. Off, nothing of it is drawn and the panel has its
// own height. GUI thread only.
class TTimeDisplay : public QObject {
    Q_OBJECT
public:
    // The display goes into panel, whose height is fixed; it follows the player at each tick and
    // the tags as they arrive; its item goes at the end of viewMenu. Every argument outlives this.
    TTimeDisplay(QWidget& panel, TMediaPlayer& player, TPlaylistTags& tags, QTimer& tick,
                 TOwnSettings& settings, QMenu& viewMenu);

    QAction& Item() const { return *FItem; }
    // The text shown now (also while hidden).
    QString Text() const;
    bool Shown() const;
    // Turns the display on or off as its item does.
    void SetShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Place();

    TMediaPlayer& FPlayer;
    TPlaylistTags& FTags;
    TOwnSettings& FSettings;
    QWidget& FPanel;
    // The panel's own height, kept while the display's line is added to it.
    int FPanelHeight = 0;
    QLabel* FLabel;
    QAction* FItem;
};
