// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/formats/OwnSettings.h"

#include "core/fs/FileIo.h"
#include "core/text/Exceptions.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Keys of each kind, as a feature would declare them.
constexpr TOwnNumber Volume{"Media/Volume", 80, 0, 100};
// A text key has only a name and a default; the number above also carries its lowest and highest
// value.
constexpr TOwnText Device{"Media/Device", "auto"};

// Each test gets a fixture of its own, and so a temporary directory of its own that goes away with
// it.
class OwnSettings : public ::testing::Test {
protected:
    // This subfolder does not exist at first, which lets a test see whether a save created it. The
    // name ends without a slash, because one test puts a plain file in its place.
    std::string Folder() const { return Dir.path().toStdString() + "/kestrova"; }
    std::string File() const { return Folder() + OwnSettingsFileName; }
    // The folder has to be made first, as the settings file lies inside it.
    void Write(const std::string& text) {
        QDir().mkpath(QString::fromStdString(Folder()));
        ReplaceFile(File(), text);
    }
    // Each call builds new settings from the disk, so a second Read sees only what was really
    // saved.
    TOwnSettings Read() const { return TOwnSettings(TConfigFolder(Folder())); }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(OwnSettings, WithoutAFileEveryKeyHasItsDefaultAndNothingIsWritten) {
    TOwnSettings settings = Read();
    EXPECT_FALSE(settings.Value(OwnKeys::RestoreSession));
    EXPECT_EQ(settings.Value(Volume), 80);
    EXPECT_EQ(settings.Value(Device), QStringLiteral("auto"));
    EXPECT_TRUE(settings.ReadError().isEmpty());
    // Nothing was set, so the save has nothing to write and must not even create the folder.
    settings.Save();
    EXPECT_FALSE(QDir(QString::fromStdString(Folder())).exists()) << "a start leaves no trace";
}

TEST_F(OwnSettings, AStoredValueIsReadOnlyWhenItIsOfTheKeysKind) {
    // A number out of range falls back to the default and is not clamped: 101 gives 80, not 100.
    // The bounds 0 and 100 themselves are accepted, and blanks around a number do no harm.
    const struct {
        const char* stored;
        bool restore;
        int volume;
    } cases[] = {
        {"Restore=true\nVolume=35", true, 35},
        {"Restore=TRUE\nVolume=0", true, 0},
        {"Restore=1\nVolume= 100 ", true, 100},
        {"Restore=false\nVolume=101", false, 80},
        {"Restore=0\nVolume=-1", false, 80},
        {"Restore=yes please\nVolume=loud", false, 80}, // QVariant would call this true
        {"Restore=\nVolume=", false, 80},
    };
    for (const auto& c : cases) {
        std::string text(c.stored);
        // The two keys live in different sections, so the headers are put in here:
        // "Restore=1\nVolume=5" becomes "[Session]\nRestore=1\n[Media]\nVolume=5".
        text.insert(0, "[Session]\n");
        text.insert(text.find("Volume"), "[Media]\n");
        Write(text);
        const TOwnSettings settings = Read();
        EXPECT_EQ(settings.Value(OwnKeys::RestoreSession), c.restore) << c.stored;
        EXPECT_EQ(settings.Value(Volume), c.volume) << c.stored;
    }
}

TEST_F(OwnSettings, ValuesSetAreSavedInOnePlaceAndKeysOfOthersStay) {
    // No declared key reads this entry; a save has to carry it over all the same.
    Write("[Later]\nUnknown=kept\n");
    {
        TOwnSettings settings = Read();
        settings.SetValue(OwnKeys::RestoreSession, true);
        settings.SetValue(Volume, 42);
        settings.SetValue(Device, QStringLiteral("h\u00F6rer"));
        EXPECT_EQ(settings.Value(Volume), 42) << "read back before it is saved";
        EXPECT_TRUE(settings.Modified());
        settings.Save();
        EXPECT_FALSE(settings.Modified());
    }
    // Read anew from the file, so these values cannot come from the memory of the object that
    // saved them.
    const TOwnSettings again = Read();
    EXPECT_TRUE(again.Value(OwnKeys::RestoreSession));
    EXPECT_EQ(again.Value(Volume), 42);
    EXPECT_EQ(again.Value(Device), QStringLiteral("h\u00F6rer"));
    const std::string text = ReadFileIfExists(File()).value_or("");
    EXPECT_NE(text.find("Unknown=kept"), std::string::npos) << text;
    // The temporary name used for saving must not be left behind.
    EXPECT_FALSE(FileExists(SaveTempName(File())));
}

TEST_F(OwnSettings, AFileThatIsNoRegularFileIsNeitherReadNorReplaced) {
    QDir().mkpath(QString::fromStdString(Folder()));
    // Opening a FIFO for reading waits for a writer, so the kind of file must be checked before it
    // is opened.
    ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
    TOwnSettings settings = Read(); // would block here if the FIFO were opened
    // The failure to read is reported as text and does not throw; the keys then have their
    // defaults.
    EXPECT_EQ(settings.ReadError().toStdString(), "Cannot open file " + File());
    EXPECT_FALSE(settings.Value(OwnKeys::RestoreSession));
    settings.SetValue(OwnKeys::RestoreSession, true);
    // Unlike reading, saving reports by exception. The message is checked too, hence the catch in
    // place of EXPECT_THROW.
    try {
        settings.Save();
        FAIL() << "a FIFO was written";
    } catch (const EFCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file " + File());
    }
    EXPECT_TRUE(settings.Modified()) << "kept for a later try";
}

TEST_F(OwnSettings, ASaveThatCannotWriteRaisesAndLeavesTheOldFileWhole) {
    const struct {
        const char* name;
        bool readOnlyFile;
    } cases[] = {{"the folder's place is taken", false}, {"the file is read-only", true}};
    for (const auto& c : cases) {
        // The previous case left a file or a folder at the same place, so the directory is emptied
        // and made again for each case.
        std::filesystem::remove_all(Dir.path().toStdString());
        QDir().mkpath(Dir.path());
        // Only the file loses its write permission, not the folder around it, so replacing it by a
        // rename would still be possible. The save must respect the mode of the file itself.
        if (c.readOnlyFile) {
            Write("[Session]\nRestore=false\n");
            ::chmod(File().c_str(), 0444);
        } else {
            // A regular file now has the folder's name, so the folder cannot be created.
            ReplaceFile(Folder(), "in the way");
        }
        // The value set below differs from the stored or default false, which gives the save
        // something to write.
        TOwnSettings settings = Read();
        settings.SetValue(OwnKeys::RestoreSession, true);
        EXPECT_THROW(settings.Save(), EFCreateError) << c.name;
        if (c.readOnlyFile)
            EXPECT_EQ(ReadFileIfExists(File()),
                      std::optional<std::string>("[Session]\nRestore=false\n"))
                << c.name;
        else
            EXPECT_EQ(ReadFileIfExists(Folder()), std::optional<std::string>("in the way"));
    }
}
