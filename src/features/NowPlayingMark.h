// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class TCustomListView;
class TMediaPlayer;

// The mark on the playing row. The selection has its own roles (shuffle's rows still to play),
// so which row plays is shown apart from it, and the mark stays with the row object itself. A
// paused entry keeps its mark, drawn as a pause glyph.
// GUI thread only.
class TNowPlayingMark : public QObject {
    Q_OBJECT
public:
    // Takes the mark off when the device is not ready, or when an entry ended and nothing plays
    // after it. It listens to the player's notices, so it is made after the owner's own notice
    // handler is connected: by then an end has started whatever follows it. view and player
    // outlive the mark.
    TNowPlayingMark(TCustomListView& view, TMediaPlayer& player);
    ~TNowPlayingMark() override;

    // To be called after a successful open: marks the row at index when it holds the file the
    // player opened, and no row otherwise (an index outside the rows included).
    void MarkPlayingRow(int index);
    // To be called when the entry starts or resumes playing: the mark shows the play glyph while
    // the player plays, the pause glyph while it holds its entry stopped.
    void ShowPlayState();

private:
    void PlayerNotified();

    TCustomListView& FView;
    TMediaPlayer& FPlayer;
};
