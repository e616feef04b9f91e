// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rules/PlayHistory.h"

#include <QObject>

class QAction;
class QMenu;
class TListItem;
class TListItems;
class TOwnSettings;

// Stop After This Entry: armed, the playing entry plays to its end and then nothing starts. It
// is one-shot: the end it stops at disarms it, and so does any new entry. GUI thread only.
class TStopAfterEntry : public QObject {
    Q_OBJECT
public:
    // Puts the checkable item into menu before before (at its end when null).
    TStopAfterEntry(QMenu& menu, QAction* before);
    ~TStopAfterEntry() override;

    // The item, checked while armed.
    QAction& Item() const { return *FItem; }
    bool Armed() const;
    // To be called after each successful open: a new entry disarms it.
    void EntryOpened();
    // To be called when the playing entry reached its end: whether it was armed, so nothing is
    // to follow; it is disarmed from then on.
    bool TakeEnd();

Q_SIGNALS:
    // Armed or disarmed, by the item or by an end or an entry.
    void OnArmedChange();

private:
    void Disarm();

    QAction* FItem = nullptr;
};

// Previous in shuffle goes back through what played, a habit by choice: the rows that played
// are kept in order while it is on, and Previous while shuffled takes the one before the
// playing one. Off, Previous stays the original random one. GUI thread only.
class TShuffleHistory : public QObject {
    Q_OBJECT
public:
    // Follows rows' deletions; the switch starts as settings say. rows and settings outlive it.
    TShuffleHistory(const TListItems& rows, TOwnSettings& settings);
    ~TShuffleHistory() override;

    // The switch, kept in the own settings.
    QAction& Item() const { return *FItem; }
    // To be called after each successful open with the row that plays (null: none of the rows).
    void EntryOpened(const TListItem* row);
    // The row that played before the playing one, which counts as playing from now on; null
    // when the switch is off or nothing played before it that still exists.
    const TListItem* StepBack();

private:
    const TListItems& FRows;
    QAction* FItem = nullptr;
    TPlayHistory FHistory;
};
