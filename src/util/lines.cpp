/*
 * Walks and builds the compact line form. The iterator cuts one line at a time off the joined
 * text, and LineList appends lines with a "\n" only between them.
 */
#include "util/lines.h"

namespace fern {

LinesView::Iterator::Iterator(std::string_view rest, uint32_t left)
    : m_rest(rest)
    , m_left(left) {
    // The end iterator has zero lines left, and equality compares only that count, so a view of
    // zero lines starts at its end.
    if (m_left > 0)
        load();
}

LinesView::Iterator &LinesView::Iterator::operator++() {
    --m_left;
    if (m_left > 0)
        load();
    else
        m_line = {};
    return *this;
}

void LinesView::Iterator::load() {
    const size_t end = m_rest.find('\n');
    // The last line has no break after it and takes the rest. For "a\nb" with two lines, the first
    // load gives "a" and the next gives "b".
    if (end == std::string_view::npos) {
        m_line = m_rest;
        m_rest = {};
    } else {
        m_line = m_rest.substr(0, end);
        m_rest.remove_prefix(end + 1);
    }
}

StringList LinesView::ToList() const {
    StringList list;
    list.reserve(m_count);
    for (const std::string_view line : *this)
        list.emplace_back(line);
    return list;
}

std::string LinesView::Text() const {
    std::string text;
    text.reserve(m_joined.size() + m_count * kLineBreak.size());
    for (const std::string_view line : *this) {
        text.append(line);
        text.append(kLineBreak);
    }
    return text;
}

LineList LineList::FromText(std::string_view text) {
    LineList list;
    ForEachLineOf(text, [&list](std::string_view line) { list.Add(line); });
    return list;
}

LineList LineList::FromList(const StringList &lines) {
    LineList list;
    for (const auto &line : lines)
        list.Add(line);
    return list;
}

void LineList::Add(std::string_view line) {
    // The separator goes before every line but the first, so a single empty line is "" with a
    // count of 1.
    if (m_count > 0)
        m_joined += '\n';
    const size_t start = m_joined.size();
    m_joined.append(line);
    for (size_t i = start; i < m_joined.size(); ++i) {
        if (m_joined[i] == '\n' || m_joined[i] == '\r')
            m_joined[i] = ' ';
    }
    ++m_count;
}

void LineList::Clear() {
    m_joined.clear();
    m_count = 0;
}

} // namespace fern
