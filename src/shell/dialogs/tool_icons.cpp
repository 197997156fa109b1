/*
 * Looks up a toolbar icon by theme name, else uses the menu's picture for that role.
 */
#include "shell/dialogs/tool_icons.h"

#include "shell/icons.h"

namespace fern {

QIcon ToolIcon(const char *themeName, MenuPicture fallback) {
    return QIcon::fromTheme(QString::fromLatin1(themeName), MenuPictureIcon(fallback));
}

} // namespace fern
