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
    m_secret = data && data->data("x-kde-passwordManagerHint").trimmed() == "secret";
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
