// Takes a picture of every window of the program (see window_catalogue.h) into a
// folder, with an index.html that shows them all on one page:
//   screenshots FOLDER [--dark] [--help HELP/index.html] [--help-pictures HELP/images]
// With --help-pictures it also writes the pictures the help shows: the windows
// it describes, and the tray menu with its History submenu open, on a neutral
// background. Run under a real display (scripts/screenshots.sh starts one).

#include "shell/look.h"
#include "window_catalogue.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

namespace {

// The help's pictures, by the catalogue's names.
const QMap<QString, QString> kHelpPictures {
    {"entry-editor", "entry-editor.png"}, {"settings-general", "settings.png"},
    {"mojo-editor", "mojo-editor.png"},   {"auto-change", "auto-change.png"},
    {"list-manager", "list-manager.png"}, {"picker", "picker.png"},
};
const QColor kNeutral(0xE6, 0xE6, 0xE6);
constexpr int kPadding = 12;

QImage OnNeutral(const QSize &size) {
    QImage image(size + QSize(2 * kPadding, 2 * kPadding), QImage::Format_RGB32);
    image.fill(kNeutral);
    return image;
}

QImage Padded(const QPixmap &window) {
    QImage image = OnNeutral(window.size() / window.devicePixelRatio());
    QPainter painter(&image);
    painter.drawPixmap(kPadding, kPadding, window);
    // The window's edge, where a desktop draws its frame.
    painter.setPen(QColor(0x9A, 0x9A, 0x9A));
    painter.drawRect(QRect(QPoint(kPadding - 1, kPadding - 1),
                           window.size() / window.devicePixelRatio() + QSize(1, 1)));
    return image;
}

// The submenu to the left of the menu, its first row beside the item it opens
// from, as a desktop shows it by the tray in the top right corner.
QImage MenuWithSubmenu(const QPixmap &menu, const QPixmap &submenu, int itemTop) {
    const QSize m = menu.size() / menu.devicePixelRatio();
    const QSize s = submenu.size() / submenu.devicePixelRatio();
    QImage image = OnNeutral(QSize(s.width() + m.width(), qMax(m.height(), itemTop + s.height())));
    QPainter painter(&image);
    painter.drawPixmap(kPadding + s.width(), kPadding, menu);
    painter.drawPixmap(kPadding, kPadding + itemTop, submenu);
    return image;
}

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("fernNest");
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: screenshots FOLDER [--dark] [--help INDEX]\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    const bool dark = arguments.contains("--dark");
    const int help = arguments.indexOf("--help");
    if (help > 0 && help + 1 < arguments.size())
        fern::test::SetHelpIndex(arguments[help + 1]);
    const int helpPictures = arguments.indexOf("--help-pictures");
    const QDir helpFolder(helpPictures > 0 && helpPictures + 1 < arguments.size()
                              ? arguments[helpPictures + 1]
                              : QString());
    const bool takeHelp = helpPictures > 0;
    QPixmap menu;
    int historyTop = 0;
    fern::SetUpLook(dark ? fern::Look::Dark : fern::Look::Desktop);
    QDir().mkpath(folder.path());
    const QString suffix = dark ? "-dark" : "";
    QStringList names;
    int failures = 0;
    fern::test::ForEachWindow([&](const QString &name, QWidget &window) {
        const QPixmap picture = window.grab();
        if (picture.isNull() || !window.isVisible()) {
            std::fprintf(stderr, "%s did not open\n", qPrintable(name));
            ++failures;
            return;
        }
        picture.save(folder.filePath(name + suffix + ".png"));
        names << name + suffix;
        if (!takeHelp)
            return;
        if (kHelpPictures.contains(name))
            Padded(picture).save(helpFolder.filePath(kHelpPictures[name]));
        if (name == "menu") {
            menu = picture;
            for (QAction *action : static_cast<QMenu &>(window).actions()) {
                if (action->text() == "&History")
                    historyTop = static_cast<QMenu &>(window).actionGeometry(action).top();
            }
        }
        if (name == "menu-history" && !menu.isNull())
            MenuWithSubmenu(menu, picture, historyTop).save(helpFolder.filePath("menu.png"));
    });
    QFile index(folder.filePath(dark ? "index-dark.html" : "index-light.html"));
    if (index.open(QIODevice::WriteOnly)) {
        QTextStream out(&index);
        for (const QString &name : names)
            out << "<figure><img src=\"" << name << ".png\"><figcaption>" << name
                << "</figcaption></figure>\n";
    }
    std::printf("%lld pictures in %s\n", static_cast<long long>(names.size()),
                qPrintable(folder.path()));
    return failures == 0 ? 0 : 1;
}
