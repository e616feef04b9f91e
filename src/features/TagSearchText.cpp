// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/TagSearchText.h"

#include "features/PlaylistTags.h"

// Joins the tags known for a row into one string for searching, and counts tag arrivals so that a
// reader can tell when strings taken earlier are stale.
TTagSearchText::TTagSearchText(const TPlaylistTags& tags) : FTags(tags) {
    connect(&tags, &TPlaylistTags::TagsArrived, this, [this] { ++FStamp; });
}

std::string TTagSearchText::Text(const TListItem& row) const {
    const std::optional<TTagText> tags = FTags.TextOf(row);
    if (!tags)
        return {};
    std::string words;
    for (const std::string* text :
         {&tags->Title, &tags->Artist, &tags->Album, &tags->AlbumArtist, &tags->Genre}) {
        // Skipping empty tags avoids double spaces: title "A", no artist, album "B" gives "A B".
        if (text->empty())
            continue;
        if (!words.empty())
            words += ' ';
        words += *text;
    }
    return words;
}
