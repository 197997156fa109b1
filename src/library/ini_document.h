#pragma once

// The INI store's text in memory: sections in file order with their raw lines.
// Parsing only finds the section headers; a section's lines stay unsplit bytes of
// the file until the section is looked into line by line or written, so opening a
// large file costs little more than one scan for headers. Section names have a
// hash index; large sections get a key index when first searched. Every line
// handed out is a view that stays valid for the document's life (rewritten lines
// get new storage), but for the lines of a counted list that is alone in its
// section: ReplaceCountedList writes it anew as one block and frees the last.

#include "util/case_index.h"
#include "util/function_ref.h"
#include "util/text.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class IniDocument {
public:
    IniDocument();
    ~IniDocument();
    IniDocument(IniDocument &&) noexcept;
    IniDocument &operator=(IniDocument &&) noexcept;

    // Reads the sections of text, which must outlive the document. Lines before
    // the first header are dropped; a later section of a name already seen is
    // dropped with all its lines.
    // passed, when given, hears now and then how far the parse has read: the
    // bytes before that offset are not read again by the parse.
    void Parse(std::string_view text, const FunctionRef<void(size_t)> *passed = nullptr);

    // Every "Changed" result below tells whether the text now differs.
    std::optional<std::string_view> Value(std::string_view section, std::string_view key);
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    using KeyValues = std::vector<std::pair<std::string_view, std::string_view>>;
    // Writes each pair in order; a section that already holds them all is not touched.
    bool WriteAll(std::string_view section, const KeyValues &values);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);
    // Sets "Count" and the items "1" to N, removing the old items; see WriteCountedList.
    // A section that holds the list alone gets it as one block in the written
    // layout; views of its earlier lines are then gone.
    bool ReplaceCountedList(std::string_view section, std::span<const std::string_view> list);

    bool SectionExists(std::string_view section) const;
    // Calls visit(line) for each raw line; false when the section is missing.
    bool VisitLines(std::string_view section, FunctionRef<void(std::string_view)> visit);
    size_t LineCount(std::string_view section);
    // A section's lines as the unsplit bytes of the text, or nothing when it is
    // missing or has been split or changed.
    std::optional<std::string_view> RawBytes(std::string_view section);
    // The raw lines of a section, or nothing when it is missing.
    std::vector<std::string_view> Lines(std::string_view section);
    // Sections that hold at least one line, in file order.
    StringList SectionNames() const;

    // Feeds out(piece) the whole text in the written layout: each section with
    // lines as "[name]", its lines and an empty line, every line ended by CR LF.
    void WriteLayout(FunctionRef<void(std::string_view)> out) const;
    size_t SourceSize() const { return m_sourceSize; }
    // Bytes held for rewritten lines and new names, beyond the source's.
    size_t ExtraBytes() const;

private:
    struct Line;
    struct Section;
    class Arena;

    uint32_t findSection(std::string_view name) const;
    uint32_t addSection(std::string_view name);
    Section &writableSection(std::string_view name);
    void materialize(Section &section);
    uint32_t findLine(Section &section, std::string_view key);
    void buildKeyIndex(Section &section);
    void appendLine(Section &section, std::string_view text);
    void deleteLine(Section &section, uint32_t position);
    void compactIfSparse(Section &section);
    bool sectionHasLines(const Section &section) const;
    std::optional<std::string_view> rawLine(const Section &section, std::string_view key) const;
    bool holdsAll(const Section &section, const KeyValues &values) const;
    static bool isLine(std::string_view line, std::string_view key, std::string_view value);
    void forEachLine(const Section &section, FunctionRef<void(std::string_view)> fn) const;

    std::vector<Section> m_sections;
    CaseIndex m_index;
    mutable uint32_t m_lastSection = CaseIndex::npos;
    std::unique_ptr<Arena> m_arena;
    size_t m_sourceSize = 0;
    std::string m_scratch;
};

} // namespace fern
