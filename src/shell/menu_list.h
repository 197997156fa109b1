#pragma once

#include "tray/entry_rows.h"
#include "tray/menu_item.h"

#include <QAbstractListModel>
#include <QListView>
#include <QPointer>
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
    bool enabled(int row) const;
    QString text(int row) const; // as shown: no access-key marks

private:
    std::vector<MenuItem> m_items;
    std::shared_ptr<const EntryRun> m_run;
};

// A menu entry that shows such a list, scrolling, inside the menu. Choosing a row
// closes the menus and reports the item. The keyboard reaches the rows too: while
// the list is the menu's active entry, the arrows, Page Up/Down, Home and End move
// through its rows, typing goes to the first row that starts with what was typed,
// and Return chooses one; an arrow past its first or last row goes on to the
// menu's other entries.
class MenuListAction : public QWidgetAction {
    Q_OBJECT
public:
    using Chosen = std::function<void(const MenuItem &)>;
    MenuListAction(std::shared_ptr<MenuListModel> model, Chosen chosen, QObject *parent);

protected:
    QWidget *createWidget(QWidget *parent) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose(const QModelIndex &index);

    std::shared_ptr<MenuListModel> m_model;
    Chosen m_chosen;
    QPointer<QListView> m_view; // in the menu this action was added to
};

} // namespace fern
