#include "library/ini_store.h"

#include "util/io_error.h"

#include "library/ini_document.h"
#include "util/atomic_file.h"
#include "util/mapped_file.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace fern {

namespace {
// Bytes of a large file read or written between two releases of their memory.
constexpr size_t kReleaseStep = 4u << 20;
// Runs of unchanged bytes at least this long are copied from file to file.
constexpr size_t kCopyInSystemBytes = 64u << 10;
} // namespace
namespace {

// A single-line text must not carry a line break, or it would split into two
// lines on the next read: each break (CR LF, CR or LF) becomes one blank.
std::string_view singleLine(std::string_view text, std::string &scratch) {
    if (!HasLineBreak(text))
        return text;
    scratch = SingleLineText(text);
    return scratch;
}

// The names of one call, made single-line.
struct Names {
    Names(std::string_view sectionName, std::string_view keyName = {})
        : section(singleLine(sectionName, sectionScratch))
        , key(singleLine(keyName, keyScratch)) { }
    std::string sectionScratch;
    std::string keyScratch;
    std::string_view section;
    std::string_view key;
};

} // namespace

struct IniStore::Data {
    std::string fileName;
    bool changed = false;
    MappedFile file; // the document's lines are views of these bytes
    std::optional<FileIdentity> written;
    std::optional<std::optional<FileIdentity>> expected;
    IniDocument document;
    // Bytes of a large file read section by section since its pages last went back.
    mutable size_t visited = 0;
};

IniStore::IniStore()
    : d(std::make_unique<Data>()) { }

IniStore::IniStore(std::string fileName)
    : d(std::make_unique<Data>()) {
    d->fileName = std::move(fileName);
    if (d->fileName.empty())
        return;
    if (auto file = MappedFile::Open(d->fileName)) {
        d->file = std::move(*file);
        // A large file is not held whole in memory while it is parsed: its bytes
        // come back from the file when a section is read.
        const auto release = [this](size_t at) { d->file.ReleaseBefore(at); };
        const FunctionRef<void(size_t)> passed(release);
        const bool large = d->file.Bytes().size() > kReleaseStep * 4;
        d->document.Parse(d->file.Bytes(), large ? &passed : nullptr);
    }
}

IniStore IniStore::FromBytes(std::string_view bytes) {
    IniStore store;
    store.d->file = MappedFile::FromBytes(bytes);
    store.d->document.Parse(store.d->file.Bytes());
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
    const Names names(section, key);
    return d->document.Value(names.section, names.key);
}

std::string IniStore::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const {
    const auto value = ValueView(section, key);
    return std::string(value ? *value : defaultValue);
}

void IniStore::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    const Names names(section, key);
    std::string scratch;
    if (d->document.Write(names.section, names.key, singleLine(value, scratch)))
        d->changed = true;
}

void IniStore::WriteStrings(std::string_view section, const KeyValues &values) {
    const Names names(section);
    const bool hasBreaks = std::any_of(values.begin(), values.end(), [](const auto &pair) {
        return HasLineBreak(pair.first)
            || HasLineBreak(pair.second);
    });
    if (!hasBreaks) {
        if (d->document.WriteAll(names.section, values))
            d->changed = true;
        return;
    }
    for (const auto &[key, value] : values)
        WriteString(section, key, value);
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

bool IniStore::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniStore::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

void IniStore::ReadSectionLines(std::string_view section, StringList &lines) const {
    const Names names(section);
    d->document.VisitLines(names.section,
                           [&lines](std::string_view line) { lines.emplace_back(line); });
}

void IniStore::EraseSection(std::string_view section) {
    const Names names(section);
    if (d->document.EraseSection(names.section))
        d->changed = true;
}

void IniStore::DeleteKey(std::string_view section, std::string_view key) {
    const Names names(section, key);
    if (d->document.DeleteKey(names.section, names.key))
        d->changed = true;
}

void IniStore::CheckWhole() const {
    if (Damaged())
        throw IoError(d->fileName, kChangedWhileRead);
}


void IniStore::ExpectFile(std::optional<FileIdentity> version) {
    d->expected = version;
}

void IniStore::Flush() {
    const bool write = d->changed && !d->fileName.empty();
    d->changed = false;
    if (!write)
        return;
    AtomicFile file(d->fileName);
    if (d->expected)
        file.ExpectTarget(*d->expected);
    file.open();
    // The old file's bytes are written out in file order: what is behind the
    // writer goes back to the system as it goes, so a save of a large library
    // does not hold the whole old file in memory beside the table.
    const std::string_view source = d->file.Bytes();
    const auto inSource = [&source](std::string_view piece) {
        return piece.data() >= source.data() && piece.data() < source.data() + source.size();
    };
    size_t released = 0;
    // Pieces that follow each other in the old file go out as one run, copied
    // from file to file inside the system where it can: a save of one changed
    // entry then never brings the unchanged megabytes through this program.
    std::string_view run;
    const auto writeRun = [&] {
        if (run.empty())
            return;
        const auto offset = static_cast<size_t>(run.data() - source.data());
        // A line at a time is cheaper through memory than a system call each.
        if (d->file.Descriptor() >= 0 && run.size() >= kCopyInSystemBytes)
            file.copyFrom(d->file.Descriptor(), offset, run.size(), d->fileName);
        else
            file.write(run);
        // Read here or only looked at for their layout, the bytes passed go back.
        if (offset + run.size() > released + kReleaseStep) {
            released = offset + run.size();
            d->file.ReleaseBefore(released);
        }
        run = {};
    };
    d->document.WriteLayout([&](std::string_view piece) {
        if (!inSource(piece)) {
            writeRun();
            file.write(piece);
        } else if (!run.empty() && run.data() + run.size() == piece.data()) {
            run = std::string_view(run.data(), run.size() + piece.size());
            if (run.size() >= kReleaseStep)
                writeRun();
        } else {
            writeRun();
            run = piece;
        }
    });
    writeRun();
    // Zeros where another program cut the file short must not become the file.
    if (Damaged())
        throw IoError(d->fileName, std::string(kChangedWhileRead) + "; nothing was written");
    file.commit();
    d->written = file.Committed();
}

void IniStore::ReplaceCountedList(std::string_view section,
                                  std::span<const std::string_view> list) {
    const Names names(section);
    const bool hasBreaks = std::any_of(list.begin(), list.end(),
                                       [](std::string_view item) { return HasLineBreak(item); });
    if (!hasBreaks) {
        if (d->document.ReplaceCountedList(names.section, list))
            d->changed = true;
        return;
    }
    StringList singleLines;
    singleLines.reserve(list.size());
    std::string scratch;
    for (const std::string_view item : list)
        singleLines.emplace_back(singleLine(item, scratch));
    const std::vector<std::string_view> views(singleLines.begin(), singleLines.end());
    if (d->document.ReplaceCountedList(names.section, views))
        d->changed = true;
}

bool IniStore::SectionExists(std::string_view section) const {
    const Names names(section);
    return d->document.SectionExists(names.section);
}

size_t IniStore::LineCount(std::string_view section) const {
    const Names names(section);
    return d->document.LineCount(names.section);
}

bool IniStore::VisitSectionLines(std::string_view section,
                                 FunctionRef<void(std::string_view)> visit) const {
    const Names names(section);
    if (d->file.Bytes().size() <= kReleaseStep * 4)
        return d->document.VisitLines(names.section, visit);
    // A reader of every section (a load, a merge) does not hold the whole file in
    // memory beside what it builds from it: the pages go back every few megabytes.
    size_t bytes = 0;
    const bool found = d->document.VisitLines(names.section, [&](std::string_view line) {
        bytes += line.size();
        visit(line);
    });
    d->visited += bytes;
    if (d->visited > kReleaseStep) {
        d->visited = 0;
        ReleaseMemory();
    }
    return found;
}

std::optional<std::string_view> IniStore::SectionBytes(std::string_view section) const {
    const Names names(section);
    return d->document.RawBytes(names.section);
}

StringList IniStore::SectionNames() const {
    return d->document.SectionNames();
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

std::optional<FileIdentity> IniStore::WrittenIdentity() const {
    return d->written;
}

bool IniStore::Damaged() const {
    return d->file.Damaged();
}

std::string_view IniStore::SourceBytes() const {
    return d->file.Bytes();
}

void IniStore::ReleaseMemory() const {
    d->file.ReleaseBefore(d->file.Bytes().size());
}

size_t IniStore::ExtraBytes() const {
    return d->document.ExtraBytes();
}

std::string IniStore::ToBytes() const {
    std::string bytes;
    bytes.reserve(d->document.SourceSize() + 1024);
    d->document.WriteLayout([&bytes](std::string_view piece) { bytes.append(piece); });
    return bytes;
}

} // namespace fern
