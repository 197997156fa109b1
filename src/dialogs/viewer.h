#pragma once

// The viewer: the clipboard's text in a large text box, to change, load and
// save. The command that opens it decides what happens to the clipboard.

#include <functional>
#include <optional>
#include <string>

namespace fern {

class Prompts;

class Viewer {
public:
    Viewer(Prompts &prompts, std::string text);

    // As the text box holds it; the view writes it back when it closes and
    // before a save.
    std::string text;
    // The About dialog, from the viewer's tool bar; none shows the button disabled.
    std::function<void()> about;

    // True when the text box is to be emptied (only on Yes).
    bool ToolButton1Click();
    // The text of a chosen plain text file.
    std::optional<std::string> ToolButton2Click();
    // Writes the text to a chosen file, unchanged.
    void ToolButton4Click();

private:
    Prompts &m_prompts;
};

} // namespace fern
