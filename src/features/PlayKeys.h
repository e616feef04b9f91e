// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

class QAction;
class TCustomListView;
class TOwnSettings;

// What the keys of the habit do; the owner answers each with its own commands.
struct TPlayKeyCommands {
    // Space: pauses what plays, or plays (resuming what was paused).
    std::function<void()> PlayPause;
    // Enter: plays the focused row.
    std::function<void()> PlayFocused;
};

// Keyboard habits by choice: on the playlist, Space plays or pauses and Enter plays the focused
// row. Off, both keys do what the list itself does with them; keys with Ctrl, Shift or Alt are
// always the list's. GUI thread only.
class TPlayKeys : public QObject {
    Q_OBJECT
public:
    // Watches the keys of view; the switch starts as settings say. view and settings outlive it.
    TPlayKeys(TCustomListView& view, TOwnSettings& settings, TPlayKeyCommands commands);
    ~TPlayKeys() override;

    // The switch, kept in the own settings.
    QAction& Item() const { return *FItem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPlayKeyCommands FCommands;
    QAction* FItem = nullptr;
};
