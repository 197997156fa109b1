#include "library_generator.h"

#include "util/system.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace fern::bench {
namespace {

std::string guidFor(std::mt19937_64 &random) {
    const uint64_t a = random();
    const uint64_t b = random();
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-4%03X-%04X-%012llX}",
                  static_cast<unsigned>(a >> 32), static_cast<unsigned>((a >> 16) & 0xFFFF),
                  static_cast<unsigned>(a & 0xFFF),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return text;
}

} // namespace

std::string LibraryText(int entries) {
    std::mt19937_64 random(1234);
    std::vector<std::string> guids;
    guids.reserve(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i)
        guids.push_back(guidFor(random));

    std::string text;
    text.reserve(static_cast<size_t>(entries) * 600 + 64);
    text += "[Contents]\r\nCount=" + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i)
        text += std::to_string(i + 1) + "=" + guids[static_cast<size_t>(i)] + "\r\n";
    text += "\r\n";
    static const char *const words[] = {"clipboard", "snippet", "library", "invoice",
                                        "meeting",   "address", "project", "release"};
    for (int i = 0; i < entries; ++i) {
        const std::string &guid = guids[static_cast<size_t>(i)];
        text += "[" + guid + "]\r\n";
        text += "Title=Entry " + std::to_string(i) + " about the " + words[i % 8] + "\r\n";
        text += "Type=1\r\n";
        text += std::string("Category=") + (i % 3 == 0 ? "Work" : "Home") + "\r\n";
        text += "Tags=SAMPLE," + std::string(words[(i + 3) % 8]) + "\r\n";
        text += "GUID=" + guid + "\r\n";
        text += "ClipCount=5\r\n";
        for (int line = 0; line < 5; ++line) {
            text += "ClipLine" + std::to_string(line) + "=Line " + std::to_string(line)
                + " of entry " + std::to_string(i) + ": the quick brown fox jumps over a "
                + words[(i + line) % 8] + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

std::string LibraryFile(int entries) {
    const std::string path = GetTempDir() + "fernnest-bench-" + std::to_string(entries)
        + ".fernNest";
    const std::string text = LibraryText(entries);
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && static_cast<size_t>(info.st_size) == text.size())
        return path;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

size_t PeakResidentBytes() {
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<size_t>(usage.ru_maxrss) * 1024;
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace fern::bench
