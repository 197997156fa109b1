#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace fern {

// One key with its modifiers that opens something wherever the keyboard is
// ("Picker shortcut"): grabbed on the X11 root window through Qt's own
// connection, so the press arrives among Qt's events. Does nothing elsewhere.
class X11HotKey : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11HotKey();
    ~X11HotKey() override;

    // Grabs the key instead of the one before; an empty sequence lets it go.
    // False when the key cannot be had: another program holds it, or it has no
    // key on this keyboard, or the session is not X11.
    bool Grab(const QKeySequence &keys);
    const QKeySequence &Keys() const { return m_keys; }

    // The X11 keysym and modifier mask of a key as Qt names it; nothing for a key
    // that has no keysym here.
    static std::optional<std::pair<uint32_t, uint16_t>> X11Key(const QKeyCombination &key);

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

signals:
    void pressed();

private:
    void release();

    xcb_connection_t *m_connection = nullptr;
    uint32_t m_root = 0;
    QKeySequence m_keys;
    uint8_t m_keycode = 0;
    uint16_t m_modifiers = 0;
};

} // namespace fern
