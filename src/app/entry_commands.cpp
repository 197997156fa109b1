/*
 * Carries out the entry commands: each one runs a dialog through the desktop, then writes the
 * result into a slot of the library document. A modal dialog lets the clipboard poll, reloads and
 * merges run, so a slot chosen before a dialog is checked again after it. New entries go through
 * stillFree, and existing ones through SlotOfGuid with the GUID read beforehand. Copy To, Export
 * and a command-list Execute work on the entry's text through MojoExpansion; a plain Execute opens
 * the raw clip.
 */
#include "app/entry_commands.h"

#include "app/clipboard_monitor.h"
#include "app/last_folder.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "app/program_launcher.h"
#include "dialogs/desktop.h"
#include "dialogs/entry_editor.h"
#include "library/app_settings.h"
#include "library/entry_table.h"
#include "util/date_time.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/product.h"
#include "util/system.h"
#include "dialogs/text_file_choice.h"
#include "util/text_file.h"

namespace fern {
namespace {

constexpr const char *kNoneFromCurrent = "Unable to add entry!\n\rNo Enties Available!";
constexpr const char *kNoneFree = "Unable to add entry, no free entries available!";
// A clipboard text this long or longer is cut in the proposed title.
constexpr size_t kProposedTitleBytes = 25;

// A 30-byte text becomes Utf8Prefix's first 25 bytes plus "...", and a text of exactly 25 bytes is
// cut too; a 24-byte text is kept whole.
std::string proposedTitle(const std::string &text) {
    if (text.size() >= kProposedTitleBytes)
        return std::string(Utf8Prefix(text, kProposedTitleBytes)) + "...";
    return text;
}

} // namespace

EntryCommands::EntryCommands(const Parts &parts)
    : m_(parts) { }

bool EntryCommands::runEditor(EntryEditor &editor) {
    const int result = m_.desktop.RunDialog(editor);
    // FormClose runs on OK and on cancel alike.
    editor.FormClose();
    return result == mrOK;
}

int EntryCommands::stillFree(int slot, const char *warning) {
    // A slot of -1 skips the check and goes straight to a new search; the slot has no upper range
    // check, so it must come from FindFreeSlot or be -1.
    if (slot >= 0 && !m_.document.Entries()[slot].InUse())
        return slot;
    // A keyword caught while the dialog was open took it.
    const int other = m_.document.FindFreeSlot();
    if (other < 0)
        m_.desktop.ShowWarning(kProductName, warning);
    return other;
}

bool EntryCommands::inUse(int slot) const {
    // Range-checked, so any int, -1 included, gives false rather than indexing outside the table.
    return slot >= 0 && slot < EntryTable::kSlotCount && m_.document.Entries()[slot].InUse();
}

void EntryCommands::actContentsAddCurrentExecute() {
    AddTextAsEntry(m_.desktop.ClipboardText());
}

void EntryCommands::AddTextAsEntry(const std::string &text) {
    // Empty or whitespace-only text adds nothing and opens no editor.
    if (TrimView(text).empty())
        return;
    // A free slot is looked for before the editor opens, so the user never fills in an entry that
    // cannot be stored.
    int slot = m_.document.FindFreeSlot();
    if (slot < 0) {
        m_.desktop.ShowWarning(kProductName, kNoneFromCurrent);
        return;
    }
    EntryEditor editor(m_.desktop, m_.lists.Categories, m_.settings.ConfigFile);
    const std::string proposed = proposedTitle(text);
    editor.title = proposed;
    editor.text = text;
    if (!runEditor(editor))
        return;
    // The slot is checked again after the dialog; on failure stillFree has already warned.
    slot = stillFree(slot, kNoneFromCurrent);
    if (slot < 0)
        return;
    // An entry added from text gets type 1 and a fresh GUID.
    m_.document.EditEntry(slot, [&](ClipEntry &entry) {
        entry.Fill(editor.title, 1, editor.TrimmedLines().View(), editor.SelectedCategory(),
                   editor.Tags(), CreateGuidText());
    });
    m_.document.AutoSaveStep();
    // The balloon shows the proposed title, not the one edited in the dialog.
    m_.notifier.ShowNotifier(kProductName, proposed + "\nItem Added!");
}

void EntryCommands::actContentsAddNewEntryExecute() {
    int slot = m_.document.FindFreeSlot();
    if (slot < 0) {
        m_.desktop.ShowWarning(kProductName, kNoneFree);
        return;
    }
    EntryEditor editor(m_.desktop, m_.lists.Categories, m_.settings.ConfigFile);
    editor.title = m_.formats.DateTimeText(m_.desktop.Now()) + " - Entry";
    // OK with an emptied title is treated as a cancel.
    if (!runEditor(editor) || editor.title.empty())
        return;
    slot = stillFree(slot, kNoneFree);
    if (slot < 0)
        return;
    m_.document.EditEntry(slot, [&](ClipEntry &entry) {
        // The type stays what the free slot held.
        entry.Fill(editor.title, entry.Type(), editor.TrimmedLines().View(),
                   editor.SelectedCategory(), editor.Tags(), CreateGuidText());
    });
    m_.document.AutoSaveStep();
}

void EntryCommands::actContentsImportExecute() {
    // Import does nothing while the monitor holds no last clip text.
    if (m_.monitor.LastClipText().empty())
        return;
    // A free slot is checked before the file dialog, and taken afresh after the prompts.
    if (m_.document.FindFreeSlot() < 0) {
        m_.desktop.ShowWarning(kProductName, kNoneFree);
        return;
    }
    const auto chosen = m_.desktop.ChooseFileToOpen({"Import from File...",
                                                     EnterLastFolder(m_.settings),
                                                     "Plain Text File|*.txt;*.lst|Any File|*", ""});
    if (!chosen)
        return;
    if (!FileExists(*chosen)) {
        m_.desktop.ShowWarning(kProductName, ExtractFileName(*chosen) + "\n\rThat file Doesn't Exist!");
        return;
    }
    RememberFolderOf(m_.settings, *chosen);
    std::string text;
    try {
        // A read error is shown as its message and ends the import.
        text = ReadTextFile(*chosen);
    } catch (const IoError &error) {
        m_.desktop.ShowWarning(kProductName, error.what());
        return;
    }
    const std::string title
        = m_.desktop.InputText("fernNest - Import Item", "Entry Title:", ExtractFileName(*chosen));
    const LineList lines = LineList::FromText(text);

    // The entry exists from here on when it got a title; the editor may still
    // change it. The slot is taken afresh: the prompt let the poll run.
    int slot = stillFree(m_.document.FindFreeSlot(), kNoneFree);
    if (slot < 0)
        return;
    EntryEditor editor(m_.desktop, m_.lists.Categories, m_.settings.ConfigFile);
    // With a title, the entry is stored at once with category Import and type 1, and its text is
    // put into the editor; cancelling the editor then keeps it as imported.
    if (!title.empty()) {
        m_.document.EditEntry(slot, [&](ClipEntry &entry) {
            entry.Fill(title, 1, lines.View(), "Import", "", CreateGuidText());
        });
        m_.notifier.ShowNotifier(kProductName, title + "\nItem Imported from File!");
        m_.document.AutoSaveStep();
        editor.title = title;
        editor.text = lines.View().Text();
    }
    if (!runEditor(editor) || editor.title.empty())
        return;
    // With no title, the slot stayed free through the editor, so it is checked again; with a
    // title, the slot already holds the imported entry.
    if (title.empty())
        slot = stillFree(slot, kNoneFree);
    if (slot < 0)
        return;
    m_.document.EditEntry(slot, [&](ClipEntry &entry) {
        // A cancelled title prompt left the slot free: the entry is new now.
        const std::string guid = title.empty() ? CreateGuidText() : std::string(entry.GUID());
        const uint8_t type = title.empty() ? 0 : entry.Type();
        entry.Fill(editor.title, type, editor.Lines().View(), editor.SelectedCategory(),
                   editor.Tags(), guid);
    });
}

void EntryCommands::mnuEditItemClick(int slot) {
    if (!inUse(slot))
        return;
    const ClipEntry &current = m_.document.Entries()[slot];
    EntryEditor editor(m_.desktop, m_.lists.Categories, m_.settings.ConfigFile);
    editor.title = std::string(current.Title());
    editor.ShowLines(current.Clip());
    editor.SetTags(current.Tags());
    editor.SelectCategoryNamed(current.Category());
    // An entry without a GUID gets a new one when the edit is saved.
    const bool hadGuid = !current.GUID().empty();
    const std::string guid = hadGuid ? std::string(current.GUID()) : CreateGuidText();
    // Cancel or an emptied title changes nothing, but AutoSaveStep still runs.
    if (!runEditor(editor) || editor.title.empty())
        return m_.document.AutoSaveStep();
    // The dialog let the poll run: a reload or a merge may have moved the entry,
    // and another machine may have deleted it, which makes the edit a new entry.
    if (hadGuid) {
        // The entry is found by its GUID. If no entry holds it now, the edit goes to a new free
        // slot, and if none is free the edit is dropped after the warning.
        slot = m_.document.SlotOfGuid(guid, slot);
        if (slot < 0)
            slot = stillFree(-1, kNoneFree);
    } else if (!inUse(slot)) {
        slot = -1;
    }
    if (slot >= 0) {
        m_.document.EditEntry(slot, [&](ClipEntry &entry) {
            entry.Fill(editor.title, entry.Type(), editor.LinesOnOk().View(),
                       editor.SelectedCategory(), editor.Tags(), guid);
        });
    }
    m_.document.AutoSaveStep();
}

void EntryCommands::mnuDeleteItemClick(int slot) {
    if (!inUse(slot))
        return;
    // Title and GUID are copied before the question, because the entry may change while the
    // question is open.
    const std::string title(m_.document.Entries()[slot].Title());
    const std::string guid(m_.document.Entries()[slot].GUID());
    if (m_.desktop.AskQuestion("Okay to delete (" + title + ")?") != mrYes)
        return;
    // The question let the poll run; the entry asked about may have moved (a
    // reload or a merge) or gone meanwhile.
    slot = m_.document.SlotOfGuid(guid, slot);
    // A changed title also stops the delete, so only the entry the user was asked about is
    // removed.
    if (slot < 0 || m_.document.Entries()[slot].Title() != title)
        return;
    m_.document.DeleteEntry(slot);
    // Saved at once, so a text deleted by mistake (a password) leaves the file now.
    m_.document.AutoSaveStep();
}

bool EntryCommands::PutEntryOnClipboard(int slot) {
    if (!inUse(slot))
        return false;
    // When EntryText gives no value, an empty text is used; the text is trimmed either way.
    m_.monitor.SetClipboardUnrecorded(Trimmed(m_.expansion.EntryText(slot).value_or("")));
    return true;
}

void EntryCommands::mnuCopyToItemClick(int slot) {
    if (!PutEntryOnClipboard(slot))
        return;
    // The title is read after the copy; no dialog ran in between, so the slot still names the same
    // entry.
    m_.notifier.ShowNotifier(
        kProductName, "Clipboard assigned to [" + std::string(m_.document.Entries()[slot].Title()) + "]");
}

void EntryCommands::mnuExportToItemClick(int slot) {
    if (!inUse(slot))
        return;
    const std::string title(m_.document.Entries()[slot].Title());
    // The text to write is passed as a callback built on ExportedEntryText, not made before the
    // dialog.
    const auto chosen = SaveTextFileAs(
        m_.desktop,
        {"Export [" + title + "] to file...", EnterLastFolder(m_.settings),
         "Plain Text File|*.txt;*.lst", ".txt"},
        [&] { return ExportedEntryText(m_.expansion, slot); });
    if (!chosen)
        return;
    RememberFolderOf(m_.settings, *chosen);
    m_.notifier.ShowNotifier(kProductName,
                             "Entry [" + title + "]\nExported to : \n" + ExtractFileName(*chosen));
}

void EntryCommands::mnuExecuteItemClick(int slot) {
    if (!inUse(slot))
        return;
    const ClipEntry &entry = m_.document.Entries()[slot];
    // A title starting with @ after trimming marks a command list: each clip line is trimmed,
    // expanded and trimmed again, then planned as steps. An empty title yields an empty substr and
    // falls through to the plain case.
    if (TrimView(entry.Title()).substr(0, 1) == "@") {
        StringList lines;
        for (const std::string_view line : entry.Clip().ToList())
            lines.push_back(Trimmed(m_.expansion.Expand(Trimmed(line))));
        m_.launcher.Run(PlanCommandList(lines));
        return;
    }
    // Otherwise the whole clip, trimmed, is opened as one target, and an empty clip launches
    // nothing.
    const std::string target = Trimmed(entry.Clip().Text());
    if (!target.empty())
        m_.launcher.Run({{LaunchStep::Kind::Open, {target}}});
}

} // namespace fern
