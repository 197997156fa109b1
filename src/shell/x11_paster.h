#pragma once

#include "dialogs/paster.h"

#include <QObject>
#include <QTimer>

#include <memory>

struct xcb_connection_t;

namespace fern {

// Pasting on X11: the window that had the keyboard is read from the window
// manager (_NET_ACTIVE_WINDOW) or, without one, from the input focus; it gets the
// keyboard back, and the keystroke goes in through the XTest extension. A
// connection of its own, so no error of ours can reach the toolkit's.
class X11Paster : public QObject, public Paster {
    Q_OBJECT
public:
    X11Paster();
    ~X11Paster() override;

    PasteTarget KeyboardWindow() override;
    bool CanPaste() override;
    void PasteInto(const PasteTarget &target, PasteKeystroke keystroke) override;

private:
    // One step of a paste under way: waits for the window to have the keyboard
    // and for the user's keys to be up, then types.
    void step();
    bool focusReached() const;
    bool modifiersHeld() const;
    void type(PasteKeystroke keystroke);

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    bool m_xtest = false;
    QTimer m_timer;
    PasteTarget m_target;
    PasteKeystroke m_keystroke = PasteKeystroke::CtrlV;
    int m_waited = 0;
};

// Where no program may type into another's window (Wayland, or X11 without XTest).
class NoPaster : public Paster {
public:
    PasteTarget KeyboardWindow() override { return {}; }
    bool CanPaste() override { return false; }
    void PasteInto(const PasteTarget &, PasteKeystroke) override { }
};

} // namespace fern
