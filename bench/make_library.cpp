// Writes what measurements of the whole program start from:
//   make_library ENTRIES FILE    a generated library of the benchmarks' shape
//   make_library --history FILE  a kept history: every slot used, 10 KB texts
#include "library_generator.h"
#include "monitor/history_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string FullHistory() {
    fern::HistoryRing ring;
    for (int i = 0; i < fern::HistoryRing::kSlotCount; ++i) {
        std::string text = "history text " + std::to_string(i) + "\n";
        while (text.size() < 10 * 1024)
            text += "a line of copied text that goes on for a while " + std::to_string(i) + "\n";
        ring.Record(text, "16/12/2026 09:00:00");
    }
    return fern::EncodeHistory(ring);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_library ENTRIES FILE | make_library --history FILE\n");
        return 2;
    }
    const std::string text = std::strcmp(argv[1], "--history") == 0
        ? FullHistory()
        : fern::bench::LibraryText(std::atoi(argv[1]));
    std::ofstream(argv[2], std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}
