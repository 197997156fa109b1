/*
 * Edits one clipboard entry through an EntryEditor model. The title goes to the model on every
 * change. Tags go through the model and are shown again as the model stores them. Category picks
 * go to the model as the index changes, and the category list is rebuilt from the model after the
 * category manager runs. The text box reaches the model only when the dialog finishes. A 250 ms
 * timer reads the model back, so the OK button, the caption and the wrap button follow whatever
 * the commands changed.
 */
#include "shell/dialogs/entry_dialog.h"
#include "shell/utf8.h"

#include "dialogs/entry_editor.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace fern {
namespace {

// The refresh period: 250 ms gives the four refreshes a second.
constexpr int kRefreshMilliseconds = 250;

// A borderless tool button that only raises under the mouse, used for the two buttons beside the
// category box.
QToolButton *flatButton(const char *name, const QIcon &icon, const QString &hint, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfrmDLGEntry::TfrmDLGEntry(EntryEditor &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(editor) {
    setObjectName("frmDLGEntry");
    setWindowTitle("fernNest :: Clipboard Entry");
    auto *grid = new QFormLayout;
    grid->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_title = new QLineEdit(fromUtf8(editor.title), this);
    m_title->setObjectName("txtTitle");
    m_title->setPlaceholderText("Enter an entry title (Required)");
    // textChanged also fires on programmatic changes, so the model's title follows the box
    // whatever sets it.
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.title = toUtf8(text); });
    grid->addRow(RowLabel("&Title : ", this, m_title), m_title);

    m_category = new QComboBox(this);
    m_category->setObjectName("cboCategory");
    m_category->setToolTip("Select category from existing list of categories");
    // Filled before the index signal is connected, and fillCategories blocks signals anyway, so
    // building the list never calls SelectCategory.
    fillCategories();
    connect(m_category, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_editor.SelectCategory(index); });
    auto *clear = flatButton("btnCatClear", ThemeIcon("edit-clear"),
                             "Clear Category Selection", this);
    connect(clear, &QToolButton::clicked, this, [this] {
        m_editor.btnCatClearClick();
        // This index change is not blocked, so after btnCatClearClick the model also receives
        // SelectCategory(-1).
        m_category->setCurrentIndex(-1);
    });
    auto *manage = flatButton("btnCatEdit", ThemeIcon("configure"),
                              "Invoke Category Manager", this);
    connect(manage, &QToolButton::clicked, this, [this] {
        m_editor.btnCatEditClick();
        // Rebuilt after the manager closes, so added, renamed or removed categories show, with the
        // selection the model reports.
        fillCategories();
    });
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(m_category, 1);
    categoryRow->addWidget(clear);
    categoryRow->addWidget(manage);
    grid->addRow(RowLabel("&Category : ", this, m_category), categoryRow);

    m_tags = new QLineEdit(fromUtf8(editor.Tags()), this);
    m_tags->setObjectName("txtTags");
    m_tags->setPlaceholderText("Comma Seperated Tag's");
    // textEdited fires only on user edits, so the setText below does not run this handler again.
    // The caret is put back at the same character offset after the model's form of the tags
    // replaces the typed text.
    connect(m_tags, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editor.SetTags(toUtf8(text));
        const int caret = m_tags->cursorPosition();
        m_tags->setText(fromUtf8(m_editor.Tags()));
        m_tags->setCursorPosition(caret);
    });
    grid->addRow(RowLabel("Ta&gs : ", this, m_tags), m_tags);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("memEntry");
    m_text->setFrameShape(QFrame::NoFrame);
    // Tab types a tab character into the entry instead of moving focus.
    m_text->setTabChangesFocus(false);
    m_text->setPlainText(fromUtf8(editor.text));
    auto *entryColumn = new QVBoxLayout;
    auto *toolRow = new QHBoxLayout;
    buildToolBar(this, toolRow);
    entryColumn->addLayout(toolRow);
    entryColumn->addWidget(m_text, 1);
    QLabel *entryLabel = RowLabel("&Entry : ", this, m_text);
    // The caption sits at the top of the tall text column instead of centred beside it.
    entryLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->addRow(entryLabel, entryColumn);

    // A button box of its own instead of ButtonPanel, because OK must ask the model before
    // accepting.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("ButtonPanel1");
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The timer may lag the model by up to 250 ms, so the check is repeated here. When it
        // fails, the dialog stays open.
        if (m_editor.OkEnabled())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Whatever closes the dialog, the model gets the text box's text.
    connect(this, &QDialog::finished, this,
            [this] { m_editor.text = toUtf8(m_text->toPlainText()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(buttons);

    // This runs after buildToolBar has set m_wordWrap, so the wrap button starts in the model's
    // state. It also writes the same value back to the model.
    setWordWrap(editor.WordWrap());
    m_update = new QTimer(this);
    m_update->setInterval(kRefreshMilliseconds);
    connect(m_update, &QTimer::timeout, this, &TfrmDLGEntry::tmrUpdateTimer);
    m_update->start();
    // One refresh at once, so the caption and OK are right before the first tick.
    tmrUpdateTimer();
    m_title->setFocus();
    // 533 × 433 is the designed size. OpenAtSize may open it larger.
    OpenAtSize(this, QSize(533, 433));
}

// Each action's hint is also its text and tool tip. Every command returns focus to the text box,
// so typing can go on after a click.
void TfrmDLGEntry::buildToolBar(QWidget *parent, QHBoxLayout *row) {
    auto *bar = new QToolBar(parent);
    bar->setObjectName("ToolBar1");
    bar->setIconSize(QSize(22, 22));
    auto add = [bar](const char *name, const QIcon &icon, const QString &hint) {
        QAction *action = bar->addAction(icon, hint);
        action->setObjectName(name);
        action->setToolTip(hint);
        return action;
    };
    connect(add("ToolButton1", ThemeIcon("edit-clear-all"), "Clear editor"),
            &QAction::triggered, this, [this] {
                // The box is cleared only when the model returns true.
                if (m_editor.ToolButton1Click()) {
                    m_text->clear();
                    m_text->setFocus();
                }
            });
    connect(add("ToolButton2", ThemeIcon("document-import"),
                "Import from plain text file"),
            &QAction::triggered, this, [this] {
                // An empty optional leaves the text as it was.
                if (const auto text = m_editor.ToolButton2Click())
                    m_text->setPlainText(fromUtf8(*text));
                m_text->setFocus();
            });
    bar->addSeparator();
    connect(
        add("ToolButton4", ThemeIcon("edit-cut"), "Cut selection to clipboard"),
        &QAction::triggered, this, [this] {
            // Cut, copy and paste act on the text box's selection and the system clipboard.
            m_text->cut();
            m_text->setFocus();
        });
    connect(add("ToolButton5", ThemeIcon("edit-copy"),
                "Copy selection to clipboard"),
            &QAction::triggered, this, [this] {
                m_text->copy();
                m_text->setFocus();
            });
    connect(add("ToolButton6", ThemeIcon("edit-paste"),
                "Paste from clipboard"),
            &QAction::triggered, this, [this] {
                m_text->paste();
                m_text->setFocus();
            });
    bar->addSeparator();
    connect(add("ToolButton8", ThemeIcon("folder"), "Insert folder name"),
            &QAction::triggered, this, [this] {
                // Inserted at the caret, replacing any selected text.
                if (const auto folder = m_editor.ToolButton8Click())
                    insertAtCaret(fromUtf8(*folder));
                m_text->setFocus();
            });
    connect(add("ToolButton9", ThemeIcon("document-open"), "Insert File Name"),
            &QAction::triggered, this, [this] {
                if (const auto file = m_editor.ToolButton9Click())
                    insertAtCaret(fromUtf8(*file));
                m_text->setFocus();
            });
    bar->addSeparator();
    // Checkable, so triggered carries the new check state to setWordWrap.
    QAction *wrap = add("btnWordWrap", ThemeIcon("text-wrap"), "Word Wrap");
    wrap->setCheckable(true);
    connect(wrap, &QAction::triggered, this, [this](bool on) { setWordWrap(on); });
    // This is the button the toolbar made for the action. qobject_cast yields null if it is not a
    // QToolButton, which is why setWordWrap and the refresh test it.
    m_wordWrap = qobject_cast<QToolButton *>(bar->widgetForAction(wrap));
    row->addWidget(bar);
}

// Signals are blocked while the list is cleared and filled, so none of these index changes reach
// the model. An index of -1 from the model leaves nothing selected.
void TfrmDLGEntry::fillCategories() {
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    for (const std::string &category : m_editor.CategoryChoices())
        m_category->addItem(fromUtf8(category));
    m_category->setCurrentIndex(m_editor.CategoryIndex());
}

void TfrmDLGEntry::insertAtCaret(const QString &text) {
    // textCursor() returns the caret's cursor, and inserting through it edits the document at the
    // caret.
    m_text->textCursor().insertText(text);
}

void TfrmDLGEntry::setWordWrap(bool on) {
    // The model first, then the view. WidgetWidth wraps lines at the box's edge, and NoWrap
    // scrolls sideways.
    m_editor.SetWordWrap(on);
    m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (m_wordWrap)
        m_wordWrap->setChecked(on);
}

void TfrmDLGEntry::tmrUpdateTimer() {
    // Reads the model on every tick, so changes any command makes to the caption, to OK or to word
    // wrap show within 250 ms.
    m_ok->setEnabled(m_editor.OkEnabled());
    setWindowTitle(fromUtf8(m_editor.Caption()));
    if (m_wordWrap)
        m_wordWrap->setChecked(m_editor.WordWrap());
}

} // namespace fern
