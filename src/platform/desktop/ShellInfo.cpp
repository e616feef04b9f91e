#include "platform/desktop/ShellInfo.h"

namespace {

// The extension a file manager types a file by: after the last "." of the name, lower-cased.
std::string TypeKey(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < start)
        return {};
    std::string key = path.substr(dot + 1);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

} // namespace

TShellInfo::TShellInfo() {
    FFolder = Describe(FMime.mimeTypeForName(QStringLiteral("inode/directory")), true);
    FRootInfo = {FFolder.IconIndex, FFolder.TypeName};
}

std::string TShellInfo::DisplayName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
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
