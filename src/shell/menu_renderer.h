#pragma once

#include "tray/menu_item.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QEvent;
class QMenu;

namespace fern {

// Shows the core's menu model as a Qt menu and reports the chosen item. Entry
// submenus are filled by a callback when they are about to open.
class MenuRenderer : public QObject {
    Q_OBJECT
public:
    using FillEntries = std::function<std::vector<MenuItem>(EntrySubmenu)>;
    using Chosen = std::function<void(const MenuItem &)>;

    MenuRenderer(FillEntries fill, Chosen chosen);
    ~MenuRenderer() override;

    // Replaces everything in the menu by the model's children.
    void Render(QMenu &menu, const MenuItem &root);

protected:
    // The shortcuts the menu shows work while it is open, in any of its submenus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addItems(QMenu &menu, std::vector<MenuItem> items);
    // Takes the item: a category's thousands of children are moved, not copied.
    void addItem(QMenu &menu, MenuItem item);
    // The entry submenu for the item: kept from an earlier opening while the
    // table and the categories are as they were, else made anew.
    QMenu *entrySubmenu(QMenu &menu, const MenuItem &item, const QIcon &icon, const QString &caption);

    FillEntries m_fill;
    Chosen m_chosen;
    QMenu *m_root = nullptr;
    // The items of the menu as rendered, which actions refer to by position.
    std::vector<std::shared_ptr<const MenuItem>> m_items;
    // Entry submenus kept between openings, with the version they were built for.
    // Execute is not kept: whether its items are enabled depends on the disk.
    struct Kept {
        uint64_t version = 0;
        QMenu *menu = nullptr;
    };
    std::map<EntrySubmenu, Kept> m_kept;
};

} // namespace fern
