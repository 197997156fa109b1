/*
 * Maps each tray-menu role to a freedesktop icon name through a fixed table and resolves names to
 * icons from the current icon theme, keeping each lookup by name for the life of the program.
 * MenuPictureIcon goes from role to name to ThemeIcon, and ThemeIcon is also called directly with
 * names. The program's own icon comes from the compiled-in resources, which are registered on the
 * first call to ApplicationIcon.
 */
#include "shell/icons.h"

#include <QHash>


// The icon is compiled into this static library; the linker keeps it only when
// something names it.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace fern {
namespace {

// Each role's picture by its freedesktop name.
struct Role {
    MenuPicture picture;
    const char *themeName;
};

const Role kRoles[] = {
    {MenuPicture::Exit, "application-exit"},
    {MenuPicture::Settings, "configure"},
    {MenuPicture::AddNewEntry, "list-add"},
    {MenuPicture::Recent, "document-open-recent"},
    {MenuPicture::FileMenu, "document-multiple"},
    {MenuPicture::New, "document-new"},
    {MenuPicture::Open, "document-open"},
    {MenuPicture::Save, "document-save"},
    {MenuPicture::SaveAs, "document-save-as"},
    {MenuPicture::AddFromFile, "document-import"},
    {MenuPicture::ExportTo, "document-export"},
    {MenuPicture::AddFromCurrent, "edit-paste"},
    {MenuPicture::Edit, "document-edit"},
    {MenuPicture::Delete, "edit-delete"},
    {MenuPicture::CopyTo, "edit-copy"},
    {MenuPicture::LastHistoryEntry, "edit-undo"},
    {MenuPicture::History, "view-history"},
    {MenuPicture::HistoryItem, "text-plain"},
    {MenuPicture::URLList, "bookmarks"},
    {MenuPicture::URLItem, "link"},
    {MenuPicture::LaunchURL, "internet-web-browser"},
    {MenuPicture::About, "help-about"},
    {MenuPicture::Viewer, "document-preview"},
    {MenuPicture::ClearClipboard, "edit-clear"},
    {MenuPicture::ClearHistory, "edit-clear-history"},
    {MenuPicture::ClearRecent, "edit-clear-list"},
    {MenuPicture::KeywordEditor, "tag"},
    {MenuPicture::URLManager, "bookmarks-organize"},
    {MenuPicture::Execute, "system-run"},
    {MenuPicture::Tools, "applications-utilities"},
    {MenuPicture::CommandList, "utilities-terminal"},
    {MenuPicture::HelpContents, "help-contents"},
    {MenuPicture::MojoTag, "code-variable"},
    {MenuPicture::AutoChange, "tools-check-spelling"},
    {MenuPicture::Category, "folder"},
    {MenuPicture::Search, "edit-find"},
    {MenuPicture::Picker, "edit-paste-in-place"},
};

} // namespace

const char *MenuPictureName(MenuPicture picture) {
    // A linear search of the table; a role that is not in it yields an empty name.
    for (const Role &role : kRoles) {
        if (role.picture == picture)
            return role.themeName;
    }
    return "";
}

QIcon MenuPictureIcon(MenuPicture picture) {
    // None gives a null icon without any theme lookup.
    return picture == MenuPicture::None ? QIcon() : ThemeIcon(MenuPictureName(picture));
}

QIcon ThemeIcon(const char *themeName) {
    // Each name is looked up in the theme once; every later call returns the stored icon, a null
    // one included.
    static QHash<QString, QIcon> cache;
    const QString name = QString::fromLatin1(themeName);
    auto cached = cache.constFind(name);
    if (cached == cache.constEnd())
        cached = cache.insert(name, QIcon::fromTheme(name));
    return *cached;
}

QIcon ApplicationIcon() {
    // The static initialiser runs once, so the resources are registered and the icon built only on
    // the first call.
    static const QIcon icon = [] {
        initResources();
        return QIcon(":/fernNest.svg");
    }();
    return icon;
}

} // namespace fern
