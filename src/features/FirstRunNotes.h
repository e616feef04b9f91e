// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QLabel;
class QWidget;
class TOwnSettings;

// Notes for a newcomer, by choice: at start, a note over the playlist says where the habits of
// other players are found and what hovering over a row does. Off (as it starts), a start says
// nothing. GUI thread only.
class TFirstRunNotes : public QObject {
    Q_OBJECT
public:
    // The note shows over host; the switch starts as settings say. Both outlive the notes.
    TFirstRunNotes(QWidget& host, TOwnSettings& settings);
    ~TFirstRunNotes() override;

    // The switch, kept in the own settings.
    QAction& Item() const { return *FItem; }
    // To be called once the window is up: shows the note when the switch is on, and returns it
    // (null when off).
    QLabel* Start();

private:
    QWidget& FHost;
    QAction* FItem = nullptr;
};
