#include "app/app_settings.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/paths.h"
#include "util/system.h"

#include <algorithm>

namespace fern {
namespace {

constexpr const char *kOptions = "Options";
constexpr int32_t kMillisecondsPerMinute = 60000;

int32_t minutesToInterval(int32_t minutes) {
    // A huge number of minutes must not wrap around into a short or negative interval.
    const int64_t milliseconds = int64_t(minutes) * kMillisecondsPerMinute;
    return static_cast<int32_t>(std::clamp<int64_t>(milliseconds, INT32_MIN, INT32_MAX));
}

} // namespace

void LocateConfigFile(AppSettings &settings) {
    settings.ConfigDir = AddTrailingBackslash(GetShellFolder("AppData")) + "Fern" + PathSeparator;
    settings.ConfigFile = settings.ConfigDir + "fernNest.cfg";
}

void ReadAppSettings(const IniStore &store, AppSettings &s, ConfigLists &lists) {
    s.LastDir
        = store.ReadString(kOptions, "LastDir", AddTrailingBackslash(GetShellFolder("Personal")));
    s.LastFile = store.ReadString(kOptions, "LastFile", s.ConfigDir + "Clip.fernNest");
    s.AutoSave = store.ReadBool(kOptions, "AutoSave", true);
    s.AutoSaveInterval = minutesToInterval(store.ReadInteger(kOptions, "AutoSaveInt", 5));
    s.Notify = store.ReadBool(kOptions, "Notify", true);
    s.ShowNotifiers = store.ReadBool(kOptions, "ShowNotifiers", true);
    s.SaveURLS = store.ReadBool(kOptions, "SaveURLS", true);
    s.Catcher = store.ReadBool(kOptions, "Catcher", true);
    s.CatcherCaseSensitive = store.ReadBool(kOptions, "CatcherCaseSensitive", false);
    s.AutoChange = store.ReadBool(kOptions, "AutoChange", false);
    s.AutoChangeCaseSensitive = store.ReadBool(kOptions, "AutoChangeCaseSensitive", true);
    s.AutoChangeMacro = store.ReadBool(kOptions, "AutoChangeMacro", false);
    s.LastSearch = store.ReadString(kOptions, "LastSearch", "");
    s.SearchCaseSensitive = store.ReadBool(kOptions, "SearchCaseSensitive", true);
    s.Field_Title = store.ReadBool(kOptions, "Field_Title", true);
    s.Field_Tag = store.ReadBool(kOptions, "Field_Tag", true);
    s.Field_Content = store.ReadBool(kOptions, "Field_Content", true);
    s.MojoWidth = store.ReadInteger(kOptions, "MojoWidth", 225);
    ReadCountedList(store, "URLList", lists.URLList, "");
    ReadCountedList(store, "Keywords", lists.Keywords, "");
    ReadCountedList(store, "Categories", lists.Categories, "");
}

void WriteAppSettings(IniStore &store, const AppSettings &s, const ConfigLists &lists) {
    store.WriteString(kOptions, "LastDir", s.LastDir);
    store.WriteString(kOptions, "LastFile", s.LastFile);
    store.WriteBool(kOptions, "AutoSave", s.AutoSave);
    store.WriteInteger(kOptions, "AutoSaveInt", s.AutoSaveInterval / kMillisecondsPerMinute);
    store.WriteBool(kOptions, "Notify", s.Notify);
    store.WriteBool(kOptions, "ShowNotifiers", s.ShowNotifiers);
    store.WriteBool(kOptions, "SaveURLS", s.SaveURLS);
    store.WriteBool(kOptions, "Catcher", s.Catcher);
    store.WriteBool(kOptions, "CatcherCaseSensitive", s.CatcherCaseSensitive);
    store.WriteBool(kOptions, "AutoChange", s.AutoChange);
    store.WriteBool(kOptions, "AutoChangeCaseSensitive", s.AutoChangeCaseSensitive);
    store.WriteBool(kOptions, "AutoChangeMacro", s.AutoChangeMacro);
    store.WriteString(kOptions, "LastSearch", s.LastSearch);
    store.WriteBool(kOptions, "SearchCaseSensitive", s.SearchCaseSensitive);
    store.WriteBool(kOptions, "Field_Title", s.Field_Title);
    store.WriteBool(kOptions, "Field_Tag", s.Field_Tag);
    store.WriteBool(kOptions, "Field_Content", s.Field_Content);
    store.WriteInteger(kOptions, "MojoWidth", s.MojoWidth);
    WriteCountedList(store, "URLList", lists.URLList);
    WriteCountedList(store, "Keywords", lists.Keywords);
    WriteCountedList(store, "Categories", lists.Categories);
}

} // namespace fern
