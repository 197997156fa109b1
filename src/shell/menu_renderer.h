#pragma once

#include "tray/menu_item.h"

#include <QObject>

#include <functional>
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

    // Replaces everything in the menu by the model's children.
    void Render(QMenu &menu, const MenuItem &root);

protected:
    // The shortcuts the menu shows work while it is open, in any of its submenus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addItems(QMenu &menu, std::vector<MenuItem> items);
    void addItem(QMenu &menu, const MenuItem &item);

    FillEntries m_fill;
    Chosen m_chosen;
    QMenu *m_root = nullptr;
    // The items of the menu as rendered, which actions refer to by position.
    std::vector<std::shared_ptr<const MenuItem>> m_items;
};

} // namespace fern
