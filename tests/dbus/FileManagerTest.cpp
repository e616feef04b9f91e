// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dbus/FileManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A file manager of the test's own on its own connection to the private session bus.
class TFakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // URIs pile up over calls, so after one call this holds just the list that call carried.
    QStringList Shown;
    int Calls = 0;

public Q_SLOTS:
    // Exported under the interface named in the class info, so the slot's name and its
    // list-then-string parameters must match what a caller of that interface sends.
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        Shown += uris;
        ++Calls;
    }
};

const QString FileManagerName = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

TEST(FileManager, TheFileManagerOnTheBusShowsTheFileAndNothingElseHappens) {
    // A connection with a name of its own is separate from sessionBus(), so the fake sits on the
    // bus as a peer with its own address.
    QDBusConnection own =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("manager"));
    ASSERT_TRUE(own.isConnected()) << "run inside dbus-run-session";
    TFakeFileManager manager;
    // The object is in place before the name is claimed, so whoever finds the name on the bus can
    // already reach the object.
    ASSERT_TRUE(own.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(own.registerService(FileManagerName));
    bool otherwise = false;
    ShowInFileManager("/music/a b/c#d.wav", [&otherwise] { otherwise = true; });
    EXPECT_TRUE(QTest::qWaitFor([&manager] { return manager.Calls > 0; }, 5000));
    // The space turns into %20 and the # into %23; a bare # would start a URI fragment and cut the
    // path off at "c".
    EXPECT_EQ(manager.Shown, QStringList{QStringLiteral("file:///music/a%20b/c%23d.wav")});
    // The answer has come back by the time a second call has been served.
    ShowInFileManager("/music/e.wav", [&otherwise] { otherwise = true; });
    EXPECT_TRUE(QTest::qWaitFor([&manager] { return manager.Calls > 1; }, 5000));
    // Delivers what is still queued, so that a late call of the fallback would be seen by the
    // check below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(otherwise);
    // The next test asserts that nobody owns this name, so it must be given up here.
    own.unregisterService(FileManagerName);
    own.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("manager"));
}

TEST(FileManager, WithoutAFileManagerTheOtherWayIsTaken) {
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(FileManagerName));
    bool otherwise = false;
    ShowInFileManager("/music/e.wav", [&otherwise] { otherwise = true; });
    EXPECT_TRUE(QTest::qWaitFor([&otherwise] { return otherwise; }, 5000));
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "FileManagerTest.moc"
