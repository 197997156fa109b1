/*
 * Builds each IoError message as the quoted file name, a colon and the reason, and turns errno
 * values into text.
 */
#include "util/io_error.h"

#include <cstring>

namespace fern {

IoError::IoError(std::string fileName, std::string reason)
    : std::runtime_error("\"" + fileName + "\": " + reason)
    , m_fileName(std::move(fileName))
    , m_reason(std::move(reason)) { }

std::string ErrnoText(int error) {
    return std::strerror(error);
}

} // namespace fern
