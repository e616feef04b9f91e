// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/tags/TagRecord.h"

#include "core/tags/TagSort.h"

#include <algorithm>

TSharedTexts::TSharedTexts() {
    const auto empty = FNumbers.emplace(std::string(), 0).first;
    FTexts.push_back(&empty->first);
}

std::uint32_t TSharedTexts::Share(std::string_view text) {
    if (text.empty())
        return 0;
    if (const auto known = FNumbers.find(text); known != FNumbers.end())
        return known->second;
    const auto [place, made] =
        FNumbers.try_emplace(std::string(text), static_cast<std::uint32_t>(FTexts.size()));
    if (made)
        FTexts.push_back(&place->first);
    return place->second;
}

std::string_view TSharedTexts::Text(std::uint32_t number) const {
    return number < FTexts.size() ? std::string_view(*FTexts[number]) : std::string_view();
}

std::uint32_t TPlainTexts::Keep(std::string_view text) {
    if (text.empty())
        return 0;
    const auto number = static_cast<std::uint32_t>(FBytes.size() + 1);
    std::size_t length = text.size();
    do {
        const auto low = static_cast<char>(length & 0x7F);
        length >>= 7;
        FBytes.push_back(static_cast<char>(low | (length ? 0x80 : 0)));
    } while (length);
    FBytes.append(text);
    return number;
}

std::string_view TPlainTexts::Text(std::uint32_t number) const {
    if (number == 0 || number > FBytes.size())
        return {};
    std::size_t place = number - 1;
    std::size_t length = 0;
    int shift = 0;
    while (place < FBytes.size()) {
        const auto byte = static_cast<unsigned char>(FBytes[place++]);
        length |= static_cast<std::size_t>(byte & 0x7F) << shift;
        shift += 7;
        if (!(byte & 0x80))
            break;
    }
    return std::string_view(FBytes).substr(place, length);
}

namespace {
std::uint16_t Small(std::uint32_t value) {
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(value, 0xFFFF));
}
} // namespace

void TTagStore::Set(const void* row, const TTagText& tags) {
    TTagRecord record;
    record.Title = FTitles.Keep(tags.Title);
    record.Artist = FShared.Share(tags.Artist);
    record.Album = FShared.Share(tags.Album);
    record.AlbumArtist = FShared.Share(tags.AlbumArtist);
    record.Genre = FShared.Share(tags.Genre);
    record.LengthMs = tags.LengthMs;
    record.Track = Small(tags.Track);
    record.Disc = Small(tags.Disc);
    record.Year = Small(tags.Year);
    record.TrackGain = tags.TrackGain;
    record.AlbumGain = tags.AlbumGain;
    FRecords.Put(KeyOf(row)) = record;
}

void TTagStore::Forget(const void* row) {
    FRecords.Take(KeyOf(row));
}

void TTagStore::Clear() {
    FRecords.Clear();
    FShared = TSharedTexts();
    FTitles = TPlainTexts();
}

const TTagRecord* TTagStore::Find(const void* row) const {
    return FRecords.Find(KeyOf(row));
}

TTagText TTagStore::Text(const TTagRecord& record) const {
    TTagText text;
    text.Title = FTitles.Text(record.Title);
    text.Artist = FShared.Text(record.Artist);
    text.Album = FShared.Text(record.Album);
    text.AlbumArtist = FShared.Text(record.AlbumArtist);
    text.Genre = FShared.Text(record.Genre);
    text.Track = record.Track;
    text.Disc = record.Disc;
    text.Year = record.Year;
    text.LengthMs = record.LengthMs;
    text.TrackGain = record.TrackGain;
    text.AlbumGain = record.AlbumGain;
    return text;
}

std::string_view TTagStore::FieldText(const TTagRecord& record, TTagField field) const {
    switch (field) {
    case TTagField::Title:
        return FTitles.Text(record.Title);
    case TTagField::Artist:
        return FShared.Text(record.Artist);
    case TTagField::Album:
        return FShared.Text(record.Album);
    case TTagField::AlbumArtist:
        return FShared.Text(record.AlbumArtist);
    case TTagField::Genre:
        return FShared.Text(record.Genre);
    default:
        return {};
    }
}

std::string TTagStore::ShownText(const TTagRecord& record, TTagField field) const {
    switch (field) {
    case TTagField::Track:
        return record.Track ? std::to_string(record.Track) : std::string();
    case TTagField::Disc:
        return record.Disc ? std::to_string(record.Disc) : std::string();
    case TTagField::Year:
        return record.Year ? std::to_string(record.Year) : std::string();
    case TTagField::Length:
        return record.LengthMs ? TagDurationText(record.LengthMs) : std::string();
    default:
        return std::string(FieldText(record, field));
    }
}
