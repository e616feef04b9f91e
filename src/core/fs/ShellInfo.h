// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMimeDatabase>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the desktop tells about a path: the name to show, its type's name and its icon, which
// rows keep as an index into one registry shared by every view. Types are found by the name's
// extension in the shared MIME database and kept per extension, so a walk over thousands of
// files asks the database once for each kind of file. GUI thread only.
class TShellInfo {
public:
    // An icon of the registry: the theme's name for the type, and the generic name to fall
    // back on when the theme lacks the first.
    struct TIcon {
        std::string Name;
        std::string GenericName;
        bool Folder = false;
    };
    // The root folder's icon and type name, read once when the registry is made.
    struct TRootInfo {
        int IconIndex = 0;
        std::string TypeName;
    };

    TShellInfo();

    // The name a file manager shows for path: its last component.
    static std::string DisplayName(const std::string& path);
    int IconIndex(const std::string& path, bool folder);
    std::string TypeName(const std::string& path, bool folder);

    int IconCount() const { return static_cast<int>(FIcons.size()); }
    // The icon at index, which must be below IconCount().
    const TIcon& Icon(int index) const { return FIcons[static_cast<std::size_t>(index)]; }
    const TRootInfo& RootInfo() const { return FRootInfo; }

private:
    struct TType {
        int IconIndex = 0;
        std::string TypeName;
    };
    // Lets the extensions be looked up by a view: a load asks once per row.
    struct TKeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    const TType& TypeOf(const std::string& path, bool folder);
    const TType& TypeOfKey(std::string_view key);
    const TType& FindOrDescribe(std::string_view key);
    TType Describe(const QMimeType& type, bool folder);

    QMimeDatabase FMime;
    std::vector<TIcon> FIcons;
    std::unordered_map<std::string, int> FIconByName;
    std::unordered_map<std::string, TType, TKeyHash, std::equal_to<>> FByExtension;
    // The last extension asked for and its type: a playlist's rows mostly share one.
    std::string FLastKey;
    const TType* FLastType = nullptr;
    TType FFolder;
    TRootInfo FRootInfo;
};
