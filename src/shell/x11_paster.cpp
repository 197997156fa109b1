/*
 * Pastes into another program's window on X11 over a connection of its own. KeyboardWindow notes
 * the window that has the keyboard, with its WM_CLASS. PasteInto asks for that window to be
 * activated and focused, then starts a 10 ms timer. Each step polls until the focus is on the
 * target and no modifier is held, or 1000 ms have passed, and then type sends Ctrl+V or
 * Ctrl+Shift+V through XTest. m_target, m_keystroke and m_waited hold the paste under way between
 * ticks; a new PasteInto overwrites them and restarts the wait.
 */
#include "shell/x11_paster.h"

#include "shell/x11_keys.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace fern {
namespace {

constexpr int kStepMilliseconds = 10;
// How long a paste waits for the window to take the keyboard and for the user to
// let go of the keys (Alt of Alt+1, Shift of a held key) before it types anyway.
constexpr int kMostWaitMilliseconds = 1000;
constexpr uint32_t kControlL = 0xffe3, kShiftL = 0xffe1, kLetterV = 0x0076;

// Frees an xcb reply with free when it goes out of scope; a null reply tests false.
template<typename Reply> struct Freed {
    Reply *reply;
    ~Freed() { std::free(reply); }
    Reply *operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

xcb_atom_t AtomNamed(xcb_connection_t *c, const char *name) {
    Freed<xcb_intern_atom_reply_t> reply {xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr)};
    // With only_if_exists 0 the server creates the atom if it has none; a failed reply yields
    // XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The first window a window-typed property of the window names; 0 without one.
uint32_t WindowProperty(xcb_connection_t *c, uint32_t window, xcb_atom_t property) {
    Freed<xcb_get_property_reply_t> reply {xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr)};
    // The value length is in bytes, so fewer than 4 means no whole window id.
    if (!reply || xcb_get_property_value_length(reply.reply) < 4)
        return 0;
    return *static_cast<uint32_t *>(xcb_get_property_value(reply.reply));
}

uint32_t ParentOf(xcb_connection_t *c, uint32_t window) {
    Freed<xcb_query_tree_reply_t> reply {
        xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr)};
    // A parent that is the root counts as none, so every walk upward stops just below the root.
    return reply && reply->parent != reply->root ? reply->parent : 0;
}

// WM_CLASS as "instance class", from the window or the nearest ancestor that has one.
std::string WindowClass(xcb_connection_t *c, uint32_t window) {
    // Climbs through the ancestors, so a window without WM_CLASS of its own takes that of the
    // nearest one above it.
    for (uint32_t w = window; w != 0; w = ParentOf(c, w)) {
        Freed<xcb_get_property_reply_t> reply {xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256), nullptr)};
        const int length = reply ? xcb_get_property_value_length(reply.reply) : 0;
        if (length > 0) {
            std::string both(static_cast<const char *>(xcb_get_property_value(reply.reply)),
                             static_cast<size_t>(length));
            // WM_CLASS holds two NUL-terminated strings: "xterm\0XTerm\0" loses its trailing NUL
            // and the inner one becomes a space, giving "xterm XTerm".
            while (!both.empty() && both.back() == '\0')
                both.pop_back();
            for (char &ch : both) {
                if (ch == '\0')
                    ch = ' ';
            }
            return both;
        }
    }
    return {};
}

} // namespace

X11Paster::X11Paster() {
    // A null display name makes xcb use the DISPLAY environment variable; on failure the
    // connection stays null and CanPaste is false.
    m_connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(m_connection)) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
        return;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    // A null reply means the server has no XTest extension, so nothing can be typed.
    Freed<xcb_test_get_version_reply_t> version {xcb_test_get_version_reply(
        m_connection, xcb_test_get_version(m_connection, 2, 2), nullptr)};
    m_xtest = static_cast<bool>(version);
    m_timer.setInterval(kStepMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &X11Paster::step);
}

X11Paster::~X11Paster() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

PasteTarget X11Paster::KeyboardWindow() {
    if (!m_connection)
        return {};
    uint32_t window = WindowProperty(m_connection, m_root, AtomNamed(m_connection, "_NET_ACTIVE_WINDOW"));
    if (window == 0) {
        // No window manager says which: the window with the input focus.
        Freed<xcb_get_input_focus_reply_t> focus {xcb_get_input_focus_reply(
            m_connection, xcb_get_input_focus(m_connection), nullptr)};
        // None and PointerRoot are focus states rather than windows, and focus on the root names
        // no window.
        if (focus && focus->focus != XCB_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT
            && focus->focus != m_root)
            window = focus->focus;
    }
    if (window == 0)
        return {};
    return {window, WindowClass(m_connection, window)};
}

bool X11Paster::CanPaste() {
    return m_connection && m_xtest;
}

void X11Paster::PasteInto(const PasteTarget &target, PasteKeystroke keystroke) {
    if (!CanPaste())
        return;
    m_target = target;
    m_keystroke = keystroke;
    m_waited = 0;
    if (target.window != 0) {
        const uint32_t window = static_cast<uint32_t>(target.window);
        // Through the window manager where there is one, as a pager asks...
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = AtomNamed(m_connection, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with substructure redirect, the mask a window manager selects, so that
        // the manager receives the request.
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        // ...and directly, for a session without one. A window gone meanwhile is
        // an error that only this connection hears of.
        xcb_discard_reply(m_connection,
                          xcb_set_input_focus_checked(m_connection, XCB_INPUT_FOCUS_PARENT, window,
                                                      XCB_CURRENT_TIME)
                              .sequence);
        xcb_flush(m_connection);
    }
    // Started even without a target window: focusReached is then true at once, and the steps wait
    // only for the keys to be let go.
    m_timer.start();
}

bool X11Paster::focusReached() const {
    if (m_target.window == 0)
        return true;
    Freed<xcb_get_input_focus_reply_t> focus {
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)};
    if (!focus)
        return false;
    const uint32_t target = static_cast<uint32_t>(m_target.window);
    // The window itself, one of its children, or the frame a window manager put around it.
    for (uint32_t w = focus->focus; w != 0; w = ParentOf(m_connection, w)) {
        if (w == target)
            return true;
    }
    // The second walk covers focus on an ancestor of the target, such as a window manager's frame.
    for (uint32_t w = ParentOf(m_connection, target); w != 0; w = ParentOf(m_connection, w)) {
        if (w == focus->focus)
            return true;
    }
    return false;
}

bool X11Paster::modifiersHeld() const {
    Freed<xcb_query_pointer_reply_t> pointer {
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr)};
    constexpr uint16_t held = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1
        | XCB_MOD_MASK_4;
    // A failed query counts as no key held.
    return pointer && (pointer->mask & held) != 0;
}

void X11Paster::step() {
    // At 10 ms a step, a paste waits at most 100 steps; once m_waited reaches 1000 it types
    // whatever the focus and keys.
    m_waited += kStepMilliseconds;
    if (m_waited < kMostWaitMilliseconds && (!focusReached() || modifiersHeld()))
        return;
    m_timer.stop();
    type(m_keystroke);
}

void X11Paster::type(PasteKeystroke keystroke) {
    // Looked up from the current keyboard map on each paste; without a Control or V key nothing is
    // typed.
    const uint8_t control = KeycodeOf(m_connection, kControlL),
                  shift = KeycodeOf(m_connection, kShiftL), v = KeycodeOf(m_connection, kLetterV);
    if (control == 0 || v == 0)
        return;
    // Ctrl+Shift+V falls back to Ctrl+V when the map has no Shift key.
    const bool withShift = keystroke == PasteKeystroke::CtrlShiftV && shift != 0;
    auto key = [this](uint8_t type, uint8_t code) {
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    // Modifiers go down before V and come up after it, in reverse order, so they are held while V
    // is pressed.
    key(XCB_KEY_PRESS, control);
    if (withShift)
        key(XCB_KEY_PRESS, shift);
    key(XCB_KEY_PRESS, v);
    key(XCB_KEY_RELEASE, v);
    if (withShift)
        key(XCB_KEY_RELEASE, shift);
    key(XCB_KEY_RELEASE, control);
    xcb_flush(m_connection);
}

} // namespace fern
