/*
 * Keeps one library's journal file. Open takes an exclusive lock on a file beside the journal and
 * loads the records belonging to that library. RecordEntry and RecordDeletion append a record and
 * fsync it before returning. SavedUpTo drops the records a completed save holds, then rewrites or
 * removes the file. Replay applies the loaded records to the entry table. Each record is a header
 * of kind, payload length and checksum, then the payload. When m_records is empty, the next append
 * starts the file anew.
 */
#include "library/change_journal.h"

#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/mapped_file.h"
#include "util/paths.h"
#include "util/system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <unordered_map>

namespace fern {
namespace {

// FNV-1a: enough to tell a record cut short or torn from a whole one.
uint64_t checksum(std::string_view bytes) {
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string hex(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

ChangeJournal::~ChangeJournal() = default;

std::string ChangeJournal::PathFor(const std::string &libraryFile) {
    // The file name is a hash of the full path, so two paths may share it; the leading 'L' record
    // tells their journals apart.
    return GetStateFolder() + "journal" + PathSeparator + hex(checksum(libraryFile)) + ".journal";
}

std::string ChangeJournal::encode(const Record &record) {
    // "E 123 0123456789abcdef\n" and the payload: kind, length, checksum.
    return std::string(1, record.kind) + " " + std::to_string(record.payload.size()) + " "
        + hex(checksum(record.payload)) + "\n" + record.payload;
}

bool ChangeJournal::Open(const std::string &libraryFile) {
    // Whatever journal and lock were held go first, so an Open that fails leaves the instance
    // closed.
    Close();
    if (libraryFile.empty())
        return false;
    const std::string path = PathFor(libraryFile);
    if (!ForceDirectories(ExtractFilePath(path)))
        return false;
    UniqueFd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // LOCK_NB makes a lock held by another instance fail at once instead of waiting.
    if (!lock.valid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    m_library = libraryFile;
    m_path = path;
    m_lock = std::move(lock);
    // The first record names the library, so another library whose name shares
    // the journal's file name never takes its changes.
    const auto file = MappedFile::Open(path);
    std::string_view bytes = file ? file->Bytes() : std::string_view();
    bool ours = false;
    while (!bytes.empty()) {
        const size_t headerEnd = bytes.find('\n');
        // A malformed header ends the scan; it and everything after it are ignored, as is a
        // payload whose checksum differs.
        if (headerEnd == std::string_view::npos || headerEnd < 2 || bytes[1] != ' ')
            break;
        const std::string_view header = bytes.substr(0, headerEnd);
        const size_t space = header.find(' ', 2);
        if (space == std::string_view::npos)
            break;
        // The length must parse within 1u << 30 and fit in the bytes left after the header.
        const auto length = ParsePlainNumber(header.substr(2, space - 2), 1u << 30);
        if (!length || bytes.size() - headerEnd - 1 < *length)
            break;
        const std::string_view payload = bytes.substr(headerEnd + 1, *length);
        if (header.substr(space + 1) != hex(checksum(payload)))
            break;
        const char kind = header[0];
        // Each 'L' record decides whether the records after it are kept.
        if (kind == 'L')
            ours = payload == libraryFile;
        else if (ours && (kind == 'E' || kind == 'D'))
            m_records.push_back({kind, std::string(payload), 0});
        bytes.remove_prefix(headerEnd + 1 + *length);
    }
    // When the last 'L' read names another library, nothing is kept, and the next append truncates
    // the file.
    if (!ours)
        m_records.clear();
    return true;
}

void ChangeJournal::Close() {
    m_lock.reset();
    m_library.clear();
    m_path.clear();
    m_records.clear();
}

void ChangeJournal::appendAndSync(const Record &record) {
    // A journal that starts anew names its library first; otherwise the record
    // goes after what the file holds.
    const bool fresh = m_records.empty();
    const std::string bytes
        = (fresh ? encode({'L', m_library, 0}) : std::string()) + encode(record);
    UniqueFd fd(::open(m_path.c_str(),
                       O_WRONLY | O_CREAT | O_CLOEXEC | (fresh ? O_TRUNC : O_APPEND), 0600));
    auto fail = [this](const char *step) {
        throw IoError(m_path, std::string(step) + " the journal of changes: " + ErrnoText(errno));
    };
    if (!fd.valid())
        fail("cannot open");
    for (size_t written = 0; written < bytes.size();) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        // An interrupted write is retried, and a partial one continues where it stopped; a
        // zero-byte write counts as failure, so the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("cannot write");
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd.get()) != 0)
        fail("cannot flush");
    if (fresh) {
        // The new file's name must reach the disk as well.
        const UniqueFd folder(::open(ExtractFilePath(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.valid())
            ::fsync(folder.get());
    }
    // Reached only when every step succeeded; after an IoError, m_records is unchanged.
    m_records.push_back(record);
}

void ChangeJournal::RecordEntry(const ClipEntry &entry, uint64_t generation) {
    if (IsOpen())
        appendAndSync({'E', EntrySectionText(entry), generation});
}

void ChangeJournal::RecordDeletion(std::string_view guid, uint64_t generation) {
    if (IsOpen())
        appendAndSync({'D', std::string(guid), generation});
}

void ChangeJournal::SavedUpTo(uint64_t generation) {
    if (!IsOpen() || m_records.empty())
        return;
    // Example: records of generations 4, 5 and 7 with SavedUpTo(5) leave only 7. Loaded records
    // that Replay did not apply keep generation 0 and go at the first save.
    std::erase_if(m_records, [generation](const Record &r) { return r.generation <= generation; });
    if (m_records.empty()) {
        ::unlink(m_path.c_str());
        return;
    }
    // Changes made while the save was under way stay, in a file replaced whole.
    std::string bytes = encode({'L', m_library, 0});
    for (const Record &record : m_records)
        bytes += encode(record);
    AtomicFile::WriteAll(m_path, bytes);
}

int ChangeJournal::Replay(EntryTable &table, std::vector<std::string> &deleted) {
    // Nearly always empty: the index of a large table is not worth building then.
    if (m_records.empty())
        return 0;
    // Keys are GUIDs in ASCII upper case, so matching ignores case.
    std::unordered_map<std::string, int> slots;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (table[slot].InUse())
            slots.emplace(AsciiUpperCase(table[slot].GUID()), slot);
    }
    int applied = 0;
    for (Record &record : m_records) {
        std::string guid = record.payload;
        if (record.kind == 'E') {
            const IniStore section = IniStore::FromBytes(record.payload);
            const StringList names = section.SectionNames();
            if (names.empty())
                continue;
            // An entry record's GUID is its first section's name; a record with no section is
            // skipped.
            guid = names.front();
        }
        const auto found = slots.find(AsciiUpperCase(guid));
        if (record.kind == 'D') {
            if (found == slots.end())
                continue;
            deleted.push_back(guid);
            table.Edit(found->second).Empty();
            // With the GUID gone, a later entry record for it takes a free slot.
            slots.erase(found);
        } else {
            // A GUID not in the table takes a free slot. With no free slot (a negative slot) or an
            // unreadable section, the record is skipped and not counted.
            const int slot = found != slots.end() ? found->second : table.FindFreeSlot();
            ClipEntry entry;
            if (slot < 0 || !ReadEntrySection(IniStore::FromBytes(record.payload), guid, entry))
                continue;
            table.Edit(slot) = entry;
            slots[AsciiUpperCase(guid)] = slot;
        }
        // The table's generation after the change, so the save that holds it drops the record.
        record.generation = table.Generation();
        ++applied;
    }
    return applied;
}

} // namespace fern
