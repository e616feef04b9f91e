#pragma once

#include <QDBusConnection>
#include <QObject>

#include <memory>

class QDBusServiceWatcher;

// Listens on the session bus for the StatusNotifier watcher, through which most desktops hold
// tray icons (on Wayland the only way there is). Changed is raised when the watcher comes or
// goes and when a tray registers with it or leaves it; what the tray then is, Qt answers.
class TTrayWatcher : public QObject {
    Q_OBJECT
public:
    static inline const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

    // Listens on connection, which must be connected.
    explicit TTrayWatcher(QDBusConnection connection, QObject* parent = nullptr);
    ~TTrayWatcher() override;

    // A watcher on the session bus, or none where there is no session bus.
    static std::unique_ptr<TTrayWatcher> Start(QDBusConnection connection);

Q_SIGNALS:
    void Changed();

private Q_SLOTS:
    void HostChanged();

private:
    QDBusServiceWatcher* FServiceWatcher;
};
