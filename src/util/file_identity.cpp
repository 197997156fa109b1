#include "util/file_identity.h"

#include <sys/stat.h>

namespace fern {

std::optional<FileIdentity> FileIdentity::Of(const std::string &fileName) {
    struct stat info { };
    if (fileName.empty() || ::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                         static_cast<int64_t>(info.st_size),
                         static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000
                             + info.st_mtim.tv_nsec};
}

} // namespace fern
