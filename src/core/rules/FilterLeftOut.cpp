// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FilterLeftOut.h"

#include "core/rules/FileTypeFilter.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <map>

namespace {

// Counts refused files by extension and words the counts as one sentence. Count stores each
// extension as found; Types and NoExtension split that one table by Nameable, so their counts
// together make Total. FilterLeftOutNote lists the most frequent types first, then the files
// without a usable extension, then how many types went unnamed.
constexpr std::size_t TypesNamed = 8;

// A slash means the last dot stood in a folder's name: "/a.b/song" yields "b/song", which is no
// file type.
bool Nameable(const std::string& extension) {
    return !extension.empty() && extension.find('/') == std::string::npos;
}

// Folds ASCII letters only; the bytes of other UTF-8 characters pass unchanged, so the text stays
// valid for display.
std::string Folded(std::string extension) {
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

} // namespace

void TFilterLeftOut::Count(std::string_view path) {
    ++FByExtension[std::string(FilterExtension(path))];
    ++FTotal;
}

void TFilterLeftOut::Clear() {
    FByExtension.clear();
    FTotal = 0;
}

TFilterLeftOut& TFilterLeftOut::operator+=(const TFilterLeftOut& other) {
    for (const auto& [extension, count] : other.FByExtension)
        FByExtension[extension] += count;
    FTotal += other.FTotal;
    return *this;
}

std::vector<std::pair<std::string, std::size_t>> TFilterLeftOut::Types() const {
    // The ordered map merges "MP4" and "mp4" and sorts by name; the stable sort below keeps that
    // order among equal counts, so ogg 3, mp4 5, flac 3 comes out as mp4, flac, ogg.
    std::map<std::string, std::size_t> folded;
    for (const auto& [extension, count] : FByExtension)
        if (Nameable(extension))
            folded[Folded(extension)] += count;
    std::vector<std::pair<std::string, std::size_t>> types(folded.begin(), folded.end());
    std::stable_sort(types.begin(), types.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return types;
}

std::size_t TFilterLeftOut::NoExtension() const {
    std::size_t count = 0;
    for (const auto& [extension, n] : FByExtension)
        if (!Nameable(extension))
            count += n;
    return count;
}

QString FilterLeftOutNote(const TFilterLeftOut& leftOut) {
    if (leftOut.Empty())
        return {};
    QStringList parts;
    const std::vector<std::pair<std::string, std::size_t>> types = leftOut.Types();
    for (std::size_t i = 0; i < types.size() && i < TypesNamed; ++i)
        parts << QString::fromUtf8(types[i].first.data(),
                                   static_cast<qsizetype>(types[i].first.size())) +
                     QLatin1Char(' ') + QString::number(types[i].second);
    if (const std::size_t none = leftOut.NoExtension(); none > 0)
        parts << QCoreApplication::translate("Kestrova", "without extension %1").arg(none);
    // This counts types, not files: with 11 types, 8 are named and the note adds "more types: 3".
    if (types.size() > TypesNamed)
        parts << QCoreApplication::translate("Kestrova", "more types: %1")
                     .arg(types.size() - TypesNamed);
    const QString list = parts.join(QStringLiteral(", "));
    if (leftOut.Total() == 1)
        return QCoreApplication::translate("Kestrova",
                                           "1 file was left out by the file-type filter (%1).")
            .arg(list);
    return QCoreApplication::translate("Kestrova",
                                       "%1 files were left out by the file-type filter (%2).")
        .arg(QString::number(leftOut.Total()), list);
}
