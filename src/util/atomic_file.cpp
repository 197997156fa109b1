#include "util/atomic_file.h"

#include "util/io_error.h"
#include "util/mapped_file.h"
#include "util/paths.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fern {
namespace {

// The size of the write buffer; writes reach the disk in pieces of this size.
constexpr size_t kBufferSize = 524287;

std::string resolveTarget(const std::string &fileName) {
    struct stat info { };
    if (::lstat(fileName.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        // A link someone else made could point us at a file of theirs to destroy.
        if (info.st_uid != ::geteuid() && info.st_uid != 0)
            throw IoError(fileName, "it is a link that belongs to another user");
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical(fileName, error);
        if (!error)
            return resolved.string();
    }
    return fileName;
}

// A temporary file is the target's name, this marker and six letters or digits
// from mkstemp: a name no user gives a file of their own.
constexpr std::string_view kTemporaryMarker = ".fernNest-write-";
constexpr size_t kTemporaryRandom = 6;
// A temporary file younger than this may belong to a write under way in another
// instance (a second login on the same library); it is left alone.
constexpr time_t kLeftoverSeconds = 600;

bool isTemporaryOf(std::string_view name, std::string_view target) {
    if (name.size() != target.size() + kTemporaryMarker.size() + kTemporaryRandom
        || !name.starts_with(target) || name.substr(target.size(), kTemporaryMarker.size()) != kTemporaryMarker)
        return false;
    for (const char c : name.substr(target.size() + kTemporaryMarker.size())) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

// Temporary files of an earlier write of this target that was cut off (a kill, a
// crash): each is a whole copy of private data and would stay for good. Only
// files this program provably made are removed: its marker in the name, the
// user's own, and old enough not to be another instance's write under way.
void removeLeftovers(const std::string &target) {
    const std::string folder = ExtractFilePath(target);
    const std::string name = ExtractFileName(target);
    std::error_code error;
    for (const auto &item :
         std::filesystem::directory_iterator(folder.empty() ? "." : folder, error)) {
        const std::string candidate = item.path().filename().string();
        if (!isTemporaryOf(candidate, name))
            continue;
        struct stat info { };
        const std::string path = item.path().string();
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)
            && info.st_uid == ::geteuid() && info.st_mtime + kLeftoverSeconds < ::time(nullptr))
            ::unlink(path.c_str());
    }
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
    // A pipe or a device would be replaced by a plain file; a file its owner made
    // read-only is kept as it is.
    if (m_targetExists && !S_ISREG(info.st_mode))
        throw IoError(m_fileName, "it is not a regular file");
    if (m_targetExists && (info.st_mode & 0222) == 0)
        throw IoError(m_fileName, "the file is read-only");
    m_mode = m_targetExists ? (info.st_mode & 07777) : 0600;
    removeLeftovers(m_target);

    std::string pattern = m_target + std::string(kTemporaryMarker) + "XXXXXX";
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

void AtomicFile::copyFrom(int fd, uint64_t offset, size_t size, const std::string &source) {
    if (!m_fd.valid())
        throw IoError(m_fileName, "write without open");
    writeOut(m_buffer.data(), m_used);
    m_used = 0;
    auto from = static_cast<off_t>(offset);
    while (size > 0) {
        const ssize_t copied = ::copy_file_range(fd, &from, m_fd.get(), nullptr, size, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            break; // not between these files: through memory below
        if (copied < 0) {
            const int error = errno;
            discard();
            throw IoError(m_fileName, "cannot write: " + ErrnoText(error));
        }
        if (copied == 0)
            throw IoError(source, kChangedWhileRead);
        size -= static_cast<size_t>(copied);
    }
    while (size > 0) {
        const ssize_t got = ::pread(fd, m_buffer.data(), std::min(size, m_buffer.size()), from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw IoError(source, "cannot read: " + ErrnoText(errno));
        if (got == 0)
            throw IoError(source, kChangedWhileRead);
        writeOut(m_buffer.data(), static_cast<size_t>(got));
        from += got;
        size -= static_cast<size_t>(got);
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
    // The file's time from the fine clock: a program that rewrites the file in
    // place later gets a time from the kernel's coarse clock, which differs even
    // within the same tick, so its change never hides behind the same identity.
    timespec times[2] {};
    times[0].tv_nsec = UTIME_OMIT;
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    ::futimens(m_fd.get(), times);
    if (::fsync(m_fd.get()) != 0)
        fail("cannot flush to disk");
    m_committed = FileIdentity::OfDescriptor(m_fd.get());
    // Held until the rename is done: another writer checking the same version waits.
    UniqueFd targetLock;
    if (m_checkTarget) {
        targetLock = UniqueFd(::open(m_target.c_str(), O_RDONLY | O_CLOEXEC));
        if (targetLock.valid())
            ::flock(targetLock.get(), LOCK_EX);
        if (FileIdentity::Of(m_target) != m_expected) {
            discard();
            throw ReplacedMeanwhile(m_fileName);
        }
    }
    // The temporary file stays owner-only until it is the target: a copy left by
    // a kill before the rename is readable by nobody else.
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0)
        fail("cannot replace the file");
    m_tempName.clear();
    if (m_mode != 0600)
        ::fchmod(m_fd.get(), m_mode); // a failure leaves the file owner-only, which is safe
    if (!m_fd.close())
        throw IoError(m_fileName, "cannot close: " + ErrnoText(errno));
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
