// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rules of the directory file list that need no widget: which entries it shows, the detail
// texts of a row, its columns, and the order of its rows.

#include "core/fs/FindFile.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class TFileTimeFormat;

// A set of the members of a small enumeration, member n at bit n.
template <typename E, typename Bits> class TSmallSet {
public:
    constexpr TSmallSet() = default;
    constexpr TSmallSet(std::initializer_list<E> members) {
        for (E member : members)
            Include(member);
    }
    constexpr bool Contains(E member) const { return (FBits & Bit(member)) != 0; }
    constexpr TSmallSet& Include(E member) {
        FBits = static_cast<Bits>(FBits | Bit(member));
        return *this;
    }
    constexpr TSmallSet& Exclude(E member) {
        FBits = static_cast<Bits>(FBits & ~Bit(member));
        return *this;
    }
    constexpr Bits Raw() const { return FBits; }
    friend constexpr bool operator==(TSmallSet, TSmallSet) = default;

private:
    static constexpr Bits Bit(E member) {
        return static_cast<Bits>(1u << static_cast<unsigned>(member));
    }
    Bits FBits = 0;
};

// Kinds of entries by attribute; ftAll lets every entry through.
enum TFileType { ftArchive, ftReadonly, ftSystem, ftHidden, ftTemporary, ftAll };
using TFileTypes = TSmallSet<TFileType, std::uint8_t>;

// The columns of a row; fiAll in a set stands for every column.
enum TFileInfo {
    fiName,
    fiSize,
    fiType,
    fiModified,
    fiCreated,
    fiLastAccess,
    fiAttributes,
    fiDosName,
    fiDosExt,
    fiPath,
    fiAll
};
using TFileInfos = TSmallSet<TFileInfo, std::uint16_t>;

// The temporary attribute; this platform never reports it, but the type test still knows it.
inline constexpr int faTemporary = 0x100;

// Whether a column is shown under columns: it is in the set, or fiAll is.
constexpr bool Shows(TFileInfos columns, TFileInfo info) {
    return columns.Contains(info) || columns.Contains(fiAll);
}

// Whether an entry with these attributes may be listed under types. With ftAll every entry may;
// otherwise an entry is refused when it has the archive, read-only, hidden, system or temporary
// attribute while the matching kind is missing from types. No attribute of these, no refusal.
bool TypesAccept(int attributes, TFileTypes types);

// The size column's text: empty for a folder, else the size in bytes right-aligned in ten
// places (wider when the number needs more). Sizes are 64-bit; nothing wraps.
std::string SizeText(const TFindData& entry);

// One letter per attribute present, in the order D A R S H T; none gives an empty text.
std::string AttributeText(int attributes);

// This platform has no short names: the "Dos Name" is the long name, and its "Dos Ext" the part
// from its last "." on, with the dot. Dots that lead a name (a hidden name, "..") start none.
std::string DosName(const TFindData& entry);
std::string DosExtension(const TFindData& entry);

// The detail texts of a row in their fixed order: the size always, then the type name, the
// modified, created and last-access times, the attributes, the Dos name and extension and the
// folder dir (with its trailing delimiter), each only when columns shows it. typeName is used
// only for the type column.
std::vector<std::string> DetailTexts(const TFindData& entry, const std::string& dir,
                                     const std::string& typeName, TFileInfos columns,
                                     TFileTimeFormat& times);

// Where a column's text stands among the detail texts that columns gives (0 for the size), or
// -1 when it has none there (the name, which is the caption, or a column not shown).
int DetailIndex(TFileInfos columns, TFileInfo info);

enum class TAlignment { taLeftJustify, taRightJustify };

// A column of the file list: its caption, its width in pixels and how its texts align.
struct TColumnEntry {
    const char* Caption;
    int Width;
    TAlignment Alignment;
};

// One row per column from fiName to fiPath, in that order; the captions are translated where
// the view shows them.
inline constexpr std::array<TColumnEntry, 10> ColumnTable{{
    {QT_TRANSLATE_NOOP("TFileList", "Name"), 150, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Size"), 60, TAlignment::taRightJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Type"), 130, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Modified"), 100, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Created"), 100, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Last Access"), 85, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Attributes"), 60, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Dos Name"), 130, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Dos Ext"), 60, TAlignment::taLeftJustify},
    {QT_TRANSLATE_NOOP("TFileList", "Path"), 200, TAlignment::taLeftJustify},
}};

// The columns a view shows for a set of columns. Name and Size always take the first two places
// (with a zero width when not chosen); the others follow in table order when chosen.
struct TColumnLayout {
    // Per column from fiName to fiPath: its index in the view, or -1 when it has no column.
    std::array<int, 10> Position{};
    // Per column index of the view: the column it shows (ColumnMap).
    std::vector<TFileInfo> ColumnMap;
    // Per column index of the view: its width.
    std::vector<int> Widths;

    int PositionOf(TFileInfo info) const {
        return info < fiAll ? Position[static_cast<std::size_t>(info)] : -1;
    }
};
TColumnLayout BuildColumnLayout(TFileInfos columns);

// A list of folders, sorted without regard to case (then by bytes), each held once. Folder
// names are case-sensitive here, so two folders differing only in case are both kept.
class TPatternList {
public:
    const std::vector<std::string>& Strings() const { return FStrings; }
    bool Empty() const { return FStrings.empty(); }
    void Clear() { FStrings.clear(); }
    // Adds text in its sorted place; returns false (and adds nothing) when it is already held.
    bool Add(std::string text);
    // Adds each ";"-separated folder of text, given a trailing delimiter when it lacks one.
    // Empty pieces name no folder and are skipped.
    void AddDirectories(std::string_view text);
    // The strings joined by ";", without a trailing one.
    std::string Joined() const;

private:
    std::vector<std::string> FStrings;
};

// The text in upper case by the user's locale (valid UTF-8), else in its ASCII letters only.
std::string SortText(std::string_view text);

// What the order of rows is decided by, made once per row before a sort.
struct TRowKey {
    // A row whose first sub-item is empty: a folder (files carry their path there).
    bool Folder = false;
    std::string Caption; // SortText of the caption
    std::string Text;    // SortText of the sort column's detail text, for text columns
    // The size in bytes or the time, for the size and time columns.
    std::int64_t Value = 0;
    long Fraction = 0;
};

// The sort a file list runs: its column, the column's position in the view, its direction.
struct TRowOrder {
    TFileInfo Column = fiName;
    int Position = 0;
    bool Descending = false;
};

// Whether rows sorted by the column compare numbers (size, times) rather than texts.
constexpr bool IsValueColumn(TFileInfo info) {
    return info == fiSize || info == fiModified || info == fiCreated || info == fiLastAccess;
}
constexpr bool IsTimeColumn(TFileInfo info) {
    return info == fiModified || info == fiCreated || info == fiLastAccess;
}

// Negative when row a goes before row b. Folders go before files whatever the direction. Then,
// with the sort column at a position below 1, the captions decide; otherwise the column's value
// (size, times) or text, the captions breaking ties. Descending reverses that, and so does a
// time column once more, so times run newest first while Descending is false.
int CompareRows(const TRowKey& a, const TRowKey& b, const TRowOrder& order);
