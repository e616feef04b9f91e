#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class QMenu;

// The notification-area icon. It raises OnClick for every left-button release over the icon
// (the second click of a double click too, followed by OnDblClick) and shows PopupMenu itself on
// a right click before raising OnRightClick.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxToolTip = 62;

    explicit TTrayIcon(QObject* owner = nullptr);

    bool Active() const { return FActive; }
    void SetActive(bool active);

    // Whether the program keeps a taskbar button of its own; stored for the settings, since
    // the window manager decides about taskbar entries here.
    bool ShowApp() const { return FShowApp; }
    void SetShowApp(bool show) { FShowApp = show; }

    // The tooltip keeps only its first MaxToolTip characters, as the notification area does.
    QString ToolTip() const { return FToolTip; }
    void SetToolTip(const QString& text);

    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu);

    void SetIcon(const QIcon& icon);

    // True when a notification area is there to hold the icon right now; without one, hiding the
    // window would leave the user no way back to it.
    static bool TrayAvailable();

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnRightClick();

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);

    QSystemTrayIcon FIcon;
    bool FActive = false;
    bool FShowApp = true;
    QString FToolTip;
    QMenu* FPopupMenu = nullptr;
};
