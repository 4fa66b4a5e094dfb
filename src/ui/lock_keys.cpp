#include "ui/lock_keys.h"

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
