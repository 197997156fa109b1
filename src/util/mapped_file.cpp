#include "util/mapped_file.h"

#include "util/io_error.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace fern {
namespace {

// Lines are held with 32-bit lengths.
constexpr uint64_t kMaxFileSize = UINT32_MAX;

// The mappings the SIGBUS handler guards. Lock-free, as a signal handler needs:
// a slot is claimed by its "used" flag, then filled; the handler reads "start"
// last written and first cleared.
constexpr int kGuarded = 64;
struct Guarded {
    std::atomic<bool> used {false};
    std::atomic<uintptr_t> start {0};
    std::atomic<size_t> length {0};
    std::atomic<bool> damaged {false};
};
Guarded g_guarded[kGuarded];
uintptr_t g_pageSize = 4096;
struct sigaction g_previous { };

void onBusError(int signal, siginfo_t *info, void *context) {
    const auto address = reinterpret_cast<uintptr_t>(info->si_addr);
    for (Guarded &guarded : g_guarded) {
        const uintptr_t start = guarded.start.load(std::memory_order_acquire);
        if (start == 0 || address < start || address >= start + guarded.length.load())
            continue;
        void *page = reinterpret_cast<void *>(address & ~(g_pageSize - 1));
        if (::mmap(page, g_pageSize, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0)
            != MAP_FAILED) {
            guarded.damaged.store(true);
            return; // the read is tried again and finds zeros
        }
    }
    // Not one of ours: whatever would have happened without us.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
    } else if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
    } else {
        ::signal(SIGBUS, SIG_DFL); // the fault repeats and ends the program
    }
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_pageSize = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
        struct sigaction action { };
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &g_previous);
    });
}

// A slot for the mapping, or -1 when all are taken (the file is read instead).
int guard(const void *map, size_t size) {
    installHandler();
    for (int i = 0; i < kGuarded; ++i) {
        bool expected = false;
        if (g_guarded[i].used.compare_exchange_strong(expected, true)) {
            g_guarded[i].damaged.store(false);
            g_guarded[i].length.store(size);
            g_guarded[i].start.store(reinterpret_cast<uintptr_t>(map), std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void unguard(int slot) {
    if (slot < 0)
        return;
    g_guarded[slot].start.store(0, std::memory_order_release);
    g_guarded[slot].used.store(false);
}

} // namespace

std::optional<MappedFile> MappedFile::Open(const std::string &fileName) {
    // Not blocking: a named pipe must not hang the open.
    const UniqueFd descriptor(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    const int fd = descriptor.get();
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return std::nullopt;
        throw IoError(fileName, "cannot open: " + ErrnoText(error));
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        throw IoError(fileName, "cannot read: " + ErrnoText(errno));
    if (S_ISDIR(info.st_mode))
        throw IoError(fileName, "it is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        throw IoError(fileName, "it is not a regular file");
    if (static_cast<uint64_t>(info.st_size) >= kMaxFileSize)
        throw IoError(fileName, "the file is too large (4 GB or more)");

    MappedFile file;
    const auto size = static_cast<size_t>(info.st_size);
    if (size == 0)
        return file;
    // Small files are faulted in at once; large ones page by page, so that their
    // readers can give back what they have passed.
    const int populate = size <= (16u << 20) ? MAP_POPULATE : 0;
    void *map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | populate, fd, 0);
    if (map != MAP_FAILED) {
        file.m_slot = guard(map, size);
        if (file.m_slot >= 0) {
            file.m_map = map;
            file.m_data = static_cast<const char *>(map);
            file.m_size = size;
            file.m_fd = UniqueFd(::dup(fd));
            return file;
        }
        ::munmap(map, size);
    }
    // Some file systems cannot map, and too many mappings are open: read instead.
    file.m_heap.reset(new char[size]);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, file.m_heap.get() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw IoError(fileName, "cannot read: " + ErrnoText(errno));
        if (n == 0)
            break; // the file shrank meanwhile: take what is there
        got += static_cast<size_t>(n);
    }
    file.m_data = file.m_heap.get();
    file.m_size = got;
    return file;
}

MappedFile MappedFile::FromBytes(std::string_view bytes) {
    MappedFile file;
    file.m_heap.reset(new char[bytes.size() + 1]);
    std::memcpy(file.m_heap.get(), bytes.data(), bytes.size());
    file.m_data = file.m_heap.get();
    file.m_size = bytes.size();
    return file;
}

MappedFile::~MappedFile() {
    release();
}

MappedFile::MappedFile(MappedFile &&other) noexcept
    : m_data(other.m_data)
    , m_size(other.m_size)
    , m_map(other.m_map)
    , m_heap(std::move(other.m_heap))
    , m_slot(other.m_slot)
    , m_fd(std::move(other.m_fd)) {
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_map = nullptr;
    other.m_slot = -1;
}

void MappedFile::ReleaseBefore(size_t offset) const {
    if (!m_map)
        return;
    const size_t bytes = std::min(offset, m_size) & ~static_cast<size_t>(g_pageSize - 1);
    if (bytes > 0)
        ::madvise(m_map, bytes, MADV_DONTNEED);
}

bool MappedFile::Damaged() const {
    return m_slot >= 0 && g_guarded[m_slot].damaged.load();
}

MappedFile &MappedFile::operator=(MappedFile &&other) noexcept {
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_map = other.m_map;
        m_heap = std::move(other.m_heap);
        m_slot = other.m_slot;
        m_fd = std::move(other.m_fd);
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_map = nullptr;
        other.m_slot = -1;
    }
    return *this;
}

void MappedFile::release() {
    unguard(m_slot);
    m_slot = -1;
    if (m_map)
        ::munmap(m_map, m_size);
    m_map = nullptr;
    m_heap.reset();
    m_fd.reset();
    m_data = nullptr;
    m_size = 0;
}

} // namespace fern
