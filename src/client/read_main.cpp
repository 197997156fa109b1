// fernNest-read: the read commands (--list, --search, --expand) on the last
// library when no fernNest runs, without the GUI toolkit: the fernNest program
// starts it in its place. Rows go out as the library is read.

#include "app/command_line_client.h"
#include "app/command_line_output.h"

#include <cstdio>

int main(int argc, char **argv) {
    using Next = fern::ClientStep::Next;
    fern::ClientStep step = fern::RunClient(fern::StringList(argv + 1, argv + argc), FERNNEST_VERSION);
    if (step.next == Next::Exit)
        return step.status;
    if (step.next != Next::WithoutInstance) {
        std::fprintf(stderr, "fernNest: fernNest-read answers the read commands only; start fernNest\n");
        return fern::kExitUsage;
    }
    return fern::AnswerWithoutInstance(step.request);
}
