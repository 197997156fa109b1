#include "util/mapped_file.h"

#include "util/io_error.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace fern {
namespace {

// Lines are held with 32-bit lengths.
constexpr uint64_t kMaxFileSize = UINT32_MAX;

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
    void *map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
        file.m_map = map;
        file.m_data = static_cast<const char *>(map);
        file.m_size = size;
        return file;
    }
    // Some file systems cannot map: read instead.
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
    , m_heap(std::move(other.m_heap)) {
    other.m_data = nullptr;
    other.m_size = 0;
    other.m_map = nullptr;
}

MappedFile &MappedFile::operator=(MappedFile &&other) noexcept {
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_size = other.m_size;
        m_map = other.m_map;
        m_heap = std::move(other.m_heap);
        other.m_data = nullptr;
        other.m_size = 0;
        other.m_map = nullptr;
    }
    return *this;
}

void MappedFile::release() {
    if (m_map)
        ::munmap(m_map, m_size);
    m_map = nullptr;
    m_heap.reset();
    m_data = nullptr;
    m_size = 0;
}

} // namespace fern
