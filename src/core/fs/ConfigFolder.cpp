#include "core/fs/ConfigFolder.h"

#include "core/text/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

TConfigFolder TConfigFolder::ForCurrentUser() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return TConfigFolder((base + QStringLiteral("/kestrova")).toStdString());
}

std::string TConfigFolder::FileForWriting(const std::string& name) const {
    const std::string path = WindowsDirFile(name);
    if (!QDir().mkpath(QString::fromStdString(FPath)))
        throw EFCreateError(CannotCreateFileText(path));
    return path;
}
