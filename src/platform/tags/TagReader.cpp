// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tags/TagReader.h"

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tiostream.h>
#include <taglib/tpropertymap.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <memory>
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

// The property names asked for, made once: a name made at each look-up costs more than the
// look-up.
struct TKeys {
    const TagLib::String Title{"TITLE"}, Artist{"ARTIST"}, Album{"ALBUM"}, Genre{"GENRE"},
        Track{"TRACKNUMBER"}, Date{"DATE"}, AlbumArtist{"ALBUMARTIST"}, Disc{"DISCNUMBER"},
        TrackGain{"REPLAYGAIN_TRACK_GAIN"}, AlbumGain{"REPLAYGAIN_ALBUM_GAIN"};
};
const TKeys& Keys() {
    static const TKeys keys;
    return keys;
}

std::string First(const TagLib::PropertyMap& properties, const TagLib::String& key) {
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

// A file the tag library reads through a single open: its first bytes come in one read (most
// media files' tags and stream headers are there, and small files are there whole), its last
// bytes in one more when first asked for (the trailing tags and last pages kinds keep there), and
// anything else is read where it lies. The library's own file stream would ask the kernel for
// each small block and for the length again and again. Never writes.
class TPrefetchedFile : public TagLib::IOStream {
public:
    // fd is open for reading on the regular file path of size bytes; closed with this.
    TPrefetchedFile(std::string path, int fd, std::int64_t size)
        : FFd{fd}, FPath(std::move(path)), FSize(size) {
        FHeadSize = ReadAt(0, Buffers().Head.data(), std::min<std::int64_t>(size, HeadBytes));
    }

    TagLib::FileName name() const override { return FPath.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override {
        const std::int64_t first = FPlace;
        const std::int64_t size =
            std::clamp<std::int64_t>(FSize - first, 0, static_cast<std::int64_t>(length));
        FPlace += size;
        if (size == 0)
            return {};
        if (first + size <= FHeadSize)
            return {Buffers().Head.data() + first, static_cast<unsigned int>(size)};
        const std::int64_t tailFirst = std::max(FHeadSize, FSize - TailBytes);
        if (first >= tailFirst) {
            if (!FTailRead) {
                FTailRead = true;
                FTailSize = ReadAt(tailFirst, Buffers().Tail.data(), FSize - tailFirst);
            }
            if (first + size <= tailFirst + FTailSize)
                return {Buffers().Tail.data() + (first - tailFirst),
                        static_cast<unsigned int>(size)};
        }
        TagLib::ByteVector block(static_cast<unsigned int>(size));
        block.resize(static_cast<unsigned int>(ReadAt(first, block.data(), size)));
        return block;
    }
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return true; }
    void seek(long offset, Position from) override {
        const std::int64_t base = from == Beginning ? 0 : from == Current ? FPlace : FSize;
        if (base + offset >= 0)
            FPlace = base + offset;
    }
    long tell() const override { return static_cast<long>(FPlace); }
    long length() override { return static_cast<long>(FSize); }
    void truncate(long) override {}

private:
    static constexpr std::int64_t HeadBytes = 64 * 1024;
    static constexpr std::int64_t TailBytes = 16 * 1024;
    // One set per thread, as one file at a time is read on it.
    struct TBuffers {
        std::array<char, HeadBytes> Head;
        std::array<char, TailBytes> Tail;
    };
    static TBuffers& Buffers() {
        thread_local const std::unique_ptr<TBuffers> buffers = std::make_unique<TBuffers>();
        return *buffers;
    }
    // Bytes read at place, fewer only at the end of the file or on an error.
    std::int64_t ReadAt(std::int64_t place, char* to, std::int64_t size) const {
        std::int64_t done = 0;
        while (done < size) {
            const ssize_t got = ::pread(FFd.Fd, to + done, static_cast<std::size_t>(size - done),
                                        static_cast<off_t>(place + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += got;
        }
        return done;
    }

    // Closes the file however the stream ends.
    struct TOwnedFd {
        int Fd;
        ~TOwnedFd() { ::close(Fd); }
    };
    const TOwnedFd FFd;
    const std::string FPath;
    const std::int64_t FSize;
    std::int64_t FPlace = 0;
    std::int64_t FHeadSize = 0;
    std::int64_t FTailSize = 0;
    bool FTailRead = false;
};

} // namespace

std::optional<TTagText> ReadTags(const std::string& path) {
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode))
        return std::nullopt;
    Quieten();
    // Opened for reading only (the library would open it for writing too where it may), and
    // without waiting should a FIFO have taken the file's place since it was looked at.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    try {
        TPrefetchedFile stream(path, fd, facts.st_size);
        const TagLib::FileRef file(&stream, true, TagLib::AudioProperties::Fast);
        if (file.isNull())
            return std::nullopt;
        // The property map reads every kind of tag a file holds (a WAV file's INFO list as
        // well as its ID3v2 tag); the basic tag fills what it leaves empty.
        const TagLib::PropertyMap properties = file.file()->properties();
        const TKeys& keys = Keys();
        TTagText text;
        text.Title = First(properties, keys.Title);
        text.Artist = First(properties, keys.Artist);
        text.Album = First(properties, keys.Album);
        text.Genre = First(properties, keys.Genre);
        text.Track = LeadingNumber(First(properties, keys.Track));
        text.Year = LeadingNumber(First(properties, keys.Date));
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
        text.AlbumArtist = First(properties, keys.AlbumArtist);
        text.Disc = LeadingNumber(First(properties, keys.Disc));
        text.TrackGain = properties.contains(keys.TrackGain);
        text.AlbumGain = properties.contains(keys.AlbumGain);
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
