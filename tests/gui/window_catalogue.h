#pragma once

// Every window of the program, opened with sample content: each dialog and each
// page of the dialogs with a page tree, and the tray menu with its submenus.
// The screenshot program takes their pictures; the layout test checks that no
// text in them is cut off.

#include <QString>

#include <functional>

class QWidget;

namespace fern::test {

// Opens each window in turn, shows it, lets it lay itself out and hands it over
// under a name of its own ("settings-general", "menu-tools"); it is closed after.
void ForEachWindow(const std::function<void(const QString &name, QWidget &window)> &look);

// Where the help pages are, for the help viewer.
void SetHelpIndex(const QString &path);

} // namespace fern::test
