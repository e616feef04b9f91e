// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/tags/FlatKeyMap.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a file's tags tell of it, as the columns, the bus and ReplayGain use it.

// The fields, in the order the columns offer them.
enum class TTagField : std::uint8_t {
    Artist,
    Title,
    Album,
    AlbumArtist,
    Track,
    Disc,
    Year,
    Genre,
    Length
};
inline constexpr std::size_t TagFieldCount = 9;

// What reading one file gave, as plain texts: what a worker thread makes and the cache keeps.
// Texts are UTF-8; numbers are 0 where the file has none.
struct TTagText {
    std::string Title;
    std::string Artist;
    std::string Album;
    std::string AlbumArtist;
    std::string Genre;
    std::uint32_t Track = 0;
    std::uint32_t Disc = 0;
    std::uint32_t Year = 0;
    std::uint32_t LengthMs = 0;
    // Whether the file carries ReplayGain values for itself and for its album.
    bool TrackGain = false;
    bool AlbumGain = false;

    bool operator==(const TTagText&) const = default;
};

// One row's tags as the store keeps them: texts are numbers into the store's shared texts, so
// an album's artist and name are kept once however many tracks name them.
struct TTagRecord {
    std::uint32_t Title = 0;
    std::uint32_t Artist = 0;
    std::uint32_t Album = 0;
    std::uint32_t AlbumArtist = 0;
    std::uint32_t Genre = 0;
    std::uint32_t LengthMs = 0;
    std::uint16_t Track = 0;
    std::uint16_t Disc = 0;
    std::uint16_t Year = 0;
    bool TrackGain = false;
    bool AlbumGain = false;
};

// Texts kept once each: the same text given again gets the number it got before. Number 0 is
// the empty text. Not for concurrent use.
class TSharedTexts {
public:
    TSharedTexts();
    // The number of text, made when it is new.
    std::uint32_t Share(std::string_view text);
    // The text of a number Share gave; valid until the next Share.
    std::string_view Text(std::uint32_t number) const;
    std::size_t Count() const { return FTexts.size(); }

private:
    // Looks texts up by view, so a text already kept costs no copy to find.
    struct THash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // The map's nodes stay where they are, so the texts can be pointed at by number.
    std::unordered_map<std::string, std::uint32_t, THash, std::equal_to<>> FNumbers;
    std::vector<const std::string*> FTexts;
};

// Texts kept one after the other without looking for an equal one: for titles, which rarely
// repeat. Number 0 is the empty text. Not for concurrent use.
class TPlainTexts {
public:
    std::uint32_t Keep(std::string_view text);
    std::string_view Text(std::uint32_t number) const;
    std::size_t Bytes() const { return FBytes.size(); }

private:
    // Each text as its length in one to five bytes (seven bits each, low first) and its bytes;
    // number n + 1 is where the text begins.
    std::string FBytes;
};

// The tags known of a list's rows, by row, with their texts shared. GUI thread only.
class TTagStore {
public:
    // Keeps the tags of a row (any pointer that names it while it lives), replacing older ones.
    void Set(const void* row, const TTagText& tags);
    // Forgets a row's tags, as when the row goes.
    void Forget(const void* row);
    void Clear();
    // Room for count rows' tags, so that a batch of them goes in without the store growing.
    void Reserve(std::size_t count) { FRecords.Reserve(count); }
    // The tags of a row, or null when none are known; valid until the next Set or Forget.
    const TTagRecord* Find(const void* row) const;
    std::size_t Size() const { return FRecords.Size(); }

    // A record's fields as plain texts again.
    TTagText Text(const TTagRecord& record) const;
    // A text field of a record (Artist, Title, Album, AlbumArtist, Genre); empty for the others
    // and for none; valid until the next Set.
    std::string_view FieldText(const TTagRecord& record, TTagField field) const;
    // What a column shows for a field: the text, the number (none for 0), the length as a
    // duration (TagDurationText).
    std::string ShownText(const TTagRecord& record, TTagField field) const;

private:
    static std::uint64_t KeyOf(const void* row) { return reinterpret_cast<std::uintptr_t>(row); }

    TFlatKeyMap<TTagRecord> FRecords;
    TSharedTexts FShared;
    TPlainTexts FTitles;
};
