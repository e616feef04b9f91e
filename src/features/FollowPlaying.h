// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>

class QAction;
class TCustomListView;
class TListItem;
class TOwnSettings;

// Follow the playing entry, a habit by choice: when an entry starts, its row is scrolled into
// view, unless the person scrolled the list a moment before (then the list stays where they
// took it). GUI thread only.
class TFollowPlaying : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<std::int64_t()>;
    // How long a scroll by the person keeps the list where they took it, in milliseconds.
    static constexpr std::int64_t HoldAfterScrollMs = 5000;

    // Watches view's scrolling from now on; the switch starts as settings say. clock gives
    // milliseconds of a monotonic clock. view and settings outlive it.
    TFollowPlaying(TCustomListView& view, TOwnSettings& settings, TClock clock);
    ~TFollowPlaying() override;

    // The switch, kept in the own settings.
    QAction& Item() const { return *FItem; }
    // To be called when an entry started playing from row (null: none of the rows): brings the
    // row into view when the switch is on and the person did not scroll within HoldAfterScrollMs.
    void EntryStarted(const TListItem* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Scrolled();

    TCustomListView& FView;
    TClock FClock;
    QAction* FItem = nullptr;
    std::optional<std::int64_t> FScrolledAt;
};
