#include "shell/dialogs/dialog_parts.h"

#include "shell/dialogs/tool_icons.h"
#include "shell/icons.h"

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>

namespace fern {

QWidget *ModalParent() {
    return QApplication::activeModalWidget();
}

QLabel *RowLabel(const QString &text, int width, QWidget *parent, bool underlined) {
    auto *label = new QLabel(text, parent);
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedWidth(width);
    QFont font = label->font();
    font.setBold(true);
    font.setUnderline(underlined);
    label->setFont(font);
    return label;
}

QDialogButtonBox *ButtonPanel(QDialog *dialog, QDialogButtonBox::StandardButtons buttons) {
    auto *panel = new QDialogButtonBox(buttons, dialog);
    panel->setObjectName("ButtonPanel1");
    QObject::connect(panel, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(panel, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return panel;
}

PageBook MakePageBook(QWidget *parent, const char *treeName, const char *pagesName, int treeWidth) {
    PageBook book {new QTreeWidget(parent), new QStackedWidget(parent)};
    book.tree->setObjectName(treeName);
    book.tree->setHeaderHidden(true);
    book.tree->setFixedWidth(treeWidth);
    book.tree->setIconSize(QSize(32, 32));
    book.tree->setCursor(Qt::PointingHandCursor);
    book.pages->setObjectName(pagesName);
    QObject::connect(book.tree, &QTreeWidget::currentItemChanged, book.pages,
                     [pages = book.pages](QTreeWidgetItem *item) {
                         if (item)
                             pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
                     });
    return book;
}

QTreeWidgetItem *AddPage(const PageBook &book, QTreeWidgetItem *under, const QString &node,
                         MenuPicture picture, QWidget *page) {
    auto *item
        = under ? new QTreeWidgetItem(under, {node}) : new QTreeWidgetItem(book.tree, {node});
    item->setIcon(0, MenuPictureIcon(picture));
    item->setToolTip(0, node);
    item->setData(0, Qt::UserRole, book.pages->addWidget(page));
    return item;
}

QLabel *PageTitle(const QString &text, QWidget *parent, bool bold) {
    auto *title = new QLabel(text, parent);
    QFont font = title->font();
    font.setBold(bold);
    font.setPixelSize(21);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    title->setPalette(palette);
    return title;
}

QToolBar *ToolBar(const char *name, QWidget *parent) {
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(22, 22));
    return bar;
}

QAction *AddTool(QToolBar *bar, const char *name, const char *themeIcon, MenuPicture fallback,
                 const QString &hint, std::function<void()> command) {
    QAction *action = bar->addAction(ToolIcon(themeIcon, fallback), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    QObject::connect(action, &QAction::triggered, bar, std::move(command));
    return action;
}

QListWidget *SearchFieldList(bool title, bool tags, bool content, QWidget *parent) {
    auto *list = new QListWidget(parent);
    list->setObjectName("lbToSearch");
    const std::pair<const char *, bool> fields[]
        = {{"Title", title}, {"Tags", tags}, {"Content", content}};
    for (const auto &[name, checked] : fields) {
        auto *item = new QListWidgetItem(name, list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    list->setFixedHeight(56);
    return list;
}

bool FieldChecked(const QListWidget *list, int field) {
    return list->item(field)->checkState() == Qt::Checked;
}

} // namespace fern
