#pragma once

// The custom Mojo tag editor's model: the tag names of the current library and
// the text of the tag being edited. Unlike the other dialogs it writes to the
// library file at once, at every tag switch, save and delete, through the
// library's own access, which never writes stale entries.

#include "util/function_ref.h"
#include "util/text.h"

#include <functional>
#include <optional>
#include <string>

namespace fern {

class Prompts;
class IniStore;

class MojoTagEditor {
public:
    // Runs the step on a store opened on the current library file and writes
    // what it changed; a store without a file name (no library) never writes.
    using LibraryAccess = std::function<void(FunctionRef<void(IniStore &)>)>;

    MojoTagEditor(Prompts &prompts, LibraryAccess library, int width);

    // The editor's text as the view holds it; the view writes it back before
    // every command and shows it again afterwards.
    std::string text;
    // The width of the name list, kept by OK.
    int width;

    const StringList &Names() const { return m_names; }
    // The index of the tag the editor shows; -1 for none.
    int EditedTag() const { return m_edited; }

    // The commands; row is the list's selected row, -1 for none. Those that
    // change the selection return the row to select afterwards.
    void FormCreate();
    int lbTagsClick(int row);
    int ToolButton1Click(int row);
    void ToolButton2Click(int row);
    int ToolButton5Click(int row);
    void ToolButton7Click(int row);
    void ToolButton8Click(int row);
    void ToolButton9Click();

    // Why a name cannot be a tag's, or nothing when it can: the library stores
    // the tag in a section named after it, which "]" or a line break would end.
    static std::optional<std::string> WhyNotATagName(const std::string &name);

private:
    bool valid(int row) const { return row >= 0 && static_cast<size_t>(row) < m_names.size(); }
    StringList lines() const;
    // Runs one step on the library; a failure is shown, and false.
    bool change(FunctionRef<void(IniStore &)> step);
    // Stores the name list and the tag's lines from the editor.
    bool store(int row);

    Prompts &m_prompts;
    LibraryAccess m_library;
    StringList m_names;
    int m_edited = -1;
};

} // namespace fern
