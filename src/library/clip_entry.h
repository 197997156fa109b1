#pragma once

#include "util/lines.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace fern {

// One slot of the library: title, type flag, text lines, category, tags and
// GUID. A slot is in use while its title is not empty. All texts of a slot live
// in one allocation, so 100,000 slots cost little more than their bytes.
class ClipEntry {
public:
    ClipEntry() = default;
    ClipEntry(const ClipEntry &other);
    ClipEntry &operator=(const ClipEntry &other);
    ClipEntry(ClipEntry &&) noexcept = default;
    ClipEntry &operator=(ClipEntry &&) noexcept = default;

    std::string_view Title() const { return part(0); }
    // Stored as the low byte of whatever number the file held; nothing decides by it.
    uint8_t Type() const { return m_type; }
    LinesView Clip() const { return {part(4), m_lineCount}; }
    std::string_view Category() const { return part(1); }
    std::string_view Tags() const { return part(2); }
    std::string_view GUID() const { return part(3); }
    bool InUse() const { return m_sizes[0] != 0; }

    // A hash of the text as one string (kLineBreak after each line), trimmed and ASCII
    // upper-cased: equal texts in that sense have equal keys. Kept until the text
    // changes, so asking whether the library holds a text costs no joining.
    uint64_t TextKey() const;
    static uint64_t TextKeyOf(std::string_view trimmedText);

    // Replaces every field at once.
    void Fill(std::string_view title, uint8_t type, LinesView clip, std::string_view category,
              std::string_view tags, std::string_view guid);
    void SetTitle(std::string_view title);
    void SetType(uint8_t type) { m_type = type; }
    void SetClip(LinesView clip);
    void SetCategory(std::string_view category);
    void SetTags(std::string_view tags);
    void SetGUID(std::string_view guid);
    // Empties the slot: no title, type 0, no lines. Category, tags and GUID stay
    // as leftovers until the slot is filled again.
    void Empty();

private:
    std::string_view part(int index) const;
    // Rebuilds the allocation from the given parts (title, category, tags, GUID, clip).
    void assign(const std::string_view (&parts)[5], uint32_t lineCount);

    std::unique_ptr<char[]> m_data;
    uint32_t m_sizes[5] = {0, 0, 0, 0, 0};
    uint32_t m_lineCount = 0;
    uint8_t m_type = 0;
    mutable bool m_textKeyValid = false;
    mutable uint64_t m_textKey = 0;
};

} // namespace fern
