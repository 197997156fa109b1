#pragma once

#include <stdexcept>
#include <string>

namespace fern {

// A file could not be read or written. Names the file and the reason; the shell
// shows it to the user as a warning.
class IoError : public std::runtime_error {
public:
    IoError(std::string fileName, std::string reason);

    const std::string &fileName() const { return m_fileName; }
    const std::string &reason() const { return m_reason; }

private:
    std::string m_fileName;
    std::string m_reason;
};

// The reason when another program cut a file short while it was mapped.
inline constexpr const char *kChangedWhileRead
    = "another program changed the file while it was being read";

// The reason text for the current errno.
std::string ErrnoText(int error);

} // namespace fern
