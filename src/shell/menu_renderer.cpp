#include "shell/menu_renderer.h"

#include "shell/icons.h"
#include "shell/menu_list.h"

#include <QAction>
#include <QMenu>

namespace fern {

namespace {
// Runs of more plain items than this are shown as a scrolling list.
constexpr size_t kLongRun = 300;
} // namespace

MenuRenderer::MenuRenderer(FillEntries fill, Chosen chosen)
    : m_fill(std::move(fill))
    , m_chosen(std::move(chosen)) { }

void MenuRenderer::Render(QMenu &menu, const MenuItem &root) {
    // Submenus of the previous opening go with their parent actions.
    for (QAction *action : menu.actions()) {
        menu.removeAction(action);
        if (QMenu *submenu = action->menu())
            submenu->deleteLater();
        action->deleteLater();
    }
    m_items.clear();
    addItems(menu, root.children);
}

void MenuRenderer::addItems(QMenu &menu, std::vector<MenuItem> items) {
    // A long run of plain items (the entries of a large library) goes into one
    // scrolling list, which makes rows only for what is on screen; a menu with
    // 100,000 actions would take seconds to build and a hundred megabytes.
    size_t i = 0;
    while (i < items.size()) {
        size_t end = i;
        while (end < items.size() && !items[end].IsSeparator() && !items[end].IsSubmenu())
            ++end;
        if (end == i) {
            addItem(menu, items[i++]); // a separator or a submenu
        } else if (end - i > kLongRun) {
            std::vector<MenuItem> run(std::make_move_iterator(items.begin() + i),
                                      std::make_move_iterator(items.begin() + end));
            menu.addAction(new MenuListAction(std::move(run), m_chosen, &menu));
            i = end;
        } else {
            for (; i < end; ++i)
                addItem(menu, items[i]);
        }
    }
}

void MenuRenderer::addItem(QMenu &menu, const MenuItem &item) {
    if (item.IsSeparator()) {
        menu.addSeparator();
        return;
    }
    const QString caption = QString::fromStdString(item.caption);
    const QIcon icon = item.picture != MenuPicture::None ? MenuPictureIcon(item.picture) : QIcon();
    if (item.IsSubmenu()) {
        QMenu *submenu = menu.addMenu(icon, caption);
        submenu->setEnabled(item.enabled);
        submenu->setToolTipsVisible(false);
        if (item.entries != EntrySubmenu::None) {
            // Filled when it is about to open: 100,000 entries would otherwise cost
            // five times that many items at every opening of the menu.
            const EntrySubmenu which = item.entries;
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu, which] {
                if (submenu->property("filled").toBool())
                    return;
                submenu->setProperty("filled", true);
                addItems(*submenu, m_fill(which));
            });
        } else {
            addItems(*submenu, item.children);
        }
        return;
    }
    QAction *action = menu.addAction(icon, caption);
    action->setEnabled(item.enabled);
    if (!item.shortcut.empty()) {
        action->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
        action->setShortcutVisibleInContextMenu(true);
    }
    if (item.isDefault) {
        QFont bold = action->font();
        bold.setBold(true);
        action->setFont(bold);
    }
    auto shared = std::make_shared<const MenuItem>(item);
    m_items.push_back(shared);
    connect(action, &QAction::triggered, this, [this, shared] { m_chosen(*shared); });
}

} // namespace fern
