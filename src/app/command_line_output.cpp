/*
 * Writes the command line's rows out as tab-separated lines or as a JSON array, piece by piece
 * through an output callback. RowWriter is the RowSink the commands fill: each Entry or History
 * call opens a row, formats it in a buffer kept from row to row and hands it out whole, and Finish
 * closes the JSON array. RenderResult replays a finished ScriptResult through a writer into an
 * answer's text. AnswerWithoutInstance streams rows to standard output while the library is read,
 * then prints the rest of the answer.
 */
#include "app/command_line_output.h"

#include "app/command_line_client.h"

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <utility>

namespace fern {
namespace {

// The length of the UTF-8 sequence at the start of the text, or 0 when it is none.
size_t utf8Length(std::string_view text) {
    // The lead byte is read without a check, so the text must not be empty; AppendJsonString calls
    // this only while text is left.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    // The lead byte's high bits give the length and its low bits start the code point: for é, C3
    // A9, C3 matches 110xxxxx, so length is 2 and code starts as 0x03.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        // Each continuation byte must be 10xxxxxx and adds six bits: A9 adds 0x29, giving 0xE9.
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and what lies beyond Unicode are no characters.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 a two-byte form needs, so it is rejected; é at 0xE9
    // passes.
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

} // namespace

namespace {

void AppendTabField(std::string &out, std::string_view text) {
    // A field with nothing to escape is appended as it is.
    if (text.find_first_of("\t\n\r\\") == std::string_view::npos) {
        out.append(text);
        return;
    }
    // Byte by byte, so a\tb becomes a, backslash, t, b; every other byte, UTF-8 included, passes
    // unchanged.
    for (const char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

std::string TabField(std::string_view text) {
    std::string field;
    AppendTabField(field, text);
    return field;
}

namespace {

void AppendJsonString(std::string &literal, std::string_view text) {
    literal += '"';
    while (!text.empty()) {
        const size_t length = utf8Length(text);
        // A byte that starts no valid sequence becomes U+FFFD, and only that one byte is skipped,
        // so decoding resumes at the next byte.
        if (length == 0) {
            literal += "\xEF\xBF\xBD";
            text.remove_prefix(1);
            continue;
        }
        const char c = text.front();
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '\n') {
            literal += "\\n";
        } else if (c == '\r') {
            literal += "\\r";
        } else if (c == '\t') {
            literal += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            literal += escaped;
        } else {
            // A valid multi-byte sequence is copied whole, unescaped.
            literal.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    literal += '"';
}

} // namespace

namespace {

// The string members of a row's object, one a line, and the object's end.
void appendJsonMembers(std::string &out,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    bool first = true;
    for (const auto &[name, value] : members) {
        // Members are indented by eight spaces, and each one after the first is preceded by a
        // comma and a line break. The closing brace, indented by four, matches the opening that
        // beginRow writes.
        out += first ? "        \"" : ",\n        \"";
        out += name;
        out += "\": ";
        AppendJsonString(out, value);
        first = false;
    }
    out += "\n    }";
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string literal;
    // Two extra bytes are reserved for the quotes; escapes may still grow the string.
    literal.reserve(text.size() + 2);
    AppendJsonString(literal, text);
    return literal;
}

RowWriter::RowWriter(bool json, Out out)
    : m_json(json)
    , m_out(out) { }

void RowWriter::beginRow() {
    // Only JSON needs a separator, and the first row also opens the array. m_first is cleared in
    // both modes so that Finish knows whether any row came.
    if (m_json)
        m_out(m_first ? "[\n    {\n" : ",\n    {\n");
    m_first = false;
}

// One row's bytes are made in a buffer kept from row to row, then handed out whole.
void RowWriter::Entry(const ScriptResult::EntryRow &row) {
    beginRow();
    std::string &out = m_row;
    out.clear();
    if (!m_json) {
        // The four fields are separated by tabs, and the guid comes last and ends the line; the
        // slot is written only in JSON.
        for (const std::string *field : {&row.title, &row.category, &row.tags, &row.guid}) {
            AppendTabField(out, *field);
            out += field == &row.guid ? '\n' : '\t';
        }
        m_out(out);
        return;
    }
    out += "        \"slot\": ";
    // The slot is an unquoted JSON number; the string members follow it.
    out += std::to_string(row.slot);
    out += ",\n";
    appendJsonMembers(out, {{"title", row.title},
                            {"category", row.category},
                            {"tags", row.tags},
                            {"guid", row.guid}});
    m_out(out);
}

void RowWriter::History(const ScriptResult::HistoryRow &row) {
    beginRow();
    std::string &out = m_row;
    out.clear();
    if (!m_json) {
        // Tab output carries only the label; the text goes out in JSON alone.
        AppendTabField(out, row.label);
        out += '\n';
        m_out(out);
        return;
    }
    appendJsonMembers(out, {{"label", row.label}, {"text", row.text}});
    m_out(out);
}

void RowWriter::Finish() {
    if (m_json)
        m_out(m_first ? "[\n]\n" : "\n]\n");
}

ScriptAnswer RenderResult(ScriptResult result, bool json) {
    // Status and error carry over; out starts empty, and the writer appends each row's bytes to
    // it.
    ScriptAnswer answer {result.status, {}, std::move(result.error)};
    const auto append = [&answer](std::string_view bytes) { answer.out.append(bytes); };
    RowWriter writer(json, append);
    switch (result.output) {
    case ScriptResult::Output::Entries:
        for (const auto &row : result.entries)
            writer.Entry(row);
        writer.Finish();
        break;
    case ScriptResult::Output::History:
        for (const auto &row : result.history)
            writer.History(row);
        writer.Finish();
        break;
    case ScriptResult::Output::Text:
        // A text answer is the text itself, with no row framing.
        answer.out = std::move(result.text);
        break;
    case ScriptResult::Output::None:
        break;
    }
    return answer;
}

int AnswerWithoutInstance(const CommandRequest &request) {
    const auto out = [](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); };
    RowWriter rows(request.json, out);
    // Rows reach standard output inside this call, as the library is read.
    ScriptResult result = RunWithoutInstance(request, rows);
    // Output is set to None because RenderResult would otherwise run a fresh writer whose Finish
    // prints a second, empty JSON array.
    if (result.output == ScriptResult::Output::Entries) {
        rows.Finish();
        result.output = ScriptResult::Output::None; // written already
    }
    // What is left, the error or a text, is printed by PrintAnswer, and its value is returned as
    // the exit status.
    return PrintAnswer(RenderResult(std::move(result), request.json));
}

} // namespace fern
