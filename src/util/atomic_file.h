#pragma once

#include "util/file_identity.h"
#include "util/io_error.h"
#include "util/unique_fd.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

// The target of a write was no longer the version the writer expected.
class ReplacedMeanwhile : public IoError {
public:
    explicit ReplacedMeanwhile(const std::string &fileName)
        : IoError(fileName, "another program replaced the file meanwhile; nothing was written") { }
};

// Replaces a file atomically: writes a temporary file beside the target, flushes
// it to disk and renames it over the target, so a crash or a full disk leaves
// either the old or the new file. Keeps the target's permissions and follows a
// symbolic link to its target; a new file is readable by its owner only. An
// uncommitted write is thrown away when the object goes. Failures raise IoError.
class AtomicFile {
public:
    explicit AtomicFile(std::string fileName);
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    void open();
    void write(std::string_view data);
    // Appends size bytes of another open file from the offset, copied inside the
    // system where it can (copy_file_range). Raises IoError, naming source, when
    // that file ends before them: it was cut short.
    void copyFrom(int fd, uint64_t offset, size_t size, const std::string &source);
    // Replaces the target only while it is still this version (nothing: no file),
    // checked under a lock on the target that writers asking the same hold until
    // their rename: of two programs saving over one version, the second finds it
    // replaced instead of writing over the first's work. Raises ReplacedMeanwhile.
    void ExpectTarget(std::optional<FileIdentity> version) { m_expected = version; m_checkTarget = true; }
    void commit();
    // The identity of the file as this write left it, taken before anyone else
    // could change it; nothing before a commit.
    const std::optional<FileIdentity> &Committed() const { return m_committed; }

    // open, write and commit in one go.
    static void WriteAll(const std::string &fileName, std::string_view data);
    // Replaces target by a copy of source, with the source's time stamps.
    static void Copy(const std::string &source, const std::string &target);

private:
    void writeOut(const char *data, size_t size);
    void discard();

    std::string m_fileName;
    std::string m_target;
    std::string m_tempName;
    UniqueFd m_fd;
    unsigned m_mode = 0600;
    bool m_targetExists = false;
    std::vector<char> m_buffer;
    std::optional<FileIdentity> m_committed;
    std::optional<FileIdentity> m_expected;
    bool m_checkTarget = false;
    size_t m_used = 0;
};

} // namespace fern
