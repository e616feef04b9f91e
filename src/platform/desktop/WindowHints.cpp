// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/WindowHints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#if defined(KESTROVA_HAVE_XCB) && QT_CONFIG(xcb)
#define KESTROVA_X11_HINTS 1
#include <xcb/xcb.h>
#endif

namespace {

#ifdef KESTROVA_X11_HINTS

// _NET_WM_STATE's actions and the source a normal application gives.
constexpr std::uint32_t StateRemove = 0;
constexpr std::uint32_t StateAdd = 1;
constexpr std::uint32_t SourceApplication = 1;

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The 32-bit values of a window's property, empty when it has none of that type.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window,
                                    xcb_atom_t property, xcb_atom_t type) {
    std::vector<std::uint32_t> values;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr);
    if (!reply)
        return values;
    if (reply->type == type && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

void SetProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 xcb_atom_t type, const std::vector<std::uint32_t>& values) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        static_cast<std::uint32_t>(values.size()), values.data());
}

#endif

} // namespace

TWindowHints::TWindowHints(QWidget& window) : QObject(&window), FWindow(window) {
    setObjectName(QStringLiteral("TWindowHints"));
    window.installEventFilter(this);
}

TWindowHints& TWindowHints::Of(QWidget& window) {
    auto* hints =
        window.findChild<TWindowHints*>(QStringLiteral("TWindowHints"), Qt::FindDirectChildrenOnly);
    return hints ? *hints : *new TWindowHints(window);
}

void TWindowHints::SetSkipTaskbar(bool skip) {
    if (skip == FSkipTaskbar)
        return;
    FSkipTaskbar = skip;
    // On screen, the window manager owns the state; before the map it is the window's to write.
    if (FWindow.isVisible())
        SendTaskbarState();
}

bool TWindowHints::eventFilter(QObject* watched, QEvent* event) {
    // Qt sends the show event before it maps the window, and merges the state it sets itself
    // with what the window already holds. A window brought back from a minimise may have been
    // mapped already (Qt maps it as it takes the minimised state away), so the window manager
    // is asked as well.
    if (watched == &FWindow && event->type() == QEvent::Show && !event->spontaneous()) {
        WriteProperties();
        SendTaskbarState();
    }
    return false;
}

void TWindowHints::WriteProperties() {
#ifdef KESTROVA_X11_HINTS
    xcb_connection_t* connection = Connection();
    const WId id = FWindow.internalWinId();
    if (!connection || !id || !FWindow.isWindow())
        return;
    const auto window = static_cast<xcb_window_t>(id);

    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    std::vector<std::uint32_t> states = Property(connection, window, state, XCB_ATOM_ATOM);
    std::erase(states, skip);
    if (FSkipTaskbar)
        states.push_back(skip);
    SetProperty(connection, window, state, XCB_ATOM_ATOM, states);

    xcb_flush(connection);
#endif
}

void TWindowHints::SendTaskbarState() {
#ifdef KESTROVA_X11_HINTS
    xcb_connection_t* connection = Connection();
    const WId id = FWindow.internalWinId();
    if (!connection || !id)
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(id);
    message.type = Atom(connection, "_NET_WM_STATE");
    message.data.data32[0] = FSkipTaskbar ? StateAdd : StateRemove;
    message.data.data32[1] = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    message.data.data32[3] = SourceApplication;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
#endif
}
