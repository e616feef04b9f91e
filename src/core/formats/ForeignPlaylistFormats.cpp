// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/ForeignPlaylistFormats.h"

#include "core/formats/M3uFormat.h"
#include "core/formats/PlsFormat.h"
#include "core/formats/XspfFormat.h"
#include "core/fs/PathParts.h"

#include <QByteArray>

namespace {

// Finds a playlist's format from its file name or from a dialog's filter, then hands reading and
// writing to the M3U, PLS or XSPF code. Both the name and the filter end in the same suffix table,
// so an extension added there is known to both. A caller settles the kind first and passes it to
// one of the three switches, where M3u and M3u8 share a branch. Mpl gets an empty result from each
// switch, so a caller has to deal with that kind before it comes here.
std::optional<TPlaylistKind> KindOfSuffix(std::string_view suffix) {
    const QByteArray lower =
        QByteArray(suffix.data(), static_cast<qsizetype>(suffix.size())).toLower();
    if (lower == "mpl")
        return TPlaylistKind::Mpl;
    if (lower == "m3u")
        return TPlaylistKind::M3u;
    if (lower == "m3u8")
        return TPlaylistKind::M3u8;
    if (lower == "pls")
        return TPlaylistKind::Pls;
    if (lower == "xspf")
        return TPlaylistKind::Xspf;
    return std::nullopt;
}

} // namespace

std::optional<TPlaylistKind> PlaylistKindOfExtension(std::string_view path) {
    const std::string name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return std::nullopt;
    // Only what follows the last dot counts, so "mix.m3u.pls" is a PLS file. A name that ends in a
    // dot gives an empty suffix, which matches no format.
    return KindOfSuffix(std::string_view(name).substr(dot + 1));
}

TPlaylistKind PlaylistKindToRead(std::string_view path) {
    return PlaylistKindOfExtension(path).value_or(TPlaylistKind::Mpl);
}

std::optional<TPlaylistKind> PlaylistKindOfFilter(std::string_view filter) {
    const std::size_t open = filter.rfind('(');
    // In "M3U (*.m3u)" the bracket is at 4 and the size is 11, so 5 characters from index 5 are
    // kept: "*.m3u".
    if (open != std::string_view::npos && !filter.empty() && filter.back() == ')')
        filter = filter.substr(open + 1, filter.size() - open - 2);
    // The search starts after the leading "*.", so a second pattern, as in "*.m3u *.m3u8", or the
    // star in "*.*" makes the filter name no format.
    if (filter.substr(0, 2) != "*." || filter.find_first_of(" ;*", 2) != std::string_view::npos)
        return std::nullopt;
    return KindOfSuffix(filter.substr(2));
}

TPlaylistKind PlaylistKindToSave(std::string_view path, std::optional<TPlaylistKind> chosen) {
    return PlaylistKindOfExtension(path).value_or(chosen.value_or(TPlaylistKind::Mpl));
}

TPlaylistRead ReadPlaylistText(TPlaylistKind kind, std::string_view text, std::string_view folder) {
    switch (kind) {
    case TPlaylistKind::M3u:
    case TPlaylistKind::M3u8:
        return ReadM3u(text, folder);
    case TPlaylistKind::Pls:
        return ReadPls(text, folder);
    case TPlaylistKind::Xspf:
        return ReadXspf(text, folder);
    // Naming Mpl instead of writing a default lets the compiler warn when a new kind has no case
    // here.
    case TPlaylistKind::Mpl:
        break;
    }
    return {};
}

int ForEachPlaylistEntry(TPlaylistKind kind, std::string_view text, std::string_view folder,
                         const TPlaylistEntrySink& sink) {
    switch (kind) {
    case TPlaylistKind::M3u:
    case TPlaylistKind::M3u8:
        return ForEachM3uEntry(text, folder, sink);
    case TPlaylistKind::Pls:
        return ForEachPlsEntry(text, folder, sink);
    case TPlaylistKind::Xspf:
        return ForEachXspfEntry(text, folder, sink);
    case TPlaylistKind::Mpl:
        break;
    }
    return 0;
}

std::string PlaylistText(TPlaylistKind kind, const TPlaylistPairs& entries,
                         std::string_view folder) {
    switch (kind) {
    case TPlaylistKind::M3u:
    case TPlaylistKind::M3u8:
        return M3uFileText(entries, folder);
    case TPlaylistKind::Pls:
        return PlsFileText(entries);
    case TPlaylistKind::Xspf:
        return XspfFileText(entries);
    case TPlaylistKind::Mpl:
        break;
    }
    return {};
}
