#pragma once

// Starting fernNest when the user logs in: a desktop entry in the user's
// autostart folder, present or not.

#include <string>

namespace fern {

// ~/.config/autostart/fernNest.desktop (under $XDG_CONFIG_HOME when set).
std::string AutostartFile();
bool AutostartEnabled();
// Writes the entry, which starts the program at programPath, or removes it.
// Raises IoError.
void SetAutostart(bool enabled, const std::string &programPath);
// The entry's text for the program.
std::string AutostartEntry(const std::string &programPath);

} // namespace fern
