/*
 * Sets the application's icon theme and, for the Dark look, its widget style and palette. The icon
 * search path is widened with each icons directory found in the generic data locations; a theme is
 * set only when the desktop gives none or just hicolor, and Breeze serves as the fallback for
 * names the chosen theme lacks. The Dark look replaces the style with Fusion and a hand-built dark
 * palette. It needs the application object, since it sets the application's style and palette.
 */
#include "shell/look.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>
#include <QStandardPaths>
#include <QStyleFactory>

namespace fern {
namespace {

// A complete, freely licensed theme from the distribution's packages.
constexpr const char *kFallbackTheme = "breeze";

QPalette darkPalette() {
    QPalette palette;
    const QColor window(0x2B, 0x2E, 0x33), base(0x1E, 0x20, 0x24), text(0xE8, 0xE8, 0xE8);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x6C, 0xB4, 0xFF));
    palette.setColor(QPalette::Highlight, QColor(0x3D, 0x7A, 0xD6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
    // The three text roles turn grey when disabled, so disabled widgets stand out from enabled
    // ones on the dark ground.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    // Fusion etches disabled menu text with the light colour, one pixel off: a
    // white etch made disabled items look enabled.
    palette.setColor(QPalette::Disabled, QPalette::Light, window);
    return palette;
}

} // namespace

void SetUpLook(Look look) {
    // Some platforms (offscreen, minimal) search only the program's resources.
    QStringList searchPaths = QIcon::themeSearchPaths();
    for (const QString &dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons",
                                                        QStandardPaths::LocateDirectory)) {
        if (!searchPaths.contains(dir))
            searchPaths << dir;
    }
    QIcon::setThemeSearchPaths(searchPaths);
    const QString desktopTheme = QIcon::themeName();
    // hicolor holds only the freedesktop base pictures, so it counts as no theme; the dark look
    // picks Breeze's dark variant.
    if (desktopTheme.isEmpty() || desktopTheme == "hicolor")
        QIcon::setThemeName(look == Look::Dark ? "breeze-dark" : kFallbackTheme);
    QIcon::setFallbackThemeName(kFallbackTheme);
    if (look == Look::Dark) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(darkPalette());
    }
}

} // namespace fern
