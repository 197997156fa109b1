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
    MenuPicture picture;
    const char *themeName; // freedesktop icon naming
    const char *glyph; // drawn when the theme has none
    QRgb colour;
};

const Role kRoles[] = {
    {MenuPicture::Exit, "application-exit", "Q", 0xC0392B},
    {MenuPicture::Settings, "preferences-system", "St", 0x7F8C8D},
    {MenuPicture::AddNewEntry, "document-open-recent", "+", 0x27AE60},
    {MenuPicture::New, "document-new", "N", 0x2980B9},
    {MenuPicture::Open, "document-open", "O", 0xD68910},
    {MenuPicture::Save, "document-save", "S", 0x2471A3},
    {MenuPicture::SaveAs, "document-save-as", "SA", 0x1F618D},
    {MenuPicture::AddFromFile, "document-import", "Im", 0x16A085},
    {MenuPicture::ExportTo, "document-export", "Ex", 0x8E44AD},
    {MenuPicture::AddFromCurrent, "edit-paste", "C", 0x229954},
    {MenuPicture::Edit, "accessories-text-editor", "E", 0xCA6F1E},
    {MenuPicture::Delete, "edit-delete", "D", 0xB03A2E},
    {MenuPicture::CopyTo, "edit-copy", "Cp", 0x2E86C1},
    {MenuPicture::History, "document-open-recent", "H", 0x6C3483},
    {MenuPicture::URLList, "text-html", "U", 0x117A65},
    {MenuPicture::LaunchURL, "web-browser", "L", 0x1A5276},
    {MenuPicture::About, "help-about", "i", 0x2874A6},
    {MenuPicture::Viewer, "text-x-generic", "V", 0x566573},
    {MenuPicture::Clear, "edit-clear", "Cl", 0x943126},
    {MenuPicture::KeywordEditor, "edit-find-replace", "K", 0xB9770E},
    {MenuPicture::URLManager, "applications-internet", "M", 0x0E6655},
    {MenuPicture::Execute, "system-run", "X", 0x1E8449},
    {MenuPicture::Tools, "applications-utilities", "T", 0x515A5A},
    {MenuPicture::CommandList, "mail-send", "@", 0xA04000},
    {MenuPicture::HelpContents, "help-contents", "?", 0x1F618D},
    {MenuPicture::MojoTag, "insert-object", "#", 0x7D3C98},
    {MenuPicture::AutoChange, "tools-check-spelling", "ab", 0x196F3D},
    {MenuPicture::Category, "folder", "Ct", 0xB7950B},
    {MenuPicture::Search, "edit-find", "F", 0x2E4053},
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

QIcon MenuPictureIcon(MenuPicture picture) {
    static QHash<int, QIcon> cache;
    const auto cached = cache.constFind(static_cast<int>(picture));
    if (cached != cache.constEnd())
        return *cached;
    QIcon icon;
    for (const Role &role : kRoles) {
        if (role.picture == picture) {
            icon = QIcon::fromTheme(role.themeName, drawn(role));
            break;
        }
    }
    cache.insert(static_cast<int>(picture), icon);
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
