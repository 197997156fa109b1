#include "app/autostart.h"

#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"
#include "util/text_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace fern {
namespace {

// The Exec key's quoting: a path with blanks or quotes is quoted, and the
// characters special inside quotes are escaped.
std::string execArgument(const std::string &path) {
    if (path.find_first_of(" \t\"'\\$`") == std::string::npos)
        return path;
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string AutostartFile() {
    return AddTrailingBackslash(GetShellFolder("Startup")) + "fernNest.desktop";
}

bool AutostartEnabled() {
    return FileExists(AutostartFile());
}

std::string AutostartEntry(const std::string &programPath) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=fernNest\n"
           "Comment=Clipboard history and snippet library in the system tray\n"
           "Exec="
        + execArgument(programPath)
        + "\n"
          "Icon=fernNest\n"
          "Terminal=false\n"
          "X-GNOME-Autostart-enabled=true\n";
}

void SetAutostart(bool enabled, const std::string &programPath) {
    const std::string file = AutostartFile();
    if (enabled) {
        if (!ForceDirectories(ExtractFilePath(file)))
            throw IoError(file, "the autostart folder cannot be made");
        WriteTextFile(file, AutostartEntry(programPath));
        return;
    }
    if (std::remove(file.c_str()) != 0 && errno != ENOENT)
        throw IoError(file, std::strerror(errno));
}

} // namespace fern
