#pragma once

#include "tray/menu_picture.h"

#include <QIcon>

namespace fern {

// The menu's picture for a role: the icon theme's picture of that role when the
// desktop has one, else one drawn here, so every item has a picture.
QIcon MenuPictureIcon(MenuPicture picture);

// The program's own icon.
QIcon ApplicationIcon();

} // namespace fern
