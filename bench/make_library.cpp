// Writes a generated library of N entries (the benchmarks' shape) to a file, for
// measurements of the whole program: make_library N FILE
#include "library_generator.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_library ENTRIES FILE\n");
        return 2;
    }
    const std::string text = fern::bench::LibraryText(std::atoi(argv[1]));
    std::ofstream(argv[2], std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    return 0;
}
