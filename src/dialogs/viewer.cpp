/*
 * Runs the viewer's tool bar commands through the shared prompts; loading and saving both offer
 * only the plain-text filter.
 */
#include "dialogs/viewer.h"

#include "dialogs/prompts.h"
#include "dialogs/text_file_choice.h"
#include "util/text.h"

namespace fern {
namespace {

constexpr const char *kFilter = "Plain Text Files|*.txt";

} // namespace

Viewer::Viewer(Prompts &prompts, std::string text)
    : text(std::move(text))
    , m_prompts(prompts) { }

bool Viewer::ToolButton1Click() {
    // Any answer but Yes, Cancel included, leaves the text box as it is.
    return m_prompts.AskQuestion("This will clear the viewer, not the clipboard, okay to continue?")
        == mrYes;
}

std::optional<std::string> Viewer::ToolButton2Click() {
    return ChooseTextFile(m_prompts, {"Load existing file...", "", kFilter, ""});
}

void Viewer::ToolButton4Click() {
    // The result is dropped: a failed write has already shown its warning.
    SaveTextFileAs(m_prompts, {"Save Viewer to File...", "", kFilter, ".txt"},
                   WithPlatformLineBreaks(text));
}

} // namespace fern
