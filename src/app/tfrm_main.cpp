#include "app/tfrm_main.h"

#include "app/desktop.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "mojo/mojo_expander.h"
#include "monitor/keyword_catcher.h"
#include "monitor/url_collector.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"

#include <filesystem>
#include <optional>

namespace fern {
namespace {

constexpr const char *kProgramTitle = "fernNest";
constexpr int kRecentFilesKept = 35;

// Relative names would break once the current folder moves (file inclusion sets
// it to the library's folder), so library names are kept as full paths.
std::string fullPath(const std::string &fileName) {
    if (fileName.empty())
        return fileName;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(fileName, error);
    return error ? fileName : absolute.lexically_normal().string();
}

} // namespace

TfrmMain::TfrmMain(Desktop &desktop, DateTimeFormats formats)
    : m_desktop(desktop)
    , m_formats(std::move(formats))
    , m_entries(std::make_unique<EntryTable>()) { }

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const StringList &parameters) {
    // A text already on the clipboard at start-up is not a change.
    m_lastClipText = m_desktop.ClipboardText();
    m_lists = {};

    LocateConfigFile(m_settings);
    ForceDirectories(m_settings.ConfigDir); // a failure shows at the first write
    try {
        const IniStore config(m_settings.ConfigFile);
        ReadAppSettings(config, m_settings, m_lists);
    } catch (const IoError &error) {
        const IniStore empty("");
        ReadAppSettings(empty, m_settings, m_lists);
        m_desktop.ShowWarning(kProgramTitle, error.what());
    }
    m_desktop.SetTrayHint("fernNest\nLeft Click for Menu");

    m_settings.LibraryFileName = m_settings.LastFile;
    bool loaded = false;
    if (!parameters.empty())
        loaded = LoadLibraryFile(parameters.front());
    if (!loaded && FileExists(m_settings.LibraryFileName))
        LoadLibraryFile(m_settings.LibraryFileName);

    if (FileExists(m_settings.LibraryFileName)) {
        UpdateTrayHint(m_settings.LibraryFileName);
        setFileNameCaption(ExtractFileName(m_settings.LibraryFileName));
    } else {
        m_desktop.SetTrayHint("fernNest\nUntitled\nLeft Click for Menu");
        setFileNameCaption("Untitled");
    }
}

void TfrmMain::FormClose() {
    SaveLibraryAtClose();
    WriteConfigFile();
}

void TfrmMain::SaveLibraryAtClose() {
    // A library whose file was never created is not saved here.
    if (m_settings.AutoSave && FileExists(m_settings.LibraryFileName))
        SaveLibraryFile(m_settings.LibraryFileName);
}

void TfrmMain::WriteConfigFile() {
    IniStore config(m_settings.ConfigFile);
    WriteAppSettings(config, m_settings, m_lists);
    config.Flush();
}

void TfrmMain::sysUniqueOtherInstance(const StringList &parameters) {
    // Each load replaces the one before; a missing file is reported and skipped.
    for (const std::string &parameter : parameters)
        LoadLibraryFile(parameter);
}

void TfrmMain::tmrClipTimer() {
    setFileNameCaption(fileNameCaption());
    const std::string text = m_desktop.ClipboardText();
    if (TrimView(text).empty() || text == m_lastClipText)
        return;
    // Set before anything that can wait, so a nested tick sees no change.
    m_lastClipText = text;
    const TimePoint now = m_desktop.Now();
    if (m_settings.Notify)
        ShowNotifier(kProgramTitle, m_formats.DateTimeText(now) + "\nClipboard Changed");
    // The branches get this tick's text, not LastClipText itself, which a tick
    // nested in a modal warning may change meanwhile.
    if (m_settings.SaveURLS)
        CollectUrl(text);
    m_history.Record(text, m_formats.DateTimeText(now));
    if (m_settings.Catcher)
        CatchKeywords(text);
    if (m_settings.AutoChange) {
        const std::string changed = ApplyAutoChange(text);
        m_lastClipText = changed;
        m_desktop.SetClipboardText(changed);
    }
}

void TfrmMain::ShowNotifier(const std::string &title, const std::string &message) {
    if (m_settings.ShowNotifiers)
        m_desktop.ShowBalloon(title, message, BalloonIcon::None);
}

void TfrmMain::ShowAlertNotifier(const std::string &title, const std::string &message) {
    m_desktop.ShowBalloon(title, message, BalloonIcon::Warning);
}

void TfrmMain::UpdateTrayHint(const std::string &fileName) {
    m_desktop.SetTrayHint("fernNest\n" + ExtractFileName(fileName) + "\nLeft Click for Menu");
}

bool TfrmMain::LoadLibraryFile(const std::string &name) {
    const std::string fileName = fullPath(name);
    if (!FileExists(fileName)) {
        m_desktop.ShowWarning(kProgramTitle,
                              ExtractFileName(fileName) + "\n\rThat file doesn't exist!");
        return false;
    }
    // Read before anything changes: a file that cannot be read leaves the current
    // library loaded and current, so no later save can overwrite it with nothing.
    std::optional<IniStore> store;
    try {
        store.emplace(fileName);
    } catch (const IoError &error) {
        m_desktop.ShowWarning(kProgramTitle, error.what());
        return false;
    }

    m_settings.LibraryFileName = fileName;
    ResetLibrary(m_settings.LibraryFileName);
    m_settings.LastFile = m_settings.LibraryFileName;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(m_settings.LibraryFileName));
    setFileNameCaption(ExtractFileName(m_settings.LibraryFileName));
    UpdateTrayHint(m_settings.LibraryFileName);
    addRecentFile();

    const LibraryReadResult result = ReadLibrary(*store, *m_entries);
    store.reset();
    if (result.leftOut > 0) {
        m_desktop.ShowWarning(kProgramTitle,
                              ExtractFileName(fileName) + "\n\rThe library lists "
                                  + FormatThousands(static_cast<int32_t>(
                                      std::min<int64_t>(result.leftOut, INT32_MAX)))
                                  + " more entries than the 100,000 it can hold; only the first "
                                    "100,000 were loaded, and saving keeps only those.");
    }
    ShowNotifier(kProgramTitle, ExtractFileName(m_settings.LibraryFileName) + "\nFile Loaded!");
    return true;
}

void TfrmMain::SaveLibraryFile(const std::string &name) {
    m_settings.LibraryFileName = fullPath(name);
    setFileNameCaption(ExtractFileName(m_settings.LibraryFileName));
    UpdateTrayHint(m_settings.LibraryFileName);
    m_settings.LastFile = m_settings.LibraryFileName;
    m_settings.LastDir = AddTrailingBackslash(ExtractFilePath(m_settings.LibraryFileName));

    // Whatever the file holds besides the entries (custom tags, auto change rules,
    // leftovers) stays, because the store reads it all first. One flush at the end
    // keeps the file on disk a whole library at every moment.
    IniStore store(m_settings.LibraryFileName);
    WriteLibrary(store, *m_entries);
    store.Flush();
    m_libraryLists.Remember(store);
    // After the write, so that a library created by this save is listed too.
    addRecentFile();
}

int TfrmMain::FindFreeSlot() const {
    return m_entries->FindFreeSlot();
}

void TfrmMain::ResetLibrary(const std::string &fileName) {
    m_entries->Reset();
    m_settings.LibraryFileName = fileName;
    UpdateTrayHint(fileName);
}

void TfrmMain::addRecentFile() {
    // The recent-files list is a convenience: failing to update it must not stop
    // a load or a save.
    try {
        AddRecentFile(m_settings.ConfigFile, "MRU", m_settings.LibraryFileName, kRecentFilesKept);
    } catch (const IoError &error) {
        m_desktop.ShowWarning(kProgramTitle, error.what());
    }
}

void TfrmMain::setFileNameCaption(const std::string &caption) {
    m_fileNameCaption = caption;
    m_desktop.SetFileNameCaption(caption);
}

std::string TfrmMain::fileNameCaption() const {
    return m_settings.LibraryFileName.empty() ? "Untitled"
                                              : ExtractFileName(m_settings.LibraryFileName);
}

void TfrmMain::CollectUrl(const std::string &text) {
    const std::string url = ExtractUrl(text);
    if (url.empty() || IndexOfText(m_lists.URLList, url) >= 0)
        return;
    m_lists.URLList.push_back(url);
    ShowNotifier(kProgramTitle, "URL Added : \n" + url);
}

void TfrmMain::CatchKeywords(const std::string &text) {
    const auto sensitivity = m_settings.CatcherCaseSensitive ? CaseSensitivity::Sensitive
                                                             : CaseSensitivity::Insensitive;
    // A copy: a modal warning lets the event loop run, which may change the list.
    const StringList keywords = m_lists.Keywords;
    for (const std::string &keyword : keywords) {
        // Asked afresh for each keyword, so a second match finds the entry the
        // first one made.
        if (!KeywordMatches(text, keyword, sensitivity) || !IsNewClipText(text))
            continue;
        const int slot = FindFreeSlot();
        if (slot < 0) {
            m_desktop.ShowWarning(kProgramTitle, "Unable to assign, not enough id's available!");
        } else {
            const std::string title
                = CaughtEntryTitle(keyword, m_formats.TimeText(m_desktop.Now()), text);
            Entries().Edit(slot).Fill(title, 1, LineList::FromText(text).View(), "", "",
                                      CreateGuidText());
            ShowAlertNotifier("Keyword Detected",
                              "Keyword: [" + keyword + "] Detected, Entry Added!");
        }
        if (m_settings.AutoSave && FileExists(m_settings.LibraryFileName))
            SaveLibraryFile(m_settings.LibraryFileName);
    }
}

bool TfrmMain::IsNewClipText(const std::string &text) const {
    return !m_entries->HoldsText(text);
}

std::string TfrmMain::ExpandMojoTags(const std::string &text) {
    const MojoEnvironment environment {m_desktop.Now(), m_formats, m_settings.LibraryFileName,
                                       [this] { m_desktop.ProcessEvents(); }};
    return fern::ExpandMojoTags(text, environment);
}

std::string TfrmMain::ExpandCustomMojoTags(const std::string &text) {
    return fern::ExpandCustomMojoTags(text,
                                      m_libraryLists.Get(m_settings.LibraryFileName).mojoTags);
}

std::string TfrmMain::ApplyAutoChange(const std::string &text) {
    const auto sensitivity = m_settings.AutoChangeCaseSensitive ? CaseSensitivity::Sensitive
                                                                : CaseSensitivity::Insensitive;
    const auto rules = m_libraryLists.Get(m_settings.LibraryFileName).autoChangeRules;
    AutoChangeResult result = ApplyAutoChangeRules(text, rules, sensitivity);
    if (m_settings.AutoChangeMacro)
        result.text = ExpandCustomMojoTags(ExpandMojoTags(result.text));
    if (result.applied > 0)
        ShowNotifier("Auto Change", "Corrections Made.");
    return result.text;
}

} // namespace fern
