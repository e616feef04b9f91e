// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every path that reaches the program as a URI or a percent-encoded text (the bus, another start,
// a drop, a playlist) is decoded here, so that each is refused the same way before anything else
// sees it: a NUL would end the name the file system is given before the part that was checked
// (a filter's ".mp3" of "/etc/passwd%00.mp3"), and no file name can hold one.

// The bytes of a percent-encoded text, decoded byte for byte (names that are not UTF-8 keep
// their bytes); nullopt when they hold a NUL.
std::optional<std::string> PercentDecodedPath(std::string_view encoded);

// The same for a path that must name a file by itself: nullopt also when the path is not
// absolute, as given or once decoded ("%2Fetc" names no path of its own).
std::optional<std::string> DecodedLocalPath(std::string_view encodedPath);

// The path a file URI names on this machine: the scheme "file" (any case), then no authority, an
// empty one or "localhost" (any case), then an absolute path, decoded as DecodedLocalPath does.
// nullopt for any other scheme, a file on another host, and a path DecodedLocalPath refuses.
std::optional<std::string> LocalPathOfFileUri(std::string_view uri);
