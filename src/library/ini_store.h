#pragma once

#include "util/file_identity.h"
#include "util/function_ref.h"
#include "util/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fern {

// The INI store, the only way the program reads and writes its text files.
// Opening reads the whole file into one buffer; reads and writes then work on
// that copy (lines stay views of the buffer until rewritten), and Flush writes
// the whole file back, atomically, only when something changed. Section and key
// names match without regard to ASCII case; every look-up goes through a hash
// index, so it costs the same in a section of ten lines or of a hundred thousand.
class IniStore {
public:
    // Reads the file when it exists; a missing file or an empty name gives an
    // empty store. Raises IoError when the file exists but cannot be read.
    explicit IniStore(std::string fileName);
    // A store over bytes in memory, with no file: it never writes anything.
    static IniStore FromBytes(std::string_view bytes);
    // Releasing flushes; a failure then is reported on stderr, as nobody can catch
    // it. Writers call Flush themselves to see errors.
    ~IniStore();
    IniStore(IniStore &&other) noexcept;
    IniStore &operator=(IniStore &&other) noexcept;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    // WriteString for each pair in order, cheaply when the section already holds them.
    using KeyValues = std::vector<std::pair<std::string_view, std::string_view>>;
    void WriteStrings(std::string_view section, const KeyValues &values);
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;
    void WriteBool(std::string_view section, std::string_view key, bool value);
    // Appends every raw line of the section; the list is not emptied first.
    void ReadSectionLines(std::string_view section, StringList &lines) const;
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view key);
    // Writes the file when something changed and the store has a file name.
    void Flush();
    // Makes Flush write only over this version of the file (see
    // AtomicFile::ExpectTarget); it raises ReplacedMeanwhile otherwise.
    void ExpectFile(std::optional<FileIdentity> version);
    // The work of WriteCountedList (ini_lists.h), done on the section's lines in a
    // few linear passes.
    void ReplaceCountedList(std::string_view section, std::span<const std::string_view> list);

    // The value without a copy; valid for the store's whole life.
    std::optional<std::string_view> ValueView(std::string_view section, std::string_view key) const;
    bool SectionExists(std::string_view section) const;
    // The number of raw lines the section holds; 0 when it is missing.
    size_t LineCount(std::string_view section) const;
    // Calls visit(line) for every raw line of the section, in order, without
    // copies; false when the section is missing. The views stay valid for the
    // store's whole life: rewritten lines get new storage, old bytes are kept.
    bool VisitSectionLines(std::string_view section,
                           FunctionRef<void(std::string_view)> visit) const;
    // The section's lines as unsplit bytes of the file, when it still has them.
    std::optional<std::string_view> SectionBytes(std::string_view section) const;
    // Names of the sections that hold lines, in file order.
    StringList SectionNames() const;
    bool Changed() const;
    // Marks the store unchanged without writing.
    void ClearChanged();
    const std::string &FileName() const;
    // The bytes the store was read from, as they were.
    std::string_view SourceBytes() const;
    // Whether another program cut the file short while it was being read: what
    // was read is not the file, and must be neither used nor written back.
    bool Damaged() const;
    // Raises IoError when the store is Damaged().
    void CheckWhole() const;
    // The identity of the file as the last Flush left it (nothing before one),
    // taken before another program could change it.
    std::optional<FileIdentity> WrittenIdentity() const;
    // The file text that Flush writes.
    std::string ToBytes() const;
    // Gives the memory of the file's bytes back to the system; they come back
    // from the file when read again. For a store kept between uses.
    void ReleaseMemory() const;
    // What the store holds beyond the file's own bytes (rewritten lines, new
    // sections), which it keeps for its whole life.
    size_t ExtraBytes() const;

private:
    IniStore();
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace fern
