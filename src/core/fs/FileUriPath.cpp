// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/FileUriPath.h"

#include "core/fs/PathParts.h"

#include <QByteArray>

#include <algorithm>

namespace {

bool EqualsAsciiIgnoringCase(std::string_view a, std::string_view b) {
    // Folds only A to Z ('F', 70, becomes 'f', 102), so the locale plays no part and other bytes
    // must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    // Given both ends, std::equal also finds ranges of different length unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&lower](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<std::string> PercentDecodedPath(std::string_view encoded) {
    const QByteArray decoded = QByteArray::fromPercentEncoding(
        QByteArray(encoded.data(), static_cast<qsizetype>(encoded.size())));
    if (decoded.contains('\0'))
        return std::nullopt;
    return decoded.toStdString();
}

std::optional<std::string> DecodedLocalPath(std::string_view encodedPath) {
    // Absolute as given, and still so once decoded.
    if (encodedPath.empty() || encodedPath.front() != PathDelim)
        return std::nullopt;
    std::optional<std::string> path = PercentDecodedPath(encodedPath);
    if (!path || path->empty() || path->front() != PathDelim)
        return std::nullopt;
    return path;
}

std::optional<std::string> LocalPathOfFileUri(std::string_view uri) {
    constexpr std::string_view scheme = "file:";
    // substr stops at the end of a short uri, so "fil" fails the comparison instead of throwing.
    if (!EqualsAsciiIgnoringCase(uri.substr(0, scheme.size()), scheme))
        return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = std::min(rest.find(PathDelim), rest.size());
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsAsciiIgnoringCase(host, "localhost"))
            return std::nullopt; // a file on another machine
        // The slash stays as the path's root: "//localhost/a%20b" leaves "/a%20b", decoded to "/a
        // b".
        rest.remove_prefix(slash);
    }
    return DecodedLocalPath(rest);
}
