// fernNest: the program users and scripts start. It answers what it can at once
// and otherwise starts the tray program in its place, so a desktop shortcut that
// only talks to the running fernNest never loads the GUI toolkit.

#include "app/command_line_client.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A program installed beside this one (fernNest-tray, fernNest-read).
std::string sibling(const char *name) {
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    if (length <= 0)
        return {};
    self.resize(static_cast<size_t>(length));
    const std::string candidate = self.substr(0, self.rfind('/') + 1) + name;
    return ::access(candidate.c_str(), X_OK) == 0 ? candidate : std::string();
}

// A read command's text was read here already: it goes on as the standard input
// of the program that answers in this one's place.
void handOnInput(const std::string &input) {
    const int fd = ::memfd_create("fernNest-input", MFD_CLOEXEC);
    if (fd < 0)
        return;
    for (size_t written = 0; written < input.size();) {
        const ssize_t n = ::write(fd, input.data() + written, input.size() - written);
        if (n <= 0)
            return;
        written += static_cast<size_t>(n);
    }
    ::lseek(fd, 0, SEEK_SET);
    ::dup2(fd, STDIN_FILENO);
}

} // namespace

int main(int argc, char **argv) {
    using Next = fern::ClientStep::Next;
    const fern::ClientStep step = fern::RunClient(fern::StringList(argv + 1, argv + argc),
                                                  FERNNEST_VERSION);
    if (step.next == Next::Exit)
        return step.status;
    // The read commands without a running fernNest need no GUI toolkit; becoming
    // the running fernNest does.
    const char *name = step.next == Next::WithoutInstance ? "fernNest-read" : "fernNest-tray";
    const std::string program = sibling(name);
    if (program.empty()) {
        std::fprintf(stderr, "fernNest: %s is not installed beside this program\n", name);
        return fern::kExitMissing;
    }
    if (step.next == Next::WithoutInstance)
        handOnInput(step.request.input);
    // The same command line and the same name, so its windows are "fernNest"'s.
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    std::fprintf(stderr, "fernNest: cannot start %s\n", name);
    return fern::kExitMissing;
}
