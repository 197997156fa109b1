// Loads arbitrary bytes as a library file, saves the entries and loads them again:
// the second load must give the same entries in the same order.

#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace fern;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool sameEntry(const ClipEntry &a, const ClipEntry &b) {
    return a.Title() == b.Title() && a.Type() == b.Type() && a.Category() == b.Category()
        && a.Tags() == b.Tags() && a.GUID() == b.GUID() && a.Clip().size() == b.Clip().size()
        && a.Clip().Joined() == b.Clip().Joined();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static EntryTable first;
    static EntryTable second;
    first.Reset();
    second.Reset();

    const IniStore input = IniStore::FromBytes({reinterpret_cast<const char *>(data), size});
    ReadLibrary(input, first);

    IniStore output = IniStore::FromBytes("");
    WriteLibrary(output, first);
    ReadLibrary(IniStore::FromBytes(output.ToBytes()), second);

    int j = 0;
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (!first[i].InUse())
            continue;
        check(second[j].InUse());
        check(sameEntry(first[i], second[j]));
        ++j;
    }
    check(j == second.CountInUse());
    return 0;
}
