#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

// What tells one version of a file from another without reading it: device,
// inode, size and modification time to the nanosecond. A file replaced by
// rename, or written in place, gets another identity.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity &) const = default;

    // Nothing when the name is empty or names no regular file.
    [[nodiscard]] static std::optional<FileIdentity> Of(const std::string &fileName);
    // The identity of an open file.
    [[nodiscard]] static std::optional<FileIdentity> OfDescriptor(int fd);
};

} // namespace fern
