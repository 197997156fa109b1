#pragma once

// The core speaks UTF-8 byte strings; Qt speaks QString.

#include <QString>

#include <string>

namespace fern {

inline QString fromUtf8(const std::string &text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toUtf8(const QString &text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

} // namespace fern
