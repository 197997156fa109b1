#include "shell/menu_list.h"

#include "shell/icons.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace fern {
namespace {

// Rows shown at once; the rest scroll.
constexpr int kVisibleRows = 24;
// Captions measured for the list's width: enough to fit, few enough to be quick.
constexpr int kMeasuredRows = 2000;

} // namespace

MenuListModel::MenuListModel(std::vector<MenuItem> items, QObject *parent)
    : QAbstractListModel(parent)
    , m_items(std::move(items)) { }

MenuListModel::MenuListModel(std::shared_ptr<const EntryRun> run, QObject *parent)
    : QAbstractListModel(parent)
    , m_run(std::move(run)) { }

int MenuListModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(m_run ? m_run->size() : m_items.size());
}

bool MenuListModel::enabled(int row) const {
    return m_run ? m_run->Enabled(static_cast<size_t>(row)) : m_items[static_cast<size_t>(row)].enabled;
}

MenuItem MenuListModel::item(int row) const {
    return m_run ? m_run->Item(static_cast<size_t>(row)) : m_items[static_cast<size_t>(row)];
}

QString MenuListModel::text(int row) const {
    if (m_run)
        return QString::fromUtf8(m_run->Title(static_cast<size_t>(row)));
    // A menu caption marks its access key with "&" ("&&" for one): a list shows the text.
    const QString caption = QString::fromStdString(m_items[static_cast<size_t>(row)].caption);
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

QVariant MenuListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    // Asked for every row by a search as the user types: no whole item for it.
    if (role == Qt::DisplayRole)
        return text(index.row());
    const MenuItem menuItem = item(index.row());
    switch (role) {
    case Qt::DecorationRole:
        return menuItem.picture != MenuPicture::None ? MenuPictureIcon(menuItem.picture)
                                                     : QVariant();
    case Qt::FontRole:
        if (menuItem.isDefault) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags MenuListModel::flags(const QModelIndex &index) const {
    if (!index.isValid() || !enabled(index.row()))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

MenuListAction::MenuListAction(std::shared_ptr<MenuListModel> model, Chosen chosen, QObject *parent)
    : QWidgetAction(parent)
    , m_model(std::move(model))
    , m_chosen(std::move(chosen)) { }

QWidget *MenuListAction::createWidget(QWidget *parent) {
    auto *view = new QListView(parent);
    view->setModel(m_model.get());
    view->setUniformItemSizes(true);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    view->setIconSize(QSize(22, 22));

    const QFontMetrics metrics(view->font());
    int width = 200;
    const int measured = std::min(m_model->rowCount(), kMeasuredRows);
    for (int row = 0; row < measured; ++row)
        width = std::max(
            width, metrics.horizontalAdvance(m_model->text(row)));
    const int rowHeight = std::max(metrics.height(), 22) + 4;
    // The whole menu must fit the screen it opens on: the list takes what the
    // menu's other items leave of it, and scrolls for the rest.
    int rows = std::min(m_model->rowCount(), kVisibleRows);
    if (const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const int others = parent ? static_cast<int>(parent->actions().size()) - 1 : 0;
        const int room = screen->availableGeometry().height() - others * rowHeight - 4 * rowHeight;
        rows = std::max(1, std::min(rows, room / rowHeight));
    }
    view->setFixedSize(std::min(width + 60, 900), rows * rowHeight + 4);

    // Hovering selects, as in a menu; a click or Enter chooses.
    connect(view, &QListView::entered, view, [view](const QModelIndex &index) {
        if (index.flags() & Qt::ItemIsEnabled)
            view->setCurrentIndex(index);
    });
    connect(view, &QListView::activated, this, &MenuListAction::choose);
    connect(view, &QListView::clicked, view,
            [view](const QModelIndex &index) { emit view->activated(index); });
    // The open menu, not the list, gets the keys.
    m_view = view;
    if (parent)
        parent->installEventFilter(this);
    return view;
}

void MenuListAction::choose(const QModelIndex &index) {
    if (!(index.flags() & Qt::ItemIsEnabled))
        return;
    const MenuItem chosenItem = m_model->item(index.row());
    // Close every open menu, as choosing a menu item does.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    m_chosen(chosenItem);
}

bool MenuListAction::eventFilter(QObject *watched, QEvent *event) {
    auto *menu = qobject_cast<QMenu *>(watched);
    if (event->type() != QEvent::KeyPress || !menu || !m_view || menu->activeAction() != this)
        return QWidgetAction::eventFilter(watched, event);
    const auto *press = static_cast<QKeyEvent *>(event);
    const int key = press->key();
    const int rows = m_model->rowCount();
    const QModelIndex current = m_view->currentIndex();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (current.isValid())
            choose(current);
        return true;
    }
    const int page
        = std::max(1, m_view->viewport()->height() / std::max(1, m_view->sizeHintForRow(0)));
    int row = -1;
    int step = 1; // where to look on for an enabled row
    switch (key) {
    case Qt::Key_Down:
        row = current.isValid() ? current.row() + 1 : 0;
        break;
    case Qt::Key_Up:
        row = current.isValid() ? current.row() - 1 : rows - 1;
        step = -1;
        break;
    case Qt::Key_PageDown:
        row = std::min(rows - 1, current.isValid() ? current.row() + page : 0);
        break;
    case Qt::Key_PageUp:
        row = std::max(0, current.isValid() ? current.row() - page : 0);
        step = -1;
        break;
    case Qt::Key_Home:
        row = 0;
        break;
    case Qt::Key_End:
        row = rows - 1;
        step = -1;
        break;
    default:
        // Typing goes to the first row that starts with what was typed.
        if (!press->text().isEmpty() && press->text().at(0).isPrint()
            && !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            m_view->keyboardSearch(press->text());
            m_view->scrollTo(m_view->currentIndex());
            return true;
        }
        return QWidgetAction::eventFilter(watched, event);
    }
    while (row >= 0 && row < rows && !m_model->enabled(row))
        row += step;
    if (row < 0 || row >= rows) {
        // Past either end: on to the menu's other entries.
        m_view->setCurrentIndex({});
        return false;
    }
    const QModelIndex next = m_model->index(row);
    m_view->setCurrentIndex(next);
    m_view->scrollTo(next);
    return true;
}

} // namespace fern
