// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/OwnSettings.h"

#include "core/fs/FileIo.h"
#include "core/text/Exceptions.h"

#include <QSettings>

#include <sys/stat.h>

namespace {

// Reads the settings file into memory once and answers lookups from there, while new values wait
// in a second map for Save. A lookup tries FChanged, then FRead, then the key's default, so a
// value just set wins over the stored one. Save writes the waiting values and moves them to FRead
// once the write has succeeded; a throw before that leaves them waiting. The constructor and Save
// both check the file's state before QSettings touches it.
enum class TFileState { Absent, Regular, ReadOnly, Other };

TFileState StateOf(const std::string& path) {
    struct stat status {};
    // Any failure of stat reads as Absent, and a symbolic link is judged by its target.
    if (::stat(path.c_str(), &status) != 0)
        return TFileState::Absent;
    if (!S_ISREG(status.st_mode))
        return TFileState::Other;
    // Only the owner's write bit is looked at, so a read-only file is refused even to a user whom
    // the system would let write it.
    return (status.st_mode & S_IWUSR) != 0 ? TFileState::Regular : TFileState::ReadOnly;
}

} // namespace

TOwnSettings::TOwnSettings(const TConfigFolder& folder)
    : FFolder(folder), FPath(folder.WindowsDirFile(OwnSettingsFileName)) {
    const TFileState state = StateOf(FPath);
    if (state == TFileState::Other) {
        FReadError = QString::fromStdString(CannotOpenFileText(FPath));
        return;
    }
    if (state == TFileState::Absent)
        return;
    const QSettings file(QString::fromStdString(FPath), QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        FReadError = QString::fromStdString(CannotOpenFileText(FPath));
        return;
    }
    for (const QString& key : file.allKeys())
        FRead.emplace(key, file.value(key));
}

std::optional<QVariant> TOwnSettings::Stored(const char* name) const {
    const QString key = QString::fromLatin1(name);
    if (const auto changed = FChanged.find(key); changed != FChanged.end())
        return changed->second;
    if (const auto read = FRead.find(key); read != FRead.end())
        return read->second;
    return std::nullopt;
}

bool TOwnSettings::Value(const TOwnFlag& key) const {
    const std::optional<QVariant> stored = Stored(key.Name);
    if (!stored)
        return key.Default;
    // A flag set in this run is still a bool, while one read from the INI file arrives as text and
    // is parsed below.
    if (stored->typeId() == QMetaType::Bool)
        return stored->toBool();
    // QVariant calls every text but "false" and "0" true; a typing slip must not turn a
    // setting on.
    const QString text = stored->toString().trimmed().toLower();
    if (text == QStringLiteral("true") || text == QStringLiteral("1"))
        return true;
    if (text == QStringLiteral("false") || text == QStringLiteral("0"))
        return false;
    return key.Default;
}

int TOwnSettings::Value(const TOwnNumber& key) const {
    const std::optional<QVariant> stored = Stored(key.Name);
    if (!stored)
        return key.Default;
    bool ok = false;
    const int value = stored->toString().trimmed().toInt(&ok, 10);
    // A number out of range is not clamped: a stored VolumeStep of 80 reads as the default 5, not
    // as the maximum 50.
    return ok && value >= key.Min && value <= key.Max ? value : key.Default;
}

QString TOwnSettings::Value(const TOwnText& key) const {
    const std::optional<QVariant> stored = Stored(key.Name);
    return stored ? stored->toString() : QString::fromUtf8(key.Default);
}

void TOwnSettings::SetValue(const TOwnFlag& key, bool value) {
    FChanged[QString::fromLatin1(key.Name)] = value;
}

void TOwnSettings::SetValue(const TOwnNumber& key, int value) {
    // The range is checked on reading, not here.
    FChanged[QString::fromLatin1(key.Name)] = value;
}

void TOwnSettings::SetValue(const TOwnText& key, const QString& value) {
    FChanged[QString::fromLatin1(key.Name)] = value;
}

void TOwnSettings::Save() {
    if (FChanged.empty())
        return;
    // As with the program's other files, one the user made read-only, or that is no regular
    // file, is refused rather than replaced.
    const TFileState state = StateOf(FPath);
    if (state == TFileState::Other || state == TFileState::ReadOnly)
        throw EFCreateError(CannotCreateFileText(FPath));
    FFolder.FileForWriting(OwnSettingsFileName);
    {
        // QSettings writes through a whole-file replacement (QSaveFile), so the old file stays
        // whole until the new one is complete.
        QSettings file(QString::fromStdString(FPath), QSettings::IniFormat);
        for (const auto& [key, value] : FChanged)
            file.setValue(key, value);
        // The explicit sync makes status() tell how the write went; left to the destructor, a
        // failure would pass unnoticed.
        file.sync();
        if (file.status() != QSettings::NoError)
            throw EFCreateError(CannotCreateFileText(FPath));
    }
    for (auto& [key, value] : FChanged)
        FRead[key] = value;
    FChanged.clear();
}
