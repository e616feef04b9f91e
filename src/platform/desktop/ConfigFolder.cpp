/*
 * Builds the path of the program's folder below the user's generic configuration location and
 * creates it, missing parents included, or throws EFCreateError.
 */
#include "platform/desktop/ConfigFolder.h"

#include "platform/Exceptions.h"

#include <QDir>
#include <QStandardPaths>

TConfigFolder TConfigFolder::ForCurrentUser() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return TConfigFolder((base + "/kestrova").toStdString());
}

void TConfigFolder::EnsureExists() const {
    if (!QDir().mkpath(QString::fromStdString(FPath)))
        throw EFCreateError(CannotCreateFileText(FPath));
}
