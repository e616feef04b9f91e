// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

#include <memory>

class QDBusServiceWatcher;

// Follows on the session bus the StatusNotifier watcher, through which most desktops hold tray
// icons (on Wayland the only way there is). HostThere says whether a tray is registered with it
// now; Changed is raised after the watcher came or went or a tray registered or left. Qt tells
// nobody when that happens; Changed is what has the window ask again.
class TTrayWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
    // The longest the window waits for the watcher to say whether a tray is there.
    static constexpr int AnswerTimeoutMs = 500;

    // Listens on connection, which must be connected, and asks at once.
    explicit TTrayWatcher(QDBusConnection connection, QObject* parent = nullptr);
    ~TTrayWatcher() override;

    // A watcher on the session bus, or none where there is no session bus.
    static std::unique_ptr<TTrayWatcher> Start(QDBusConnection connection);

    // Whether a tray was registered with the watcher when last asked.
    bool HostThere() const { return FHostThere; }

Q_SIGNALS:
    void Changed();

private Q_SLOTS:
    void Reask();

private:
    bool AskHostThere() const;

    QDBusConnection FConnection;
    QDBusServiceWatcher* FServiceWatcher;
    bool FHostThere = false;
};
