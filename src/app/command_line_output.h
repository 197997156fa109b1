#pragma once

// How the command line's rows are written out: as lines of tab-separated fields
// (a tab, a line break or a backslash inside a field written as \t, \n, \r or \\,
// so that a row is always one line), or as a JSON array of objects. Rows are
// written as they come, so a long list is never built whole in memory first.

#include "app/command_line_commands.h"
#include "util/function_ref.h"

#include <string>
#include <string_view>

namespace fern {

class RowWriter : public RowSink {
public:
    // Takes each piece of output; it must outlive the writer.
    using Out = FunctionRef<void(std::string_view)>;
    RowWriter(bool json, Out out);

    void Entry(const ScriptResult::EntryRow &row) override;
    void History(const ScriptResult::HistoryRow &row) override;
    // Ends the output (the JSON array's end; "[]" when no row came).
    void Finish();

private:
    void beginRow();

    bool m_json;
    Out m_out;
    bool m_first = true;
    std::string m_row;
};

// A field of a tab-separated row, escaped as above.
std::string TabField(std::string_view text);
// A JSON string literal of the text; bytes that are not UTF-8 become U+FFFD.
std::string JsonString(std::string_view text);

// A command's whole result as the start that asked prints it.
ScriptAnswer RenderResult(ScriptResult result, bool json);

// Answers a read command on the last library when no instance runs: rows go to
// standard output as the library is read, the rest as the answer says. Returns
// the exit status.
int AnswerWithoutInstance(const CommandRequest &request);

} // namespace fern
