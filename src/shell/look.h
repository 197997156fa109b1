#pragma once

namespace fern {

enum class Look {
    Desktop, // as the desktop sets it
    Dark, // a dark palette, as a dark desktop theme gives (for pictures and tests)
};

// The program's look: icons by their freedesktop names from the desktop's icon
// theme, and from Breeze (installed with the program) where the theme lacks a
// name or no theme is set (a bare X session, a minimal window manager). No
// picture is ever drawn by the program itself.
void SetUpLook(Look look = Look::Desktop);

} // namespace fern
