// Opens arbitrary bytes as an INI file, reads every section and key, writes,
// and checks that what is written reads back the same.

#include "library/ini_lists.h"
#include "library/ini_store.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace fern;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

std::string_view keyOf(const std::string &line) {
    const size_t equals = line.find('=');
    return equals == std::string::npos ? std::string_view()
                                       : std::string_view(line).substr(0, equals);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    IniStore store = IniStore::FromBytes(bytes);

    const StringList sections = store.SectionNames();
    for (const std::string &section : sections) {
        StringList lines;
        store.ReadSectionLines(section, lines);
        check(!lines.empty());
        for (const std::string &line : lines) {
            if (line.find('=') == std::string::npos)
                continue;
            store.ReadString(section, keyOf(line), "");
            store.ReadInteger(section, keyOf(line), 0);
        }
        StringList list;
        ReadCountedList(store, section, list, "");
        ReadLineBlock(store, section, "Clip", list);
    }

    // What is written reads back to the same text.
    const std::string written = store.ToBytes();
    const IniStore reread = IniStore::FromBytes(written);
    check(reread.ToBytes() == written);
    check(reread.SectionNames() == sections);

    // Writes driven by the input: a value, a counted list, deletions.
    if (!sections.empty()) {
        const std::string &first = sections.front();
        const std::string value(bytes.substr(0, std::min<size_t>(size, 64)));
        store.WriteString(first, "Fuzz", value);
        check(store.ReadString(first, "Fuzz", "<none>").find_first_of("\r\n") == std::string::npos);
        StringList items;
        SplitText(items, value, '|');
        WriteCountedList(store, first, items);
        StringList back;
        ReadCountedList(store, first, back, "");
        check(back.size() == items.size());
        store.DeleteKey(first, "1");
        store.EraseSection(sections.back());
        const IniStore after = IniStore::FromBytes(store.ToBytes());
        check(after.ToBytes() == store.ToBytes());
    }
    return 0;
}
