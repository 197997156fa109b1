#pragma once

// Path helpers. The separator is the platform's: "/" here, a backslash on Windows.

#include <string>
#include <string_view>

namespace fern {

#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
#else
inline constexpr char PathSeparator = '/';
#endif

// The path ending in one separator; the empty path stays empty.
std::string AddTrailingBackslash(std::string_view path);
// Name and extension, without the folder.
std::string ExtractFileName(std::string_view path);
std::string_view FileNamePart(std::string_view path);
// The folder part, ending in a separator; empty when the path names no folder.
std::string ExtractFilePath(std::string_view path);
// The extension from the last "." of the name on, dot included; empty without one.
std::string ExtractFileExt(std::string_view path);

// The path made absolute against the current folder and normalised; the empty
// path stays empty.
std::string FullPath(const std::string &path);

// True for an existing file that is not a folder.
bool FileExists(const std::string &path);
bool DirectoryExists(const std::string &path);
// Creates the folder and every missing folder above it; false when that fails.
[[nodiscard]] bool ForceDirectories(const std::string &path);

} // namespace fern
