#include "mojo/mojo_expander.h"

#include "util/mapped_file.h"
#include "util/paths.h"
#include "util/system.h"
#include "util/text.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace fern {
namespace {

std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// A tag and how its value is made; values are made only for tags the text holds.
struct BuiltInTag {
    const char *tag;
    std::function<std::string()> value;
};

std::string shellFolder(const char *name) {
    return AddTrailingBackslash(GetShellFolder(name));
}

// The drive of the Windows folder and a separator; there is no drive here, so the root.
std::string systemDrive() {
    const std::string windows = GetWindowsDir();
    const size_t colon = windows.find(':');
    return (colon == std::string::npos ? std::string() : windows.substr(0, colon + 1))
        + PathSeparator;
}

std::vector<BuiltInTag> builtInTags(const MojoEnvironment &environment, const LocalTime &local) {
    const auto &formats = environment.formats;
    const TimePoint now = environment.now;
    auto stamp = [&formats, now] {
        std::string text = formats.DateTimeText(now);
        for (char &c : text) {
            if (c == '/' || c == '\\' || c == ':')
                c = '-';
        }
        return text;
    };
    const std::string day = twoDigits(local.day);
    const std::string month = twoDigits(local.month);
    const std::string year = std::to_string(local.year);
    const std::string hour = twoDigits(local.hour);
    const std::string minute = twoDigits(local.minute);
    return {
        {"#windir#", [] { return AddTrailingBackslash(GetWindowsDir()); }},
        {"#tempdir#", [] { return AddTrailingBackslash(GetTempDir()); }},
        {"#tempfile#",
         [] {
             return AddTrailingBackslash(GetTempDir()) + std::to_string(MillisecondsSinceBoot())
                 + ".tmp";
         }},
        {"#appdata#", [] { return shellFolder("AppData"); }},
        {"#desktop#", [] { return shellFolder("Desktop"); }},
        {"#personal#", [] { return shellFolder("Personal"); }},
        {"#startup#", [] { return shellFolder("Startup"); }},
        {"#fonts#", [] { return shellFolder("Fonts"); }},
        {"#history#", [] { return shellFolder("History"); }},
        {"#recent#", [] { return shellFolder("Recent"); }},
        {"#startmenu#", [] { return shellFolder("Start Menu"); }},
        {"#favorites#", [] { return shellFolder("Favorites"); }},
        {"#cache#", [] { return shellFolder("Cache"); }},
        {"#cookies#", [] { return shellFolder("Cookies"); }},
        {"#mymusic#", [] { return shellFolder("My Music"); }},
        {"#mypictures#", [] { return shellFolder("My Pictures"); }},
        {"#myvideo#", [] { return shellFolder("My Video"); }},
        {"#programs#", [] { return shellFolder("Programs"); }},
        {"#sendto#", [] { return shellFolder("SendTo"); }},
        {"#templates#", [] { return shellFolder("Templates"); }},
        {"#sysdrive#", systemDrive},
        {"#sd#", systemDrive},
        {"#user#", [] { return GetCurrentUserName(); }},
        {"#computer#", [] { return GetMachineName(); }},
        // One GUID for every occurrence.
        {"#GUID#", [] { return CreateGuidText(); }},
        {"#stamp#", stamp},
        {"#datetime#", [&formats, now] { return formats.DateTimeText(now); }},
        {"#time#", [&formats, now] { return formats.TimeText(now); }},
        {"#date#", [&formats, now] { return formats.DateText(now); }},
        {"#day#", [day] { return day; }},
        {"#month#", [month] { return month; }},
        {"#year#", [year] { return year; }},
        {"#daymonthyear#", [=] { return day + month + year; }},
        // Year, month, day: the order its name promises, and one that sorts.
        {"#yearmonthday#", [=] { return year + month + day; }},
        {"#hour#", [hour] { return hour; }},
        {"#hourmin#", [=] { return hour + minute; }},
        {"#hourminute#", [=] { return hour + minute; }},
        {"#minute#", [minute] { return minute; }},
        {"#second#", [&local] { return twoDigits(local.second); }},
        {"#dayofweek#", [&formats, now] { return formats.DayName(now); }},
        {"#comma#", [] { return std::string(","); }},
        {"#semicolon#", [] { return std::string(";"); }},
        {"#at#", [] { return std::string("@"); }},
        {"#perc#", [] { return std::string("%"); }},
    };
}

constexpr std::string_view kInclude = "#INCLUDE=";

// The file name of an include tag: after its first "=", without "#", double and
// single quotes, trimmed after each step; separators of either kind become ours.
std::string includeName(std::string_view tag) {
    std::string name(tag.substr(tag.find('=') + 1));
    for (const char *quote : {"#", "\"", "'"}) {
        std::string unquoted;
        for (const char c : name) {
            if (c != *quote)
                unquoted += c;
        }
        name = Trimmed(unquoted);
    }
    for (char &c : name) {
        if (c == '/' || c == '\\')
            c = PathSeparator;
    }
    return name;
}

class Includer {
public:
    Includer(const MojoEnvironment &environment, const IncludeLimits &limits)
        : m_environment(environment)
        , m_limits(limits) { }

    std::string Expand(std::string_view text, int depth) {
        std::string result;
        size_t pos = 0;
        while (true) {
            const size_t start = FindText(text, kInclude, pos);
            if (start == std::string_view::npos) {
                result.append(text.substr(pos));
                return result;
            }
            result.append(text.substr(pos, start - pos));
            const size_t end = text.find('#', start + 1);
            if (end == std::string_view::npos) {
                // No closing "#": the marker goes, the rest stays as text.
                result.append(text.substr(start + kInclude.size()));
                return result;
            }
            const std::string_view tag = text.substr(start, end - start + 1);
            pos = end + 1;
            if (depth >= m_limits.depth || m_count >= m_limits.total) {
                result.append(tag);
                continue;
            }
            m_environment.processEvents();
            const Included &included = fileContent(includeName(tag));
            if (included.missing)
                continue; // a missing file removes its tag
            const std::string *content = included.text ? &*included.text : nullptr;
            if (!content || m_bytes + content->size() > m_limits.bytes) {
                result.append(tag); // too large: left as written
                continue;
            }
            ++m_count;
            m_bytes += content->size();
            result.append(Expand(*content, depth + 1));
        }
    }

private:
    // A file to include: missing, too large to take (no text), or its lines,
    // each followed by CR LF, the whole trimmed.
    struct Included {
        bool missing = false;
        std::optional<std::string> text;
    };

    // Read once per expansion.
    const Included &fileContent(const std::string &name) {
        static const Included kMissing {true, std::nullopt};
        if (name.empty())
            return kMissing;
        std::error_code error;
        const std::string path = std::filesystem::absolute(name, error).lexically_normal().string();
        auto cached = m_files.find(path);
        if (cached == m_files.end())
            cached = m_files.emplace(path, readInclude(path, m_limits.bytes)).first;
        return cached->second;
    }

    // A file larger than what an expansion may bring in is not read at all, and
    // one that grows while it is read is read only up to that size.
    static Included readInclude(const std::string &path, size_t maxBytes) {
        struct stat info { };
        if (!FileExists(path) || ::stat(path.c_str(), &info) != 0)
            return {true, std::nullopt};
        if (static_cast<uint64_t>(info.st_size) > maxBytes)
            return {};
        const auto file = MappedFile::Open(path);
        if (!file)
            return {true, std::nullopt};
        std::string_view bytes = file->Bytes().substr(0, maxBytes);
        bytes = SkipByteOrderMarks(bytes); // UTF-8 is assumed; its byte-order marks are no text
        return {false, Trimmed(JoinLines(TextLines(bytes)))};
    }

    const MojoEnvironment &m_environment;
    const IncludeLimits &m_limits;
    std::map<std::string, Included> m_files;
    int m_count = 0;
    size_t m_bytes = 0;
};

} // namespace

std::string ExpandMojoTags(std::string_view text, const MojoEnvironment &environment,
                           const IncludeLimits &limits) {
    if (text.find('#') == std::string_view::npos)
        return std::string(text);

    const LocalTime local = ToLocalTime(environment.now);
    std::string result(text);
    for (const BuiltInTag &tag : builtInTags(environment, local)) {
        if (ContainsAnyCase(result, tag.tag))
            result = ReplaceAllText(result, tag.tag, tag.value());
    }

    // Included files are found relative to the library's folder, which becomes
    // the current folder and stays so.
    const std::string folder = ExtractFilePath(environment.libraryFileName);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) {
        // A folder that is gone leaves the current folder as it was.
    }
    if (!ContainsText(result, kInclude))
        return result;
    Includer includer(environment, limits);
    return includer.Expand(result, 0);
}

} // namespace fern
