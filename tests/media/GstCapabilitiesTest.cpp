// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gst/GstCapabilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(GstCapabilities, TheSystemsTypesAreItsSoundAndPictureTypesOnly) {
    const std::vector<std::string> types = GstPlayableExtensions();
    ASSERT_FALSE(types.empty());
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
    EXPECT_EQ(std::adjacent_find(types.begin(), types.end()), types.end()) << "each once";
    const auto has = [&types](const char* type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    // What the installed plugins (base, good, bad, ugly, libav) decode.
    for (const char* type : {"wav", "flac", "ogg", "opus", "mp3", "m4a", "mkv", "aiff"})
        EXPECT_TRUE(has(type)) << type;
    // Pictures, text, subtitles and stream manifests have decoders or type finders too, but are
    // not played as entries.
    for (const char* type : {"png", "jpg", "txt", "srt", "xml", "html", "pdf", "m3u8", "mpd"})
        EXPECT_FALSE(has(type)) << type;
    for (const std::string& type : types)
        EXPECT_EQ(type.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ./"), std::string::npos) << type;
}

TEST(GstCapabilities, TheVersionIsTheLibrarysOwnWords) {
    EXPECT_EQ(GstVersionText().rfind("GStreamer 1.", 0), 0u) << GstVersionText();
}

} // namespace
