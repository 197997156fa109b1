#pragma once

#include "tray/menu_picture.h"

#include <QIcon>

namespace fern {

// A picture of the icon theme by its freedesktop name (the desktop's theme, or
// Breeze where it has none: see look.h).
QIcon ThemeIcon(const char *themeName);

// The tray menu's picture for a role, and its freedesktop name.
QIcon MenuPictureIcon(MenuPicture picture);
const char *MenuPictureName(MenuPicture picture);

// The program's own icon.
QIcon ApplicationIcon();

} // namespace fern
