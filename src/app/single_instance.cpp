/*
 * Implements both ends of a same-user handshake over a Unix stream socket. A starting copy picks a
 * private folder with SocketPlace. Then HandOver either connects, checks the peer's user, sends
 * the length-prefixed parameters, half-closes and waits for a one-byte receipt (and, for a
 * request, reads the answer to end of stream), or Listen binds the socket itself. The listening
 * copy calls Poll repeatedly: it accepts same-user connections into m_pending, reads each without
 * blocking until the sender half-closes, decodes the message and acknowledges plain starts at
 * once. Requests keep their connection, and Answer queues the receipt plus the answer in
 * m_answers, which SendAnswers drains in later non-blocking calls.
 */
#include "app/single_instance.h"

#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace fern {
namespace {

// Senders that connected but have not finished yet.
constexpr size_t kMaxPending = 16;
// A sender sends at once; one silent for this long is not a start of ours.
constexpr auto kIdleTimeout = std::chrono::seconds(3);
// The receipt the running instance sends for a command line it took.
constexpr char kReceipt = '\x06';

// Sends every byte; false when the peer went away or the send timed out.
bool sendAll(int fd, const std::string &bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE, which would
        // end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes sent or any other error, including the send timeout that HandOver sets, ends
        // the send as failed.
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool ownedPrivateFolder(const std::string &folder) {
    struct stat info { };
    // lstat does not follow links, so a symbolic link fails S_ISDIR; the folder must belong to the
    // effective user and give no permission bits to group or others.
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

bool fillAddress(const std::string &path, sockaddr_un &address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, so a path as long as sun_path is refused, and
    // memcpy copies that zero too.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Whether the other end of a connected socket runs as this process's user.
bool peerIsUs(int fd) {
    ucred credentials {};
    socklen_t size = sizeof credentials;
    // Only the peer's user id is compared, not its process or group.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
        && credentials.uid == ::geteuid();
}

UniqueFd connectTo(const std::string &path) {
    sockaddr_un address {};
    if (!fillAddress(path, address))
        return {};
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid()
        || ::connect(fd.get(), reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return {};
    return fd;
}

} // namespace

SingleInstance::Place SingleInstance::SocketPlace(const std::string &identifier) {
    const std::string name = "fernNest-" + identifier;
    // XDG_RUNTIME_DIR is used only when it is absolute and passes the ownership and mode check.
    if (const char *runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        if (ownedPrivateFolder(runtime))
            return {std::string(runtime) + "/" + name, {}};
    }
    const std::string folder = "/tmp/fernNest-" + std::to_string(::geteuid());
    // EEXIST lets an earlier run's folder be reused, but only after the same check, since another
    // user could have created it first.
    if ((::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST) && ownedPrivateFolder(folder))
        return {folder + "/" + name, {}};
    // Someone else made that folder (or a link there) first: it is not ours to
    // trust, and going without a single instance would let two copies overwrite
    // each other's files. The home folder is the user's own.
    Place place;
    place.problem = folder + " belongs to another user or is not private; it was not used.";
    const char *home = std::getenv("HOME");
    if (home && *home == '/') {
        const std::string cache = std::string(home) + "/.cache";
        const std::string own = cache + "/fernNest-" + std::to_string(::geteuid());
        ::mkdir(cache.c_str(), 0700);
        // The length test keeps own, the slash, name and the terminating zero within sun_path; a
        // longer path leaves socketPath empty with only the problem set.
        if ((::mkdir(own.c_str(), 0700) == 0 || errno == EEXIST) && ownedPrivateFolder(own)
            && own.size() + name.size() + 2 < sizeof(sockaddr_un::sun_path))
            place.socketPath = own + "/" + name;
    }
    // Even when socketPath is filled, problem stays set, so the caller can tell the user the /tmp
    // folder was skipped.
    return place;
}

SingleInstance::HandOverResult SingleInstance::HandOver(const std::string &socketPath,
                                                        const StringList &parameters,
                                                        std::chrono::milliseconds wait,
                                                        std::string *answer) {
    const UniqueFd connection = connectTo(socketPath);
    const int fd = connection.get();
    // A listener owned by another user counts as no instance at all.
    if (fd < 0 || !peerIsUs(fd))
        return HandOverResult::NoInstance;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
    // The wait is split into whole seconds and microseconds: 1500 ms gives {1, 500000}.
    timeval timeout {static_cast<time_t>(seconds.count()),
                     static_cast<suseconds_t>((wait - seconds).count() * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    // Half-closing marks the end of the message, because the receiver takes a command line as
    // complete only at end of stream.
    if (!sendAll(fd, EncodeMessage(parameters)) || ::shutdown(fd, SHUT_WR) != 0)
        return HandOverResult::NotAccepted;
    // Only the receipt says that the command line will be acted on.
    char receipt = 0;
    ssize_t got = 0;
    do {
        got = ::recv(fd, &receipt, 1, 0);
    } while (got < 0 && errno == EINTR);
    // Anything other than exactly the receipt byte, including a timeout or a closed connection,
    // counts as not accepted.
    if (got != 1 || receipt != kReceipt)
        return HandOverResult::NotAccepted;
    if (answer && IsRequest(parameters)) {
        char buffer[4096];
        while (true) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                answer->append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A timeout or a broken connection: the answer did not arrive whole.
            if (n < 0)
                return HandOverResult::NotAccepted;
            // Zero bytes read means the instance closed its side, so the answer is complete.
            break;
        }
    }
    return HandOverResult::Accepted;
}

std::string SingleInstance::EncodeMessage(const StringList &parameters) {
    std::string message;
    for (const std::string &parameter : parameters) {
        // Example: {"--list", "ab"} encodes as "6:--list2:ab".
        message += std::to_string(parameter.size());
        message += ':';
        message += parameter;
    }
    return message;
}

std::optional<StringList> SingleInstance::DecodeMessage(std::string_view bytes) {
    StringList parameters;
    while (!bytes.empty()) {
        const size_t colon = bytes.find(':');
        // At most the digits of the largest message: no overflow, no endless number.
        if (colon == std::string_view::npos || colon == 0 || colon > 9)
            return std::nullopt;
        size_t length = 0;
        for (const char c : bytes.substr(0, colon)) {
            if (c < '0' || c > '9')
                return std::nullopt;
            length = length * 10 + static_cast<size_t>(c - '0');
        }
        bytes.remove_prefix(colon + 1);
        // A length beyond the remaining bytes means a cut-off message, and the whole message is
        // rejected.
        if (length > bytes.size())
            return std::nullopt;
        parameters.emplace_back(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return parameters;
}

void SingleInstance::Answer(UniqueFd connection, std::string answer) {
    if (!connection.valid())
        return;
    // The connection is made non-blocking so SendAnswers stops at a full socket buffer instead of
    // waiting for the reader.
    const int flags = ::fcntl(connection.get(), F_GETFL);
    ::fcntl(connection.get(), F_SETFL, flags | O_NONBLOCK);
    // The receipt byte goes first because HandOver reads one byte before it reads the answer.
    answer.insert(answer.begin(), kReceipt);
    // The deadline is fixed at this call, so the whole answer must be taken within kAnswerTime
    // from now.
    m_answers.push_back({std::move(connection), std::move(answer), 0,
                         std::chrono::steady_clock::now() + kAnswerTime});
    SendAnswers();
}

void SingleInstance::SendAnswers() {
    const auto now = std::chrono::steady_clock::now();
    // The lambda returns true to drop an answer and false to keep it for a later call.
    std::erase_if(m_answers, [now](Outgoing &out) {
        while (out.sent < out.bytes.size()) {
            const ssize_t n = ::send(out.fd.get(), out.bytes.data() + out.sent,
                                     out.bytes.size() - out.sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                out.sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return now > out.until; // a reader too slow for its answer is dropped
            return true; // the reader went away
        }
        return true; // all sent: the connection closes
    });
}

SingleInstance::SingleInstance(std::string socketPath)
    : m_socketPath(std::move(socketPath)) { }

SingleInstance::~SingleInstance() {
    // Only a listening instance unlinks the path, so a start that failed to listen never removes
    // the running instance's socket.
    if (m_listener.valid())
        ::unlink(m_socketPath.c_str());
}

bool SingleInstance::Listen() {
    sockaddr_un address {};
    if (!fillAddress(m_socketPath, address))
        return false;
    // The listener is non-blocking so that acceptWaiting's loop ends when no connection is
    // waiting.
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const int fd = listener.get();
    if (fd < 0)
        return false;
    auto bindNow
        = [&] { return ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0; };
    if (!bindNow()) {
        if (errno != EADDRINUSE)
            return false;
        // Someone listens there, or a crashed instance left its socket behind.
        if (connectTo(m_socketPath).valid())
            return false;
        struct stat info { };
        // The stale path is removed only if lstat finds the path itself to be a socket owned by
        // this user, and then the bind is tried once more.
        if (::lstat(m_socketPath.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)
            || info.st_uid != ::geteuid() || ::unlink(m_socketPath.c_str()) != 0 || !bindNow())
            return false;
    }
    ::chmod(m_socketPath.c_str(), 0600);
    // The kernel queues up to 16 unaccepted connections; m_pending has its own separate limit.
    if (::listen(fd, 16) != 0) {
        ::unlink(m_socketPath.c_str());
        return false;
    }
    m_listener = std::move(listener);
    return true;
}

void SingleInstance::acceptWaiting() {
    while (true) {
        // accept4 makes each connection non-blocking and close-on-exec in one call, so readFrom
        // never blocks.
        UniqueFd fd(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (!fd.valid()) {
            if (errno == EINTR)
                continue;
            return;
        }
        // A peer running as another user is skipped, with no receipt and no reading.
        if (!peerIsUs(fd.get()))
            continue;
        const auto now = std::chrono::steady_clock::now();
        // Silent senders go, so that a real start always finds room.
        std::erase_if(m_pending, [now](const Pending &p) { return now - p.since > kIdleTimeout; });
        // When the list is still full after silent senders are dropped, the oldest gives way, so a
        // 17th sender evicts the first of 16.
        if (m_pending.size() >= kMaxPending)
            m_pending.erase(m_pending.begin());
        m_pending.push_back({std::move(fd), {}, now});
    }
}

bool SingleInstance::readFrom(Pending &pending) {
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(pending.fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            pending.bytes.append(buffer, static_cast<size_t>(n));
            // The limit is checked as bytes arrive, so a message holds at most kMaxMessageBytes
            // plus one 4096-byte read before it is cleared.
            if (pending.bytes.size() > kMaxMessageBytes) {
                pending.bytes.clear();
                pending.tooLarge = true;
                return true; // not a command line: dropped
            }
            continue;
        }
        // End of stream means the sender shut down its writing side, so the message is complete.
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        // EAGAIN means nothing more yet and keeps the sender waiting; any other error counts as
        // finished, and the bytes so far then go to decoding.
        return errno != EAGAIN && errno != EWOULDBLOCK; // a broken connection ends too
    }
}

std::vector<SingleInstance::Received> SingleInstance::Poll() {
    std::vector<Received> received;
    if (!m_listener.valid())
        return received;
    acceptWaiting();
    const auto now = std::chrono::steady_clock::now();
    // Silent senders are also pruned here, since acceptWaiting prunes only when a new connection
    // arrives.
    std::erase_if(m_pending, [now](const Pending &p) { return now - p.since > kIdleTimeout; });
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        // A sender that is still open and not finished stays for a later Poll.
        if (!readFrom(*it)) {
            ++it;
            continue;
        }
        if (it->tooLarge) {
            it = m_pending.erase(it);
            continue;
        }
        // A start without parameters sends nothing; bytes that are no message
        // are dropped without a receipt.
        std::optional<StringList> decoded = DecodeMessage(it->bytes);
        if (!decoded) {
            it = m_pending.erase(it);
            continue;
        }
        StringList parameters = std::move(*decoded);
        // Requests get no receipt yet, because Answer later sends it in front of the answer.
        if (IsRequest(parameters)) {
            received.push_back({std::move(parameters), std::move(it->fd)});
        } else {
            // The receipt is tried once without waiting; if it cannot go out, the sender sees
            // NotAccepted, but the command line is still delivered.
            [[maybe_unused]] const ssize_t sent
                = ::send(it->fd.get(), &kReceipt, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
            // An empty connection marks that no answer is owed for this command line.
            received.push_back({std::move(parameters), UniqueFd()});
        }
        it = m_pending.erase(it);
    }
    return received;
}

} // namespace fern
