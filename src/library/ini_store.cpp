#include "library/ini_store.h"

#include "util/atomic_file.h"
#include "util/case_index.h"
#include "util/io_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <unordered_set>
#include <vector>

namespace fern {
namespace {

constexpr uint32_t kNoKey = UINT32_MAX;
// Sections up to this many lines are searched line by line; larger ones get a key index.
constexpr uint32_t kIndexThreshold = 16;
// Files are held with 32-bit line lengths.
constexpr uint64_t kMaxFileSize = UINT32_MAX;

// One raw line. data is null once the line has been deleted.
struct Line {
    const char *data;
    uint32_t size;
    uint32_t keySize; // bytes before the first "=", or kNoKey

    std::string_view text() const { return {data, size}; }
    std::string_view key() const { return {data, keySize}; }
    bool live() const { return data != nullptr; }
    bool hasKey() const { return keySize != kNoKey; }
};

Line makeLine(const char *data, size_t size) {
    const void *equals = std::memchr(data, '=', size);
    const uint32_t keySize = equals
        ? static_cast<uint32_t>(static_cast<const char *>(equals) - data)
        : kNoKey;
    return {data, static_cast<uint32_t>(size), keySize};
}

struct Section {
    const char *name = nullptr;
    uint32_t nameSize = 0;
    // While own is null, the lines are the range [first, first + count) of the
    // shared pool that the file was parsed into; the first append copies them out.
    uint32_t first = 0;
    uint32_t count = 0;
    uint32_t live = 0;
    bool erased = false;
    bool duplicateKeys = false; // only kept up to date while keys exists
    std::unique_ptr<std::vector<Line>> own;
    std::unique_ptr<CaseIndex> keys; // first live line of each key, for large sections

    std::string_view nameView() const { return {name, nameSize}; }
};

// Keeps the bytes of rewritten lines and new names. Append-only, so every view
// handed out stays valid for the store's whole life.
class Arena {
public:
    const char *store(std::string_view text) {
        if (text.size() > kChunk / 4) {
            m_chunks.emplace_back(new char[text.size()]);
            std::memcpy(m_chunks.back().get(), text.data(), text.size());
            return m_chunks.back().get();
        }
        if (m_chunks.empty() || m_left < text.size()) {
            m_current = new char[kChunk];
            m_chunks.emplace_back(m_current);
            m_left = kChunk;
        }
        char *place = m_current + (kChunk - m_left);
        std::memcpy(place, text.data(), text.size());
        m_left -= text.size();
        return place;
    }

private:
    static constexpr size_t kChunk = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_current = nullptr;
    size_t m_left = 0;
};

// A single-line value must not carry a line break, or it would split into two
// lines on the next read: each break (CR LF, CR or LF) becomes one blank.
std::string_view singleLine(std::string_view text, std::string &scratch) {
    if (text.find_first_of("\r\n") == std::string_view::npos)
        return text;
    scratch.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            scratch += ' ';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            scratch += c;
        }
    }
    return scratch;
}

// The number of a counted-list item key: "1", "2", ... in plain decimal, else 0.
int32_t itemNumber(const Line &line) {
    if (!line.live() || !line.hasKey() || line.keySize == 0 || line.keySize > 10
        || line.data[0] == '0')
        return 0;
    int64_t value = 0;
    for (uint32_t i = 0; i < line.keySize; ++i) {
        const char c = line.data[i];
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value <= INT32_MAX ? static_cast<int32_t>(value) : 0;
}

struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

// The whole file, or nothing when it does not exist.
std::optional<FileBytes> readFile(const std::string &fileName) {
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return std::nullopt;
        throw IoError(fileName, "cannot open: " + ErrnoText(error));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer {fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw IoError(fileName, "cannot read: " + ErrnoText(errno));
    if (S_ISDIR(info.st_mode))
        throw IoError(fileName, "it is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        throw IoError(fileName, "it is not a regular file");
    if (static_cast<uint64_t>(info.st_size) >= kMaxFileSize)
        throw IoError(fileName, "the file is too large (4 GB or more)");

    FileBytes bytes;
    size_t capacity = static_cast<size_t>(info.st_size) + 1;
    bytes.data.reset(new char[capacity]);
    while (true) {
        if (bytes.size == capacity) {
            // The file grew while we read it.
            if (capacity >= kMaxFileSize)
                throw IoError(fileName, "the file is too large (4 GB or more)");
            std::unique_ptr<char[]> larger(new char[capacity * 2]);
            std::memcpy(larger.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(larger);
            capacity *= 2;
        }
        const ssize_t got = ::read(fd, bytes.data.get() + bytes.size, capacity - bytes.size);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw IoError(fileName, "cannot read: " + ErrnoText(errno));
        }
        if (got == 0)
            break;
        bytes.size += static_cast<size_t>(got);
    }
    return bytes;
}

} // namespace

struct IniStore::Data {
    std::string fileName;
    bool changed = false;
    FileBytes file;
    std::vector<Line> pool;
    std::vector<Section> sections;
    CaseIndex sectionIndex;
    mutable uint32_t lastSection = CaseIndex::npos;
    Arena arena;

    // --- sections ---

    std::string_view sectionName(uint32_t id) const { return sections[id].nameView(); }

    uint32_t findSection(std::string_view name) const {
        // Runs of operations on one section skip the hash.
        if (lastSection < sections.size() && !sections[lastSection].erased
            && SameText(sections[lastSection].nameView(), name))
            return lastSection;
        const uint32_t id = sectionIndex.Find(name, CaseIndex::Hash(name),
                                              [this](uint32_t i) { return sectionName(i); });
        if (id != CaseIndex::npos)
            lastSection = id;
        return id;
    }

    uint32_t addSection(const char *name, size_t size) {
        const auto id = static_cast<uint32_t>(sections.size());
        Section &section = sections.emplace_back();
        section.name = name;
        section.nameSize = static_cast<uint32_t>(size);
        section.first = static_cast<uint32_t>(pool.size());
        sectionIndex.Insert(id, CaseIndex::Hash({name, size}));
        lastSection = id;
        return id;
    }

    // --- lines ---

    Line *lines(Section &section) {
        return section.own ? section.own->data() : pool.data() + section.first;
    }
    const Line *lines(const Section &section) const {
        return section.own ? section.own->data() : pool.data() + section.first;
    }
    static uint32_t lineCount(const Section &section) {
        return section.own ? static_cast<uint32_t>(section.own->size()) : section.count;
    }

    void buildKeyIndex(Section &section) {
        section.keys = std::make_unique<CaseIndex>();
        section.duplicateKeys = false;
        const Line *all = lines(section);
        const uint32_t count = lineCount(section);
        section.keys->Reserve(section.live);
        for (uint32_t i = 0; i < count; ++i) {
            if (!all[i].live() || !all[i].hasKey())
                continue;
            const std::string_view key = all[i].key();
            const uint32_t hash = CaseIndex::Hash(key);
            if (section.keys->Find(key, hash, [all](uint32_t j) { return all[j].key(); })
                != CaseIndex::npos) {
                section.duplicateKeys = true;
                continue;
            }
            section.keys->Insert(i, hash);
        }
    }

    uint32_t findLine(Section &section, std::string_view key) {
        const Line *all = lines(section);
        const uint32_t count = lineCount(section);
        if (!section.keys && count > kIndexThreshold)
            buildKeyIndex(section);
        if (section.keys) {
            return section.keys->Find(key, CaseIndex::Hash(key),
                                      [all](uint32_t j) { return all[j].key(); });
        }
        for (uint32_t i = 0; i < count; ++i) {
            if (all[i].live() && all[i].keySize == key.size() && SameText(all[i].key(), key))
                return i;
        }
        return CaseIndex::npos;
    }

    void makeOwn(Section &section) {
        if (section.own)
            return;
        section.own = std::make_unique<std::vector<Line>>(pool.begin() + section.first,
                                                          pool.begin() + section.first
                                                              + section.count);
        section.count = 0;
    }

    void appendLine(Section &section, Line line) {
        makeOwn(section);
        const auto position = static_cast<uint32_t>(section.own->size());
        section.own->push_back(line);
        ++section.live;
        if (section.keys && line.hasKey()) {
            const Line *all = section.own->data();
            const uint32_t hash = CaseIndex::Hash(line.key());
            if (section.keys->Find(line.key(), hash, [all](uint32_t j) { return all[j].key(); })
                != CaseIndex::npos)
                section.duplicateKeys = true;
            else
                section.keys->Insert(position, hash);
        }
    }

    void deleteLine(Section &section, uint32_t position) {
        Line *all = lines(section);
        const Line removed = all[position];
        all[position].data = nullptr;
        --section.live;
        if (section.keys && removed.hasKey()) {
            const uint32_t hash = CaseIndex::Hash(removed.key());
            uint32_t next = CaseIndex::npos;
            if (section.duplicateKeys) {
                const uint32_t count = lineCount(section);
                for (uint32_t i = position + 1; i < count; ++i) {
                    if (all[i].live() && all[i].keySize == removed.keySize
                        && SameText(all[i].key(), removed.key())) {
                        next = i;
                        break;
                    }
                }
            }
            if (next != CaseIndex::npos)
                section.keys->Replace(position, hash, next);
            else
                section.keys->Erase(position, hash);
        }
        compactIfSparse(section);
    }

    // Deleted lines are only marked; once they outnumber the live ones the section
    // is packed, so long runs of deletions stay linear overall.
    void compactIfSparse(Section &section) {
        const uint32_t count = lineCount(section);
        const uint32_t dead = count - section.live;
        if (dead <= 32 || dead <= section.live)
            return;
        Line *all = lines(section);
        uint32_t kept = 0;
        for (uint32_t i = 0; i < count; ++i) {
            if (all[i].live())
                all[kept++] = all[i];
        }
        if (section.own)
            section.own->resize(kept);
        else
            section.count = kept;
        section.keys.reset(); // positions moved; rebuilt at the next look-up
    }

    void parse(const char *text, size_t size) {
        size_t pos = 0;
        if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
            pos = 3; // a byte-order mark is not part of the first line
        pool.reserve(size / 48);
        uint32_t current = CaseIndex::npos;
        bool discarding = false;
        const char *nextLf = nullptr;
        const char *nextCr = nullptr;
        size_t lfFrom = 0;
        size_t crFrom = 0;
        while (pos < size) {
            // Cache the next CR and LF so that each memchr covers new ground once.
            if (lfFrom <= pos) {
                nextLf = static_cast<const char *>(std::memchr(text + pos, '\n', size - pos));
                lfFrom = nextLf ? static_cast<size_t>(nextLf - text) + 1 : size + 1;
            }
            if (crFrom <= pos) {
                nextCr = static_cast<const char *>(std::memchr(text + pos, '\r', size - pos));
                crFrom = nextCr ? static_cast<size_t>(nextCr - text) + 1 : size + 1;
            }
            size_t end = size;
            if (nextLf)
                end = static_cast<size_t>(nextLf - text);
            if (nextCr && static_cast<size_t>(nextCr - text) < end)
                end = static_cast<size_t>(nextCr - text);
            const char *line = text + pos;
            const size_t length = end - pos;
            pos = end + 1;
            if (end < size && text[end] == '\r' && pos < size && text[pos] == '\n')
                ++pos;
            if (length == 0)
                continue;
            if (length >= 2 && line[0] == '[' && line[length - 1] == ']') {
                const std::string_view name(line + 1, length - 2);
                // A later section of the same name is dropped with all its lines.
                discarding = findSection(name) != CaseIndex::npos;
                if (!discarding)
                    current = addSection(name.data(), name.size());
                continue;
            }
            if (current == CaseIndex::npos || discarding)
                continue; // before the first header, or in a duplicate section
            pool.push_back(makeLine(line, length));
            ++sections[current].count;
            ++sections[current].live;
        }
        lastSection = sections.empty() ? CaseIndex::npos : 0;
    }

    std::vector<std::string_view> liveLines(uint32_t id) const {
        std::vector<std::string_view> result;
        if (id == CaseIndex::npos)
            return result;
        const Section &section = sections[id];
        const Line *all = lines(section);
        const uint32_t count = lineCount(section);
        result.reserve(section.live);
        for (uint32_t i = 0; i < count; ++i) {
            if (all[i].live())
                result.push_back(all[i].text());
        }
        return result;
    }

    template<typename Out>
    void writeLayout(Out &&out) const {
        for (const Section &section : sections) {
            if (section.erased || section.live == 0)
                continue;
            out("[");
            out(section.nameView());
            out("]\r\n");
            const Line *all = lines(section);
            const uint32_t count = lineCount(section);
            for (uint32_t i = 0; i < count; ++i) {
                if (!all[i].live())
                    continue;
                out(all[i].text());
                out("\r\n");
            }
            out("\r\n");
        }
    }
};

IniStore::IniStore()
    : d(std::make_unique<Data>()) {}

IniStore::IniStore(std::string fileName)
    : d(std::make_unique<Data>()) {
    d->fileName = std::move(fileName);
    if (d->fileName.empty())
        return;
    if (auto bytes = readFile(d->fileName)) {
        d->file = std::move(*bytes);
        d->parse(d->file.data.get(), d->file.size);
    }
}

IniStore IniStore::FromBytes(std::string_view bytes) {
    IniStore store;
    store.d->file.data.reset(new char[bytes.size() + 1]);
    std::memcpy(store.d->file.data.get(), bytes.data(), bytes.size());
    store.d->file.size = bytes.size();
    store.d->parse(store.d->file.data.get(), bytes.size());
    return store;
}

IniStore::~IniStore() {
    // Never write a half-done change while an exception unwinds.
    if (!d || !d->changed || std::uncaught_exceptions() > 0)
        return;
    try {
        Flush();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fernNest: %s\n", error.what());
    }
}

IniStore::IniStore(IniStore &&other) noexcept = default;
IniStore &IniStore::operator=(IniStore &&other) noexcept = default;

std::optional<std::string_view> IniStore::ValueView(std::string_view section,
                                                    std::string_view key) const {
    std::string scratchSection;
    std::string scratchKey;
    section = singleLine(section, scratchSection);
    key = singleLine(key, scratchKey);
    const uint32_t id = d->findSection(section);
    if (id == CaseIndex::npos)
        return std::nullopt;
    Section &found = d->sections[id];
    const uint32_t position = d->findLine(found, key);
    if (position == CaseIndex::npos)
        return std::nullopt;
    const Line &line = d->lines(found)[position];
    return line.text().substr(line.keySize + 1);
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const auto value = ValueView(section, key);
    return std::string(value ? *value : defaultValue);
}

void IniStore::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) {
    std::string scratchSection;
    std::string scratchKey;
    std::string scratchValue;
    section = singleLine(section, scratchSection);
    key = singleLine(key, scratchKey);
    value = singleLine(value, scratchValue);

    std::string text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append("=").append(value);

    uint32_t id = d->findSection(section);
    if (id == CaseIndex::npos)
        id = d->addSection(d->arena.store(section), section.size());
    Section &target = d->sections[id];
    const uint32_t position = d->findLine(target, key);
    if (position == CaseIndex::npos) {
        d->appendLine(target, makeLine(d->arena.store(text), text.size()));
        d->changed = true;
        return;
    }
    Line &line = d->lines(target)[position];
    if (line.text() == text)
        return;
    line = Line {d->arena.store(text), static_cast<uint32_t>(text.size()),
                 static_cast<uint32_t>(key.size())};
    d->changed = true;
}

int32_t IniStore::ReadInteger(std::string_view section, std::string_view key,
                              int32_t defaultValue) const {
    const auto value = ValueView(section, key);
    if (!value)
        return defaultValue;
    return ParseInteger(*value).value_or(defaultValue);
}

void IniStore::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

bool IniStore::ReadBool(std::string_view section, std::string_view key,
                        bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniStore::ReadSectionLines(std::string_view section, StringList &lines) const {
    std::string scratch;
    const uint32_t id = d->findSection(singleLine(section, scratch));
    if (id == CaseIndex::npos)
        return;
    const Section &found = d->sections[id];
    const Line *all = d->lines(found);
    const uint32_t count = Data::lineCount(found);
    lines.reserve(lines.size() + found.live);
    for (uint32_t i = 0; i < count; ++i) {
        if (all[i].live())
            lines.emplace_back(all[i].text());
    }
}

void IniStore::EraseSection(std::string_view section) {
    std::string scratch;
    section = singleLine(section, scratch);
    const uint32_t id = d->findSection(section);
    if (id == CaseIndex::npos)
        return;
    Section &found = d->sections[id];
    d->sectionIndex.Erase(id, CaseIndex::Hash(found.nameView()));
    found.erased = true;
    found.live = 0;
    found.count = 0;
    found.own.reset();
    found.keys.reset();
    d->changed = true;
}

void IniStore::DeleteKey(std::string_view section, std::string_view key) {
    std::string scratchSection;
    std::string scratchKey;
    section = singleLine(section, scratchSection);
    key = singleLine(key, scratchKey);
    const uint32_t id = d->findSection(section);
    if (id == CaseIndex::npos)
        return;
    Section &found = d->sections[id];
    const uint32_t position = d->findLine(found, key);
    if (position == CaseIndex::npos)
        return;
    d->deleteLine(found, position);
    d->changed = true;
}

void IniStore::Flush() {
    const bool write = d->changed && !d->fileName.empty();
    d->changed = false;
    if (!write)
        return;
    AtomicFile file(d->fileName);
    file.open();
    d->writeLayout([&file](std::string_view piece) { file.write(piece); });
    file.commit();
}

void IniStore::ReplaceCountedList(std::string_view sectionName, const StringList &list) {
    std::string scratch;
    sectionName = singleLine(sectionName, scratch);
    const std::vector<std::string_view> before = d->liveLines(d->findSection(sectionName));
    const int32_t oldCount = ReadInteger(sectionName, "Count", 0);
    const auto newCount = static_cast<int32_t>(list.size());
    WriteInteger(sectionName, "Count", newCount);
    const bool alreadyChanged = d->changed;
    Section &section = d->sections[d->findSection(sectionName)];

    // Delete the first line of each item key 1 to the old count, in one pass over
    // the lines present (a damaged count of billions costs nothing). A line that a
    // new item's write would find instead (a second line of a key) sends the items
    // through WriteString, so that it is rewritten in place.
    std::vector<bool> seen(static_cast<size_t>(std::min<int64_t>(oldCount, before.size())) + 1);
    std::unordered_set<int32_t> seenBeyond; // numbers past the vector: damaged lists only
    bool keyOfANewItemRemains = false;
    bool deleted = false;
    Line *all = d->lines(section);
    const uint32_t count = Data::lineCount(section);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t number = itemNumber(all[i]);
        if (number == 0)
            continue;
        bool first = false;
        if (number <= oldCount) {
            if (static_cast<size_t>(number) < seen.size()) {
                first = !seen[static_cast<size_t>(number)];
                seen[static_cast<size_t>(number)] = true;
            } else {
                first = seenBeyond.insert(number).second;
            }
        }
        if (first) {
            all[i].data = nullptr;
            --section.live;
            deleted = true;
        } else if (number <= newCount) {
            keyOfANewItemRemains = true;
        }
    }
    if (deleted) {
        section.keys.reset(); // positions of the first lines changed; rebuilt when needed
        d->changed = true;
        d->compactIfSparse(section);
    }

    if (keyOfANewItemRemains) {
        for (size_t i = 0; i < list.size(); ++i)
            WriteString(sectionName, std::to_string(i + 1), list[i]);
    } else {
        std::string text;
        std::string scratchValue;
        for (size_t i = 0; i < list.size(); ++i) {
            text = std::to_string(i + 1);
            text += '=';
            text += singleLine(list[i], scratchValue);
            d->appendLine(section, makeLine(d->arena.store(text), text.size()));
        }
        if (!list.empty())
            d->changed = true;
    }
    d->compactIfSparse(section);

    if (!alreadyChanged && d->liveLines(d->findSection(sectionName)) == before)
        d->changed = false;
}

bool IniStore::SectionExists(std::string_view section) const {
    std::string scratch;
    return d->findSection(singleLine(section, scratch)) != CaseIndex::npos;
}

size_t IniStore::LineCount(std::string_view section) const {
    std::string scratch;
    const uint32_t id = d->findSection(singleLine(section, scratch));
    return id == CaseIndex::npos ? 0 : d->sections[id].live;
}

bool IniStore::visitLines(std::string_view section, void (*call)(void *, std::string_view),
                          void *visitor) const {
    std::string scratch;
    const uint32_t id = d->findSection(singleLine(section, scratch));
    if (id == CaseIndex::npos)
        return false;
    const Section &found = d->sections[id];
    const Line *all = d->lines(found);
    const uint32_t count = Data::lineCount(found);
    for (uint32_t i = 0; i < count; ++i) {
        if (all[i].live())
            call(visitor, all[i].text());
    }
    return true;
}

StringList IniStore::SectionNames() const {
    StringList names;
    for (const Section &section : d->sections) {
        if (!section.erased && section.live > 0)
            names.emplace_back(section.nameView());
    }
    return names;
}

bool IniStore::Changed() const {
    return d->changed;
}

void IniStore::ClearChanged() {
    d->changed = false;
}

const std::string &IniStore::FileName() const {
    return d->fileName;
}

std::string IniStore::ToBytes() const {
    std::string bytes;
    bytes.reserve(d->file.size + 1024);
    d->writeLayout([&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

} // namespace fern
