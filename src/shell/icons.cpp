#include "shell/icons.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

#include <cstring>

// The icon is compiled into this static library; the linker keeps it only when
// something names it.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace fern {
namespace {

struct Role {
    int picture;
    const char *themeName; // freedesktop icon naming
    const char *glyph; // drawn when the theme has none
    QRgb colour;
};

const Role kRoles[] = {
    {0, "application-exit", "Q", 0xC0392B},
    {1, "preferences-system", "St", 0x7F8C8D},
    {2, "document-open-recent", "+", 0x27AE60},
    {3, "document-new", "N", 0x2980B9},
    {4, "document-open", "O", 0xD68910},
    {5, "document-save", "S", 0x2471A3},
    {6, "document-save-as", "SA", 0x1F618D},
    {8, "document-import", "Im", 0x16A085},
    {9, "document-export", "Ex", 0x8E44AD},
    {11, "edit-paste", "C", 0x229954},
    {12, "accessories-text-editor", "E", 0xCA6F1E},
    {13, "edit-delete", "D", 0xB03A2E},
    {15, "edit-copy", "Cp", 0x2E86C1},
    {17, "document-open-recent", "H", 0x6C3483},
    {18, "text-html", "U", 0x117A65},
    {19, "web-browser", "L", 0x1A5276},
    {20, "help-about", "i", 0x2874A6},
    {21, "text-x-generic", "V", 0x566573},
    {22, "edit-clear", "Cl", 0x943126},
    {23, "edit-find-replace", "K", 0xB9770E},
    {25, "applications-internet", "M", 0x0E6655},
    {26, "system-run", "X", 0x1E8449},
    {27, "applications-utilities", "T", 0x515A5A},
    {28, "mail-send", "@", 0xA04000},
    {29, "help-contents", "?", 0x1F618D},
    {30, "insert-object", "#", 0x7D3C98},
    {31, "tools-check-spelling", "ab", 0x196F3D},
    {33, "folder", "Ct", 0xB7950B},
    {34, "edit-find", "F", 0x2E4053},
};

QIcon drawn(const Role &role) {
    QPixmap pixmap(22, 22);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgb(role.colour));
    painter.drawRoundedRect(QRectF(1, 1, 20, 20), 4, 4);
    painter.setPen(Qt::white);
    QFont font;
    font.setPixelSize(std::strlen(role.glyph) > 1 ? 9 : 13);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QString::fromUtf8(role.glyph));
    return QIcon(pixmap);
}

} // namespace

QIcon MenuPicture(int picture) {
    static QHash<int, QIcon> cache;
    const auto cached = cache.constFind(picture);
    if (cached != cache.constEnd())
        return *cached;
    QIcon icon;
    for (const Role &role : kRoles) {
        if (role.picture == picture) {
            icon = QIcon::fromTheme(role.themeName, drawn(role));
            break;
        }
    }
    cache.insert(picture, icon);
    return icon;
}

QIcon ApplicationIcon() {
    static const QIcon icon = [] {
        initResources();
        return QIcon(":/fernNest.svg");
    }();
    return icon;
}

} // namespace fern
