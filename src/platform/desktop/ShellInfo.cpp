/*
 * Gives paths a display name, a type name and an icon index without opening the files. Folders
 * share one description made at construction; other paths are typed by extension through the MIME
 * database, and each extension's answer is kept. Describe registers the icon names, so types with
 * the same pair of names share one index.
 */
#include "platform/desktop/ShellInfo.h"

#include "platform/LocaleText.h"
#include "platform/fs/PathParts.h"

namespace {

// The extension a file manager types a file by: after the last "." of the name, lower-cased.
std::string TypeKey(const std::string& path) {
    const std::string name = NamePart(path);
    const std::size_t dot = name.rfind('.');
    // "a.tar.GZ" gives "gz" and ".profile" gives "profile"; "README" and "name." both give the
    // empty key.
    return dot == std::string::npos ? std::string()
                                    : LowerCase(std::string_view(name).substr(dot + 1));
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
    const std::string key = TypeKey(path);
    if (const auto known = FByExtension.find(key); known != FByExtension.end())
        return known->second;
    // The made-up stem keeps the rest of the real name out of the match, so the cached answer
    // holds for every file with this extension.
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
    // The newline keeps different pairs apart: "ab" with "c" and "a" with "bc" would otherwise
    // join to the same key.
    const std::string registryKey = icon.Name + '\n' + icon.GenericName;
    // The count before the push is the new icon's index; for a known key emplace changes nothing
    // and slot holds the earlier index.
    auto [slot, added] = FIconByName.emplace(registryKey, IconCount());
    if (added)
        FIcons.push_back(std::move(icon));
    std::string typeName = folder ? "Folder" : type.comment().toStdString();
    return {slot->second, std::move(typeName)};
}
