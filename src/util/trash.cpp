/*
 * Moves a file into a trash laid out as the freedesktop trash: first the home trash under the data
 * home folder, and, when rename reports that the file is on another device, a ".Trash-UID" folder
 * at the top of the file's mount. For each trash folder, moveInto makes the files and info folders
 * and claims a free ".trashinfo" note with O_EXCL. It then writes the escaped path and local
 * deletion time into the note and renames the file beside it. The note is deleted again when its
 * write or the rename fails. topFolder finds the mount's top by walking parents until the device
 * changes.
 */
#include "util/trash.h"

#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"
#include "util/unique_fd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace fern {
namespace {

// The path as the trash note spells it: bytes outside the unreserved set as %XX.
std::string escapedPath(const std::string &path) {
    // Each escaped byte becomes two hex digits, high nibble first: a space (0x20) gives c >> 4 = 2
    // and c & 15 = 0, so "%20".
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += {'%', hex[c >> 4], hex[c & 15]};
    }
    return out;
}

// Local time as year-month-dayThour:minute:second with no zone, 19 characters, well inside the
// 32-byte buffer.
std::string localStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &local);
    return stamp;
}

// An existing entry counts as success; errno is only read after mkdir failed, since || stops at a
// success. Mode 0700 leaves the folder to its owner.
bool makeFolder(const std::string &path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The mount's top folder: the highest parent on the same device.
std::string topFolder(const std::string &path, dev_t device) {
    // Climbs while the parent is on the same device: for "/media/usb/docs/a.txt" with /media/usb a
    // separate mount, "/media/usb/docs" and "/media/usb" pass, "/media" differs, and "/media/usb"
    // is returned. A parent that cannot be stat'ed also stops the climb.
    std::string top = path;
    for (;;) {
        const size_t slash = top.find_last_of('/');
        if (slash == std::string::npos || top == "/")
            return top;
        // The parent of "/x" is "/", not the empty string.
        const std::string parent = slash == 0 ? "/" : top.substr(0, slash);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0 || info.st_dev != device)
            return top;
        top = parent;
    }
}

// Into one trash folder: the note is claimed first (O_EXCL), so two programs
// never take the same name, then the file goes. False when the folder is on
// another file system.
bool moveInto(const std::string &trash, const std::string &full, std::string &trashed) {
    if (!makeFolder(trash) || !makeFolder(trash + "/files") || !makeFolder(trash + "/info"))
        throw IoError(trash, ErrnoText(errno));
    const std::string name = ExtractFileName(full);
    const std::string extension = ExtractFileExt(name);
    const std::string stem = name.substr(0, name.size() - extension.size());
    // Names tried are the file's own, then stem, space, number and extension: with ".txt" as
    // extension, "notes.txt", "notes 2.txt", up to "notes 9999.txt".
    for (int n = 1; n < 10000; ++n) {
        const std::string candidate
            = n == 1 ? name : stem + " " + std::to_string(n) + extension;
        const std::string note = trash + "/info/" + candidate + ".trashinfo";
        // O_EXCL fails with EEXIST when any note already holds this name, so the name is skipped
        // rather than overwritten.
        UniqueFd fd(::open(note.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        if (!fd.valid()) {
            if (errno == EEXIST)
                continue;
            throw IoError(note, ErrnoText(errno));
        }
        const std::string text = "[Trash Info]\nPath=" + escapedPath(full)
            + "\nDeletionDate=" + localStamp() + "\n";
        if (::write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            // errno is saved before unlink, which may change it.
            const int error = errno;
            ::unlink(note.c_str());
            throw IoError(note, ErrnoText(error));
        }
        const std::string target = trash + "/files/" + candidate;
        // The file is moved only after its note exists, so a note never lacks its claim on the
        // name. EXDEV means another file system: the note is removed and false tells the caller to
        // try another trash.
        if (::rename(full.c_str(), target.c_str()) == 0) {
            trashed = target;
            return true;
        }
        const int error = errno;
        ::unlink(note.c_str());
        if (error == EXDEV)
            return false;
        throw IoError(full, ErrnoText(error));
    }
    // Reached only when all 9999 names already have notes.
    throw IoError(trash, "the trash holds too many files of this name");
}

} // namespace

std::string MoveToTrash(const std::string &fileName) {
    const std::string full = FullPath(fileName);
    struct stat info {};
    // lstat, so a symbolic link is itself trashed and its own device decides the mount; a missing
    // file throws before any folder is made.
    if (::lstat(full.c_str(), &info) != 0)
        throw IoError(full, ErrnoText(errno));
    std::string trashed;
    const std::string dataHome = GetDataHomeFolder();
    std::error_code ignored; // a folder that cannot be made is reported below
    // A failure here surfaces as an IoError from makeFolder inside moveInto.
    std::filesystem::create_directories(dataHome, ignored);
    if (moveInto(dataHome + "/Trash", full, trashed))
        return trashed;
    // Only reached when the home trash lies on another file system than the file.
    const std::string top = topFolder(full, info.st_dev);
    // At the root the prefix is dropped so the folder is "/.Trash-UID", not "//.Trash-UID".
    if (moveInto((top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid()), full, trashed))
        return trashed;
    throw IoError(full, "no trash on this file system takes it; it was left where it is");
}

} // namespace fern
