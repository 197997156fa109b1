#include "shell/menu_renderer.h"

#include "shell/icons.h"
#include "shell/menu_list.h"

#include <algorithm>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>

namespace fern {

namespace {
// Runs of more plain items than this are shown as a scrolling list.
constexpr size_t kLongRun = 300;

// A disabled item gives up its access key: the key then reaches the enabled item
// that shares it at the first press ("&Recent" with no recent files leaves R to
// "Launch U&RL").
QString Caption(const MenuItem &item) {
    QString caption = QString::fromStdString(item.caption);
    if (item.enabled)
        return caption;
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            plain += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            plain += u"&&"; // a written ampersand
            ++i;
        }
    }
    return plain;
}
} // namespace

MenuRenderer::MenuRenderer(FillEntries fill, Chosen chosen)
    : m_fill(std::move(fill))
    , m_chosen(std::move(chosen)) { }

MenuRenderer::~MenuRenderer() {
    for (auto &[which, kept] : m_kept)
        delete kept.menu;
}

void MenuRenderer::Render(QMenu &menu, const MenuItem &root) {
    // Submenus of the previous opening go with their parent actions, but for
    // the entry submenus kept for the next.
    for (QAction *action : menu.actions()) {
        menu.removeAction(action);
        QMenu *submenu = action->menu();
        const bool kept = submenu && std::any_of(m_kept.begin(), m_kept.end(), [submenu](const auto &k) {
            return k.second.menu == submenu;
        });
        if (kept)
            continue;
        if (submenu)
            submenu->deleteLater();
        action->deleteLater();
    }
    m_items.clear();
    if (m_root != &menu) {
        m_root = &menu;
        menu.installEventFilter(this);
    }
    addItems(menu, root.children);
}

namespace {
QAction *WithShortcut(const QMenu &menu, const QKeySequence &keys) {
    for (QAction *action : menu.actions()) {
        if (!action->isEnabled())
            continue;
        if (!action->shortcut().isEmpty() && action->shortcut() == keys)
            return action;
        if (action->menu()) {
            if (QAction *found = WithShortcut(*action->menu(), keys))
                return found;
        }
    }
    return nullptr;
}
} // namespace

bool MenuRenderer::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress || !m_root)
        return QObject::eventFilter(watched, event);
    const auto *press = static_cast<QKeyEvent *>(event);
    // Plain keys (letters, arrows, Return) are the menu's own.
    if (!(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && !(press->key() >= Qt::Key_F1 && press->key() <= Qt::Key_F35))
        return QObject::eventFilter(watched, event);
    QAction *action = WithShortcut(*m_root, QKeySequence(press->keyCombination()));
    if (!action)
        return QObject::eventFilter(watched, event);
    m_root->close(); // its open submenus close with it
    action->trigger();
    return true;
}

void MenuRenderer::addItems(QMenu &menu, std::vector<MenuItem> items) {
    // A long run of plain items (the history) or of entries goes into one
    // scrolling list, which makes rows only for what is on screen; a menu with
    // 100,000 actions would take seconds to build and a hundred megabytes.
    size_t i = 0;
    while (i < items.size()) {
        if (items[i].run) {
            const std::shared_ptr<const EntryRun> run = std::move(items[i++].run);
            if (run->size() > kLongRun) {
                menu.addAction(
                    new MenuListAction(std::make_shared<MenuListModel>(run), m_chosen, &menu));
            } else {
                for (MenuItem &item : run->Items())
                    addItem(menu, std::move(item));
            }
            continue;
        }
        size_t end = i;
        while (end < items.size() && !items[end].IsSeparator() && !items[end].IsSubmenu()
               && !items[end].run)
            ++end;
        if (end == i) {
            addItem(menu, std::move(items[i++])); // a separator or a submenu
        } else if (end - i > kLongRun) {
            std::vector<MenuItem> run(std::make_move_iterator(items.begin() + i),
                                      std::make_move_iterator(items.begin() + end));
            menu.addAction(new MenuListAction(std::make_shared<MenuListModel>(std::move(run)),
                                              m_chosen, &menu));
            i = end;
        } else {
            for (; i < end; ++i)
                addItem(menu, std::move(items[i]));
        }
    }
}

void MenuRenderer::addItem(QMenu &menu, MenuItem item) {
    if (item.IsSeparator()) {
        menu.addSeparator();
        return;
    }
    const QString caption = Caption(item);
    const QIcon icon = item.picture != MenuPicture::None ? MenuPictureIcon(item.picture) : QIcon();
    if (item.entries != EntrySubmenu::None) {
        entrySubmenu(menu, item, icon, caption)->setEnabled(item.enabled);
        return;
    }
    if (item.IsSubmenu()) {
        QMenu *submenu = menu.addMenu(icon, caption);
        submenu->installEventFilter(this);
        submenu->setEnabled(item.enabled);
        submenu->setToolTipsVisible(false);
        addItems(*submenu, std::move(item.children));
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
    auto shared = std::make_shared<const MenuItem>(std::move(item));
    m_items.push_back(shared);
    connect(action, &QAction::triggered, this, [this, shared] { m_chosen(*shared); });
}

QMenu *MenuRenderer::entrySubmenu(QMenu &menu, const MenuItem &item, const QIcon &icon,
                                  const QString &caption) {
    const bool keep = item.entries != EntrySubmenu::Execute;
    if (keep) {
        Kept &kept = m_kept[item.entries];
        if (kept.menu && kept.version == item.entriesVersion) {
            menu.addMenu(kept.menu);
            return kept.menu;
        }
        if (kept.menu)
            kept.menu->deleteLater();
        kept = {};
    }
    QMenu *submenu = keep ? new QMenu(caption) : menu.addMenu(icon, caption);
    if (keep) {
        submenu->setIcon(icon);
        menu.addMenu(submenu);
        m_kept[item.entries] = {item.entriesVersion, submenu};
    }
    submenu->installEventFilter(this);
    submenu->setToolTipsVisible(false);
    // Filled when it is about to open: 100,000 entries would otherwise cost five
    // times that many items at every opening of the menu.
    const EntrySubmenu which = item.entries;
    connect(submenu, &QMenu::aboutToShow, this, [this, submenu, which] {
        if (submenu->property("filled").toBool())
            return;
        submenu->setProperty("filled", true);
        addItems(*submenu, m_fill(which));
    });
    return submenu;
}

} // namespace fern
