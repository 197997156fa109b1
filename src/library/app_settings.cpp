/*
 * Reads and writes the configuration file's options and lists. One table, forEachOption, names
 * each key with its field and default. OptionReader or OptionWriter walks that table, and each
 * picks its overload by the field's type. The auto-save interval is wrapped in Minutes, so the
 * conversion between stored minutes and held milliseconds is chosen instead of the plain integer
 * overload. forEachList walks the three lists the same way.
 */
#include "library/app_settings.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/paths.h"
#include "util/system.h"

#include <algorithm>
#include <type_traits>

namespace fern {
namespace {

constexpr const char *kOptions = "Options";
constexpr int32_t kMillisecondsPerMinute = 60000;

int32_t minutesToInterval(int32_t minutes) {
    // A huge number of minutes must not wrap around into a short or negative interval.
    const int64_t milliseconds = int64_t(minutes) * kMillisecondsPerMinute;
    // Example: 40000 minutes is 2,400,000,000 ms, above INT32_MAX (2,147,483,647), so INT32_MAX is
    // returned. The dialog's range in kAutoSaveMinutes is not applied here.
    return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, INT32_MIN, INT32_MAX));
}

} // namespace

int32_t MinutesOption::MinutesOf(int32_t milliseconds) const {
    // Integer division truncates before the range applies: 90000 ms gives 1 minute, and 0 ms gives
    // 0, which is then raised to minMinutes.
    return std::clamp(milliseconds / kMillisecondsPerMinute, minMinutes, maxMinutes);
}

int32_t MinutesOption::IntervalOf(int32_t minutes) const {
    // Clamping before multiplying keeps the product small: with kAutoSaveMinutes, 90 becomes 60
    // and the interval 3,600,000 ms.
    return std::clamp(minutes, minMinutes, maxMinutes) * kMillisecondsPerMinute;
}

void LocateConfigFile(AppSettings &settings) {
    // ConfigDir ends in the separator, so ConfigFile and the reader's default for "LastFile" are
    // formed just by appending a name.
    settings.ConfigDir = AddTrailingBackslash(GetShellFolder("AppData")) + "Fern" + PathSeparator;
    settings.ConfigFile = settings.ConfigDir + "fernNest.cfg";
}

namespace {

// The interval option is held in milliseconds and stored in minutes.
template<typename Value> struct Minutes { Value &milliseconds; };

// Every key of "Options" with its field and default, spelled once for reading
// and writing, in the order of the file's layout. The defaults of the two paths
// are computed by the reader.
template<typename Settings, typename Visit> void forEachOption(Settings &s, Visit &&visit) {
    visit("LastDir", s.LastDir, std::string());
    visit("LastFile", s.LastFile, std::string());
    visit("AutoSave", s.AutoSave, true);
    // decltype of the parenthesised member yields a reference that carries the object's constness.
    // So Minutes holds int32_t when reading and const int32_t when writing, matching each
    // visitor's overload.
    visit("AutoSaveInt",
          Minutes<std::remove_reference_t<decltype((s.AutoSaveInterval))>> {s.AutoSaveInterval},
          kAutoSaveMinutes.defaultMinutes);
    visit("Notify", s.Notify, true);
    visit("ShowNotifiers", s.ShowNotifiers, true);
    visit("SaveURLS", s.SaveURLS, true);
    visit("Catcher", s.Catcher, true);
    visit("CatcherCaseSensitive", s.CatcherCaseSensitive, false);
    visit("AutoChange", s.AutoChange, false);
    visit("AutoChangeCaseSensitive", s.AutoChangeCaseSensitive, true);
    visit("AutoChangeMacro", s.AutoChangeMacro, false);
    visit("LastSearch", s.LastSearch, std::string());
    visit("SearchCaseSensitive", s.SearchCaseSensitive, true);
    visit("Field_Title", s.Field_Title, true);
    visit("Field_Tag", s.Field_Tag, true);
    visit("Field_Content", s.Field_Content, true);
    visit("MojoWidth", s.MojoWidth, 225);
    visit("KeepHistory", s.KeepHistory, false);
    visit("PickerShortcut", s.PickerShortcut, std::string());
    visit("Terminals", s.Terminals, std::string());
    visit("MergeChanges", s.MergeChanges, true);
}

// The lists of the configuration file held in memory, in the file's order.
template<typename Lists, typename Visit> void forEachList(Lists &lists, Visit &&visit) {
    visit("URLList", lists.URLList);
    visit("Keywords", lists.Keywords);
    visit("Categories", lists.Categories);
}

struct OptionReader {
    const IniStore &store;
    const AppSettings &settings;

    void operator()(const char *key, std::string &value, const std::string &) const {
        // The passed default is ignored. "LastDir" falls back to the "Personal" folder, "LastFile"
        // to a file in ConfigDir (which must already be set), and every other string key to empty.
        std::string fallback;
        if (std::string_view(key) == "LastDir")
            fallback = AddTrailingBackslash(GetShellFolder("Personal"));
        else if (std::string_view(key) == "LastFile")
            fallback = settings.ConfigDir + "Clip.fernNest";
        value = store.ReadString(kOptions, key, fallback);
    }
    void operator()(const char *key, bool &value, bool fallback) const {
        value = store.ReadBool(kOptions, key, fallback);
    }
    void operator()(const char *key, int32_t &value, int32_t fallback) const {
        value = store.ReadInteger(kOptions, key, fallback);
    }
    void operator()(const char *key, Minutes<int32_t> value, int32_t fallback) const {
        // No range is applied; the fallback of kAutoSaveMinutes.defaultMinutes, 5, gives 300000
        // ms.
        value.milliseconds = minutesToInterval(store.ReadInteger(kOptions, key, fallback));
    }
};

struct OptionWriter {
    IniStore &store;

    void operator()(const char *key, const std::string &value, const std::string &) const {
        store.WriteString(kOptions, key, value);
    }
    void operator()(const char *key, bool value, bool) const {
        store.WriteBool(kOptions, key, value);
    }
    void operator()(const char *key, int32_t value, int32_t) const {
        store.WriteInteger(kOptions, key, value);
    }
    void operator()(const char *key, Minutes<const int32_t> value, int32_t) const {
        // Truncates to whole minutes: 90000 ms is written as 1, so the next read gives 60000 ms.
        store.WriteInteger(kOptions, key, value.milliseconds / kMillisecondsPerMinute);
    }
};

} // namespace

void ReadAppSettings(const IniStore &store, AppSettings &settings, ConfigLists &lists) {
    // The reader keeps a reference to the same settings it fills so it can see ConfigDir.
    // ConfigDir is not in the table, so it is never overwritten.
    forEachOption(settings, OptionReader {store, settings});
    // Outside the table, so that writing the options never writes them.
    settings.UpdateHost = store.ReadString(kOptions, "UpdateHost", "");
    settings.AppURL = store.ReadString(kOptions, "AppURL", "");
    settings.FeedbackEMail = store.ReadString(kOptions, "FeedbackEMail", "");
    forEachList(lists, [&store](const char *section, StringList &list) {
        ReadCountedList(store, section, list, "");
    });
}

void WriteAppSettings(IniStore &store, const AppSettings &settings, const ConfigLists &lists) {
    // Defaults are not consulted: every key in the table is written, even one equal to its
    // default.
    forEachOption(settings, OptionWriter {store});
    forEachList(lists, [&store](const char *section, const StringList &list) {
        WriteCountedList(store, section, list);
    });
}

} // namespace fern
