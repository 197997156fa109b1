#include "shell/qt_clipboard.h"

#include "shell/utf8.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace fern {

QtClipboard::QtClipboard()
    : m_changesReported(QGuiApplication::platformName() == "xcb") {
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        ++m_changes;
        emit changed();
    });
}

void QtClipboard::read() {
    // A text read since the last reported change is still what the clipboard
    // holds: its owner is not asked again (a 20 MB text is not transferred twice).
    if (m_changesReported && m_readAt == m_changes)
        return;
    m_readAt = m_changes;
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    m_text = data ? toUtf8(data->text()) : std::string();
    // Asked for only when offered: asking costs the owner a round trip even then.
    static const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    m_secret = data && data->hasFormat(hint) && data->data(hint).trimmed() == "secret";
}

std::string QtClipboard::ClipboardText() {
    read();
    return m_text;
}

bool QtClipboard::ClipboardIsSecret() {
    read();
    return m_secret;
}

std::optional<uint64_t> QtClipboard::ClipboardChangeCount() {
    if (!m_changesReported)
        return std::nullopt;
    return m_changes;
}

void QtClipboard::SetClipboardText(const std::string &text) {
    QApplication::clipboard()->setText(fromUtf8(text), QClipboard::Clipboard);
}

} // namespace fern
