/*
 * Small builders shared by the dialogs: labels, button panels, tool bars, message boxes, a
 * search-field list and a page book. A page book pairs a tree with a page stack. AddPage stores
 * each page's stack index in its item's UserRole data, and the tree's current-item signal switches
 * the stack to that index. FitPageTree measures the items present, so it needs to run after the
 * pages are added. OpenAtSize measures the finished layout, so it belongs at the end of a dialog's
 * constructor.
 */
#include "shell/dialogs/dialog_parts.h"

#include "shell/icons.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QtMath>
#include <QTreeWidget>

namespace fern {

QWidget *ModalParent() {
    // Null when no modal window is active, so a dialog built on it then has no parent.
    return QApplication::activeModalWidget();
}

QLabel *RowLabel(const QString &text, QWidget *parent, QWidget *control) {
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A buddy lets the label's mnemonic move focus to the control.
    if (control)
        label->setBuddy(control);
    return label;
}

QDialogButtonBox *ButtonPanel(QDialog *dialog, QDialogButtonBox::StandardButtons buttons) {
    auto *panel = new QDialogButtonBox(buttons, dialog);
    panel->setObjectName("ButtonPanel1");
    QObject::connect(panel, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(panel, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return panel;
}

void OpenAtSize(QDialog *dialog, const QSize &designed) {
    // Polished first so that style-dependent size hints are final before they are measured.
    dialog->ensurePolished();
    const QSize needed = dialog->layout() ? dialog->layout()->totalSizeHint() : dialog->sizeHint();
    dialog->setMinimumSize(dialog->layout() ? dialog->layout()->totalMinimumSize()
                                            : dialog->minimumSizeHint());
    // The designed size is a floor that the layout can only enlarge. Designed 416x383 with a
    // layout wanting 450x300 opens at 450x383.
    dialog->resize(designed.expandedTo(needed));
}

QTextEdit *MessageText(const QString &text, int width, QWidget *parent) {
    auto *box = new QTextEdit(parent);
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setFocusPolicy(Qt::NoFocus);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setPlainText(text);
    QTextDocument *document = box->document();
    // The document is laid out at the given width less the frame on both sides, so its height can
    // be measured before the box is shown.
    document->setTextWidth(width - 2 * box->frameWidth());
    const int lines = box->fontMetrics().lineSpacing();
    const int textHeight = qCeil(document->size().height()) + 2 * box->frameWidth();
    // The minimum height is the text's own height, capped at 12 lines plus the document margins.
    // With 16-pixel lines and a 4-pixel margin the cap is 12*16 + 8 = 200, and longer text
    // scrolls.
    box->setMinimumHeight(qMin(textHeight, 12 * lines + int(2 * document->documentMargin())));
    // Half the given width, for example 220 for 440.
    box->setMinimumWidth(width / 2);
    // The box takes the room the window gives it; its own wish would be 192 pixels.
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    return box;
}

PageBook MakePageBook(QWidget *parent, const char *treeName, const char *pagesName) {
    PageBook book {new QTreeWidget(parent), new QStackedWidget(parent)};
    book.tree->setObjectName(treeName);
    book.tree->setHeaderHidden(true);
    book.tree->setIconSize(QSize(22, 22));
    book.tree->setCursor(Qt::PointingHandCursor);
    book.tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    book.tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    book.pages->setObjectName(pagesName);
    QObject::connect(book.tree, &QTreeWidget::currentItemChanged, book.pages,
                     [pages = book.pages](QTreeWidgetItem *item) {
                         // Item is null when the tree is cleared, and the page then stays as it
                         // is.
                         if (item)
                             pages->setCurrentIndex(item->data(0, Qt::UserRole).toInt());
                     });
    return book;
}

QTreeWidgetItem *AddPage(const PageBook &book, QTreeWidgetItem *under, const QString &node,
                         const char *themeIcon, QWidget *page) {
    auto *item
        = under ? new QTreeWidgetItem(under, {node}) : new QTreeWidgetItem(book.tree, {node});
    item->setIcon(0, ThemeIcon(themeIcon));
    item->setToolTip(0, node);
    // addWidget returns the page's index in the stack, and the tree signal later uses that index
    // to switch.
    item->setData(0, Qt::UserRole, book.pages->addWidget(page));
    return item;
}

void FitPageTree(const PageBook &book) {
    book.tree->expandAll();
    const int frame = 2 * book.tree->frameWidth();
    const int scrollBar = book.tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    book.tree->resizeColumnToContents(0);
    // Frame on both sides plus a scroll bar's width, so node text is not hidden when a vertical
    // scroll bar appears.
    book.tree->setMinimumWidth(book.tree->header()->sectionSize(0) + frame + scrollBar);
}

QLabel *PageTitle(const QString &text, QWidget *parent) {
    auto *title = new QLabel(text, parent);
    QFont font = title->font();
    font.setBold(true);
    // Bold and 1.4 times the label's own size, for example 9 points becomes 12.6.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    title->setFont(font);
    return title;
}

QToolBar *ToolBar(const char *name, QWidget *parent) {
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(22, 22));
    return bar;
}

QAction *AddTool(QToolBar *bar, const char *name, const char *themeIcon, const QString &hint,
                 std::function<void()> command) {
    QAction *action = bar->addAction(ThemeIcon(themeIcon), hint);
    action->setObjectName(name);
    action->setToolTip(hint);
    // The bar is the context, so the command is disconnected once the bar is destroyed.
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
    // Room for the three rows, whatever the font.
    list->setFixedHeight(3 * list->sizeHintForRow(0) + 2 * list->frameWidth() + 4);
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return list;
}

bool FieldChecked(const QListWidget *list, int field) {
    // field indexes the rows in build order: 0 Title, 1 Tags, 2 Content. Only 0 to 2 have items.
    return list->item(field)->checkState() == Qt::Checked;
}

} // namespace fern
