// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FileUriPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Path = std::optional<std::string>;
const Path None = std::nullopt;

// What a URI from the bus, another start or a playlist names on this machine.
TEST(FileUriPath, AFileUriNamesAnAbsoluteLocalPathWithoutNul) {
    const struct {
        const char* uri;
        Path path;
    } cases[] = {
        {"file:///music/a.wav", "/music/a.wav"},
        {"file://localhost/x%20y.wav", "/x y.wav"},
        {"FILE://LocalHost/a.wav", "/a.wav"},
        {"file:/a.wav", "/a.wav"},
        // Names that are UTF-8 and names that are not keep their bytes.
        {"file:///caf%C3%A9.wav", "/caf\xC3\xA9.wav"},
        {"file:///caf%E9.wav", "/caf\xE9.wav"},
        {"file:///per%2541cent.wav", "/per%41cent.wav"},
        {"file:///hash%23tag.wav", "/hash#tag.wav"},
        {"file:///%2e%2e/x.wav", "/../x.wav"},
        // A NUL anywhere: the system would see the name only up to it.
        {"file:///etc/passwd%00.mp3", None},
        {"file://localhost/etc/passwd%00.mp3", None},
        {"file:///%00", None},
        {"file:///%00/etc/passwd.mp3", None},
        {"file:///a.mp3%00", None},
        // Files of other machines, other schemes.
        {"file://host/a.wav", None},
        {"file://example.org/etc/passwd", None},
        {"file://localhost.example.org/a.wav", None},
        {"http://example.org/a.wav", None},
        {"files:///a.wav", None},
        // No absolute path, before or after decoding.
        {"file:", None},
        {"file://", None},
        {"file://localhost", None},
        {"file:a.wav", None},
        {"file:%2Fetc/passwd", None},
        {"", None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LocalPathOfFileUri(c.uri), c.path) << c.uri;
}

// A path part by itself (a drop's URL path, a relative reference of a playlist).
TEST(FileUriPath, APercentEncodedPathIsDecodedByteForByteAndRefusedWithNul) {
    const struct {
        const char* encoded;
        Path decoded;
        Path local;
    } cases[] = {
        {"/music/a%20b.wav", "/music/a b.wav", "/music/a b.wav"},
        {"/caf%E9.wav", "/caf\xE9.wav", "/caf\xE9.wav"},
        {"sub%2Fa.wav", "sub/a.wav", None},
        {"%2Fetc/passwd", "/etc/passwd", None},
        {"a.wav", "a.wav", None},
        {"", "", None},
        {"/etc/passwd%00.mp3", None, None},
        {"sub/a%00.wav", None, None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PercentDecodedPath(c.encoded), c.decoded) << c.encoded;
        EXPECT_EQ(DecodedLocalPath(c.encoded), c.local) << c.encoded;
    }
}

} // namespace
