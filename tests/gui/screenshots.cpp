// Takes a picture of every window of the program (see window_catalogue.h) into a
// folder, with an index.html that shows them all on one page:
//   screenshots FOLDER [--dark] [--help HELP/index.html]
// Run under a real display (scripts/screenshots.sh starts a virtual one).

#include "shell/look.h"
#include "window_catalogue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTextStream>
#include <QWidget>

#include <cstdio>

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
