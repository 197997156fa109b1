/*
 * Writes a history ring as text and reads it back. EncodeHistory emits a header, the index, the
 * sized previous text and one sized record per used slot. DecodeHistory walks the same layout with
 * a Reader and hands the result to HistoryRing::Restore. The Reader's first failure empties its
 * remaining input, so every later check fails as well and one test at the end is enough.
 */
#include "monitor/history_file.h"

#include <charconv>
#include <vector>

namespace fern {
namespace {

// Also works as the format check: any other first line makes decoding fail.
constexpr std::string_view kHeader = "fernNest history 1\n";

void AppendNumber(std::string &out, uint64_t number) {
    out += std::to_string(number);
}

// Reads the file front to back; any surprise makes it fail for good.
class Reader {
public:
    explicit Reader(std::string_view bytes)
        : m_rest(bytes) { }

    bool Literal(std::string_view text) {
        if (!m_rest.starts_with(text))
            return fail();
        m_rest.remove_prefix(text.size());
        return true;
    }
    // Needs at least one digit and the given character right after them, and consumes both. A
    // number that runs to the end of the input fails because its separator is missing, and so does
    // one too large for uint64_t. For an unsigned value from_chars takes no minus sign, so "-1"
    // fails here; the index's -1 is matched as a literal instead.
    bool Number(uint64_t &value, char after) {
        const auto [end, error] = std::from_chars(m_rest.data(), m_rest.data() + m_rest.size(), value);
        if (error != std::errc() || end == m_rest.data() || end == m_rest.data() + m_rest.size()
            || *end != after)
            return fail();
        m_rest.remove_prefix(static_cast<size_t>(end - m_rest.data()) + 1);
        return true;
    }
    // Hands back a view into the input, not a copy. A size larger than what remains fails.
    bool Bytes(uint64_t size, std::string_view &out) {
        if (size > m_rest.size())
            return fail();
        out = m_rest.substr(0, size);
        m_rest.remove_prefix(size);
        return true;
    }
    // fail also empties the rest, so m_ok is what tells a failure from a clean end.
    bool AtEnd() const { return m_ok && m_rest.empty(); }
    bool Next(std::string_view text) const { return m_rest.starts_with(text); }

private:
    bool fail() {
        m_ok = false;
        m_rest = {};
        return false;
    }
    std::string_view m_rest;
    bool m_ok = true;
};

} // namespace

std::string EncodeHistory(const HistoryRing &ring) {
    std::string out(kHeader);
    out += "index ";
    out += std::to_string(ring.HistoryIndex());
    // The previous text is a slot's text: once that slot is cleared or removed,
    // the text stays off the disk too.
    const int previousSlot = ring.HistoryIndex() - 1;
    // With an index of 0 or -1 there is no slot before the newest, and a previous of zero bytes is
    // written.
    const std::string_view previous = previousSlot >= 0 && ring[previousSlot].Used
        ? std::string_view(ring.PreviousHistoryText())
        : std::string_view();
    out += "\nprevious ";
    AppendNumber(out, previous.size());
    out += '\n';
    out += previous;
    out += '\n';
    for (int slot = 0; slot < HistoryRing::kSlotCount; ++slot) {
        const HistoryItem &item = ring[slot];
        if (!item.Used)
            continue;
        const LinesView lines = item.Text.View();
        out += "slot ";
        AppendNumber(out, static_cast<uint64_t>(slot));
        out += ' ';
        AppendNumber(out, item.Label.size());
        out += ' ';
        AppendNumber(out, lines.size());
        out += ' ';
        // The joined size lets the reader take the label and the text by count, with nothing
        // between them. The line count lets it split the text back into lines.
        AppendNumber(out, lines.Joined().size());
        out += '\n';
        out += item.Label;
        out += lines.Joined();
        out += '\n';
    }
    out += "end\n";
    return out;
}

std::optional<HistoryRing> DecodeHistory(std::string_view bytes) {
    Reader in(bytes);
    uint64_t index = 0, previousSize = 0;
    std::string_view previous;
    // The index is -1 before the first change.
    const bool none = in.Literal(kHeader) && in.Literal("index ") && in.Next("-1\n");
    // Next only peeks, so "-1" is consumed once it is known to be there. Otherwise the index must
    // be an unsigned number below kSlotCount. If the header failed, that Number call fails on the
    // emptied input.
    if (none)
        in.Literal("-1\n");
    else if (!in.Number(index, '\n') || index >= HistoryRing::kSlotCount)
        return std::nullopt;
    if (!in.Literal("previous ") || !in.Number(previousSize, '\n') || !in.Bytes(previousSize, previous)
        || !in.Literal("\n"))
        return std::nullopt;
    std::vector<HistoryItem> slots(HistoryRing::kSlotCount);
    // Slots absent from the file stay unused with empty labels. A slot number that repeats
    // overwrites its earlier record.
    while (in.Next("slot ")) {
        uint64_t slot = 0, labelSize = 0, lineCount = 0, textSize = 0;
        std::string_view label, text;
        if (!in.Literal("slot ") || !in.Number(slot, ' ') || slot >= HistoryRing::kSlotCount
            || !in.Number(labelSize, ' ') || !in.Number(lineCount, ' ') || !in.Number(textSize, '\n')
            || !in.Bytes(labelSize, label) || !in.Bytes(textSize, text) || !in.Literal("\n"))
            return std::nullopt;
        StringList lines;
        size_t from = 0;
        for (uint64_t line = 0; line < lineCount; ++line) {
            // Every line but the last ends at the next line feed, and the last takes the rest. For
            // example, a count of 2 with "a\nb" gives "a" and "b", and from ends at 4, one past
            // the size.
            const size_t end = line + 1 < lineCount ? text.find('\n', from) : text.size();
            if (end == std::string_view::npos)
                return std::nullopt;
            lines.emplace_back(text.substr(from, end - from));
            from = end + 1;
        }
        // A count of 0 needs an empty text.
        if (lineCount == 0 ? !text.empty() : from != text.size() + 1)
            return std::nullopt;
        HistoryItem &item = slots[slot];
        item.Label = std::string(label);
        item.Used = true;
        item.Text = LineList::FromList(lines);
    }
    // Bytes after "end\n" also make the file fail.
    if (!in.Literal("end\n") || !in.AtEnd())
        return std::nullopt;
    HistoryRing ring;
    // Restore checks the slot count and the index again, and bumps the new ring's change count.
    if (!ring.Restore(std::move(slots), none ? -1 : static_cast<int>(index), std::string(previous)))
        return std::nullopt;
    return ring;
}

} // namespace fern
