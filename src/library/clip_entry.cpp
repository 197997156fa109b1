/*
 * Stores an entry's five text parts (title, category, tags, GUID and the clip's joined lines) back
 * to back in one heap buffer, with one size per part. part() finds a part by summing the sizes
 * before it. Every setter rebuilds the whole buffer through assign(), which also invalidates the
 * cached text key. The type and line count sit beside the buffer.
 */
#include "library/clip_entry.h"

#include "util/seeded_hash.h"

#include <cstring>
#include <string>

namespace fern {

ClipEntry::ClipEntry(const ClipEntry &other)
    : m_type(other.m_type) {
    // Views into the other entry's buffer; assign() copies them into a buffer of this entry's own.
    const std::string_view parts[5]
        = {other.part(0), other.part(1), other.part(2), other.part(3), other.part(4)};
    assign(parts, other.m_lineCount);
}

ClipEntry &ClipEntry::operator=(const ClipEntry &other) {
    if (this != &other) {
        // The copy is built in full before it is moved in, so this entry's old buffer is only
        // replaced once the new one exists.
        ClipEntry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::string_view ClipEntry::part(int index) const {
    size_t offset = 0;
    // Example: with sizes 3, 0 and 4, part 2 starts at byte 3.
    for (int i = 0; i < index; ++i)
        offset += m_sizes[i];
    return {m_data.get() + offset, m_sizes[index]};
}

void ClipEntry::assign(const std::string_view (&parts)[5], uint32_t lineCount) {
    size_t total = 0;
    for (const auto &piece : parts)
        total += piece.size();
    // When every part is empty there is no buffer; part() then yields a null pointer with size
    // zero.
    std::unique_ptr<char[]> data(total > 0 ? new char[total] : nullptr);
    size_t offset = 0;
    for (int i = 0; i < 5; ++i) {
        if (!parts[i].empty())
            std::memcpy(data.get() + offset, parts[i].data(), parts[i].size());
        offset += parts[i].size();
        m_sizes[i] = static_cast<uint32_t>(parts[i].size());
    }
    m_data = std::move(data);
    m_lineCount = lineCount;
    // Any text change may affect the clip, so the key is recomputed on next use.
    m_textKeyValid = false;
}

uint64_t ClipEntry::TextKeyOf(std::string_view trimmedText) {
    return CaseInsensitiveHash(trimmedText);
}

uint64_t ClipEntry::TextKey() const {
    if (!m_textKeyValid) {
        // The key is a case-insensitive hash of the trimmed clip text, kept until the next
        // assign().
        m_textKey = TextKeyOf(TrimView(Clip().Text()));
        m_textKeyValid = true;
    }
    return m_textKey;
}

void ClipEntry::Fill(std::string_view title, uint8_t type, LinesView clip,
                     std::string_view category, std::string_view tags, std::string_view guid) {
    // The clip is stored as its joined text, and clip.size() becomes the line count.
    const std::string_view parts[5] = {title, category, tags, guid, clip.Joined()};
    assign(parts, clip.size());
    m_type = type;
}

void ClipEntry::SetTitle(std::string_view title) {
    // Copy first: the new text may be a view of this slot's own bytes.
    const std::string keep(title);
    const std::string_view parts[5] = {keep, part(1), part(2), part(3), part(4)};
    assign(parts, m_lineCount);
}

void ClipEntry::SetClip(LinesView clip) {
    const std::string keep(clip.Joined());
    // Unlike the other setters, this one also takes the new clip's line count.
    const std::string_view parts[5] = {part(0), part(1), part(2), part(3), keep};
    assign(parts, clip.size());
}

void ClipEntry::SetCategory(std::string_view category) {
    const std::string keep(category);
    const std::string_view parts[5] = {part(0), keep, part(2), part(3), part(4)};
    assign(parts, m_lineCount);
}

void ClipEntry::SetTags(std::string_view tags) {
    const std::string keep(tags);
    const std::string_view parts[5] = {part(0), part(1), keep, part(3), part(4)};
    assign(parts, m_lineCount);
}

void ClipEntry::SetGUID(std::string_view guid) {
    const std::string keep(guid);
    const std::string_view parts[5] = {part(0), part(1), part(2), keep, part(4)};
    assign(parts, m_lineCount);
}

void ClipEntry::Empty() {
    // Title and clip are cleared and line count and type set to zero, while category, tags and
    // GUID stay.
    const std::string_view parts[5] = {{}, part(1), part(2), part(3), {}};
    assign(parts, 0);
    m_type = 0;
}

} // namespace fern
