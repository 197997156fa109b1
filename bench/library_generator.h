#pragma once

// Generates library-shaped INI files for the benchmarks: a "Contents" counted
// list and one section per entry, each with five text lines of about 60 bytes.

#include <string>

namespace fern::bench {

// The text of a library of the given number of entries; the same every time.
std::string LibraryText(int entries);
// The same entries in the older layout: sections "Contents_0" onwards, no list.
std::string OlderLibraryText(int entries);
// Writes LibraryText(entries) into the temporary folder once and returns its path.
std::string LibraryFile(int entries);
// Writes OlderLibraryText(entries) into the temporary folder once and returns its path.
std::string OlderLibraryFile(int entries);
// Peak resident memory of this process so far, in bytes.
size_t PeakResidentBytes();
// Current resident memory of this process, in bytes.
size_t ResidentBytes();

} // namespace fern::bench
