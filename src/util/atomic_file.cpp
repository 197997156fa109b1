#include "util/atomic_file.h"

#include "util/io_error.h"
#include "util/mapped_file.h"
#include "util/paths.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fern {
namespace {

// The size of the write buffer; writes reach the disk in pieces of this size.
constexpr size_t kBufferSize = 524287;

std::string resolveTarget(const std::string &fileName) {
    struct stat info { };
    if (::lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical(fileName, error);
        if (!error)
            return resolved.string();
    }
    return fileName;
}

} // namespace

AtomicFile::AtomicFile(std::string fileName)
    : m_fileName(std::move(fileName)) { }

AtomicFile::~AtomicFile() {
    discard();
}

void AtomicFile::open() {
    discard();
    m_target = resolveTarget(m_fileName);
    struct stat info { };
    m_targetExists = ::stat(m_target.c_str(), &info) == 0;
    if (m_targetExists && S_ISDIR(info.st_mode))
        throw IoError(m_fileName, "it is a folder");
    m_mode = m_targetExists ? (info.st_mode & 07777) : 0600;

    std::string pattern = m_target + ".XXXXXX";
    m_fd.reset(::mkstemp(pattern.data()));
    if (!m_fd.valid()) {
        const int error = errno;
        throw IoError(m_fileName,
                      "cannot create a temporary file in its folder: " + ErrnoText(error));
    }
    m_tempName = pattern;
    m_buffer.resize(kBufferSize);
    m_used = 0;
}

void AtomicFile::write(std::string_view data) {
    if (!m_fd.valid())
        throw IoError(m_fileName, "write without open");
    while (!data.empty()) {
        if (m_used == 0 && data.size() >= m_buffer.size()) {
            writeOut(data.data(), data.size());
            return;
        }
        const size_t room = m_buffer.size() - m_used;
        const size_t piece = std::min(room, data.size());
        std::memcpy(m_buffer.data() + m_used, data.data(), piece);
        m_used += piece;
        data.remove_prefix(piece);
        if (m_used == m_buffer.size()) {
            writeOut(m_buffer.data(), m_used);
            m_used = 0;
        }
    }
}

void AtomicFile::writeOut(const char *data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(m_fd.get(), data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            discard();
            throw IoError(m_fileName, "cannot write: " + ErrnoText(error));
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void AtomicFile::commit() {
    if (!m_fd.valid())
        throw IoError(m_fileName, "commit without open");
    if (m_used > 0) {
        writeOut(m_buffer.data(), m_used);
        m_used = 0;
    }
    auto fail = [this](const char *step) {
        const int error = errno;
        discard();
        throw IoError(m_fileName, std::string(step) + ": " + ErrnoText(error));
    };
    if (::fchmod(m_fd.get(), m_mode) != 0)
        fail("cannot set permissions");
    if (::fsync(m_fd.get()) != 0)
        fail("cannot flush to disk");
    if (!m_fd.close())
        fail("cannot close");
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0)
        fail("cannot replace the file");
    m_tempName.clear();
    m_buffer = {};
    // Make the rename itself durable; a failure here loses nothing already written.
    const std::string folder = ExtractFilePath(m_target);
    const UniqueFd dir(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

void AtomicFile::discard() {
    m_fd.reset();
    if (!m_tempName.empty()) {
        ::unlink(m_tempName.c_str());
        m_tempName.clear();
    }
}

void AtomicFile::Copy(const std::string &source, const std::string &target) {
    const auto bytes = MappedFile::Open(source);
    if (!bytes)
        throw IoError(source, "no such file");
    WriteAll(target, bytes->Bytes());
    struct stat info { };
    if (::stat(source.c_str(), &info) == 0) {
        const timespec times[2] = {info.st_atim, info.st_mtim};
        ::utimensat(AT_FDCWD, target.c_str(), times, 0);
    }
}

void AtomicFile::WriteAll(const std::string &fileName, std::string_view data) {
    AtomicFile file(fileName);
    file.open();
    file.write(data);
    file.commit();
}

} // namespace fern
