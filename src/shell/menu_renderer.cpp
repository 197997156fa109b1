#include "shell/menu_renderer.h"

#include "shell/icons.h"
#include "shell/qt_desktop.h"

#include <QAction>
#include <QMenu>

namespace fern {

MenuRenderer::MenuRenderer(QtDesktop &desktop, FillEntries fill, Chosen chosen)
    : m_desktop(desktop)
    , m_fill(std::move(fill))
    , m_chosen(std::move(chosen)) {}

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

void MenuRenderer::addItems(QMenu &menu, const std::vector<MenuItem> &items) {
    for (const MenuItem &item : items)
        addItem(menu, item);
}

void MenuRenderer::addItem(QMenu &menu, const MenuItem &item) {
    if (item.IsSeparator()) {
        menu.addSeparator();
        return;
    }
    const QString caption = QString::fromStdString(item.caption);
    const QIcon icon = item.picture >= 0 ? MenuPicture(item.picture) : QIcon();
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
    if (item.name == "mnuFilename") {
        action->setText(m_desktop.FileNameCaption());
        m_desktop.SetFileNameAction(action);
    }
    auto shared = std::make_shared<const MenuItem>(item);
    m_items.push_back(shared);
    connect(action, &QAction::triggered, this, [this, shared] { m_chosen(*shared); });
}

} // namespace fern
