// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/Exceptions.h"
#include "core/fs/ConfigFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

// The error texts shown to users are pinned here: the closing full stop, the short texts for
// system errors, and the message when the configuration folder cannot be made. The folder tests
// work in a temporary directory and also check that asking for a name creates nothing.
TEST(ErrorReportText, AddsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    const struct {
        // A blank has code 32 and the full stop 46, so "trailing " is left as it is, while a
        // letter gets the stop added.
        const char* message;
        const char* shown;
    } cases[] = {
        {"Disk full", "Disk full."},
        {"Cannot open file /tmp/a.flt", "Cannot open file /tmp/a.flt."},
        {"Done.", "Done."},
        {"Huh?", "Huh?."}, // '?' sorts after '.'
        {"a-", "a-"},      // '-' sorts before '.'
        {"trailing ", "trailing "},
        {"", ""},
        {"caf\xC3\xA9", "caf\xC3\xA9."}, // a UTF-8 tail byte sorts after '.'
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
}

TEST(OsErrorText, GivesTheShortTextsUsersKnow) {
    EXPECT_EQ(OsErrorText(ENOENT), "File not found");
    EXPECT_EQ(OsErrorText(EACCES), "File access denied");
    EXPECT_EQ(OsErrorText(EPERM), "File access denied");
    EXPECT_EQ(OsErrorText(ENOSPC), "Disk full");
    // Only the presence of a text is required for an error without a short text of its own.
    EXPECT_FALSE(OsErrorText(EIO).empty());
    EXPECT_EQ(NotAValidIntegerText("x5"), "'x5' is not a valid integer value");
}

TEST(ConfigFolder, NamesFilesInsideAndIsCreatedOnlyWhenAsked) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // Two levels are missing, "deep" and "kestrova", so creating the folder has to create its
    // parent too.
    const std::string path = (base.path() + QStringLiteral("/deep/kestrova")).toStdString();
    const TConfigFolder folder(path);
    EXPECT_EQ(folder.WindowsDirFile("/Kesto.ini"), path + "/Kesto.ini");
    // Must come before FileForWriting, which is the call that creates the folder.
    EXPECT_FALSE(QDir(QString::fromStdString(path)).exists());
    EXPECT_EQ(folder.FileForWriting("/Kesto.flt"), path + "/Kesto.flt");
    EXPECT_TRUE(QDir(QString::fromStdString(path)).exists());
}

TEST(ConfigFolder, ReportsAFolderThatCannotBeCreated) {
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    // A regular file standing where a parent folder is needed makes the creation fail whatever
    // rights the user has, even for root.
    QFile blocker(base.path() + QStringLiteral("/file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TConfigFolder folder((base.path() + QStringLiteral("/file/kestrova")).toStdString());
    try {
        folder.FileForWriting("/Kesto.flt");
        FAIL() << "no error";
    } catch (const EFCreateError& error) {
        // The message names the file the caller wanted, not the folder that could not be made.
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file " +
                      (base.path() + QStringLiteral("/file/kestrova/Kesto.flt")).toStdString());
    }
}
