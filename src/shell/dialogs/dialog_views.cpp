/*
 * Maps each dialog model type to the Qt view that shows it. The constructor registers eleven
 * pairs. Each registered function casts the untyped model pointer back to its model type, builds
 * the view on the stack and runs it modally. Run finds the function by the model's type and
 * returns the dialog's exec() result.
 */
#include "shell/dialogs/dialog_views.h"

#include "dialogs/about.h"
#include "library/entry_search.h"
#include "dialogs/auto_change_manager.h"
#include "dialogs/entry_editor.h"
#include "dialogs/help_viewer.h"
#include "dialogs/list_manager.h"
#include "dialogs/mojo_tag_editor.h"
#include "dialogs/picker.h"
#include "dialogs/search_results.h"
#include "dialogs/settings_editor.h"
#include "dialogs/viewer.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/auto_change_dialog.h"
#include "shell/dialogs/entry_dialog.h"
#include "shell/dialogs/help_dialog.h"
#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/mojo_dialog.h"
#include "shell/dialogs/picker_dialog.h"
#include "shell/dialogs/search_dialogs.h"
#include "shell/dialogs/settings_dialog.h"
#include "shell/dialogs/viewer_dialog.h"

#include <stdexcept>
#include <string>

namespace fern {

// Register assigns by key, so registering a second view for the same model type would replace the
// first.
DialogViews::DialogViews() {
    Register<TfrmDLGEntry, EntryEditor>();
    Register<TfrmDLGListManager, ListManager>();
    Register<TfrmDLGView, Viewer>();
    Register<TfrmDLGDoSearch, SearchQuery>();
    Register<TfrmDLGSearchResults, SearchResults>();
    Register<TfrmDLGSettings, SettingsEditor>();
    Register<TfrmDLGMojo, MojoTagEditor>();
    Register<TfrmDLGAutoChange, AutoChangeManager>();
    Register<TfrmDLGAbout, About>();
    Register<TfrmDLGHTMLViewer, HelpViewer>();
    Register<TfrmPicker, Picker>();
}

// The type must be the type of the object that model points at: the registered function casts it
// back without any check.
int DialogViews::Run(std::type_index type, void *model, QWidget *parent) const {
    const auto found = m_views.find(type);
    if (found == m_views.end())
        throw std::logic_error(std::string("no view for the dialog model ") + type.name());
    // The view lives only for this call, so the caller reads what the dialog changed from the
    // model after Run returns. The result is exec()'s, for example QDialog::Accepted.
    return found->second(model, parent);
}

} // namespace fern
