#pragma once

#include "util/text.h"
#include "util/unique_fd.h"

#include <string>
#include <vector>

namespace fern {

// One running instance per user. The running instance listens on a local socket
// in a folder only its user can enter; a second start hands its command line over
// and ends. Both ends check that the other runs as the same user. The running
// instance collects handed-over command lines when polled (every 250 ms), so they
// arrive on the user-interface thread between other events.
class SingleInstance {
public:
    // The socket for the identifier: in $XDG_RUNTIME_DIR, else in a private folder
    // under /tmp. Empty when no safe place exists.
    static std::string SocketPath(const std::string &identifier);
    // Hands the parameters to the running instance; false when none is running.
    [[nodiscard]] static bool HandOver(const std::string &socketPath, const StringList &parameters);

    explicit SingleInstance(std::string socketPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Becomes the running instance; a socket left by a crashed one is replaced.
    // False when another instance is listening already.
    [[nodiscard]] bool Listen();
    // The command lines handed over since the last poll, in order of arrival.
    std::vector<StringList> Poll();

private:
    struct Pending {
        UniqueFd fd;
        std::string bytes;
    };
    void acceptWaiting();
    bool readFrom(Pending &pending); // true once the sender has finished

    std::string m_socketPath;
    UniqueFd m_listener;
    std::vector<Pending> m_pending;
};

} // namespace fern
