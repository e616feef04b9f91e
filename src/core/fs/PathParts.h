// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// The one path delimiter of this platform, used wherever the program means "the delimiter".
inline constexpr char PathDelim = '/';

// What follows the last delimiter of path: a file's name part (all of path when it has none).
inline std::string NamePart(std::string_view path) {
    const std::size_t delimiter = path.rfind(PathDelim);
    return std::string(delimiter == std::string_view::npos ? path : path.substr(delimiter + 1));
}

// path up to and including its last delimiter: a file's folder (empty when it has none).
inline std::string FolderPart(std::string_view path) {
    const std::size_t delimiter = path.rfind(PathDelim);
    return std::string(delimiter == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, delimiter + 1));
}
