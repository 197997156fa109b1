/*
 * Reads user text files through a memory map and writes them through AtomicFile. TextFileText
 * checks the size, drops byte-order marks, refuses NUL bytes and ill-formed UTF-8, then copies the
 * bytes. Only after that copy does ReadTextFile ask the map whether the file changed, so a text
 * read while the file changed is refused.
 */
#include "util/text_file.h"

#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/mapped_file.h"
#include "util/text.h"

#include <unicode/utf8.h>

namespace fern {
namespace {

// The int32_t length fits because TextFileText checks kMaxTextFileBytes first. U8_NEXT sets c
// negative at an ill-formed sequence.
bool isUtf8(std::string_view bytes) {
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(data, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

} // namespace

std::string ReadTextFile(const std::string &fileName) {
    const auto file = MappedFile::Open(fileName);
    if (!file)
        throw IoError(fileName, "the file does not exist");
    std::string text = TextFileText(fileName, file->Bytes());
    if (file->Damaged())
        throw IoError(fileName, kChangedWhileRead);
    return text;
}

std::string TextFileText(const std::string &fileName, std::string_view bytes) {
    if (bytes.size() > kMaxTextFileBytes)
        throw IoError(fileName,
                      "the file is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB");
    bytes = SkipByteOrderMarks(bytes);
    // NUL is valid UTF-8, so without this test a binary file of ASCII bytes and NULs would pass.
    if (bytes.find('\0') != std::string_view::npos)
        throw IoError(fileName, "the file is not a text file");
    if (!isUtf8(bytes))
        throw IoError(fileName, "the file is not UTF-8 text");
    return std::string(bytes);
}

void WriteTextFile(const std::string &fileName, std::string_view text) {
    AtomicFile::WriteAll(fileName, text);
}

} // namespace fern
