// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QStringList>
#include <QVariantMap>

// Declares the two adaptors that form the player's face on D-Bus. Each is built as a child of a
// TMprisService; registering that object with ExportAdaptors lets QtDBus find them and call their
// getters, setters and slots through the meta-object system. Names and types here are therefore
// what clients see, and renaming one changes the interface. Fixed answers are given inline, the
// others go through the service. The hand-written introspection text of the player interface must
// be kept in step with its properties, slots and signal.
class TMprisService;

// org.mpris.MediaPlayer2: who the player is and the window commands. Every call only queues.
class TMprisRootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ CanQuit)
    Q_PROPERTY(bool CanRaise READ CanRaise)
    Q_PROPERTY(bool HasTrackList READ HasTrackList)
    Q_PROPERTY(QString Identity READ Identity)
    Q_PROPERTY(QString DesktopEntry READ DesktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ SupportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ SupportedMimeTypes)
public:
    // service becomes the parent and is dereferenced at once, so it must not be null.
    explicit TMprisRootAdaptor(TMprisService* service);

    bool CanQuit() const { return true; }
    bool CanRaise() const { return true; }
    // False because the service creates adaptors for the root and player interfaces only, none for
    // a track list.
    bool HasTrackList() const { return false; }
    QString Identity() const { return QStringLiteral("Kestrova"); }
    // By the MPRIS convention this is the desktop file's name without its .desktop ending, from
    // which the desktop finds the program's icon and entry.
    QString DesktopEntry() const { return QStringLiteral("org.kestrova.Kestrova"); }
    // Must agree with OpenUri, which ignores any URI that PathOfFileUri cannot turn into a path.
    QStringList SupportedUriSchemes() const { return {QStringLiteral("file")}; }
    // The list given to TMprisService::Start, returned unchanged.
    QStringList SupportedMimeTypes() const;

public Q_SLOTS:
    void Raise();
    void Quit();

private:
    // Not owned; the service is this adaptor's parent and deletes it.
    TMprisService& FService;
};

// org.mpris.MediaPlayer2.Player: the transport, the modes and what plays. Every call only queues;
// properties are read from the player as it is at the moment of the call.
class TMprisPlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    // Written out so that Position is not advertised as announced: its jumps come as Seeked.
    Q_CLASSINFO("D-Bus Introspection",
                "<interface name=\"org.mpris.MediaPlayer2.Player\">"
                "<method name=\"Next\"/><method name=\"Previous\"/><method name=\"Pause\"/>"
                "<method name=\"PlayPause\"/><method name=\"Stop\"/><method name=\"Play\"/>"
                "<method name=\"Seek\"><arg name=\"Offset\" type=\"x\" direction=\"in\"/></method>"
                "<method name=\"SetPosition\"><arg name=\"TrackId\" type=\"o\" direction=\"in\"/>"
                "<arg name=\"Position\" type=\"x\" direction=\"in\"/></method>"
                "<method name=\"OpenUri\"><arg name=\"Uri\" type=\"s\" direction=\"in\"/></method>"
                "<signal name=\"Seeked\"><arg name=\"Position\" type=\"x\"/></signal>"
                "<property name=\"PlaybackStatus\" type=\"s\" access=\"read\"/>"
                "<property name=\"LoopStatus\" type=\"s\" access=\"readwrite\"/>"
                "<property name=\"Rate\" type=\"d\" access=\"readwrite\"/>"
                "<property name=\"Shuffle\" type=\"b\" access=\"readwrite\"/>"
                "<property name=\"Metadata\" type=\"a{sv}\" access=\"read\">"
                "<annotation name=\"org.qtproject.QtDBus.QtTypeName\" value=\"QVariantMap\"/>"
                "</property>"
                "<property name=\"Volume\" type=\"d\" access=\"readwrite\"/>"
                "<property name=\"Position\" type=\"x\" access=\"read\">"
                "<annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
                "value=\"false\"/></property>"
                "<property name=\"MinimumRate\" type=\"d\" access=\"read\"/>"
                "<property name=\"MaximumRate\" type=\"d\" access=\"read\"/>"
                "<property name=\"CanGoNext\" type=\"b\" access=\"read\"/>"
                "<property name=\"CanGoPrevious\" type=\"b\" access=\"read\"/>"
                "<property name=\"CanPlay\" type=\"b\" access=\"read\"/>"
                "<property name=\"CanPause\" type=\"b\" access=\"read\"/>"
                "<property name=\"CanSeek\" type=\"b\" access=\"read\"/>"
                "<property name=\"CanControl\" type=\"b\" access=\"read\"/>"
                "</interface>")
    Q_PROPERTY(QString PlaybackStatus READ PlaybackStatus)
    Q_PROPERTY(QString LoopStatus READ LoopStatus WRITE SetLoopStatus)
    Q_PROPERTY(double Rate READ Rate WRITE SetRate)
    Q_PROPERTY(bool Shuffle READ Shuffle WRITE SetShuffle)
    Q_PROPERTY(QVariantMap Metadata READ Metadata)
    Q_PROPERTY(double Volume READ Volume WRITE SetVolume)
    Q_PROPERTY(qlonglong Position READ Position)
    Q_PROPERTY(double MinimumRate READ Rate)
    Q_PROPERTY(double MaximumRate READ Rate)
    Q_PROPERTY(bool CanGoNext READ CanGoNext)
    Q_PROPERTY(bool CanGoPrevious READ CanGoPrevious)
    Q_PROPERTY(bool CanPlay READ CanPlay)
    Q_PROPERTY(bool CanPause READ CanPause)
    Q_PROPERTY(bool CanSeek READ CanSeek)
    Q_PROPERTY(bool CanControl READ CanControl)
public:
    explicit TMprisPlayerAdaptor(TMprisService* service);

    // Playing, Paused or Stopped, made by the same PropertyValue as the change signal, so a read
    // and an announcement use the same words.
    QString PlaybackStatus() const;
    QString LoopStatus() const;
    // "None" and "Playlist" set the loop; "Track" has no counterpart and is ignored.
    void SetLoopStatus(const QString& status);
    // Also the getter of MinimumRate and MaximumRate: all three say 1.0, which tells clients that
    // the speed cannot be changed.
    double Rate() const { return 1.0; }
    // Rate is writable in the interface, so a setter has to exist; a write is accepted and has no
    // effect.
    void SetRate(double) {}
    bool Shuffle() const;
    void SetShuffle(bool on);
    // Holds at least mpris:trackid, even when no entry is open.
    QVariantMap Metadata() const;
    // 1.0 while the player's state has no volume.
    double Volume() const;
    // The window's volume control: 0 .. 1, a value beyond it taken as the nearest end.
    void SetVolume(double volume);
    // Microseconds into the open entry.
    qlonglong Position() const;
    // This and the next four flags come straight from the player's state. Publish announces their
    // changes, so clients need not poll them.
    bool CanGoNext() const;
    bool CanGoPrevious() const;
    bool CanPlay() const;
    bool CanPause() const;
    bool CanSeek() const;
    // Fixed, since MPRIS clients take false to mean that nothing on this interface can be
    // controlled.
    bool CanControl() const { return true; }

public Q_SLOTS:
    // Like the slots after it, this returns before the command has run, so a client that reads a
    // property right after the call may still get the old value.
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    // offset is in microseconds from the current position; a negative one goes back.
    void Seek(qlonglong offset);
    // trackId is the path from mpris:trackid, position the microseconds from the start of that
    // entry. A path that yields serial 0 is ignored.
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

Q_SIGNALS:
    // Position in microseconds. TMprisService::Publish emits it when the state comparison reports
    // a jump, and QtDBus passes it on to the bus.
    void Seeked(qlonglong position);

private:
    // Not owned; it gives the state to the getters and takes the commands from the slots.
    TMprisService& FService;
};
