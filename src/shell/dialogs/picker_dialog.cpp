/*
 * Shows the Picker's filtered rows in a pop-up and turns keys and clicks into the Picker's
 * choices. PickerListModel reads each visible row's label and source from the Picker, and
 * RowPainter draws them. Typing calls filter, which sets the Picker's filter, resets the model and
 * selects the first row; the list's currentChanged signal then drives showPreview. The list never
 * takes focus, so navigation and commands arrive through eventFilter on the search field, which
 * moves the current row or calls choose. choose closes the dialog with accept once the Picker
 * reports a choice other than None.
 */
#include "shell/dialogs/picker_dialog.h"

#include "dialogs/picker.h"
#include "shell/utf8.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace fern {
namespace {

// A preview shows the start of a long text; the rest is pasted all the same.
constexpr size_t kPreviewBytes = 64 * 1024;
// Rows 0 to 8 show a digit and take Alt+1 to Alt+9; the painter and eventFilter both read this
// count.
constexpr int kShortcutRows = 9;

// A row: the label at the left, elided; where it comes from at the right, dimmer,
// with the Alt+digit that picks one of the first nine.
class RowPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the background, focus and selection, then the source goes at the right and
    // the label at the left, elided to the room the source leaves.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString label = plain.text;
        // With the text cleared, drawControl paints no label of its own, so the label is not drawn
        // twice.
        plain.text.clear();
        const QWidget *view = option.widget;
        view->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, view);

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        // A 6-pixel inset on each side keeps both texts off the row's edges.
        const QRect area = option.rect.adjusted(6, 0, -6, 0);
        QString source = index.data(PickerListModel::SourceRole).toString();
        // Row 0 shows Alt+1, so row 8 shows Alt+9.
        if (index.row() < kShortcutRows)
            source += QString("   Alt+%1").arg(index.row() + 1);
        const QFontMetrics metrics(option.font);
        const int sourceWidth = metrics.horizontalAdvance(source);
        painter->save();
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, source);
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The label stops 12 pixels short of the source; e.g. an area 500 wide with a source 120
        // wide leaves 368 pixels for the label.
        const QRect labelArea = area.adjusted(0, 0, -(sourceWidth + 12), 0);
        painter->drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(label, Qt::ElideRight, labelArea.width()));
        painter->restore();
    }
};

} // namespace

PickerListModel::PickerListModel(Picker &picker, QObject *parent)
    : QAbstractListModel(parent)
    , m_picker(picker) { }

int PickerListModel::rowCount(const QModelIndex &parent) const {
    // A valid parent would be a row asking for children, and a flat list has none.
    return parent.isValid() ? 0 : static_cast<int>(m_picker.Rows().size());
}

QVariant PickerListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const size_t row = static_cast<size_t>(index.row());
    // The tooltip repeats the label, so a label elided on screen can still be read in full.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return fromUtf8(std::string(m_picker.Label(row)));
    if (role == SourceRole)
        return fromUtf8(std::string(m_picker.Source(row)));
    return {};
}

// The Picker has already changed; an empty begin/end pair makes the views read every row anew and
// drop the current index.
void PickerListModel::Reset() {
    beginResetModel();
    endResetModel();
}

TfrmPicker::TfrmPicker(Picker &picker, QWidget *parent)
    // A pop-up: it takes the keyboard from the window the user was typing in
    // without the window manager making it the active one, and closes when the
    // user clicks elsewhere.
    : QDialog(parent, Qt::Popup)
    , m_picker(picker) {
    setObjectName("frmPicker");
    setWindowTitle("fernNest :: Pick and Paste");

    m_search = new QLineEdit(this);
    m_search->setObjectName("edtSearch");
    m_search->setPlaceholderText("Type to find a copied text or an entry");
    m_search->setClearButtonEnabled(true);
    // Keys on the search field reach eventFilter first, so arrows, Enter and the shortcuts never
    // reach the line edit.
    m_search->installEventFilter(this);

    m_model = new PickerListModel(picker, this);
    m_list = new QListView(this);
    m_list->setObjectName("lvRows");
    m_list->setModel(m_model);
    m_list->setUniformItemSizes(true);
    m_list->setItemDelegate(new RowPainter(m_list));
    m_list->setFocusPolicy(Qt::NoFocus); // the search field keeps the keyboard
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A click pastes the clicked row at once.
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { choose(index.row(), int(Picker::Choice::Paste)); });

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName("memPreview");
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::NoFocus);
    m_preview->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Six lines plus 12 pixels of margin, fixed, so the list gets the spare height.
    m_preview->setFixedHeight(6 * m_preview->fontMetrics().lineSpacing() + 12);
    m_preview->setPlaceholderText("The selected text shows here as it will be pasted.");

    m_count = new QLabel(this);
    m_count->setObjectName("lblCount");
    auto *keys = new QLabel(
        "Enter pastes · Shift+Enter copies · Delete removes from history · Ctrl+S keeps as entry",
        this);
    keys->setObjectName("lblKeys");
    QPalette dim = keys->palette();
    // The key hints and the count use the placeholder colour, dimmer than the rows.
    dim.setColor(QPalette::WindowText, dim.color(QPalette::PlaceholderText));
    keys->setPalette(dim);
    m_count->setPalette(dim);
    auto *foot = new QHBoxLayout;
    foot->addWidget(keys, 1);
    foot->addWidget(m_count);

    // A pop-up has no frame of the window manager's: its own edge.
    auto *edge = new QFrame(this);
    edge->setFrameShape(QFrame::StyledPanel);
    edge->setFrameShadow(QFrame::Raised);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(edge);
    auto *layout = new QVBoxLayout(edge);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_search);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_preview);
    layout->addLayout(foot);

    connect(m_search, &QLineEdit::textChanged, this, &TfrmPicker::filter);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmPicker::showPreview);
    // Wide enough for the keys' line and a count of 100,000.
    const int countWidth = m_count->fontMetrics().horizontalAdvance("100,000 found");
    resize(qMax(560, keys->sizeHint().width() + countWidth + 48), 480);
    // The empty filter fills the list, selection, preview and count before the window shows.
    filter(QString());
    placeByPointer();
    m_search->setFocus();
}

// The window's top-left starts at the pointer and is pushed left and up to fit, then right and
// down. Left and top come last, so a window larger than the screen keeps its top-left corner on
// screen. E.g. a screen 1920 wide, pointer x 1800, width 560: right would be 2359, moveRight gives
// 1919, left becomes 1360.
void TfrmPicker::placeByPointer() {
    const QPoint pointer = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(pointer);
    // screenAt gives null when the pointer is on no screen; without any screen the window stays
    // where Qt put it.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect place(pointer, size());
    if (place.right() > room.right())
        place.moveRight(room.right());
    if (place.bottom() > room.bottom())
        place.moveBottom(room.bottom());
    if (place.left() < room.left())
        place.moveLeft(room.left());
    if (place.top() < room.top())
        place.moveTop(room.top());
    move(place.topLeft());
}

void TfrmPicker::filter(const QString &text) {
    m_picker.SetFilter(toUtf8(text));
    m_model->Reset();
    moveTo(0);
    // The locale groups the digits, e.g. "100,000 found" in an English locale.
    m_count->setText(QString("%1 found").arg(QLocale().toString(qlonglong(m_picker.Rows().size()))));
}

int TfrmPicker::currentRow() const {
    const QModelIndex current = m_list->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The row is clamped to the list; e.g. with 5 rows, 7 goes to 4 and -1 to 0, so Up from the first
// row stays there.
void TfrmPicker::moveTo(int row) {
    const int rows = m_model->rowCount();
    if (rows == 0) {
        m_list->setCurrentIndex({});
        // The current index may already be invalid after a reset, so no currentChanged fires and
        // the preview is cleared here.
        showPreview();
        return;
    }
    const QModelIndex index = m_model->index(qBound(0, row, rows - 1));
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void TfrmPicker::showPreview() {
    const int row = currentRow();
    if (row < 0) {
        m_preview->clear();
        return;
    }
    // Only the first kPreviewBytes are shown, with an ellipsis after them.
    std::string text = m_picker.Preview(static_cast<size_t>(row));
    if (text.size() > kPreviewBytes) {
        text.resize(kPreviewBytes);
        text += "…";
    }
    m_preview->setPlainText(fromUtf8(text));
}

void TfrmPicker::choose(int row, int how) {
    // Out-of-range rows are ignored, e.g. Alt+5 with three rows.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // how comes as an int and is cast back; the Picker decides, and the dialog stays open while
    // Chosen is None.
    m_picker.Choose(static_cast<size_t>(row), Picker::Choice(how));
    if (m_picker.Chosen() != Picker::Choice::None)
        accept();
}

bool TfrmPicker::event(QEvent *event) {
    // Another window took the keyboard: the picker is done.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        reject();
    return QDialog::event(event);
}

// Returning true eats the key; false lets the line edit take it as typing.
bool TfrmPicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_search || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Keypad keys carry KeypadModifier; without it removed, Alt with a keypad digit would not
    // equal AltModifier.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const int row = currentRow();
    // One page is the rows that fit, less one, at least 1; e.g. a viewport 400 high with rows 20
    // high gives 19.
    const int page = qMax(1, m_list->viewport()->height() / qMax(1, m_list->sizeHintForRow(0)) - 1);
    switch (key->key()) {
    case Qt::Key_Up:
        moveTo(row - 1);
        return true;
    case Qt::Key_Down:
        moveTo(row + 1);
        return true;
    case Qt::Key_PageUp:
        moveTo(row - page);
        return true;
    case Qt::Key_PageDown:
        moveTo(row + page);
        return true;
    case Qt::Key_Home:
        moveTo(0);
        return true;
    case Qt::Key_End:
        moveTo(m_model->rowCount() - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Enter copies; Enter with any other modifiers pastes.
        choose(row, int(modifiers & Qt::ShiftModifier ? Picker::Choice::Copy : Picker::Choice::Paste));
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Delete:
        // Deleting forward in the search text comes first.
        if (m_search->cursorPosition() < m_search->text().size() || m_search->hasSelectedText())
            return false;
        // The list is refreshed only if the Picker removes the row; the same index then selects
        // the next row, or the last one when it was the end.
        if (row >= 0 && m_picker.Remove(static_cast<size_t>(row))) {
            m_model->Reset();
            moveTo(row);
            m_count->setText(
                QString("%1 found").arg(QLocale().toString(qlonglong(m_picker.Rows().size()))));
        }
        return true;
    case Qt::Key_S:
        // Only Ctrl+S exactly; Ctrl+Shift+S goes on to the line edit.
        if (modifiers == Qt::ControlModifier) {
            choose(row, int(Picker::Choice::Keep));
            return true;
        }
        break;
    default:
        if (modifiers == Qt::AltModifier && key->key() >= Qt::Key_1
            && key->key() < Qt::Key_1 + kShortcutRows) {
            // Qt::Key_1 to Qt::Key_9 run in order, so Alt+3 chooses row 2.
            choose(key->key() - Qt::Key_1, int(Picker::Choice::Paste));
            return true;
        }
        break;
    }
    // Any other key goes to the line edit.
    return false;
}

} // namespace fern
