#pragma once

#include "tray/entry_rows.h"
#include "tray/menu_item.h"

#include <QAbstractListModel>
#include <QWidgetAction>

#include <functional>
#include <memory>
#include <vector>

namespace fern {

// The items of a long run in a menu (the history, the entries of a large
// library) as a list model, so a view makes rows only for what is on screen. A
// run of entries makes its items only for those rows too.
class MenuListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit MenuListModel(std::vector<MenuItem> items, QObject *parent = nullptr);
    explicit MenuListModel(std::shared_ptr<const EntryRun> run, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    MenuItem item(int row) const;

private:
    std::vector<MenuItem> m_items;
    std::shared_ptr<const EntryRun> m_run;
};

// A menu entry that shows such a list, scrolling, inside the menu. Choosing a row
// closes the menus and reports the item.
class MenuListAction : public QWidgetAction {
    Q_OBJECT
public:
    using Chosen = std::function<void(const MenuItem &)>;
    MenuListAction(std::shared_ptr<MenuListModel> model, Chosen chosen, QObject *parent);

protected:
    QWidget *createWidget(QWidget *parent) override;

private:
    std::shared_ptr<MenuListModel> m_model;
    Chosen m_chosen;
};

} // namespace fern
