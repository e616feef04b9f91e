// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

class QMenu;

// The notification-area icon. It raises OnClick for every left-button release over the icon
// (the second click of a double click too, followed by OnDblClick) and shows PopupMenu itself on
// a right click before raising OnRightClick.
//
// Active is what the program asks for; Shown is whether a tray holds the icon, as the program
// last learnt it (at SetActive and at every Recheck). Where no tray exists no icon is made at
// all: an icon made visible there claims to be shown with nothing on screen, and on Wayland Qt
// then watches for an X11 tray that cannot exist and warns about it.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxToolTip = 62;

    explicit TTrayIcon(QObject* owner = nullptr);
    ~TTrayIcon() override;

    bool Active() const { return FActive; }
    void SetActive(bool active);

    // Whether a tray holds the icon, as of the last check: Active and a tray available.
    bool Shown() const { return FActive && FTrayThere; }

    // Replaces the question "is a tray there?" (by default Qt's own answer) and asks it at once.
    void SetTrayProbe(std::function<bool()> probe);
    // Whether a tray is there right now, by the probe.
    bool TrayAvailable() const;
    // Asks again whether a tray is there, makes or drops the icon to match, and raises
    // OnTrayChanged when Shown changed. Run it whenever the platform says the tray changed.
    void Recheck();

    // Whether the program keeps a taskbar button of its own. Off, the owner's window asks the
    // window manager to keep it off the taskbar (on X11; Wayland has no such request).
    bool ShowApp() const { return FShowApp; }
    void SetShowApp(bool show);

    // The tooltip keeps only its first MaxToolTip characters, as the notification area does.
    QString ToolTip() const { return FToolTip; }
    void SetToolTip(const QString& text);

    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu);

    void SetIcon(const QIcon& icon);

    // The icon Qt shows in the tray, or null while there is none to show it in.
    const QSystemTrayIcon* PlatformIcon() const { return FIcon.get(); }

Q_SIGNALS:
    void OnClick();
    void OnDblClick();
    void OnRightClick();
    // Shown changed: a tray came or went.
    void OnTrayChanged();

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    // Makes Qt's icon when one can be shown, drops it when not.
    void UpdatePlatformIcon();

    std::unique_ptr<QSystemTrayIcon> FIcon;
    std::function<bool()> FProbe;
    bool FActive = false;
    bool FTrayThere = false;
    bool FShowApp = true;
    QString FToolTip;
    QIcon FIconImage;
    QMenu* FPopupMenu = nullptr;
};
