/*
 * Splits paths into folder, name and extension at the last separator. Also checks for folders and
 * creates them through the file system.
 */
#include "util/paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace fern {
namespace {

// On Windows both slashes and a drive colon end the folder part.
bool isSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == PathSeparator;
#endif
}

// Gives the index just after the last separator: 4 for "dir/a.txt", and 0 when there is no
// separator.
size_t nameStart(std::string_view path) {
    size_t i = path.size();
    while (i > 0 && !isSeparator(path[i - 1]))
        --i;
    return i;
}

} // namespace

std::string AddTrailingBackslash(std::string_view path) {
    if (path.empty() || path.back() == PathSeparator)
        return std::string(path);
    std::string result(path);
    result += PathSeparator;
    return result;
}

std::string FullPath(const std::string &path) {
    if (path.empty())
        return path;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    // A path that cannot be made absolute comes back unchanged.
    return error ? path : absolute.lexically_normal().string();
}

std::string_view FileNamePart(std::string_view path) {
    return path.substr(nameStart(path));
}

std::string ExtractFileName(std::string_view path) {
    return std::string(FileNamePart(path));
}

std::string ExtractFilePath(std::string_view path) {
    return std::string(path.substr(0, nameStart(path)));
}

std::string ExtractFileExt(std::string_view path) {
    const std::string_view name = path.substr(nameStart(path));
    // Only the name is searched, so a dot in a folder name is never taken. "a.tar.gz" gives ".gz".
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

bool FileExists(const std::string &path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // status follows links, so a link to a file counts and a broken link does not.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool DirectoryExists(const std::string &path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

bool ForceDirectories(const std::string &path) {
    if (path.empty())
        return false;
    // Made one by one, each for its owner only whatever the umask: the program's
    // folders hold private data, and a folder others can write lets them swap a
    // file for a link.
    std::string made;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t end = path.find(PathSeparator, pos);
        if (end == std::string::npos)
            end = path.size();
        made = path.substr(0, end);
        // mkdir's mode is reduced by the umask, and chmod then sets 0700 exactly, only on a folder
        // this call made. Folders that already exist fail mkdir and stay as they are.
        if (!made.empty() && ::mkdir(made.c_str(), 0700) == 0)
            ::chmod(made.c_str(), 0700);
        pos = end + 1;
    }
    return DirectoryExists(path);
}

} // namespace fern
