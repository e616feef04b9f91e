// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TaggedFiles.h"

#include <gst/gst.h>
#include <taglib/fileref.h>
#include <taglib/tpropertymap.h>

#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace {

// Makes small media files with known tags for tests. WAV files are put together in memory from
// nested chunks, with sizes and numbers written low byte first, and then written out in one go.
// The other formats take two passes: a GStreamer pipeline encodes a test tone to disk, then TagLib
// opens the finished file and stores the tags. WriteTagged picks between the two ways. Failures in
// the pipeline or in tagging reach its caller as std::runtime_error.
void Le32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Le16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// One chunk: its id, its size and its bytes, padded to an even size.
std::string Chunk(const char* id, const std::string& bytes) {
    std::string chunk(id, 4);
    Le32(chunk, static_cast<std::uint32_t>(bytes.size()));
    chunk += bytes;
    if (bytes.size() % 2)
        chunk.push_back('\0');
    return chunk;
}

// Runs a pipeline description to its end and blocks until then. It needs gst_init to have been
// called, which WriteEncoded does first.
void Run(const std::string& description) {
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline || error) {
        const std::string text = error ? error->message : "no pipeline";
        if (error)
            g_error_free(error);
        throw std::runtime_error("cannot encode: " + text);
    }
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    // A timeout gives null, which counts as failure just as an error message does.
    GstMessage* end = gst_bus_timed_pop_filtered(
        bus, 20 * GST_SECOND, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ended = end && GST_MESSAGE_TYPE(end) == GST_MESSAGE_EOS;
    if (end)
        gst_message_unref(end);
    gst_object_unref(bus);
    // GStreamer wants an element in the NULL state before its last reference goes. This also makes
    // filesink close the file, so that WriteTags can open it afterwards.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    if (!ended)
        throw std::runtime_error("encoding failed: " + description);
}

// TagLib takes a plain std::string as Latin-1, which would turn a two-byte "é" into two
// characters.
TagLib::String Text(const std::string& text) {
    return TagLib::String(text, TagLib::String::UTF8);
}

} // namespace

const char* TaggedExtension(TTaggedFormat format) {
    switch (format) {
    case TTaggedFormat::Wav:
        return "wav";
    case TTaggedFormat::Mp3:
        return "mp3";
    case TTaggedFormat::Flac:
        return "flac";
    case TTaggedFormat::Ogg:
        return "ogg";
    }
    return "";
}

void WriteInfoWav(const std::string& path, const std::string& artist, const std::string& title,
                  const std::string& album, int ms) {
    constexpr std::uint32_t Rate = 8000;
    std::string format;
    // The fields in their fixed order: PCM, one channel, samples per second, bytes per second
    // (8000 * 2 = 16000), bytes per sample frame, bits per sample.
    Le16(format, 1);
    Le16(format, 1);
    Le32(format, Rate);
    Le32(format, Rate * 2);
    Le16(format, 2);
    Le16(format, 16);
    // Two bytes a sample: 500 ms give 500 * 8000 / 1000 = 4000 samples, so 8000 bytes.
    const std::string samples(static_cast<std::size_t>(ms) * Rate / 1000 * 2, '\0');
    std::string info;
    // The texts go in by pointer, and each one kept gets a closing NUL that its chunk's size
    // counts.
    for (const auto& [id, text] : {std::pair{"IART", &artist}, {"INAM", &title}, {"IPRD", &album}})
        if (!text->empty())
            info += Chunk(id, *text + '\0');
    std::string body = "WAVE" + Chunk("fmt ", format) + Chunk("data", samples);
    if (!info.empty())
        body += Chunk("LIST", "INFO" + info);
    // The 8 bytes are the id and size of the outer chunk. The body is "WAVE" and chunks of even
    // length, so its own length is even and no pad byte follows it.
    std::ofstream(path, std::ios::binary) << Chunk("RIFF", body).substr(0, 8 + body.size());
}

void WriteEncoded(const std::string& path, TTaggedFormat format, int ms) {
    gst_init(nullptr, nullptr);
    // Whole buffers of 1024 samples, rounded down: 500 ms are 11025 samples, so 10 buffers or
    // about 464 ms. Below one buffer the count would be 0, hence the minimum of 1.
    const int buffers = std::max(1, ms * 22050 / 1000 / 1024);
    std::string encoder;
    switch (format) {
    case TTaggedFormat::Mp3:
        // Constant bit rate: a stream without a VBR header tells its length only so.
        encoder = "lamemp3enc target=bitrate cbr=true bitrate=64";
        break;
    case TTaggedFormat::Flac:
        encoder = "flacenc";
        break;
    case TTaggedFormat::Ogg:
        // vorbisenc gives bare Vorbis packets; oggmux puts them into the Ogg container.
        encoder = "vorbisenc ! oggmux";
        break;
    case TTaggedFormat::Wav:
        encoder = "wavenc";
        break;
    }
    // The rate and the buffer size here must match the ones the buffer count was worked out from,
    // or the length changes.
    Run("audiotestsrc num-buffers=" + std::to_string(buffers) +
        " samplesperbuffer=1024 volume=0.3 ! audio/x-raw,format=S16LE,rate=22050,channels=1 ! "
        "audioconvert ! " +
        encoder + " ! filesink location=\"" + path + "\"");
}

bool WriteTags(const std::string& path, const TTagText& tags) {
    // False skips reading the audio properties, which tagging doesn't need.
    TagLib::FileRef file(path.c_str(), false);
    if (file.isNull())
        return false;
    TagLib::PropertyMap properties;
    const auto put = [&](const char* key, const std::string& value) {
        if (!value.empty())
            properties.insert(key, Text(value));
    };
    put("TITLE", tags.Title);
    put("ARTIST", tags.Artist);
    put("ALBUM", tags.Album);
    put("ALBUMARTIST", tags.AlbumArtist);
    put("GENRE", tags.Genre);
    // Zero stands for no number, so the tag is left out.
    if (tags.Track)
        put("TRACKNUMBER", std::to_string(tags.Track));
    if (tags.Disc)
        put("DISCNUMBER", std::to_string(tags.Disc));
    if (tags.Year)
        put("DATE", std::to_string(tags.Year));
    if (tags.TrackGain)
        put("REPLAYGAIN_TRACK_GAIN", "-6.00 dB");
    if (tags.AlbumGain)
        put("REPLAYGAIN_ALBUM_GAIN", "-7.00 dB");
    // The map replaces the properties the file had, so a text left empty here is also missing
    // afterwards. Nothing reaches the disk before save().
    file.file()->setProperties(properties);
    return file.save();
}

void WriteTagged(const std::string& path, TTaggedFormat format, const TTagText& tags, int ms) {
    if (format == TTaggedFormat::Wav) {
        WriteInfoWav(path, tags.Artist, tags.Title, tags.Album, ms);
        return;
    }
    // The order matters: WriteTags opens a file that must already be there and complete.
    WriteEncoded(path, format, ms);
    if (!WriteTags(path, tags))
        throw std::runtime_error("the tag library did not tag " + path);
}
