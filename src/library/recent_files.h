#pragma once

#include "util/text.h"

#include <string>

namespace fern {

class IniStore;

// The recent-files list, "MRU" in the configuration file. It is never held in
// memory: every use reads the file, and every change writes it at once.
class RecentFiles {
public:
    // The list keeps this many files.
    static constexpr int kKept = 35;

    explicit RecentFiles(std::string configFile);

    StringList Read() const;
    // Moves the file to the top (adding it when new), drops files that are gone
    // and keeps the first kKept. Raises IoError.
    void Add(const std::string &fileName) const;
    // Replaces the whole list. Raises IoError.
    void Replace(const StringList &files) const;
    // The list into a store that is being written anyway, in the same flush.
    static void WriteInto(IniStore &config, const StringList &files);

private:
    std::string m_configFile;
};

} // namespace fern
