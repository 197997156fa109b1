#include "util/text_file.h"

#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/mapped_file.h"

#include <unicode/utf8.h>

namespace fern {
namespace {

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
    std::string_view bytes = file->Bytes();
    if (bytes.size() > kMaxTextFileBytes)
        throw IoError(fileName,
                      "the file is larger than " + std::to_string(kMaxTextFileBytes >> 20) + " MB");
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (bytes.find('\0') != std::string_view::npos)
        throw IoError(fileName, "the file is not a text file");
    if (!isUtf8(bytes))
        throw IoError(fileName, "the file is not UTF-8 text");
    std::string text(bytes);
    if (file->Damaged())
        throw IoError(fileName, "another program changed the file while it was being read");
    return text;
}

void WriteTextFile(const std::string &fileName, std::string_view text) {
    AtomicFile::WriteAll(fileName, text);
}

} // namespace fern
