// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/XspfFormat.h"

#include "core/formats/PlaylistEntryPath.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <climits>

namespace {

// Converts playlists between XSPF text and entries. ForEachXspfReference pulls the track elements
// out of the XML and passes each to a sink as it is read; ForEachXspfEntry wraps it so that
// locations are resolved against the playlist's folder, and ReadXspf gathers the result.
// XspfFileText goes the other way and builds the whole document in memory.
std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// One <track>: its first location and title; the reader stands after the track's end tag.
void ReadTrack(QXmlStreamReader& xml, std::optional<std::string>& location, std::string& title,
               int& lengthSec) {
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == u"location" && !location) {
            // A child element inside the text is an error to readElementText, and that ends the
            // whole read as damaged.
            location = Utf8(xml.readElementText().trimmed());
        } else if (name == u"title" && title.empty()) {
            title = Utf8(xml.readElementText());
        } else if (name == u"duration") {
            bool ok = false;
            const qlonglong ms = xml.readElementText().trimmed().toLongLong(&ok);
            // Whole seconds, rounded down: 215999 ms gives 215. Text that is not a number, a
            // negative value or a result too large for int gives -1, the same as no duration.
            lengthSec = ok && ms >= 0 && ms / 1000 <= INT_MAX ? static_cast<int>(ms / 1000) : -1;
        } else {
            // Skips the whole subtree, so a title nested in an unknown element is not taken for
            // the track's own. A repeated location lands here too.
            xml.skipCurrentElement();
        }
    }
}

} // namespace

TPlaylistRead ReadXspf(std::string_view text, std::string_view folder) {
    return ReadEach(ForEachXspfEntry, text, folder);
}

int ForEachXspfEntry(std::string_view text, std::string_view folder,
                     const TPlaylistEntrySink& sink) {
    return ResolvedEach(
        [text](const TPlaylistEntrySink& each) { return ForEachXspfReference(text, each); },
        [folder](std::string_view reference) { return ResolvePlaylistUri(reference, folder); },
        sink);
}

int ForEachXspfReference(std::string_view text, const TPlaylistEntrySink& sink) {
    int skipped = 0;
    QXmlStreamReader xml(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"track")
            continue;
        std::optional<std::string> location;
        std::string title;
        int lengthSec = -1;
        ReadTrack(xml, location, title, lengthSec);
        // ReadTrack returns the same way at the end tag and on an error; a track cut off halfway
        // is dropped here and counted once after the loop.
        if (xml.hasError())
            break;
        if (location) {
            TPlaylistEntry entry{std::move(title), std::move(*location), lengthSec};
            sink(entry);
        } else {
            ++skipped;
        }
    }
    // A damaged file may have held more tracks; an empty one held none.
    if (xml.hasError() && !TrimBlanks(text).empty())
        ++skipped;
    return skipped;
}

std::string XspfFileText(const TPlaylistPairs& entries) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(QStringLiteral("http://xspf.org/ns/0/"));
    xml.writeStartElement(QStringLiteral("playlist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1"));
    xml.writeStartElement(QStringLiteral("trackList"));
    for (const auto& [caption, path] : entries) {
        xml.writeStartElement(QStringLiteral("track"));
        xml.writeTextElement(QStringLiteral("location"),
                             QString::fromStdString(FileUri(AbsolutePlaylistPath(path))));
        xml.writeTextElement(QStringLiteral("title"), QString::fromStdString(CaptionText(caption)));
        xml.writeEndElement();
    }
    // Also closes trackList and playlist, which are still open here.
    xml.writeEndDocument();
    return bytes.toStdString();
}
