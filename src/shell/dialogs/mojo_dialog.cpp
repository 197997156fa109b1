/*
 * Edits custom tags and their texts in two panes side by side: the tag names on the left and the
 * chosen tag's text on the right. Every command goes through run. It first writes the text box
 * into the MojoTagEditor model, then calls the command with the selected row, then redisplays
 * everything from the model with the row the command returns. The left pane's width comes from the
 * model when the dialog opens and goes back to it on OK.
 */
#include "shell/dialogs/mojo_dialog.h"

#include "dialogs/mojo_tag_editor.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/utf8.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace fern {

TfrmDLGMojo::TfrmDLGMojo(MojoTagEditor &editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_editor(editor) {
    setObjectName("frmDLGMojo");
    setWindowTitle("fernNest :: Custom MojoTag Editor");

    auto *left = new QWidget(this);
    left->setObjectName("pnlMojo");
    QToolBar *names = ToolBar("tbMojo", left);
    AddTool(names, "ToolButton1", "list-add", "New tag",
            [this] { run([this](int row) { return m_editor.ToolButton1Click(row); }); });
    names->addSeparator();
    AddTool(names, "ToolButton5", "list-remove", "Delete the selected tag",
            [this] { run([this](int row) { return m_editor.ToolButton5Click(row); }); });
    m_tags = new QListWidget(left);
    m_tags->setObjectName("lbTags");
    m_tags->setFrameShape(QFrame::NoFrame);
    m_tags->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click runs lbTagsClick through run, so the text being edited reaches the model before the
    // model switches tags.
    connect(m_tags, &QListWidget::itemClicked, this,
            [this] { run([this](int row) { return m_editor.lbTagsClick(row); }); });
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(names);
    leftLayout->addWidget(m_tags, 1);

    auto *right = new QWidget(this);
    right->setObjectName("pnlTag");
    QToolBar *tag = ToolBar("tbMojo1", right);
    // The commands that keep the selection as it is.
    auto keeping = [this](std::function<void(int)> click) {
        return [this, click] {
            run([click](int row) {
                click(row);
                return row;
            });
        };
    };
    AddTool(tag, "ToolButton9", "edit-clear", "Clear the tag's text",
            keeping([this](int) { m_editor.ToolButton9Click(); }));
    tag->addSeparator();
    AddTool(tag, "ToolButton2", "document-save", "Save the tag",
            keeping([this](int row) { m_editor.ToolButton2Click(row); }));
    tag->addSeparator();
    AddTool(tag, "ToolButton7", "document-import", "Import a text file into the tag",
            keeping([this](int row) { m_editor.ToolButton7Click(row); }));
    AddTool(tag, "ToolButton8", "document-export", "Export the tag's text to a file",
            keeping([this](int row) { m_editor.ToolButton8Click(row); }));
    m_text = new QPlainTextEdit(right);
    m_text->setObjectName("memTags");
    m_text->setFrameShape(QFrame::NoFrame);
    // Wrapped for display only: the stored lines are the text's own.
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setTabChangesFocus(false);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(tag);
    rightLayout->addWidget(m_text, 1);

    m_split = new QSplitter(this);
    m_split->setObjectName("spltMain");
    m_split->setHandleWidth(5);
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(left);
    m_split->addWidget(right);
    m_split->setStretchFactor(1, 1);

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_split, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(582, 373));
    // The left pane is given the stored width and the right pane the rest. For example, a splitter
    // 560 wide with a 5-pixel handle and a width of 150 gives 150 and 405.
    m_split->setSizes({editor.width, m_split->width() - m_split->handleWidth() - editor.width});
    // No tag is selected at first.
    display(-1);
}

void TfrmDLGMojo::accept() {
    // Kept only on OK. Closing the window any other way leaves the model's width as it was.
    m_editor.width = m_split->sizes().constFirst();
    QDialog::accept();
}

void TfrmDLGMojo::run(const std::function<int(int)> &command) {
    // Written first, so a command sees edits that have not been saved yet.
    m_editor.text = toUtf8(m_text->toPlainText());
    const QList<QListWidgetItem *> selected = m_tags->selectedItems();
    // -1 when no tag is selected.
    const int row = selected.isEmpty() ? -1 : m_tags->row(selected.constFirst());
    display(command(row));
}

void TfrmDLGMojo::display(int selected) {
    // Signals are blocked, so clearing and reselecting do not fire itemClicked handlers or
    // selection changes.
    const QSignalBlocker blocker(m_tags);
    m_tags->clear();
    for (const std::string &name : m_editor.Names())
        m_tags->addItem(fromUtf8(name));
    // A row out of range, such as -1, clears the selection instead.
    if (selected >= 0 && selected < m_tags->count())
        m_tags->setCurrentRow(selected);
    else
        m_tags->clearSelection();
    m_text->setPlainText(fromUtf8(m_editor.text));
    // The placeholder shows only while the box is empty. For a selected tag "date" it reads "The
    // text that #date# stands for."
    m_text->setPlaceholderText(m_tags->currentRow() < 0 || m_tags->selectedItems().isEmpty()
                                   ? QString("Choose a tag on the left, or add one with +.")
                                   : "The text that #" + m_tags->currentItem()->text()
                                         + "# stands for.");
}

} // namespace fern
