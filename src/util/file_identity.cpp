/*
 * Reads a file's identity from stat data, by name or by open descriptor. Both paths share one
 * conversion, and that conversion accepts only regular files.
 */
#include "util/file_identity.h"

#include <sys/stat.h>

namespace fern {

namespace {

std::optional<FileIdentity> identityOf(const struct stat &info) {
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    // The modification time becomes one nanosecond count: 2 s and 5 ns give 2000000005.
    return FileIdentity {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         static_cast<int64_t>(info.st_size),
                         static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000
                             + info.st_mtim.tv_nsec};
}

} // namespace

std::optional<FileIdentity> FileIdentity::Of(const std::string &fileName) {
    struct stat info { };
    // An empty name is refused without a system call. stat follows links, so the identity is that
    // of the link's target.
    if (fileName.empty() || ::stat(fileName.c_str(), &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

std::optional<FileIdentity> FileIdentity::OfDescriptor(int fd) {
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        return std::nullopt;
    return identityOf(info);
}

} // namespace fern
