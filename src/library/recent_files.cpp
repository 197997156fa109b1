/*
 * Keeps the recent-files list as the counted list in the configuration file's "MRU" section,
 * opening the file anew on each call; Add leaves moving and trimming to AddRecentFile with kKept.
 */
#include "library/recent_files.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"

namespace fern {
namespace {

constexpr const char *kSection = "MRU";

} // namespace

RecentFiles::RecentFiles(std::string configFile)
    : m_configFile(std::move(configFile)) { }

StringList RecentFiles::Read() const {
    const IniStore config(m_configFile);
    StringList files;
    ReadCountedList(config, kSection, files, "");
    return files;
}

void RecentFiles::Add(const std::string &fileName) const {
    AddRecentFile(m_configFile, kSection, fileName, kKept);
}

void RecentFiles::Replace(const StringList &files) const {
    IniStore config(m_configFile);
    // WriteInto only changes the store in memory; Flush is the step that saves it to the file.
    WriteInto(config, files);
    config.Flush();
}

void RecentFiles::WriteInto(IniStore &config, const StringList &files) {
    WriteCountedList(config, kSection, files);
}

} // namespace fern
