// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fs/ConfigFolder.h"

#include "core/text/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

// Works out the per-user folders and makes one just before a file is written there: the two
// factories only build a path, and FileForWriting creates the folder.
TConfigFolder TConfigFolder::ForCurrentUser() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return TConfigFolder((base + QStringLiteral("/kestrova")).toStdString());
}

TConfigFolder TConfigFolder::StateForCurrentUser() {
    // Qt names this location only from 6.7 on; the rule is short enough to follow here.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset variable gives an empty string, which is not absolute either, so this one test
    // covers both cases.
    if (!QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return TConfigFolder((base + QStringLiteral("/kestrova")).toStdString());
}

std::string TConfigFolder::FileForWriting(const std::string& name) const {
    const std::string path = WindowsDirFile(name);
    if (!QDir().mkpath(QString::fromStdString(FPath)))
        throw EFCreateError(CannotCreateFileText(path));
    return path;
}
