/*
 * Grabs one key combination on the X11 root window through Qt's own xcb connection and turns each
 * matching press into the pressed signal. The constructor takes the connection and root window,
 * and installs the event filter, only when the application runs on X11; otherwise the connection
 * stays null and Grab fails for any non-empty sequence. Grab converts the first key of the
 * sequence with X11Key and KeycodeOf, then grabs it under each of the four lock states. A non-zero
 * m_keycode marks a grab in force: release and nativeEventFilter both test it.
 */
#include "shell/x11_hot_key.h"

#include "shell/x11_keys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace fern {
namespace {

// Caps Lock and Num Lock must not stop the key from working: it is grabbed with
// each of their states.
constexpr uint16_t kLockStates[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                    XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// Only these bits of an event's state are compared, so Caps Lock, Num Lock and any other modifier
// bit a press carries are ignored; they are exactly the bits X11Key can set.
constexpr uint16_t kModifiersMeant = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
    | XCB_MOD_MASK_4;

} // namespace

X11HotKey::X11HotKey() {
    if (auto *x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        m_connection = x11->connection();
        // The root of the connection's first screen, on which the key is grabbed.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

X11HotKey::~X11HotKey() {
    // Ungrabs while the connection is still known; the filter is removed only where the
    // constructor installed it.
    release();
    if (m_connection)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::optional<std::pair<uint32_t, uint16_t>> X11HotKey::X11Key(const QKeyCombination &key) {
    const int code = key.key();
    uint32_t keysym = 0;
    // Letters become lowercase keysyms: Qt::Key_C is 'A' + 2, so it gives 'a' + 2. Digits and the
    // printable ASCII range keep their code, and F-keys count up from the F1 keysym, so Key_F3
    // gives 0xffbe + 2 = 0xffc0.
    if (code >= Qt::Key_A && code <= Qt::Key_Z)
        keysym = static_cast<uint32_t>('a' + (code - Qt::Key_A));
    else if ((code >= Qt::Key_0 && code <= Qt::Key_9) || (code >= Qt::Key_Space && code <= 0x7e))
        keysym = static_cast<uint32_t>(code);
    else if (code >= Qt::Key_F1 && code <= Qt::Key_F24)
        keysym = 0xffbe + static_cast<uint32_t>(code - Qt::Key_F1);
    else if (code == Qt::Key_Insert)
        keysym = 0xff63;
    else if (code == Qt::Key_Pause)
        keysym = 0xff13;
    else
        return std::nullopt;
    // Qt's Alt maps to Mod1 and Meta to Mod4; other Qt modifiers are dropped.
    uint16_t modifiers = 0;
    const Qt::KeyboardModifiers qt = key.keyboardModifiers();
    if (qt & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (qt & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (qt & Qt::AltModifier)
        modifiers |= XCB_MOD_MASK_1;
    if (qt & Qt::MetaModifier)
        modifiers |= XCB_MOD_MASK_4;
    return std::make_pair(keysym, modifiers);
}

void X11HotKey::release() {
    if (!m_connection || m_keycode == 0)
        return;
    for (const uint16_t lock : kLockStates)
        xcb_ungrab_key(m_connection, m_keycode, m_root, m_modifiers | lock);
    xcb_flush(m_connection);
    m_keycode = 0;
}

bool X11HotKey::Grab(const QKeySequence &keys) {
    // The old grab goes first, so a failed Grab leaves no key grabbed; m_keys takes the new
    // sequence even when the grab then fails.
    release();
    m_keys = keys;
    if (keys.isEmpty())
        return true;
    if (!m_connection)
        return false;
    // Only the first key of a multi-key sequence is grabbed.
    const auto key = X11Key(keys[0]);
    const uint8_t keycode = key ? KeycodeOf(m_connection, key->first) : 0;
    if (keycode == 0)
        return false;
    // Each grab is checked with a round trip; an error, such as another client holding the same
    // key and modifiers, marks the key taken, and the loop still tries every lock state.
    bool taken = false;
    for (const uint16_t lock : kLockStates) {
        const xcb_void_cookie_t cookie
            = xcb_grab_key_checked(m_connection, 1, m_root, key->second | lock, keycode,
                                   XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t *error = xcb_request_check(m_connection, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    // Stored before the check so that release can ungrab whichever of the four grabs went through.
    m_keycode = keycode;
    m_modifiers = key->second;
    if (taken) {
        release();
        return false;
    }
    return true;
}

bool X11HotKey::nativeEventFilter(const QByteArray &type, void *message, qintptr *) {
    // The 0x80 bit of response_type marks an event sent by another client; it is masked off so
    // such a press counts too.
    if (m_keycode == 0 || type != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    // The modifiers must match exactly: with Ctrl+Alt grabbed, Ctrl+Alt+Shift does not count.
    // Returning true keeps the press from Qt.
    if (press->detail != m_keycode || (press->state & kModifiersMeant) != m_modifiers)
        return false;
    emit pressed();
    return true;
}

} // namespace fern
