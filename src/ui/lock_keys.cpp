#include "ui/lock_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(TEVRA_HAVE_XCB_XKB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define explicit explicit_  // the generated header names a member "explicit"
#include <xcb/xkb.h>
#undef explicit
#define TEVRA_READ_X11_LOCKS 1
#endif

namespace {

#ifdef TEVRA_READ_X11_LOCKS
// The indicators by the names that every XKB keymap gives them. All requests go out before
// the first reply is awaited, so a read costs one round trip per step.
LockKeys ReadX11LockKeys(xcb_connection_t* connection) {
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present) return {};
    const char* names[3] = {"Caps Lock", "Num Lock", "Scroll Lock"};
    xcb_intern_atom_cookie_t atomCookies[3];
    for (int i = 0; i < 3; ++i)
        atomCookies[i] = xcb_intern_atom(
            connection, 1, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    xcb_atom_t atoms[3] = {XCB_ATOM_NONE, XCB_ATOM_NONE, XCB_ATOM_NONE};
    for (int i = 0; i < 3; ++i) {
        if (xcb_intern_atom_reply_t* reply =
                xcb_intern_atom_reply(connection, atomCookies[i], nullptr)) {
            atoms[i] = reply->atom;
            std::free(reply);
        }
    }
    xcb_xkb_get_named_indicator_cookie_t cookies[3];
    bool asked[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        if (atoms[i] == XCB_ATOM_NONE) continue;
        cookies[i] = xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                 XCB_XKB_LED_CLASS_DFLT_XI_CLASS,
                                                 XCB_XKB_ID_DFLT_XI_ID, atoms[i]);
        asked[i] = true;
    }
    bool on[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        if (!asked[i]) continue;
        xcb_xkb_get_named_indicator_reply_t* reply =
            xcb_xkb_get_named_indicator_reply(connection, cookies[i], nullptr);
        if (!reply) continue;
        on[i] = reply->found && reply->on;
        std::free(reply);
    }
    return {on[0], on[1], on[2]};
}
#endif

}  // namespace

LockKeys ReadLockKeys() {
#ifdef TEVRA_READ_X11_LOCKS
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) return ReadX11LockKeys(connection);
    }
#endif
    return {};
}

LockKeysWatch::LockKeysWatch(std::function<void()> changed) : m_changed(std::move(changed)) {
#ifdef TEVRA_READ_X11_LOCKS
    if (auto* x11 =
            qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        if (xcb_connection_t* connection = x11->connection()) {
            const xcb_query_extension_reply_t* extension =
                xcb_get_extension_data(connection, &xcb_xkb_id);
            if (extension && extension->present) m_firstEvent = extension->first_event;
        }
    }
#endif
    if (m_firstEvent >= 0) QCoreApplication::instance()->installNativeEventFilter(this);
}

LockKeysWatch::~LockKeysWatch() {
    if (m_firstEvent >= 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LockKeysWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef TEVRA_READ_X11_LOCKS
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != m_firstEvent) return false;
    // All events of the extension share one code; the second byte tells which it is.
    const std::uint8_t kind = reinterpret_cast<const std::uint8_t*>(event)[1];
    if (kind == XCB_XKB_STATE_NOTIFY || kind == XCB_XKB_INDICATOR_STATE_NOTIFY) m_changed();
#else
    (void)eventType;
    (void)message;
#endif
    return false;  // Qt needs the event as much as we do
}
