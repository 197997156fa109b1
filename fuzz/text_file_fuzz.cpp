// Arbitrary bytes as a text file the user hands over: refused with a reason, or
// taken as UTF-8 text without zero bytes or a byte-order mark.

#include "util/io_error.h"
#include "util/text_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    try {
        const std::string text = fern::TextFileText("fuzzed.txt", bytes);
        if (text.find('\0') != std::string::npos || text.starts_with("\xEF\xBB\xBF")
            || text.size() > bytes.size())
            std::abort();
    } catch (const fern::IoError &error) {
        if (error.reason().empty())
            std::abort();
    }
    return 0;
}
