#include "library/ini_document.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace fern {
namespace {

constexpr uint32_t kNoKey = UINT32_MAX;
// Sections of up to this many lines are searched line by line; larger ones get a key index.
constexpr uint32_t kIndexThreshold = 16;
// Unsplit sections up to this many bytes are searched in place; larger ones are split first.
constexpr size_t kRawSearchBytes = 2048;

bool isBreak(char c) {
    return c == '\n' || c == '\r';
}

// Calls fn for each non-empty line of text broken at CR, LF or CR LF.
template<typename Fn> void forEachRawLine(std::string_view text, Fn &&fn) {
    const char *p = text.data();
    const char *const end = p + text.size();
    // The next LF at or after p; searched again only once p has passed it, so a
    // text without any LF (CR line ends) is scanned once, not once per line.
    const char *lf = nullptr;
    bool lfKnown = false;
    while (p < end) {
        if (!lfKnown || (lf && lf < p)) {
            lf = static_cast<const char *>(std::memchr(p, '\n', end - p));
            lfKnown = true;
        }
        const char *lineEnd = lf ? lf : end;
        // A CR ends a line too; in the usual CR LF it sits right before the LF.
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', lineEnd - p));
        const char *next = lf ? lf + 1 : end;
        if (cr) {
            next = (cr + 1 == lf) ? lf + 1 : cr + 1;
            lineEnd = cr;
        }
        if (lineEnd > p)
            fn(std::string_view(p, static_cast<size_t>(lineEnd - p)));
        p = next;
    }
}

// The first line of unsplit bytes, as forEachRawLine gives it first.
std::optional<std::string_view> firstRawLine(std::string_view raw) {
    const size_t begin = raw.find_first_not_of("\r\n");
    if (begin == std::string_view::npos)
        return std::nullopt;
    const size_t end = raw.find_first_of("\r\n", begin);
    return raw.substr(begin, end == std::string_view::npos ? end : end - begin);
}

// Whether the raw line is one of the key, letter case aside.
bool hasKey(std::string_view line, std::string_view key) {
    return line.find('=') == key.size() && SameText(line.substr(0, key.size()), key);
}

// Whether a section's bytes after its header are already as the written layout
// has them: the header's CR LF, then non-empty lines each ended by CR LF, then
// the empty line. Such bytes are written out whole instead of line by line. One
// branch-free pass, so that it costs a fraction of splitting the lines.
bool inWrittenLayout(std::string_view raw) {
    const size_t n = raw.size();
    if (n < 7 || raw.substr(0, 2) != "\r\n" || raw.substr(n - 4) != "\r\n\r\n" || isBreak(raw[2]))
        return false;
    const auto *body = reinterpret_cast<const unsigned char *>(raw.data()) + 2;
    const size_t size = n - 4; // the lines, the last one's CR LF included
    unsigned bad = 0;
    for (size_t i = 0; i + 1 < size; ++i) {
        const unsigned cr = body[i] == '\r', lf = body[i] == '\n';
        const unsigned nextCr = body[i + 1] == '\r', nextLf = body[i + 1] == '\n';
        // A CR without its LF, an LF without its CR, or an empty line.
        bad |= (cr ^ nextLf) | (lf & nextCr);
    }
    return bad == 0;
}

} // namespace

// One raw line. data is null once the line has been deleted.
struct IniDocument::Line {
    const char *data;
    uint32_t size;
    uint32_t keySize; // bytes before the first "=", or kNoKey

    static Line From(std::string_view text) {
        const void *equals = std::memchr(text.data(), '=', text.size());
        const uint32_t keySize = equals
            ? static_cast<uint32_t>(static_cast<const char *>(equals) - text.data())
            : kNoKey;
        return {text.data(), static_cast<uint32_t>(text.size()), keySize};
    }
    std::string_view text() const { return {data, size}; }
    std::string_view key() const { return {data, keySize}; }
    bool live() const { return data != nullptr; }
    bool hasKey() const { return keySize != kNoKey; }
};

struct IniDocument::Section {
    std::string_view name;
    // Until the section is split, its lines are these bytes of the source, unsplit.
    std::string_view raw;
    std::unique_ptr<std::vector<Line>> lines; // null while unsplit
    std::unique_ptr<CaseIndex> keys; // first live line of each key, large sections
    uint32_t live = 0; // live lines, once split
    bool erased = false;
    bool duplicateKeys = false; // kept up to date while keys exists
    // Whether raw is in the written layout: -1 until a write has looked.
    mutable int8_t rawAsWritten = -1;
};

// Keeps the bytes of rewritten lines and new names; append-only, so every view
// handed out stays valid.
class IniDocument::Arena {
public:
    std::string_view store(std::string_view text) {
        if (text.empty())
            return {};
        if (text.size() > kChunk / 4) {
            m_bytes += text.size();
            m_chunks.emplace_back(new char[text.size()]);
            std::memcpy(m_chunks.back().get(), text.data(), text.size());
            return {m_chunks.back().get(), text.size()};
        }
        if (m_left < text.size()) {
            m_bytes += kChunk;
            m_current = new char[kChunk];
            m_chunks.emplace_back(m_current);
            m_left = kChunk;
        }
        char *place = m_current + (kChunk - m_left);
        std::memcpy(place, text.data(), text.size());
        m_left -= text.size();
        return {place, text.size()};
    }

    // A block of its owner (a section) that replaces the owner's previous one,
    // which is freed: a list rewritten whole at every save does not pile up.
    std::string_view replace(uint32_t owner, std::string text) {
        std::string &block = m_owned[owner];
        m_bytes -= block.size();
        block = std::move(text);
        m_bytes += block.size();
        return block;
    }

    size_t Bytes() const { return m_bytes; }

private:
    static constexpr size_t kChunk = 64 * 1024;
    size_t m_bytes = 0;
    std::unordered_map<uint32_t, std::string> m_owned; // nodes: the texts never move
    std::vector<std::unique_ptr<char[]>> m_chunks;
    char *m_current = nullptr;
    size_t m_left = 0;
};

IniDocument::IniDocument()
    : m_arena(std::make_unique<Arena>()) { }

size_t IniDocument::ExtraBytes() const {
    return m_arena->Bytes();
}
IniDocument::~IniDocument() = default;
IniDocument::IniDocument(IniDocument &&) noexcept = default;
IniDocument &IniDocument::operator=(IniDocument &&) noexcept = default;

void IniDocument::Parse(std::string_view text, const FunctionRef<void(size_t)> *passed) {
    constexpr size_t kReportStep = 4u << 20;
    size_t reported = 0;
    m_sourceSize = text.size();
    // Byte-order marks are no text, however many an editor left.
    size_t pos = text.size() - SkipByteOrderMarks(text).size();
    const size_t begin = pos;
    uint32_t current = CaseIndex::npos;
    bool discarding = false;
    size_t sectionStart = 0;
    // A library's sections are about 600 bytes each: room for them at once
    // spares the copies of growing. Untouched room costs no memory.
    if (text.size() > (1u << 20)) {
        m_sections.reserve(text.size() / 512);
        m_index.Reserve(text.size() / 512);
    }
    auto close = [&](size_t end) {
        if (current != CaseIndex::npos && !discarding)
            m_sections[current].raw = text.substr(sectionStart, end - sectionStart);
    };
    // Headers are lines that start with "[" and end with "]": jump from one "[" to
    // the next and look only at those that start a line.
    while (pos < text.size()) {
        const size_t bracket = text.find('[', pos);
        if (bracket == std::string_view::npos)
            break;
        pos = bracket + 1;
        if (passed && bracket > reported + kReportStep) {
            (*passed)(bracket - 1);
            reported = bracket - 1;
        }
        if (bracket != begin && !isBreak(text[bracket - 1]))
            continue;
        size_t end = bracket;
        while (end < text.size() && !isBreak(text[end]))
            ++end;
        pos = end;
        if (end - bracket < 2 || text[end - 1] != ']')
            continue;
        close(bracket);
        const std::string_view name = text.substr(bracket + 1, end - bracket - 2);
        discarding = findSection(name) != CaseIndex::npos;
        if (!discarding)
            current = addSection(name);
        sectionStart = end;
    }
    close(text.size());
    m_lastSection = m_sections.empty() ? CaseIndex::npos : 0;
}

uint32_t IniDocument::findSection(std::string_view name) const {
    // Runs of operations on one section, and walks over the sections in file order
    // (a library holds one section per entry), mostly skip the hash.
    for (const uint32_t candidate : {m_lastSection, m_lastSection + 1}) {
        if (candidate < m_sections.size() && !m_sections[candidate].erased
            && SameText(m_sections[candidate].name, name)) {
            m_lastSection = candidate;
            return candidate;
        }
    }
    const uint32_t id = m_index.Find(name, CaseIndex::Hash(name),
                                     [this](uint32_t i) { return m_sections[i].name; });
    if (id != CaseIndex::npos)
        m_lastSection = id;
    return id;
}

uint32_t IniDocument::addSection(std::string_view name) {
    const auto id = static_cast<uint32_t>(m_sections.size());
    m_sections.emplace_back().name = name;
    m_index.Insert(id, CaseIndex::Hash(name));
    m_lastSection = id;
    return id;
}

IniDocument::Section &IniDocument::writableSection(std::string_view name) {
    uint32_t id = findSection(name);
    if (id == CaseIndex::npos)
        id = addSection(m_arena->store(name));
    Section &section = m_sections[id];
    materialize(section);
    return section;
}

void IniDocument::materialize(Section &section) {
    if (section.lines)
        return;
    section.lines = std::make_unique<std::vector<Line>>();
    forEachRawLine(section.raw, [&section](std::string_view line) {
        section.lines->push_back(Line::From(line));
    });
    section.live = static_cast<uint32_t>(section.lines->size());
    section.raw = {};
}

bool IniDocument::sectionHasLines(const Section &section) const {
    if (section.erased)
        return false;
    if (section.lines)
        return section.live > 0;
    return std::any_of(section.raw.begin(), section.raw.end(), [](char c) { return !isBreak(c); });
}

void IniDocument::forEachLine(const Section &section,
                              FunctionRef<void(std::string_view)> fn) const {
    if (!section.lines) {
        forEachRawLine(section.raw, fn);
        return;
    }
    for (const Line &line : *section.lines) {
        if (line.live())
            fn(line.text());
    }
}

void IniDocument::buildKeyIndex(Section &section) {
    section.keys = std::make_unique<CaseIndex>();
    section.duplicateKeys = false;
    const std::vector<Line> &all = *section.lines;
    section.keys->Reserve(section.live);
    for (uint32_t i = 0; i < all.size(); ++i) {
        if (!all[i].live() || !all[i].hasKey())
            continue;
        const std::string_view key = all[i].key();
        const uint32_t hash = CaseIndex::Hash(key);
        if (section.keys->Find(key, hash, [&all](uint32_t j) { return all[j].key(); })
            != CaseIndex::npos) {
            section.duplicateKeys = true;
            continue;
        }
        section.keys->Insert(i, hash);
    }
}

uint32_t IniDocument::findLine(Section &section, std::string_view key) {
    materialize(section);
    const std::vector<Line> &all = *section.lines;
    if (!section.keys && all.size() > kIndexThreshold)
        buildKeyIndex(section);
    if (section.keys) {
        return section.keys->Find(key, CaseIndex::Hash(key),
                                  [&all](uint32_t j) { return all[j].key(); });
    }
    for (uint32_t i = 0; i < all.size(); ++i) {
        if (all[i].live() && all[i].keySize == key.size() && SameText(all[i].key(), key))
            return i;
    }
    return CaseIndex::npos;
}

void IniDocument::appendLine(Section &section, std::string_view text) {
    const Line line = Line::From(m_arena->store(text));
    const auto position = static_cast<uint32_t>(section.lines->size());
    section.lines->push_back(line);
    ++section.live;
    if (section.keys && line.hasKey()) {
        const std::vector<Line> &all = *section.lines;
        const uint32_t hash = CaseIndex::Hash(line.key());
        if (section.keys->Find(line.key(), hash, [&all](uint32_t j) { return all[j].key(); })
            != CaseIndex::npos)
            section.duplicateKeys = true;
        else
            section.keys->Insert(position, hash);
    }
}

void IniDocument::deleteLine(Section &section, uint32_t position) {
    std::vector<Line> &all = *section.lines;
    const Line removed = all[position];
    all[position].data = nullptr;
    --section.live;
    if (section.keys && removed.hasKey()) {
        const uint32_t hash = CaseIndex::Hash(removed.key());
        uint32_t next = CaseIndex::npos;
        for (uint32_t i = position + 1; section.duplicateKeys && i < all.size(); ++i) {
            if (all[i].live() && all[i].keySize == removed.keySize
                && SameText(all[i].key(), removed.key())) {
                next = i;
                break;
            }
        }
        if (next != CaseIndex::npos)
            section.keys->Replace(position, hash, next);
        else
            section.keys->Erase(position, hash);
    }
    compactIfSparse(section);
}

// Deleted lines are only marked; once they outnumber the live ones the section is
// packed, so long runs of deletions stay linear overall.
void IniDocument::compactIfSparse(Section &section) {
    std::vector<Line> &all = *section.lines;
    const size_t dead = all.size() - section.live;
    if (dead <= 32 || dead <= section.live)
        return;
    std::erase_if(all, [](const Line &line) { return !line.live(); });
    section.keys.reset(); // positions moved; rebuilt at the next look-up
}

bool IniDocument::isLine(std::string_view line, std::string_view key, std::string_view value) {
    // Exact, letter case included: a key spelled otherwise is rewritten.
    return line.size() == key.size() + 1 + value.size() && line.starts_with(key)
        && line[key.size()] == '=' && line.ends_with(value);
}

std::optional<std::string_view> IniDocument::rawLine(const Section &section,
                                                     std::string_view key) const {
    std::optional<std::string_view> found;
    forEachRawLine(section.raw, [&](std::string_view line) {
        if (!found && hasKey(line, key))
            found = line;
    });
    return found;
}

std::optional<std::string_view> IniDocument::Value(std::string_view sectionName,
                                                   std::string_view key) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos)
        return std::nullopt;
    Section &section = m_sections[id];
    // The first line answers without a split of a large section: a counted
    // list's "Count", read before its items are walked, is where it is written.
    if (!section.lines) {
        if (const auto first = firstRawLine(section.raw); first && hasKey(*first, key))
            return first->substr(key.size() + 1);
    }
    if (!section.lines && section.raw.size() <= kRawSearchBytes) {
        // A small unsplit section: search its bytes in place.
        const auto line = rawLine(section, key);
        return line ? std::optional(line->substr(key.size() + 1)) : std::nullopt;
    }
    const uint32_t position = findLine(section, key);
    if (position == CaseIndex::npos)
        return std::nullopt;
    const Line &line = (*section.lines)[position];
    return line.text().substr(line.keySize + 1);
}

bool IniDocument::Write(std::string_view sectionName, std::string_view key,
                        std::string_view value) {
    Section &section = writableSection(sectionName);
    const uint32_t position = findLine(section, key);
    if (position != CaseIndex::npos && isLine((*section.lines)[position].text(), key, value))
        return false;
    m_scratch.assign(key).append("=").append(value);
    if (position == CaseIndex::npos) {
        appendLine(section, m_scratch);
        return true;
    }
    (*section.lines)[position]
        = Line {m_arena->store(m_scratch).data(), static_cast<uint32_t>(m_scratch.size()),
                static_cast<uint32_t>(key.size())};
    return true;
}

bool IniDocument::WriteAll(std::string_view sectionName, const KeyValues &values) {
    const uint32_t id = findSection(sectionName);
    if (id != CaseIndex::npos && !m_sections[id].lines && holdsAll(m_sections[id], values))
        return false; // as it stands: no need to split the section
    bool changed = false;
    for (const auto &[key, value] : values)
        changed = Write(sectionName, key, value) || changed;
    return changed;
}

// Whether the first line of each key already reads key=value, in one pass over the
// section's unsplit bytes.
bool IniDocument::holdsAll(const Section &section, const KeyValues &values) const {
    if (values.size() > 64)
        return false;
    uint64_t matched = 0;
    uint64_t seen = 0;
    forEachRawLine(section.raw, [&](std::string_view line) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, equals);
        for (size_t i = 0; i < values.size(); ++i) {
            const uint64_t bit = uint64_t(1) << i;
            if ((seen & bit) || values[i].first.size() != key.size()
                || !SameText(values[i].first, key))
                continue;
            seen |= bit; // only the first line of a key counts
            if (isLine(line, values[i].first, values[i].second))
                matched |= bit;
        }
    });
    const uint64_t all = values.size() == 64 ? ~uint64_t(0) : (uint64_t(1) << values.size()) - 1;
    return matched == all;
}

bool IniDocument::DeleteKey(std::string_view sectionName, std::string_view key) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos)
        return false;
    Section &section = m_sections[id];
    const uint32_t position = findLine(section, key);
    if (position == CaseIndex::npos)
        return false;
    deleteLine(section, position);
    return true;
}

bool IniDocument::EraseSection(std::string_view sectionName) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos)
        return false;
    Section &section = m_sections[id];
    m_index.Erase(id, CaseIndex::Hash(section.name));
    section.erased = true;
    section.raw = {};
    section.lines.reset();
    section.keys.reset();
    section.live = 0;
    return true;
}

namespace {

// The number of a counted-list item key: "1", "2", ... in plain decimal, else 0.
int32_t itemNumber(std::string_view key) {
    return static_cast<int32_t>(ParsePlainNumber(key, INT32_MAX).value_or(0));
}

// Whether the lines (forEach visits them; lineCount of them) are a counted list
// and nothing else: "Count" first, then items numbered 1 to that count, each
// once. Anything more (another key, a comment, a second line of a key) is kept
// by a rewrite line by line instead.
template<typename ForEach> bool isPlainCountedList(size_t lineCount, ForEach &&forEach) {
    bool plain = true;
    std::optional<size_t> count;
    std::vector<bool> seen;
    forEach([&](std::string_view line) {
        if (!plain)
            return;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            plain = false;
            return;
        }
        const std::string_view key = line.substr(0, equals);
        if (!count) {
            // A count beyond the lines there are is a damaged one.
            const auto number = SameText(key, "Count")
                ? ParsePlainNumber(line.substr(equals + 1), lineCount)
                : std::nullopt;
            plain = number.has_value();
            count = number.value_or(0);
            seen.assign(*count + 1, false);
            return;
        }
        const auto number = static_cast<size_t>(itemNumber(key));
        plain = number >= 1 && number <= *count && !seen[number];
        if (plain)
            seen[number] = true;
    });
    return plain && count.has_value();
}

// Whether the lines (forEach visits them) are those of a text in the written layout.
template<typename ForEach> bool sameLines(ForEach &&forEach, std::string_view written) {
    size_t at = 0;
    const auto next = [&]() -> std::optional<std::string_view> {
        while (written.substr(at, 2) == "\r\n")
            at += 2;
        if (at >= written.size())
            return std::nullopt;
        const size_t end = std::min(written.find("\r\n", at), written.size());
        const std::string_view line = written.substr(at, end - at);
        at = end;
        return line;
    };
    bool same = true;
    forEach([&](std::string_view line) {
        if (same)
            same = next() == line;
    });
    return same && !next();
}

} // namespace

bool IniDocument::ReplaceCountedList(std::string_view sectionName,
                                     std::span<const std::string_view> list) {
    // A list as it was written (a library's after an edit of an entry) is
    // compared in place, without splitting it into lines.
    if (const uint32_t id = findSection(sectionName); id != CaseIndex::npos
        && !m_sections[id].lines && !m_sections[id].erased) {
        std::string_view raw = m_sections[id].raw;
        const auto next = [&raw](std::string_view piece) {
            if (raw.substr(0, piece.size()) != piece)
                return false;
            raw.remove_prefix(piece.size());
            return true;
        };
        char number[24];
        const auto numbered = [&](std::string_view key, size_t n) {
            const char *end = std::to_chars(number, number + sizeof number, n).ptr;
            return next(key) && next(std::string_view(number, static_cast<size_t>(end - number)));
        };
        bool same = numbered("\r\nCount=", list.size()) && next("\r\n");
        for (size_t i = 0; same && i < list.size(); ++i)
            same = numbered("", i + 1) && next("=") && next(list[i]) && next("\r\n");
        if (same && raw == "\r\n")
            return false;
    }
    // A list alone in its section (a library's list of entries, whose numbers all
    // move at an add or a delete) is written anew as one block in the written
    // layout, and the block it replaces is freed.
    uint32_t id = findSection(sectionName);
    const auto lines = [this, &id](auto &&visit) {
        forEachLine(m_sections[id], [&visit](std::string_view line) { visit(line); });
    };
    if (id == CaseIndex::npos
        || (!m_sections[id].erased && isPlainCountedList(LineCount(sectionName), lines))) {
        size_t bytes = 32;
        for (const std::string_view item : list)
            bytes += item.size() + 14;
        std::string block;
        block.reserve(bytes);
        char number[24];
        const auto append = [&](size_t n) {
            block.append(
                number,
                static_cast<size_t>(std::to_chars(number, number + sizeof number, n).ptr - number));
        };
        block += "\r\nCount=";
        append(list.size());
        block += "\r\n";
        for (size_t i = 0; i < list.size(); ++i) {
            append(i + 1);
            block += '=';
            block += list[i];
            block += "\r\n";
        }
        block += "\r\n";
        if (id == CaseIndex::npos)
            id = addSection(m_arena->store(sectionName));
        else if (sameLines(lines, block))
            return false; // the same items in another layout
        Section &section = m_sections[id];
        section.raw = m_arena->replace(id, std::move(block));
        section.lines.reset();
        section.live = 0;
        section.keys.reset();
        section.duplicateKeys = false;
        section.rawAsWritten = 1;
        return true;
    }
    const std::vector<std::string_view> before = Lines(sectionName);
    const int32_t oldCount = [&] {
        const auto count = Value(sectionName, "Count");
        return count ? ParseInteger(*count).value_or(0) : 0;
    }();
    const auto newCount = static_cast<int32_t>(list.size());
    bool changed = Write(sectionName, "Count", std::to_string(newCount));
    Section &section = writableSection(sectionName);

    // Delete the first line of each item key 1 to the old count, in one pass over
    // the lines present (a damaged count of billions costs nothing). A line that a
    // new item's write would find instead (a second line of a key) sends the items
    // through Write, so that it is rewritten in place.
    std::vector<bool> seen(static_cast<size_t>(std::clamp<int64_t>(oldCount, 0, before.size()))
                           + 1);
    std::unordered_set<int32_t> seenBeyond; // numbers past the vector: damaged lists only
    bool keyOfANewItemRemains = false;
    bool deleted = false;
    for (Line &line : *section.lines) {
        const int32_t number = line.live() && line.hasKey() ? itemNumber(line.key()) : 0;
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
            line.data = nullptr;
            --section.live;
            deleted = true;
        } else if (number <= newCount) {
            keyOfANewItemRemains = true;
        }
    }
    if (deleted) {
        section.keys.reset(); // the first lines of keys moved; rebuilt when needed
        compactIfSparse(section);
        changed = true;
    }

    if (keyOfANewItemRemains) {
        for (size_t i = 0; i < list.size(); ++i)
            changed = Write(sectionName, std::to_string(i + 1), list[i]) || changed;
    } else {
        std::string text;
        for (size_t i = 0; i < list.size(); ++i) {
            text = std::to_string(i + 1);
            text += '=';
            text += list[i];
            appendLine(section, text);
        }
        changed = changed || !list.empty();
    }
    compactIfSparse(section);
    return changed && Lines(sectionName) != before;
}

bool IniDocument::SectionExists(std::string_view section) const {
    return findSection(section) != CaseIndex::npos;
}

bool IniDocument::VisitLines(std::string_view sectionName,
                             FunctionRef<void(std::string_view)> visit) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos)
        return false;
    forEachLine(m_sections[id], visit);
    return true;
}

std::optional<std::string_view> IniDocument::RawBytes(std::string_view sectionName) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos || m_sections[id].lines)
        return std::nullopt;
    return m_sections[id].raw;
}

size_t IniDocument::LineCount(std::string_view sectionName) {
    const uint32_t id = findSection(sectionName);
    if (id == CaseIndex::npos)
        return 0;
    const Section &section = m_sections[id];
    if (section.lines)
        return section.live;
    size_t count = 0;
    forEachRawLine(section.raw, [&count](std::string_view) { ++count; });
    return count;
}

std::vector<std::string_view> IniDocument::Lines(std::string_view sectionName) {
    std::vector<std::string_view> lines;
    VisitLines(sectionName, [&lines](std::string_view line) { lines.push_back(line); });
    return lines;
}

StringList IniDocument::SectionNames() const {
    StringList names;
    for (const Section &section : m_sections) {
        if (sectionHasLines(section))
            names.emplace_back(section.name);
    }
    return names;
}

void IniDocument::WriteLayout(FunctionRef<void(std::string_view)> out) const {
    for (const Section &section : m_sections) {
        if (!section.lines && !section.erased) {
            if (section.rawAsWritten < 0)
                section.rawAsWritten = inWrittenLayout(section.raw) ? 1 : 0;
            if (section.rawAsWritten == 1) {
                // Header and lines as one piece where they follow each other in
                // the source, so runs of unchanged sections go out in one write.
                if (section.name.data() + section.name.size() + 1 == section.raw.data()) {
                    out(std::string_view(section.name.data() - 1,
                                         section.name.size() + 2 + section.raw.size()));
                } else {
                    out("[");
                    out(section.name);
                    out("]");
                    out(section.raw);
                }
                continue;
            }
        }
        if (!sectionHasLines(section))
            continue;
        out("[");
        out(section.name);
        out("]\r\n");
        forEachLine(section, [&out](std::string_view line) {
            out(line);
            out("\r\n");
        });
        out("\r\n");
    }
}

} // namespace fern
