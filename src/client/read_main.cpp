// fernNest-read: the read commands (--list, --search, --expand) on the last
// library when no fernNest runs, without the GUI toolkit: the fernNest program
// starts it in its place. Rows go out as the library is read.

#include "app/command_line_client.h"
#include "app/command_line_output.h"

#include <cstdio>
#include <string_view>

int main(int argc, char **argv) {
    using Next = fern::ClientStep::Next;
    fern::ClientStep step = fern::RunClient(fern::StringList(argv + 1, argv + argc), FERNNEST_VERSION);
    if (step.next == Next::Exit)
        return step.status;
    if (step.next == Next::StartTray) {
        std::fprintf(stderr, "fernNest: fernNest-read answers commands only; start fernNest\n");
        return fern::kExitUsage;
    }
    const auto out = [](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); };
    fern::RowWriter rows(step.request.json, out);
    fern::ScriptResult result = fern::RunWithoutInstance(step.request, rows);
    if (result.output == fern::ScriptResult::Output::Entries) {
        rows.Finish();
        result.output = fern::ScriptResult::Output::None; // written already
    }
    return fern::PrintAnswer(fern::RenderResult(result, step.request.json));
}
