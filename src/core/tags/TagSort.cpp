// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tags/TagSort.h"

#include "core/order/CaptionCollation.h"

#include <algorithm>
#include <numeric>

bool TagFieldIsNumber(TTagField field) {
    return field == TTagField::Track || field == TTagField::Disc || field == TTagField::Year ||
           field == TTagField::Length;
}

TTagSortValue TagSortValueOf(const TTagStore& store, const TTagRecord* record, TTagField field) {
    TTagSortValue value;
    if (!record)
        return value;
    switch (field) {
    case TTagField::Track:
        value.Number = record->Track;
        break;
    case TTagField::Disc:
        value.Number = record->Disc;
        break;
    case TTagField::Year:
        value.Number = record->Year;
        break;
    case TTagField::Length:
        value.Number = record->LengthMs;
        break;
    default:
        value.Text = std::string(store.FieldText(*record, field));
        value.Known = !value.Text.empty();
        return value;
    }
    value.Known = value.Number != 0;
    return value;
}

std::vector<int> TagSortOrder(const std::vector<TTagSortValue>& values, bool descending) {
    std::vector<int> known;
    std::vector<int> unknown;
    for (std::size_t i = 0; i < values.size(); ++i)
        (values[i].Known ? known : unknown).push_back(static_cast<int>(i));
    const bool texts = std::any_of(known.begin(), known.end(), [&](int i) {
        return !values[static_cast<std::size_t>(i)].Text.empty();
    });
    // Each known value's rank among the others, equal values sharing one.
    std::vector<std::int64_t> ranks(values.size(), 0);
    if (texts) {
        std::vector<const std::string*> captions;
        for (int i : known)
            captions.push_back(&values[static_cast<std::size_t>(i)].Text);
        const TCaptionCollation collation;
        const std::vector<int> order = collation.Order(captions);
        std::int64_t rank = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            const auto place = static_cast<std::size_t>(order[k]);
            if (k > 0 && collation.Compare(*captions[static_cast<std::size_t>(order[k - 1])],
                                           *captions[place]) != 0)
                ++rank;
            ranks[static_cast<std::size_t>(known[place])] = rank;
        }
    } else {
        for (int i : known)
            ranks[static_cast<std::size_t>(i)] = values[static_cast<std::size_t>(i)].Number;
    }
    std::stable_sort(known.begin(), known.end(), [&](int a, int b) {
        const std::int64_t left = ranks[static_cast<std::size_t>(a)];
        const std::int64_t right = ranks[static_cast<std::size_t>(b)];
        return descending ? left > right : left < right;
    });
    known.insert(known.end(), unknown.begin(), unknown.end());
    return known;
}

std::string TagDurationText(std::int64_t ms) {
    const std::int64_t seconds = std::max<std::int64_t>(0, ms) / 1000;
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = seconds / 60 % 60;
    const std::int64_t rest = seconds % 60;
    const auto two = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (hours > 0)
        return std::to_string(hours) + ":" + two(minutes) + ":" + two(rest);
    return std::to_string(minutes) + ":" + two(rest);
}

std::string TimeDisplayText(std::optional<std::int64_t> elapsedMs, std::int64_t entryMs,
                            std::int64_t playlistMs, bool playlistComplete) {
    std::string text;
    if (elapsedMs)
        text = TagDurationText(*elapsedMs) + " / " + TagDurationText(entryMs) + "  ";
    text += "[" + TagDurationText(playlistMs) + (playlistComplete ? "]" : "+]");
    return text;
}

TReplayGainMode AutoGainMode(bool shuffled, const TTagStore& store, const TTagRecord* entry,
                             const TTagRecord* previous, const TTagRecord* next) {
    if (shuffled)
        return TReplayGainMode::Track;
    if (!entry)
        return TReplayGainMode::Album;
    if (!entry->AlbumGain || entry->Album == 0)
        return TReplayGainMode::Track;
    const auto sameAlbum = [&](const TTagRecord* other) {
        return other && other->Album == entry->Album &&
               store.FieldText(*other, TTagField::Album) ==
                   store.FieldText(*entry, TTagField::Album);
    };
    return sameAlbum(previous) || sameAlbum(next) ? TReplayGainMode::Album : TReplayGainMode::Track;
}
