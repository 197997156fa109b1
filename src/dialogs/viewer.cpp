#include "dialogs/viewer.h"

#include "dialogs/desktop.h"
#include "dialogs/text_file_choice.h"
#include "util/text.h"

namespace fern {
namespace {

constexpr const char *kFilter = "Plain Text Files|*.txt";

} // namespace

Viewer::Viewer(Desktop &desktop, std::string text)
    : text(std::move(text))
    , m_desktop(desktop) { }

bool Viewer::ToolButton1Click() {
    return m_desktop.AskQuestion("This will clear the viewer, not the clipboard, okay to continue?")
        == mrYes;
}

std::optional<std::string> Viewer::ToolButton2Click() {
    return ChooseTextFile(m_desktop, kFilter);
}

void Viewer::ToolButton4Click() {
    SaveTextFileAs(m_desktop, "", kFilter, WithPlatformLineBreaks(text));
}

} // namespace fern
