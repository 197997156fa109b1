#pragma once

// Multi-line texts held compactly: the lines joined by "\n" in one string plus
// their number, so an empty list and a list of one empty line stay apart. A
// line never holds a line break.

#include "util/text.h"

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace fern {

// A read-only view of lines stored as above.
class LinesView {
public:
    LinesView() = default;
    LinesView(std::string_view joined, uint32_t count)
        : m_joined(joined)
        , m_count(count) { }

    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string_view *;
        using reference = std::string_view;

        Iterator() = default;
        Iterator(std::string_view rest, uint32_t left);
        std::string_view operator*() const { return m_line; }
        Iterator &operator++();
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator &other) const { return m_left == other.m_left; }

    private:
        void load();
        std::string_view m_rest;
        std::string_view m_line;
        uint32_t m_left = 0;
    };

    Iterator begin() const { return {m_joined, m_count}; }
    Iterator end() const { return {}; }
    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    // The lines joined by "\n", without a final break.
    std::string_view Joined() const { return m_joined; }

    StringList ToList() const;
    // The text as one string: each line followed by kLineBreak.
    std::string Text() const;

private:
    std::string_view m_joined;
    uint32_t m_count = 0;
};

// An owned list of lines in the same compact form.
class LineList {
public:
    LineList() = default;
    static LineList FromText(std::string_view text); // broken at CR LF, LF or CR
    static LineList FromList(const StringList &lines);

    // Appends a line; a line break inside it becomes a blank.
    void Add(std::string_view line);
    void Clear();
    LinesView View() const { return {m_joined, m_count}; }
    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    std::string m_joined;
    uint32_t m_count = 0;
};

} // namespace fern
