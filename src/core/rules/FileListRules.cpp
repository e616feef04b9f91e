// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/rules/FileListRules.h"

#include "core/fs/PathParts.h"
#include "core/rules/FileTimeText.h"
#include "core/text/LocaleText.h"

#include <QLocale>
#include <QString>
#include <QUtf8StringView>

#include <algorithm>
#include <cstdio>

namespace {

// Comparing instead of subtracting keeps large 64-bit values from overflowing.
template <typename T> int Sign(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Texts compared character code by character code, as unsigned bytes.
int CompareTexts(const std::string& a, const std::string& b) {
    // compare() promises only a sign, so the result is brought to -1, 0 or 1, which CompareRows
    // can negate without overflow.
    const int result = a.compare(b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

// Sorted order of the pattern list: case ignored first, then the bytes decide.
bool FolderBefore(const std::string& a, const std::string& b) {
    // "/A/" and "/a/" are equal in lower case, so their bytes decide and "/A/" goes first. Only
    // identical texts are equivalent in this order, which TPatternList::Add relies on to find
    // duplicates.
    const std::string lowerA = LowerCase(a);
    const std::string lowerB = LowerCase(b);
    return lowerA != lowerB ? lowerA < lowerB : a < b;
}

} // namespace

// One unmatched attribute is enough to refuse: an entry that is both archive and hidden fails
// under a set holding ftArchive alone.
bool TypesAccept(int attributes, TFileTypes types) {
    if (types.Contains(ftAll))
        return true;
    const struct {
        int Attribute;
        TFileType Kind;
    } needs[] = {{faArchive, ftArchive},
                 {faReadOnly, ftReadonly},
                 {faHidden, ftHidden},
                 {faSysFile, ftSystem},
                 {faTemporary, ftTemporary}};
    return std::none_of(std::begin(needs), std::end(needs), [&](const auto& need) {
        return (attributes & need.Attribute) != 0 && !types.Contains(need.Kind);
    });
}

std::string SizeText(const TFindData& entry) {
    if (entry.IsDirectory())
        return {};
    // A 64-bit number takes at most 20 characters with its sign, so 32 leaves room for the end
    // mark. A size of 1234 gives six spaces and "1234".
    char text[32];
    std::snprintf(text, sizeof text, "%10lld", static_cast<long long>(entry.Size));
    return text;
}

std::string AttributeText(int attributes) {
    // The order of this table is the order of the letters: a read-only folder gives "DR".
    const struct {
        int Attribute;
        char Letter;
    } letters[] = {{faDirectory, 'D'}, {faArchive, 'A'}, {faReadOnly, 'R'},
                   {faSysFile, 'S'},   {faHidden, 'H'},  {faTemporary, 'T'}};
    std::string text;
    for (const auto& letter : letters)
        if (attributes & letter.Attribute)
            text += letter.Letter;
    return text;
}

std::string DosName(const TFindData& entry) {
    return entry.Name;
}

std::string DosExtension(const TFindData& entry) {
    // Leading dots make a name hidden (or the way up), not an extension.
    const std::size_t start = entry.Name.find_first_not_of('.');
    // "a.tar.gz" gives ".gz" and "name." gives "."; ".profile" gives nothing, since its last dot
    // lies before its first other character, and ".." has no other character at all.
    const std::size_t dot = entry.Name.rfind('.');
    if (start == std::string::npos || dot == std::string::npos || dot < start)
        return {};
    return entry.Name.substr(dot);
}

std::vector<std::string> DetailTexts(const TFindData& entry, const std::string& dir,
                                     const std::string& typeName, TFileInfos columns,
                                     TFileTimeFormat& times) {
    std::vector<std::string> texts;
    texts.reserve(9);
    // The size goes in without asking columns, so it is at index 0 in every row. DetailIndex
    // counts on this and on the rest following in the order of TFileInfo; a change of order here
    // must be made there too.
    texts.push_back(SizeText(entry));
    if (Shows(columns, fiType))
        texts.push_back(typeName);
    if (Shows(columns, fiModified))
        texts.push_back(times.Text(entry.LastWriteTime));
    if (Shows(columns, fiCreated))
        texts.push_back(times.Text(entry.CreationTime));
    if (Shows(columns, fiLastAccess))
        texts.push_back(times.Text(entry.LastAccessTime));
    if (Shows(columns, fiAttributes))
        texts.push_back(AttributeText(entry.Attributes));
    if (Shows(columns, fiDosName))
        texts.push_back(DosName(entry));
    if (Shows(columns, fiDosExt))
        texts.push_back(DosExtension(entry));
    if (Shows(columns, fiPath))
        texts.push_back(dir);
    return texts;
}

int DetailIndex(TFileInfos columns, TFileInfo info) {
    // Answered before the test for shown columns, because the size has a text even when its column
    // is not chosen.
    if (info == fiSize)
        return 0;
    if (info == fiName || info >= fiAll || !Shows(columns, info))
        return -1;
    // Counting starts after the size. With Modified and Path shown, Path passes one shown column
    // and gets index 2.
    int index = 1;
    for (int other = fiType; other < info; ++other)
        if (Shows(columns, static_cast<TFileInfo>(other)))
            ++index;
    return index;
}

// For Name and Modified the view gets Name, Size and Modified with widths 150, 0 and 100; Modified
// is at position 2 and Type at -1.
TColumnLayout BuildColumnLayout(TFileInfos columns) {
    TColumnLayout layout;
    // The array starts out as zeros, which would place every column left out at the first
    // position.
    layout.Position.fill(-1);
    for (int column = fiName; column < fiAll; ++column) {
        const auto info = static_cast<TFileInfo>(column);
        const bool shown = Shows(columns, info);
        // Name and Size keep their places, hidden by a zero width when not chosen.
        if (!shown && info != fiName && info != fiSize)
            continue;
        // The size of the map before the push is the index the column is about to get, so this has
        // to come first.
        layout.Position[static_cast<std::size_t>(column)] =
            static_cast<int>(layout.ColumnMap.size());
        layout.ColumnMap.push_back(info);
        layout.Widths.push_back(shown ? ColumnTable[static_cast<std::size_t>(column)].Width : 0);
    }
    return layout;
}

bool TPatternList::Add(std::string text) {
    // The search needs the list sorted by FolderBefore, which inserting at the found place
    // preserves. A text already held can only be at that place, so one comparison finds it.
    const auto at = std::lower_bound(FStrings.begin(), FStrings.end(), text, FolderBefore);
    if (at != FStrings.end() && *at == text)
        return false;
    FStrings.insert(at, std::move(text));
    return true;
}

void TPatternList::AddDirectories(std::string_view text) {
    while (!text.empty()) {
        // Without another ";" find gives npos, and the minimum makes the rest of the text the last
        // piece.
        const std::size_t end = std::min(text.find(';'), text.size());
        std::string piece(text.substr(0, end));
        // The last piece has no ";" after it, and removing more than the view holds would be
        // undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (piece.empty())
            continue;
        // Done before Add so that "/a" and "/a/" count as one folder: "/a;;/a/;/b" adds "/a/" and
        // "/b/".
        if (piece.back() != PathDelim)
            piece += PathDelim;
        Add(std::move(piece));
    }
}

std::string TPatternList::Joined() const {
    std::string text;
    for (const std::string& folder : FStrings) {
        if (!text.empty())
            text += ';';
        text += folder;
    }
    return text;
}

std::string SortText(std::string_view text) {
    // Decoding invalid UTF-8 would put replacement characters in place of its bytes and could make
    // different names equal, so such text keeps its bytes and only a to z change.
    if (IsAscii(text) || !QUtf8StringView(text.data(), qsizetype(text.size())).isValidUtf8()) {
        std::string upper(text);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return upper;
    }
    return QLocale::system()
        .toUpper(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

int CompareRows(const TRowKey& a, const TRowKey& b, const TRowOrder& order) {
    // Returning here keeps the reversals below from moving folders behind files.
    if (a.Folder != b.Folder)
        return a.Folder ? -1 : 1;
    int result = 0;
    if (order.Position >= 1) {
        // Fraction counts only between equal values, so it separates times that differ by less
        // than one unit of Value.
        result = IsValueColumn(order.Column)
                     ? (a.Value != b.Value ? Sign(a.Value, b.Value) : Sign(a.Fraction, b.Fraction))
                     : CompareTexts(a.Text, b.Text);
    }
    if (result == 0)
        result = CompareTexts(a.Caption, b.Caption);
    // The two reversals cancel out for a time column sorted descending, which therefore runs
    // oldest first. They also apply to an order that the captions decided.
    if (order.Descending)
        result = -result;
    if (IsTimeColumn(order.Column))
        result = -result;
    return result;
}
