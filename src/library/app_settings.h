#pragma once

// The user's options as held in memory, and their configuration file:
// section "Options" plus the lists "URLList", "Keywords" and "Categories".

#include "util/text.h"

#include <cstdint>
#include <string>

namespace fern {

class IniStore;

struct AppSettings {
    std::string ConfigDir;
    std::string ConfigFile;
    std::string LastDir;
    std::string LastFile;
    bool Notify = true;
    bool ShowNotifiers = true;
    int32_t AutoSaveInterval = 300000; // milliseconds; stored as minutes (kAutoSaveMinutes)
    bool AutoSave = true;
    // A library another program changed on disk (a sync engine) is merged with
    // this program's changes by GUID; off: the user is asked what to do.
    bool MergeChanges = true;
    bool SaveURLS = true;
    bool Catcher = true;
    bool CatcherCaseSensitive = false;
    bool AutoChangeCaseSensitive = true;
    bool AutoChange = false;
    bool AutoChangeMacro = false;
    std::string LastSearch;
    bool SearchCaseSensitive = true;
    bool Field_Title = true;
    bool Field_Tag = true;
    bool Field_Content = true;
    int32_t MojoWidth = 225;
    // The history is written to a file and read at the next start.
    bool KeepHistory = false;
    // The key that opens the picker, as Qt writes it ("Ctrl+Alt+V"); empty for none.
    std::string PickerShortcut;
    // Window classes, separated by commas, that take Ctrl+Shift+V to paste, beside
    // the terminals the program knows.
    std::string Terminals;
    // Read from "Options" at start-up and never written: what the user or an
    // administrator set for the update check and the feedback mail.
    std::string UpdateHost; // empty: the update check uses no network
    std::string AppURL;
    std::string FeedbackEMail;
};

// An option held in milliseconds and stored, and set by the user, in whole minutes.
struct MinutesOption {
    int32_t defaultMinutes;
    int32_t minMinutes; // what the settings dialog offers
    int32_t maxMinutes;

    // The whole minutes of an interval, within the range.
    int32_t MinutesOf(int32_t milliseconds) const;
    // The interval of a number of minutes, within the range.
    int32_t IntervalOf(int32_t minutes) const;
};
// "AutoSaveInt": the auto-save interval.
inline constexpr MinutesOption kAutoSaveMinutes {5, 1, 60};

// The lists of the configuration file that live in memory while the program runs.
struct ConfigLists {
    StringList URLList;
    StringList Keywords;
    StringList Categories;
};

// ConfigDir: the "AppData" folder + "Fern" + separator; ConfigFile inside it.
void LocateConfigFile(AppSettings &settings);
// Reads every option (defaults for what is missing or not a number) and appends
// the three lists. ConfigDir must be set: "LastFile" defaults to a file in it.
void ReadAppSettings(const IniStore &store, AppSettings &settings, ConfigLists &lists);
// Writes every option and the three lists, in the order of the file's layout.
void WriteAppSettings(IniStore &store, const AppSettings &settings, const ConfigLists &lists);

} // namespace fern
