// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <mutex>

namespace {

// The library reports files it cannot make sense of on the standard error; an unreadable file is
// skipped without a word.
class TQuietListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

void Quieten() {
    static TQuietListener listener;
    static std::once_flag once;
    std::call_once(once, [] { TagLib::setDebugListener(&listener); });
}

std::string Utf8(const TagLib::String& text) {
    return text.to8Bit(true);
}

std::string First(const TagLib::PropertyMap& properties, const char* key) {
    const auto found = properties.find(key);
    if (found == properties.end() || found->second.isEmpty())
        return {};
    return Utf8(found->second.front());
}

// The leading number of a text such as "2/3".
std::uint32_t LeadingNumber(const std::string& text) {
    std::uint32_t number = 0;
    const char* first = text.data();
    while (first < text.data() + text.size() && *first == ' ')
        ++first;
    std::from_chars(first, text.data() + text.size(), number);
    return number;
}

} // namespace

std::optional<TTagText> ReadTags(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    Quieten();
    try {
        // Opened for reading only: the library would open it for writing too where it may.
        TagLib::FileStream stream(path.c_str(), true);
        if (!stream.isOpen())
            return std::nullopt;
        const TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
        if (file.isNull())
            return std::nullopt;
        // The property map reads every kind of tag a file holds (a WAV file's INFO list as
        // well as its ID3v2 tag); the basic tag fills what it leaves empty.
        const TagLib::PropertyMap properties = file.file()->properties();
        TTagText text;
        text.Title = First(properties, "TITLE");
        text.Artist = First(properties, "ARTIST");
        text.Album = First(properties, "ALBUM");
        text.Genre = First(properties, "GENRE");
        text.Track = LeadingNumber(First(properties, "TRACKNUMBER"));
        text.Year = LeadingNumber(First(properties, "DATE"));
        if (const TagLib::Tag* tag = file.tag()) {
            const auto fill = [](std::string& field, const TagLib::String& value) {
                if (field.empty())
                    field = Utf8(value);
            };
            fill(text.Title, tag->title());
            fill(text.Artist, tag->artist());
            fill(text.Album, tag->album());
            fill(text.Genre, tag->genre());
            text.Track = text.Track ? text.Track : tag->track();
            text.Year = text.Year ? text.Year : tag->year();
        }
        text.AlbumArtist = First(properties, "ALBUMARTIST");
        text.Disc = LeadingNumber(First(properties, "DISCNUMBER"));
        text.TrackGain = properties.contains("REPLAYGAIN_TRACK_GAIN");
        text.AlbumGain = properties.contains("REPLAYGAIN_ALBUM_GAIN");
        // A file of a known name that holds no sound the library can find is no media file.
        const TagLib::AudioProperties* audio = file.audioProperties();
        if (!audio || audio->sampleRate() <= 0)
            return std::nullopt;
        text.LengthMs = static_cast<std::uint32_t>(std::max(0, audio->lengthInMilliseconds()));
        return text;
    } catch (...) {
        return std::nullopt;
    }
}
