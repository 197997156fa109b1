/*
 * Builds repeatable library texts in two layouts for the benchmarks, caches them as files in the
 * temporary folder, and reads this process's resident memory from /proc. A seeded generator gives
 * the same GUID list on every call, so both layouts of one count share their GUIDs, and
 * appendEntry writes each entry's keys under a section name its caller picks. The File functions
 * call the text builders only when no file of that name exists yet.
 */
#include "library_generator.h"

#include "util/system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace fern::bench {
namespace {

// Takes two 64-bit draws and lays their bits out as braced GUID text, forcing the digit 4 at the
// head of the third group and the top bits 10 in the fourth, the layout of a random (version 4)
// UUID.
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

namespace {

const char *const kWords[]
    = {"clipboard", "snippet", "library", "invoice", "meeting", "address", "project", "release"};

// One entry's keys, as the library writes them.
void appendEntry(std::string &text, const std::string &section, const std::string &guid, int i) {
    text += "[" + section + "]\r\n";
    // For i = 10 the Title reads "Entry 10 about the library", Category is Home since 10 % 3 is 1,
    // and Tags ends in "address" from index 13 % 8 = 5.
    text += "Title=Entry " + std::to_string(i) + " about the " + kWords[i % 8] + "\r\n";
    text += "Type=1\r\n";
    text += std::string("Category=") + (i % 3 == 0 ? "Work" : "Home") + "\r\n";
    text += "Tags=SAMPLE," + std::string(kWords[(i + 3) % 8]) + "\r\n";
    text += "GUID=" + guid + "\r\n";
    text += "ClipCount=5\r\n";
    for (int line = 0; line < 5; ++line) {
        text += "ClipLine" + std::to_string(line) + "=Line " + std::to_string(line) + " of entry "
            + std::to_string(i) + ": the quick brown fox jumps over a " + kWords[(i + line) % 8]
            + "\r\n";
    }
    text += "\r\n";
}

std::vector<std::string> guids(int entries) {
    std::mt19937_64 random(1234);
    std::vector<std::string> result;
    result.reserve(static_cast<size_t>(entries));
    for (int i = 0; i < entries; ++i)
        result.push_back(guidFor(random));
    return result;
}

// Generating 60 MB takes a while: a file of the name is taken as already written.
// The name carries a version, to be raised whenever the generated text changes.
template<typename Generate> std::string writeOnce(const std::string &name, Generate generate) {
    const std::string path = GetTempDir() + "fernnest-bench-v1-" + name;
    struct stat info { };
    if (::stat(path.c_str(), &info) == 0)
        return path;
    const std::string text = generate();
    // The text goes to a .part file and is renamed into place only after closing, so an
    // interrupted run leaves no file under the final name for a later run to take as complete.
    const std::string partial = path + ".part";
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    std::rename(partial.c_str(), path.c_str());
    return path;
}

} // namespace

std::string LibraryText(int entries) {
    const std::vector<std::string> ids = guids(entries);
    std::string text;
    text.reserve(static_cast<size_t>(entries) * 600 + 64);
    text += "[Contents]\r\nCount=" + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i)
        text += std::to_string(i + 1) + "=" + ids[static_cast<size_t>(i)] + "\r\n";
    text += "\r\n";
    for (int i = 0; i < entries; ++i)
        appendEntry(text, ids[static_cast<size_t>(i)], ids[static_cast<size_t>(i)], i);
    return text;
}

std::string OlderLibraryText(int entries) {
    const std::vector<std::string> ids = guids(entries);
    std::string text;
    text.reserve(static_cast<size_t>(entries) * 600);
    for (int i = 0; i < entries; ++i)
        appendEntry(text, "Contents_" + std::to_string(i), ids[static_cast<size_t>(i)], i);
    return text;
}

std::string OlderLibraryFile(int entries) {
    return writeOnce("older-" + std::to_string(entries) + ".fernNest",
                     [entries] { return OlderLibraryText(entries); });
}

std::string LibraryFile(int entries) {
    return writeOnce(std::to_string(entries) + ".fernNest",
                     [entries] { return LibraryText(entries); });
}

size_t PeakResidentBytes() {
    // VmHWM starts afresh with each program image, unlike getrusage's maximum,
    // which a child keeps from its parent.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Matches only at the line's start; "VmHWM:   5120 kB" gives 5120, since stoull skips the
        // leading blanks and stops at the space, times 1024. Returns 0 when no such line exists.
        if (line.rfind("VmHWM:", 0) == 0)
            return static_cast<size_t>(std::stoull(line.substr(6))) * 1024;
    }
    return 0;
}

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    // Only statm's second field, the resident page count, is scaled by the page size.
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

} // namespace fern::bench
