#include "shell/dialogs/entry_dialog.h"
#include "shell/utf8.h"

#include "dialogs/entry_editor.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/dialogs/tool_icons.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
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

constexpr int kRefreshMilliseconds = 250;

QToolButton *flatButton(const char *name, const QIcon &icon, const QString &hint, QWidget *parent) {
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setFixedSize(23, 23);
    return button;
}

} // namespace

TfrmDLGEntry::TfrmDLGEntry(EntryEditor &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(editor) {
    setObjectName("frmDLGEntry");
    setWindowTitle("fernNest :: Clipboard Entry");
    resize(533, 433);
    auto *grid = new QGridLayout;

    m_title = new QLineEdit(fromUtf8(editor.title), this);
    m_title->setObjectName("txtTitle");
    m_title->setPlaceholderText("Enter an entry title (Required)");
    connect(m_title, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_editor.title = toUtf8(text); });
    grid->addWidget(RowLabel("Title : ", 129, this, true), 0, 0);
    grid->addWidget(m_title, 0, 1);

    m_category = new QComboBox(this);
    m_category->setObjectName("cboCategory");
    m_category->setToolTip("Select category from existing list of categories");
    fillCategories();
    connect(m_category, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_editor.SelectCategory(index); });
    auto *clear = flatButton("btnCatClear", ToolIcon("edit-clear", MenuPicture::Clear),
                             "Clear Category Selection", this);
    connect(clear, &QToolButton::clicked, this, [this] {
        m_editor.btnCatClearClick();
        m_category->setCurrentIndex(-1);
    });
    auto *manage = flatButton("btnCatEdit", ToolIcon("folder", MenuPicture::Category),
                              "Invoke Category Manager", this);
    connect(manage, &QToolButton::clicked, this, [this] {
        m_editor.btnCatEditClick();
        fillCategories();
    });
    auto *categoryRow = new QHBoxLayout;
    categoryRow->addWidget(m_category, 1);
    categoryRow->addWidget(clear);
    categoryRow->addWidget(manage);
    grid->addWidget(RowLabel("Category : ", 129, this), 1, 0);
    grid->addLayout(categoryRow, 1, 1);

    m_tags = new QLineEdit(fromUtf8(editor.Tags()), this);
    m_tags->setObjectName("txtTags");
    m_tags->setPlaceholderText("Comma Seperated Tag's");
    connect(m_tags, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_editor.SetTags(toUtf8(text));
        const int caret = m_tags->cursorPosition();
        m_tags->setText(fromUtf8(m_editor.Tags()));
        m_tags->setCursorPosition(caret);
    });
    grid->addWidget(RowLabel("Tags : ", 129, this), 2, 0);
    grid->addWidget(m_tags, 2, 1);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("memEntry");
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setTabChangesFocus(false);
    m_text->setPlainText(fromUtf8(editor.text));
    auto *entryColumn = new QVBoxLayout;
    auto *toolRow = new QHBoxLayout;
    buildToolBar(this, toolRow);
    entryColumn->addLayout(toolRow);
    entryColumn->addWidget(m_text, 1);
    grid->addWidget(RowLabel("Entry : ", 129, this), 3, 0, Qt::AlignTop);
    grid->addLayout(entryColumn, 3, 1);
    grid->setRowStretch(3, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("ButtonPanel1");
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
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

    setWordWrap(editor.WordWrap());
    m_update = new QTimer(this);
    m_update->setInterval(kRefreshMilliseconds);
    connect(m_update, &QTimer::timeout, this, &TfrmDLGEntry::tmrUpdateTimer);
    m_update->start();
    tmrUpdateTimer();
    m_title->setFocus();
}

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
    connect(add("ToolButton1", ToolIcon("edit-clear", MenuPicture::Clear), "Clear editor"),
            &QAction::triggered, this, [this] {
                if (m_editor.ToolButton1Click()) {
                    m_text->clear();
                    m_text->setFocus();
                }
            });
    connect(add("ToolButton2", ToolIcon("document-import", MenuPicture::AddFromFile),
                "Import from plain text file"),
            &QAction::triggered, this, [this] {
                if (const auto text = m_editor.ToolButton2Click())
                    m_text->setPlainText(fromUtf8(*text));
                m_text->setFocus();
            });
    bar->addSeparator();
    connect(
        add("ToolButton4", ToolIcon("edit-cut", MenuPicture::Delete), "Cut selection to clipboard"),
        &QAction::triggered, this, [this] {
            m_text->cut();
            m_text->setFocus();
        });
    connect(add("ToolButton5", ToolIcon("edit-copy", MenuPicture::CopyTo),
                "Copy selection to clipboard"),
            &QAction::triggered, this, [this] {
                m_text->copy();
                m_text->setFocus();
            });
    connect(add("ToolButton6", ToolIcon("edit-paste", MenuPicture::AddFromCurrent),
                "Paste from clipboard"),
            &QAction::triggered, this, [this] {
                m_text->paste();
                m_text->setFocus();
            });
    bar->addSeparator();
    connect(add("ToolButton8", ToolIcon("folder", MenuPicture::Category), "Insert folder name"),
            &QAction::triggered, this, [this] {
                if (const auto folder = m_editor.ToolButton8Click())
                    insertAtCaret(fromUtf8(*folder));
                m_text->setFocus();
            });
    connect(add("ToolButton9", ToolIcon("text-x-generic", MenuPicture::Viewer), "Insert File Name"),
            &QAction::triggered, this, [this] {
                if (const auto file = m_editor.ToolButton9Click())
                    insertAtCaret(fromUtf8(*file));
                m_text->setFocus();
            });
    bar->addSeparator();
    QAction *wrap
        = add("btnWordWrap", ToolIcon("format-justify-fill", MenuPicture::Edit), QString());
    wrap->setText("Word Wrap");
    wrap->setToolTip(QString());
    wrap->setCheckable(true);
    connect(wrap, &QAction::triggered, this, [this](bool on) { setWordWrap(on); });
    m_wordWrap = qobject_cast<QToolButton *>(bar->widgetForAction(wrap));
    row->addWidget(bar);
}

void TfrmDLGEntry::fillCategories() {
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    for (const std::string &category : m_editor.CategoryChoices())
        m_category->addItem(fromUtf8(category));
    m_category->setCurrentIndex(m_editor.CategoryIndex());
}

void TfrmDLGEntry::insertAtCaret(const QString &text) {
    m_text->textCursor().insertText(text);
}

void TfrmDLGEntry::setWordWrap(bool on) {
    m_editor.SetWordWrap(on);
    m_text->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    if (m_wordWrap)
        m_wordWrap->setChecked(on);
}

void TfrmDLGEntry::tmrUpdateTimer() {
    m_ok->setEnabled(m_editor.OkEnabled());
    setWindowTitle(fromUtf8(m_editor.Caption()));
    if (m_wordWrap)
        m_wordWrap->setChecked(m_editor.WordWrap());
}

} // namespace fern
