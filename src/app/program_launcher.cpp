/*
 * Turns a command list's lines into launch steps and runs each batch of steps on its own detached
 * thread. The launcher and every running thread jointly own the Shared block. Its mutex guards the
 * desktop pointer and the count of running batches, so a thread that outlives the launcher finds
 * the pointer null and stops reporting. Run raises the count before the thread starts, and the
 * thread lowers it and signals idle when done, which is what WaitUntilIdle waits for.
 */
#include "app/program_launcher.h"

#include "dialogs/desktop.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"
#include "util/product.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace fern {

struct ProgramLauncher::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    Desktop *desktop = nullptr; // none once the launcher is gone
    int running = 0;

    // The lock is held across PostWarning, so the destructor cannot clear the pointer between the
    // check and the call.
    void report(const std::string &message) {
        const std::lock_guard lock(mutex);
        if (desktop)
            desktop->PostWarning("launch " + message, kProductName, message);
    }
};

namespace {

std::string removeAll(std::string text, std::string_view characters) {
    std::erase_if(text, [&](char c) { return characters.find(c) != std::string_view::npos; });
    return text;
}

void runStep(const LaunchStep &step) {
    switch (step.kind) {
    case LaunchStep::Kind::Start:
        // A short argument list makes at() throw std::out_of_range, which Run catches and reports
        // like any other failure.
        RunProgram(step.arguments.at(0), step.arguments.at(1), 3);
        break;
    case LaunchStep::Kind::RunToEnd:
        RunAndWait(step.arguments);
        break;
    case LaunchStep::Kind::Open:
        OpenWithAssociatedApplication(step.arguments.at(0));
        break;
    }
}

} // namespace

std::vector<LaunchStep> PlanCommandList(const StringList &expandedLines) {
    std::vector<LaunchStep> steps;
    for (const std::string &line : expandedLines) {
        if (line.empty())
            continue;
        // A line without "|" becomes an Open step only for an existing file or folder; anything
        // else is dropped silently.
        if (line.find('|') == std::string::npos) {
            if (FileExists(line) || DirectoryExists(line))
                steps.push_back({LaunchStep::Kind::Open, {line}});
            continue;
        }
        // Quotes are removed before splitting, so "'notepad'|'a.txt'" gives the program notepad
        // and the parameter text a.txt.
        const std::string unquoted = removeAll(line, "'\"");
        StringList parts;
        SplitText(parts, unquoted, '|');
        if (parts.size() == 2) {
            steps.push_back({LaunchStep::Kind::Start, {parts[0], parts[1]}});
        } else if (parts.size() >= 3) {
            // The bars are removed, not turned into spaces, so "prog |-a |file" becomes "prog -a
            // file" and then argv {prog, -a, file}.
            const std::string line = removeAll(unquoted, "|");
            StringList words;
            for (const std::string_view word : SplitAtBlanks(line))
                words.emplace_back(word);
            if (!words.empty())
                steps.push_back({LaunchStep::Kind::RunToEnd, std::move(words)});
        }
    }
    return steps;
}

ProgramLauncher::ProgramLauncher(Desktop &desktop)
    : m_shared(std::make_shared<Shared>()) {
    m_shared->desktop = &desktop;
}

ProgramLauncher::~ProgramLauncher() {
    const std::lock_guard lock(m_shared->mutex);
    m_shared->desktop = nullptr;
}

void ProgramLauncher::Run(std::vector<LaunchStep> steps) {
    if (steps.empty())
        return;
    {
        const std::lock_guard lock(m_shared->mutex);
        // The count rises before the thread exists, so a WaitUntilIdle right after Run cannot see
        // zero too early.
        ++m_shared->running;
    }
    // The thread holds its own shared_ptr copy, so Shared lives until the last thread ends, even
    // after the launcher is destroyed.
    std::thread([shared = m_shared, steps = std::move(steps)] {
        for (const LaunchStep &step : steps) {
            // Each step's failure is caught on its own, so one failing step does not stop the
            // later steps of the same run.
            try {
                runStep(step);
            } catch (const std::exception &error) {
                shared->report(error.what());
            }
        }
        const std::lock_guard lock(shared->mutex);
        --shared->running;
        shared->idle.notify_all();
    }).detach();
}

void ProgramLauncher::WaitUntilIdle() {
    std::unique_lock lock(m_shared->mutex);
    m_shared->idle.wait(lock, [this] { return m_shared->running == 0; });
}

} // namespace fern
