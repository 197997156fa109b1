#pragma once

// Thin wrappers over operating-system queries. None of them fails loudly but
// RunProgram: a query the system cannot answer gives the empty text (a single
// separator for GetShellFolder).

#include "util/text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fern {

// A new random (version 4) GUID: "{" 8-4-4-4-12 upper-case hex digits "}".
std::string CreateGuidText();
// A GUID derived from the name alone: the same on every machine and every run.
std::string GuidFromName(std::string_view name);

// Milliseconds since the system started.
uint64_t MillisecondsSinceBoot();

// The user's temporary folder, ending in a separator.
std::string GetTempDir();
// The Windows folder; there is none here, so the empty text.
std::string GetWindowsDir();
std::string GetCurrentUserName();
// The full path of the running program's file; empty when the system cannot say.
std::string ProgramFile();
std::string GetMachineName();
// The per-user folder known by its Windows shell-folder name ("AppData",
// "Personal", "Desktop", ...), always followed by one separator; a folder that
// has no counterpart gives a single separator.
std::string GetShellFolder(std::string_view name);

// The program's folder for state kept between runs: $XDG_STATE_HOME, else
// ~/.local/state, then "fernNest", followed by one separator.
std::string GetStateFolder();
// Hands the memory that the allocator keeps free back to the system: after large
// passing work (a menu of 100,000 entries, a search, a save) it would otherwise
// stay counted as this program's until reused.
void ReturnFreeMemory();
// $XDG_DATA_HOME, else ~/.local/share; without a trailing separator.
std::string GetDataHomeFolder();

// Starts a program without waiting for it and without a shell: each line of the
// parameter text is one argument. The show mode (0 minimised, 1 maximised,
// 2 hidden, else default) is a wish the window system may ignore. Raises IoError
// naming the program when it cannot be started.
void RunProgram(const std::string &program, std::string_view parameters, int showMode);
// Runs a program with its arguments (the first names it) to its end, without a
// shell and with its input and output thrown away; its exit status (-1 when a
// signal ended it). Raises IoError naming the program when it cannot be started.
int RunAndWait(const StringList &arguments);
// Opens a document, folder or address with the application the desktop
// associates with it, and waits until that has been handed over. Raises IoError
// naming the target when nothing could open it.
void OpenWithAssociatedApplication(const std::string &target);

} // namespace fern
