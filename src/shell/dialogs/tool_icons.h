#pragma once

#include "tray/menu_picture.h"

#include <QIcon>

namespace fern {

// A dialog toolbar's picture: the icon theme's by name, else the menu's picture.
QIcon ToolIcon(const char *themeName, MenuPicture fallback);

} // namespace fern
