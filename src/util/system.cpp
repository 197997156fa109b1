/*
 * Gives the shell its view of a POSIX host: folders resolved from XDG variables and
 * user-dirs.dirs, GUID text, boot time, user and machine names, and programs started without a
 * shell. Folder lookups read the environment on each call and keep no state. spawn is the only way
 * programs start: RunProgram uses it detached, and RunAndWait as a child it waits for, which
 * OpenWithAssociatedApplication uses to run xdg-open.
 */
#include "util/system.h"

#include "util/seeded_hash.h"

#include "util/io_error.h"
#include "util/paths.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace fern {
namespace {

std::string environment(const char *name) {
    const char *value = std::getenv(name);
    // An unset variable and an empty one both give the empty string.
    return value ? std::string(value) : std::string();
}

std::string homeFolder() {
    std::string home = environment("HOME");
    if (home.empty()) {
        // Without HOME, the password entry of the effective user is asked. The result is empty
        // when neither has a folder.
        if (const passwd *entry = ::getpwuid(::geteuid()))
            home = entry->pw_dir ? entry->pw_dir : "";
    }
    return home;
}

std::string withoutTrailingSeparators(std::string path) {
    // A lone "/" is kept: "/tmp//" becomes "/tmp", and "/" stays "/".
    while (path.size() > 1 && path.back() == PathSeparator)
        path.pop_back();
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback.
std::string xdgBase(const char *variable, const char *fallbackUnderHome) {
    const std::string value = environment(variable);
    // A relative value is ignored: XDG_DATA_HOME="data" falls back to the home folder plus
    // "/.local/share", or to the empty string when there is no home folder.
    if (!value.empty() && value.front() == '/')
        return value;
    const std::string home = homeFolder();
    return home.empty() ? std::string() : home + "/" + fallbackUnderHome;
}

} // namespace

std::string GetDataHomeFolder() {
    return xdgBase("XDG_DATA_HOME", ".local/share");
}

std::string GetStateFolder() {
    return xdgBase("XDG_STATE_HOME", ".local/state") + "/fernNest/";
}

namespace {

// A folder of user-dirs.dirs ("XDG_DOCUMENTS_DIR" ...), as xdg-user-dir finds it:
// unset gives the home folder, or "~/Desktop" for the desktop.
std::string xdgUserDir(std::string_view key) {
    const std::string home = homeFolder();
    std::ifstream file(xdgBase("XDG_CONFIG_HOME", ".config") + "/user-dirs.dirs");
    std::string line;
    while (std::getline(file, line)) {
        std::string_view text = TrimView(line);
        if (text.empty() || text.front() == '#' || text.substr(0, key.size()) != key)
            continue;
        text.remove_prefix(key.size());
        text = TrimView(text);
        // Requiring "=" right after the key rejects longer keys that only start with it.
        if (text.empty() || text.front() != '=')
            continue;
        text = TrimView(text.substr(1));
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        // XDG_MUSIC_DIR="$HOME/Music" gives the home folder plus "/Music". Values neither under
        // $HOME nor absolute are skipped, and the first usable line wins.
        if (text.substr(0, 5) == "$HOME")
            return home + std::string(text.substr(5));
        if (!text.empty() && text.front() == '/')
            return std::string(text);
    }
    // This is also reached when the file cannot be opened, because getline then fails at once.
    if (home.empty())
        return {};
    return key == "XDG_DESKTOP_DIR" ? home + "/Desktop" : home;
}

// Each known name maps to an XDG folder: "Personal" to the documents folder, "Fonts" to fonts
// under the data home.
std::string shellFolderPath(std::string_view name) {
    if (SameText(name, "AppData"))
        return xdgBase("XDG_CONFIG_HOME", ".config");
    if (SameText(name, "Personal"))
        return xdgUserDir("XDG_DOCUMENTS_DIR");
    if (SameText(name, "Desktop"))
        return xdgUserDir("XDG_DESKTOP_DIR");
    if (SameText(name, "My Music"))
        return xdgUserDir("XDG_MUSIC_DIR");
    if (SameText(name, "My Pictures"))
        return xdgUserDir("XDG_PICTURES_DIR");
    if (SameText(name, "My Video"))
        return xdgUserDir("XDG_VIDEOS_DIR");
    if (SameText(name, "Templates"))
        return xdgUserDir("XDG_TEMPLATES_DIR");
    if (SameText(name, "Cache"))
        return xdgBase("XDG_CACHE_HOME", ".cache");
    if (SameText(name, "Fonts")) {
        const std::string data = xdgBase("XDG_DATA_HOME", ".local/share");
        return data.empty() ? data : data + "/fonts";
    }
    if (SameText(name, "Startup")) {
        const std::string config = xdgBase("XDG_CONFIG_HOME", ".config");
        return config.empty() ? config : config + "/autostart";
    }
    if (SameText(name, "Programs") || SameText(name, "Start Menu")) {
        const std::string data = xdgBase("XDG_DATA_HOME", ".local/share");
        return data.empty() ? data : data + "/applications";
    }
    // Any other name gives the empty string, which GetShellFolder turns into a bare separator.
    return {};
}

// The program's path as execv wants it: searched in PATH when it names no folder.
std::string resolveProgram(const std::string &program) {
    if (program.find('/') != std::string::npos)
        return program;
    const std::string path = environment("PATH");
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos)
            end = path.size();
        // An empty PATH entry stands for the current folder: "/usr/bin::/bin" tries "/usr/bin/x",
        // then "./x", then "/bin/x".
        const std::string folder = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + program;
        // X_OK also holds for folders, so they are passed over.
        if (::access(candidate.c_str(), X_OK) == 0 && !DirectoryExists(candidate))
            return candidate;
        start = end + 1;
    }
    // When nothing is found the name is returned as it is; execv then fails and reports through
    // spawn's pipe.
    return program;
}

} // namespace

namespace {

// "{XXXXXXXX-XXXX-VXXX-YXXX-XXXXXXXXXXXX}" with the version nibble and the
// RFC 4122 variant set.
std::string guidText(std::array<unsigned char, 16> bytes, unsigned char version) {
    // The version goes in the top nibble of byte 6, so 0x40 shows as "4". Byte 8 gets the top bits
    // 10.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | version);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string text = "{";
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 hex digits, 38
        // characters with the braces.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += hex[bytes[i] >> 4];
        text += hex[bytes[i] & 0x0F];
    }
    text += '}';
    return text;
}

} // namespace

std::string CreateGuidText() {
    std::array<unsigned char, 16> bytes {};
    size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        // getrandom may return fewer bytes than asked; the loop goes on from where it stopped, and
        // an interruption by a signal is retried.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            // A kernel without getrandom: the library's own source of randomness,
            // which raises std::runtime_error when it has none.
            std::random_device device;
            for (; filled < bytes.size(); ++filled)
                bytes[filled] = static_cast<unsigned char>(device());
            break;
        }
        filled += static_cast<size_t>(got);
    }
    return guidText(bytes, 0x40);
}

std::string GuidFromName(std::string_view name) {
    // Fixed keys: every machine derives the same GUID from the same name.
    const uint64_t halves[2] = {SipHash13(0x666e4e6573744755ull, 0x4944206e616d6531ull, name),
                                SipHash13(0x666e4e6573744755ull, 0x4944206e616d6532ull, name)};
    std::array<unsigned char, 16> bytes {};
    std::memcpy(bytes.data(), halves, sizeof halves);
    return guidText(bytes, 0x50);
}

uint64_t MillisecondsSinceBoot() {
    timespec since {};
    ::clock_gettime(CLOCK_BOOTTIME, &since);
    // CLOCK_BOOTTIME also counts time spent suspended. 12 s and 345678901 ns give 12345.
    return static_cast<uint64_t>(since.tv_sec) * 1000
        + static_cast<uint64_t>(since.tv_nsec) / 1000000;
}

std::string GetTempDir() {
    std::string folder = environment("TMPDIR");
    if (folder.empty())
        folder = "/tmp";
    // "/var/tmp//" comes back as "/var/tmp/", with one separator at the end.
    return AddTrailingBackslash(withoutTrailingSeparators(folder));
}

std::string GetWindowsDir() {
    return {};
}

std::string GetCurrentUserName() {
    if (const passwd *entry = ::getpwuid(::geteuid()))
        return entry->pw_name ? entry->pw_name : "";
    return {};
}

std::string GetMachineName() {
    std::array<char, 256> name {};
    // Passing one byte less than the zeroed buffer keeps a terminating zero even when the name is
    // cut short.
    if (::gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

std::string GetShellFolder(std::string_view name) {
    const std::string folder = shellFolderPath(name);
    // A name that resolves to no folder gives just the separator.
    if (folder.empty())
        return std::string(1, PathSeparator);
    return withoutTrailingSeparators(folder) + PathSeparator;
}

namespace {

// Starts the program with the arguments (argv[0] included) without a shell.
// Detached: forked twice, so it is not our child and never lingers as a zombie.
// Otherwise our child, with no terminal input or output, whose pid is returned.
// A failed exec comes back through a pipe as an IoError naming the program.
pid_t spawn(const StringList &arguments, bool detached) {
    const std::string &program = arguments.front();
    const std::string path = resolveProgram(program);
    // argv points into the strings of arguments and is built before fork, so the child only reads
    // memory that is already set up.
    std::vector<char *> argv;
    for (const auto &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    int ends[2];
    // O_CLOEXEC is what closes the child's write end at a successful exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw IoError(program, "cannot start: " + ErrnoText(errno));
    UniqueFd reader(ends[0]);
    UniqueFd writer(ends[1]);
    // /dev/null is opened before fork. If that fails, the waited child keeps our standard streams.
    UniqueFd nothing(::open("/dev/null", O_RDWR | O_CLOEXEC));
    // Only async-signal-safe calls happen after fork.
    const pid_t child = ::fork();
    if (child < 0)
        throw IoError(program, "cannot start: " + ErrnoText(errno));
    if (child == 0) {
        // When detached, the first child only forks the grandchild and exits with 0, so the
        // grandchild is no longer our child.
        const pid_t grandchild = detached ? ::fork() : 0;
        if (grandchild == 0) {
            if (!detached && nothing.valid()) {
                ::dup2(nothing.get(), 0);
                ::dup2(nothing.get(), 1);
                ::dup2(nothing.get(), 2);
            }
            ::execv(path.c_str(), argv.data());
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(writer.get(), &error, sizeof error);
            ::_exit(127);
        }
        // A failed second fork is reported the same way, as an errno on the pipe.
        if (grandchild < 0) {
            const int error = errno;
            [[maybe_unused]] ssize_t ignored = ::write(writer.get(), &error, sizeof error);
        }
        ::_exit(0);
    }
    // Our copy of the write end must close, or the read below would never see end of file.
    writer.reset();
    // The pipe closes at the exec: a word read before that is the exec's error.
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(reader.get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    // The detached middle child is reaped here at once. A waited child is reaped here only when
    // its exec failed; otherwise the caller waits on the returned pid.
    if (detached || got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
    if (got == static_cast<ssize_t>(sizeof error))
        throw IoError(program, "cannot start: " + ErrnoText(error));
    return child;
}

} // namespace

void RunProgram(const std::string &program, std::string_view parameters, int showMode) {
    (void)showMode; // the window system decides how a new window first appears
    StringList arguments {program};
    // Each line of parameters becomes one argument after the program, which is argv[0]. The pid is
    // not kept.
    ForEachLineOf(parameters, [&](std::string_view line) { arguments.emplace_back(line); });
    spawn(arguments, true);
}

int RunAndWait(const StringList &arguments) {
    // An empty list or an empty program name is refused before anything forks.
    if (arguments.empty() || arguments.front().empty())
        throw IoError("", "cannot start: no program named");
    const pid_t child = spawn(arguments, false);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    // Returns the exit code, or -1 when the child ended by a signal or waitpid failed.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void OpenWithAssociatedApplication(const std::string &target) {
    // What is opened: a web address (or a mail address) or a file or folder.
    const std::string what = target.find("://") != std::string::npos || target.starts_with("mailto:")
        ? "web and mail addresses"
        : "files and folders";
    int status = 0;
    try {
        // A missing xdg-open comes back from spawn as an IoError, which is rethrown with advice to
        // install it.
        status = RunAndWait({"xdg-open", target});
    } catch (const IoError &) {
        throw IoError(target, "there is no program to open " + what
                                  + " (xdg-open is missing: install xdg-utils)");
    }
    // xdg-open says 3 when it found no tool, 4 when the tool failed.
    if (status == 3)
        throw IoError(target, "this desktop has no program set to open " + what);
    // Any other non-zero status, 4 included, is reported as the program failing.
    if (status != 0)
        throw IoError(target, "the program set to open " + what + " could not open it");
}

std::string ProgramFile() {
    std::error_code error;
    // The link names this program's file; the result is the empty string when the link cannot be
    // read.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

// With glibc, gives freed heap memory back to the system; elsewhere it does nothing.
void ReturnFreeMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

} // namespace fern
