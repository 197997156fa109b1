#pragma once

#include "util/text.h"
#include "util/unique_fd.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

// One running instance per user. The running instance listens on a local socket
// in a folder only its user can enter; a second start hands its command line over
// and ends. Both ends check that the other runs as the same user. The running
// instance collects handed-over command lines when polled (when a sender
// connects), so they arrive on the user-interface thread between other events.
//
// A command line whose first parameter is an option ("--list", ...) is a request:
// the running instance answers it on the same connection, after its receipt,
// and the sender reads the answer to its end. Files are always handed over as
// full paths, so they never look like options.
class SingleInstance {
public:
    struct Place {
        std::string socketPath; // empty when no safe place exists
        std::string problem; // what was wrong with the usual place, for the user
    };
    // The socket for the identifier: in $XDG_RUNTIME_DIR, else in a private folder
    // under /tmp, else (that folder taken by another user) under ~/.cache.
    static Place SocketPlace(const std::string &identifier);

    enum class HandOverResult {
        Accepted, // the running instance took the command line
        NoInstance, // nobody listens: this start becomes the running instance
        NotAccepted, // an instance listens but did not confirm in time
    };
    // Hands the parameters to the running instance and waits for its receipt;
    // for a request, also for its answer, which goes into answer.
    [[nodiscard]] static HandOverResult
    HandOver(const std::string &socketPath, const StringList &parameters,
             std::chrono::milliseconds wait = std::chrono::seconds(5),
             std::string *answer = nullptr);

    static bool IsRequest(const StringList &parameters) {
        return !parameters.empty() && parameters.front().starts_with("--");
    }

    // A handed-over command line; a request keeps its connection for the answer.
    struct Received {
        StringList parameters;
        UniqueFd connection;
    };

    explicit SingleInstance(std::string socketPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // Becomes the running instance; a socket left by a crashed one is replaced.
    // False when another instance is listening already.
    [[nodiscard]] bool Listen();
    // The command lines handed over since the last poll, in order of arrival;
    // each sender of files gets its receipt at once, each request its receipt
    // with the answer. A sender that stays silent is dropped after a while, so
    // idle connections cannot fill the queue.
    std::vector<Received> Poll();
    // Sends the receipt and the answer to a request, then closes the connection.
    // The answer goes out as the reader takes it, from SendAnswers, so a reader
    // that reads slowly or not at all never holds the program; one that has not
    // taken the whole answer within kAnswerTime loses it. A sender that went away
    // meanwhile loses the answer, nothing else.
    void Answer(UniqueFd connection, std::string answer);
    // Sends what the readers take now, without waiting.
    void SendAnswers();
    // Whether answers are still going out: call SendAnswers again soon.
    bool HasAnswersGoing() const { return !m_answers.empty(); }
    static constexpr auto kAnswerTime = std::chrono::seconds(30);
    // The largest command line taken, answers not counted: a script's text may
    // be large, but without a limit a sender could fill the memory.
    static constexpr size_t kMaxMessageBytes = 16 * 1024 * 1024;

    // A command line as it travels: each parameter as its length in decimal, ":"
    // and its bytes, so that any byte of a parameter (a zero byte in a script's
    // text) stays inside it. Nothing when the bytes are not such a message.
    static std::string EncodeMessage(const StringList &parameters);
    static std::optional<StringList> DecodeMessage(std::string_view bytes);
    // The listening socket, for a notifier that wakes the program when a second
    // start connects; -1 when not listening.
    int ListenerFd() const { return m_listener.get(); }
    // Whether a sender has connected and not finished yet: poll again soon.
    bool HasPending() const { return !m_pending.empty(); }

private:
    struct Pending {
        UniqueFd fd;
        std::string bytes;
        std::chrono::steady_clock::time_point since;
        bool tooLarge = false;
    };
    struct Outgoing {
        UniqueFd fd;
        std::string bytes;
        size_t sent = 0;
        std::chrono::steady_clock::time_point until;
    };
    void acceptWaiting();
    bool readFrom(Pending &pending); // true once the sender has finished

    std::string m_socketPath;
    UniqueFd m_listener;
    std::vector<Pending> m_pending;
    std::vector<Outgoing> m_answers;
};

} // namespace fern
