/*
 * Backs the entry editor dialog: the opening command fills the title, tags, category and lines,
 * the view edits them, and on OK the command reads them back, using LinesOnOk for the text. The
 * category choices are a copy of the shared list, refreshed only when the category manager runs.
 * The word-wrap flag is read from the configuration file and written back to it when the dialog
 * closes.
 */
#include "dialogs/entry_editor.h"

#include "dialogs/desktop.h"
#include "dialogs/list_manager.h"
#include "dialogs/text_file_choice.h"
#include "library/ini_store.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/product.h"

namespace fern {
namespace {

constexpr const char *kWordWrapKey = "EntryWordWrap";

} // namespace

EntryEditor::EntryEditor(Desktop &desktop, StringList &categories, std::string configFile)
    : m_desktop(desktop)
    , m_categories(categories)
    , m_configFile(std::move(configFile))
    , m_choices(categories) {
    // A configuration that cannot be read keeps word wrap on.
    try {
        const IniStore config(m_configFile);
        m_wordWrap = config.ReadBool("Options", kWordWrapKey, true);
    } catch (const IoError &) {
        // an unreadable configuration leaves the default
    }
}

void EntryEditor::SetTags(std::string_view tags) {
    m_tags = AsciiUpperCase(tags);
}

void EntryEditor::SelectCategory(int index) {
    // An index outside the choices, such as 5 with three choices, clears the selection to -1
    // rather than being kept.
    m_categoryIndex = index >= 0 && static_cast<size_t>(index) < m_choices.size() ? index : -1;
}

void EntryEditor::SelectCategoryNamed(std::string_view name) {
    m_categoryIndex = IndexOfText(m_choices, name);
}

std::string EntryEditor::SelectedCategory() const {
    return m_categoryIndex >= 0 ? m_choices[static_cast<size_t>(m_categoryIndex)] : std::string();
}

bool EntryEditor::OkEnabled() const {
    return !TrimView(title).empty();
}

std::string EntryEditor::Caption() const {
    return "fernNest :: Edit Entry - (" + title + ")";
}

void EntryEditor::btnCatClearClick() {
    m_categoryIndex = -1;
}

void EntryEditor::btnCatEditClick() {
    // The manager edits the shared list in place, so the choices are copied again and the
    // selection cleared, since the old index may now name another category or none.
    EditList(m_desktop, "fernNest :: Category Manager", &m_categories);
    m_choices = m_categories;
    m_categoryIndex = -1;
}

bool EntryEditor::ToolButton1Click() {
    return m_desktop.AskQuestion("Okay to clear?") != mrNo;
}

std::optional<std::string> EntryEditor::ToolButton2Click() {
    return ChooseTextFile(m_desktop, {"Import Existing File", "", "Plain Text Files|*.txt", ""});
}

std::optional<std::string> EntryEditor::ToolButton8Click() {
    const auto chosen = m_desktop.ChooseFolder("Insert Directory Path", "");
    if (!chosen)
        return std::nullopt;
    return AddTrailingBackslash(*chosen);
}

std::optional<std::string> EntryEditor::ToolButton9Click() {
    return m_desktop.ChooseFileToOpen({"Insert Filename...", "", "Any File|*", ""});
}

void EntryEditor::FormClose() {
    // A failed write is posted as a warning instead of thrown, so closing the dialog never fails.
    try {
        IniStore config(m_configFile);
        config.WriteBool("Options", kWordWrapKey, m_wordWrap);
        config.Flush();
    } catch (const IoError &error) {
        m_desktop.PostWarning("configuration", kProductName, error.what());
    }
}

void EntryEditor::ShowLines(LinesView lines) {
    text = std::string(lines.Joined());
    m_shownText = text;
    m_shownLines = LineList::FromList(lines.ToList());
    m_showsLines = true;
}

LineList EntryEditor::LinesOnOk() const {
    // An unchanged text returns the entry's own lines, so any trailing spaces or blank edges the
    // entry had survive; any edit stores the whole text trimmed.
    if (m_showsLines && text == m_shownText)
        return m_shownLines;
    return TrimmedLines();
}

LineList EntryEditor::Lines() const {
    return LineList::FromText(text);
}

LineList EntryEditor::TrimmedLines() const {
    return LineList::FromText(TrimView(text));
}

} // namespace fern
