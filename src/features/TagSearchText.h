// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/rows/SearchIndex.h"

#include <QObject>

#include <cstdint>

class TPlaylistTags;

// The tags the background scan has found, as the words Jump to File looks through: title,
// artist, album, album artist and genre of a row. Each batch of tags that arrives makes the
// search index's texts stale, so the stamp grows with it. GUI thread only.
class TTagSearchText : public QObject, public TSearchTags {
    Q_OBJECT
public:
    // tags outlives this.
    explicit TTagSearchText(const TPlaylistTags& tags);

    std::string Text(const TListItem& row) const override;
    std::uint64_t Stamp() const override { return FStamp; }

private:
    const TPlaylistTags& FTags;
    std::uint64_t FStamp = 0;
};
