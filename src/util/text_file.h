#pragma once

// Plain text files as the user hands them to the program and gets them back.

#include <cstddef>
#include <string>
#include <string_view>

namespace fern {

// Larger files are refused: they are not snippets, and an entry holds its text
// in memory and in the library file.
inline constexpr size_t kMaxTextFileBytes = 64u << 20;

// The file's text, without UTF-8 byte-order marks. Raises IoError naming the
// file when it cannot be read, is larger than kMaxTextFileBytes, holds NUL bytes
// (a binary file) or is not UTF-8.
std::string ReadTextFile(const std::string &fileName);
// The same checks on bytes already read from the named file.
std::string TextFileText(const std::string &fileName, std::string_view bytes);
// Replaces the file with the text, unchanged. Raises IoError.
void WriteTextFile(const std::string &fileName, std::string_view text);

} // namespace fern
