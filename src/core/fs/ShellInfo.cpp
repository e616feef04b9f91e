// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/ShellInfo.h"

#include "core/fs/PathParts.h"
#include "core/text/LocaleText.h"

#include <algorithm>
#include <array>

namespace {

// The extension a file manager types a file by: after the last "." of the name (what follows
// the last delimiter). One look back from the end, which an extension makes short.
std::string_view Extension(std::string_view path) {
    for (std::size_t i = path.size(); i-- > 0;) {
        if (path[i] == PathDelim)
            break;
        if (path[i] == '.')
            return path.substr(i + 1);
    }
    return {};
}

// Short ASCII extensions, nearly all there are, are folded here without an allocation.
constexpr std::size_t FoldedInPlace = 32;

bool FoldsInPlace(std::string_view extension) {
    return extension.size() <= FoldedInPlace &&
           std::all_of(extension.begin(), extension.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

TShellInfo::TShellInfo() {
    FFolder = Describe(FMime.mimeTypeForName(QStringLiteral("inode/directory")), true);
    FRootInfo = {FFolder.IconIndex, FFolder.TypeName};
}

std::string TShellInfo::DisplayName(const std::string& path) {
    return NamePart(path);
}

int TShellInfo::IconIndex(const std::string& path, bool folder) {
    return TypeOf(path, folder).IconIndex;
}

std::string TShellInfo::TypeName(const std::string& path, bool folder) {
    return TypeOf(path, folder).TypeName;
}

const TShellInfo::TType& TShellInfo::TypeOf(const std::string& path, bool folder) {
    if (folder)
        return FFolder;
    const std::string_view extension = Extension(path);
    if (!FoldsInPlace(extension))
        return TypeOfKey(LowerCase(extension));
    // The key is the extension lower-cased, which for ASCII folds its letters alone.
    std::array<char, FoldedInPlace> folded{};
    std::transform(extension.begin(), extension.end(), folded.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return TypeOfKey(std::string_view(folded.data(), extension.size()));
}

const TShellInfo::TType& TShellInfo::TypeOfKey(std::string_view key) {
    if (FLastType && key == FLastKey)
        return *FLastType;
    // Entries are never removed, so the type found stays where it is.
    FLastType = &FindOrDescribe(key);
    FLastKey = key;
    return *FLastType;
}

const TShellInfo::TType& TShellInfo::FindOrDescribe(std::string_view key) {
    if (const auto known = FByExtension.find(key); known != FByExtension.end())
        return known->second;
    const QString sample =
        QStringLiteral("file.") + QString::fromUtf8(key.data(), qsizetype(key.size()));
    const QMimeType type = key.empty()
                               ? FMime.mimeTypeForName(QStringLiteral("application/octet-stream"))
                               : FMime.mimeTypeForFile(sample, QMimeDatabase::MatchExtension);
    return FByExtension.emplace(key, Describe(type, false)).first->second;
}

TShellInfo::TType TShellInfo::Describe(const QMimeType& type, bool folder) {
    TIcon icon;
    icon.Name = type.iconName().toStdString();
    icon.GenericName = type.genericIconName().toStdString();
    icon.Folder = folder;
    if (folder) {
        icon.Name = "folder";
        icon.GenericName = "folder";
    }
    const std::string registryKey = icon.Name + '\n' + icon.GenericName;
    auto [slot, added] = FIconByName.emplace(registryKey, IconCount());
    if (added)
        FIcons.push_back(std::move(icon));
    std::string typeName = folder ? "Folder" : type.comment().toStdString();
    return {slot->second, std::move(typeName)};
}
