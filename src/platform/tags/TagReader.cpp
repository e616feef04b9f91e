#include "platform/tags/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tpropertymap.h>

#include <sys/stat.h>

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
        const TagLib::FileRef file(path.c_str(), true, TagLib::AudioProperties::Fast);
        if (file.isNull())
            return std::nullopt;
        TTagText text;
        if (const TagLib::Tag* tag = file.tag()) {
            text.Title = Utf8(tag->title());
            text.Artist = Utf8(tag->artist());
            text.Album = Utf8(tag->album());
            text.Genre = Utf8(tag->genre());
            text.Track = tag->track();
            text.Year = tag->year();
        }
        const TagLib::PropertyMap properties = file.file()->properties();
        text.AlbumArtist = First(properties, "ALBUMARTIST");
        text.Disc = LeadingNumber(First(properties, "DISCNUMBER"));
        text.TrackGain = properties.contains("REPLAYGAIN_TRACK_GAIN");
        text.AlbumGain = properties.contains("REPLAYGAIN_ALBUM_GAIN");
        if (const TagLib::AudioProperties* audio = file.audioProperties())
            text.LengthMs = static_cast<std::uint32_t>(std::max(0, audio->lengthInMilliseconds()));
        return text;
    } catch (...) {
        return std::nullopt;
    }
}
