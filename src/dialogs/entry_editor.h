#pragma once

// The entry editor: the one dialog in which an entry's title, category, tags and
// text are typed. It never touches the entry table; the command that opens it
// fills it and reads it back on OK. The view binds its controls to this model and
// asks it for the caption and the OK button's state four times a second.

#include "util/lines.h"
#include "util/text.h"

#include <optional>
#include <string>

namespace fern {

class Desktop;

class EntryEditor {
public:
    // The category choices are a copy of the list; word wrap comes from the
    // configuration file ("EntryWordWrap" in "Options", on when missing).
    EntryEditor(Desktop &desktop, StringList &categories, std::string configFile);

    std::string title; // as typed
    // The text as the text box holds it; the view writes it back when it closes.
    // Word wrap on screen never puts a line break into it.
    std::string text;

    const std::string &Tags() const { return m_tags; }
    // Tags are upper case, typed or set.
    void SetTags(std::string_view tags);

    const StringList &CategoryChoices() const { return m_choices; }
    int CategoryIndex() const { return m_categoryIndex; }
    void SelectCategory(int index);
    // Selects the choice equal to the name ignoring case; none when there is none.
    void SelectCategoryNamed(std::string_view name);
    // The selected choice, or the empty text.
    std::string SelectedCategory() const;

    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool on) { m_wordWrap = on; }

    // The refresh: OK only with a title that is not blank, and the caption.
    bool OkEnabled() const;
    std::string Caption() const;

    // The toolbar and buttons. Each that changes the text returns what the view
    // puts into its text box.
    void btnCatClearClick();
    // The category manager over the main object's category list, then the
    // choices again, none selected.
    void btnCatEditClick();
    // True when the text box is to be emptied (closing the question counts as yes).
    bool ToolButton1Click();
    // The text of a chosen plain text file.
    std::optional<std::string> ToolButton2Click();
    // A chosen folder's path with a trailing separator, to insert at the caret.
    std::optional<std::string> ToolButton8Click();
    // A chosen file's full path, to insert at the caret.
    std::optional<std::string> ToolButton9Click();
    // Keeps the word-wrap choice in the configuration file, however the dialog closed.
    void FormClose();

    // Shows an entry's lines: one line of the text box each, no more, and no
    // empty line after the last.
    void ShowLines(LinesView lines);
    // The lines to store on OK: an entry's own lines when the text was not
    // changed (so opening and closing an entry never alters it), else the text
    // trimmed as a whole.
    LineList LinesOnOk() const;
    // The text's lines, as typed, or of the whole text trimmed first.
    LineList Lines() const;
    LineList TrimmedLines() const;

private:
    // What ShowLines put into the text box, and the lines it came from.
    std::string m_shownText;
    LineList m_shownLines;
    bool m_showsLines = false;
    Desktop &m_desktop;
    StringList &m_categories;
    std::string m_configFile;
    StringList m_choices;
    int m_categoryIndex = -1;
    std::string m_tags;
    bool m_wordWrap = true;
};

} // namespace fern
