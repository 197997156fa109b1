/*
 * Edits Mojo tags stored in the library file: a counted list of names under "MojoTags" and, for
 * each tag, its lines in a section named "Mojo_" plus the name. Every library read or write goes
 * through change, which runs the step through the library access and turns an IoError into a
 * warning and a false result. m_edited tracks the tag whose lines the text holds. Switching tags
 * first stores that tag, writing the in-memory name list and its lines together.
 */
#include "dialogs/mojo_tag_editor.h"

#include "dialogs/prompts.h"
#include "dialogs/text_file_choice.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/io_error.h"
#include "util/product.h"

#include <algorithm>

namespace fern {
namespace {

constexpr const char *kFilter = "Plain Text Files|*.txt;*.lst";

std::string section(const std::string &name) {
    return "Mojo_" + name;
}

// The editor shows the lines without a break after the last.
std::string editorText(const StringList &lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Lines [a, b] become "a", a line break, "b", with no break after b; an empty list gives
        // an empty text.
        if (i > 0)
            text += kLineBreak;
        text += lines[i];
    }
    return text;
}

} // namespace

MojoTagEditor::MojoTagEditor(Prompts &prompts, LibraryAccess library, int width)
    : width(width)
    , m_prompts(prompts)
    , m_library(std::move(library)) { }

std::optional<std::string> MojoTagEditor::WhyNotATagName(const std::string &name) {
    if (name.find_first_of("]\r\n") != std::string::npos)
        return "The tag name \"" + name
            + "\" cannot be used: a tag name cannot hold \"]\" or a line break.";
    return std::nullopt;
}

StringList MojoTagEditor::lines() const {
    return TextLines(text);
}

bool MojoTagEditor::change(FunctionRef<void(IniStore &)> step) {
    try {
        m_library(step);
        return true;
    } catch (const IoError &error) {
        m_prompts.ShowWarning(kProductName, error.what());
        return false;
    }
}

void MojoTagEditor::FormCreate() {
    change([this](IniStore &store) {
        m_names.clear();
        ReadCountedList(store, "MojoTags", m_names, "");
    });
    // No tag is edited right after loading, so the first click on a tag stores nothing.
    m_edited = -1;
}

bool MojoTagEditor::store(int row) {
    return change([this, row](IniStore &store) {
        WriteCountedList(store, "MojoTags", m_names);
        // The name list is written along with the lines, so a tag added in memory reaches the
        // file's list once its text is stored.
        WriteCountedList(store, section(m_names[row]), lines());
    });
}

int MojoTagEditor::lbTagsClick(int row) {
    if (!valid(row))
        return row;
    // A text that could not be stored stays in the editor, on its own tag.
    if (valid(m_edited) && !store(m_edited))
        return m_edited;
    StringList stored;
    const bool read = change([this, row, &stored](IniStore &store) {
        ReadCountedList(store, section(m_names[row]), stored, "");
        // Writing it back gives a new tag its empty list in the file.
        WriteCountedList(store, section(m_names[row]), stored);
    });
    m_edited = row;
    // A failed read still makes the row the edited one, but the editor then shows an empty text.
    text = read ? editorText(stored) : std::string();
    return row;
}

int MojoTagEditor::ToolButton1Click(int row) {
    const std::string name = m_prompts.InputText(kProductName, "Enter Tag Name (No #'s):", "");
    if (name.empty())
        return row;
    if (const auto why = WhyNotATagName(name)) {
        m_prompts.ShowWarning(kProductName, *why);
        return row;
    }
    // Names are compared through SameText; a match leaves the list and the selection as they were.
    const bool known = std::any_of(m_names.begin(), m_names.end(),
                                   [&name](const auto &other) { return SameText(other, name); });
    if (known)
        return row;
    m_names.push_back(name);
    // Selecting the new last row first stores the tag being edited, then writes an empty section
    // for the new tag.
    return lbTagsClick(static_cast<int>(m_names.size()) - 1);
}

void MojoTagEditor::ToolButton2Click(int row) {
    if (valid(row))
        store(row);
}

int MojoTagEditor::ToolButton5Click(int row) {
    // Only an explicit No stops the delete; an mrCancel answer from the close box goes ahead.
    if (!valid(row) || m_prompts.AskQuestion("Okay to delete?") == mrNo)
        return row;
    StringList remaining = m_names;
    remaining.erase(remaining.begin() + row);
    // The file gets the shortened list while m_names still holds the old one, so the section name
    // comes from the unchanged row. Memory changes only after the file did.
    const bool erased = change([this, row, &remaining](IniStore &store) {
        store.EraseSection(section(m_names[row]));
        WriteCountedList(store, "MojoTags", remaining);
    });
    if (!erased)
        return row;
    m_names = std::move(remaining);
    text.clear();
    m_edited = -1;
    // With the tag gone nothing is edited, so no later switch stores the cleared text under
    // another tag.
    return -1;
}

void MojoTagEditor::ToolButton7Click(int row) {
    if (!valid(row))
        return;
    // The imported text only replaces the editor's text; it reaches the file when the tag is next
    // stored.
    if (auto imported = ChooseTextFile(m_prompts, {"Import into Tag", "", kFilter, ""}))
        text = std::move(*imported);
}

void MojoTagEditor::ToolButton8Click(int row) {
    if (valid(row))
        SaveTextFileAs(m_prompts, {"Export Tag to...", "", kFilter, ".txt"}, JoinLines(lines()));
}

void MojoTagEditor::ToolButton9Click() {
    // Anything but No clears the text, and the empty text reaches the file only when the tag is
    // stored.
    if (m_prompts.AskQuestion("Okay to clear tag?") != mrNo)
        text.clear();
}

} // namespace fern
