#pragma once

// Runs what Execute and Launch URL start, away from the user-interface thread: a
// program that never ends must not freeze the program. The steps of one run
// follow each other in order; separate runs do not wait for each other. What
// cannot be started or opened is reported in a warning that names it.

#include "util/text.h"

#include <memory>
#include <string>
#include <vector>

namespace fern {

class Desktop;

struct LaunchStep {
    enum class Kind {
        Start, // the program with one parameter text, not waited for
        RunToEnd, // a command line's program and arguments, waited for
        Open, // a document, folder or address, with its associated application
    };
    Kind kind;
    StringList arguments; // Start: program, parameter text; RunToEnd: argv; Open: target

    bool operator==(const LaunchStep &) const = default;
};

// The steps of a command list (an entry titled "@..."), from its lines already
// trimmed and expanded: "program|parameters" starts a program, three or more
// parts run the parts joined as one command line to its end, a line without "|"
// opens an existing file or folder. Quotes are removed from lines with "|".
std::vector<LaunchStep> PlanCommandList(const StringList &expandedLines);

class ProgramLauncher {
public:
    explicit ProgramLauncher(Desktop &desktop);
    // Runs still under way go on; they no longer report.
    ~ProgramLauncher();
    ProgramLauncher(const ProgramLauncher &) = delete;
    ProgramLauncher &operator=(const ProgramLauncher &) = delete;

    void Run(std::vector<LaunchStep> steps);
    // Waits until every run has ended (for tests).
    void WaitUntilIdle();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

} // namespace fern
