/*
 * Builds the viewer window as a view over a Viewer model: the model's text is decoded from UTF-8
 * into a plain-text editor, and each toolbar action either works on the editor directly or calls
 * the model's handler and shows its result. Text goes back to the model as UTF-8 before Save and
 * again whenever the dialog finishes, whether by Ok, Cancel or the close button. The About action
 * is enabled only when the model has an about handler.
 */
#include "shell/dialogs/viewer_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include "dialogs/viewer.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace fern {

TfrmDLGView::TfrmDLGView(Viewer &viewer, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_viewer(viewer) {
    setObjectName("frmDLGView");
    setWindowTitle("fernNest :: Viewer");

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("memEdit");
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(13);
    m_text->setFont(fixed);
    m_text->setPlainText(fromUtf8(viewer.text));

    auto *bar = new QToolBar(this);
    bar->setObjectName("tbViewer");
    bar->setIconSize(QSize(22, 22));
    // Each action runs its command and then gives focus back to the editor, so typing goes on
    // after a toolbar click; the returned action lets the caller change it further, as About does.
    auto add = [this, bar](const char *name, const QIcon &icon, const QString &text,
                           std::function<void()> command) {
        QAction *action = bar->addAction(icon, text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [this, command] {
            command();
            m_text->setFocus();
        });
        return action;
    };
    add("ToolButton1", ThemeIcon("edit-clear"), "Clear", [this] {
        // The model decides whether clearing goes ahead; the editor is emptied only when it
        // answers true.
        if (m_viewer.ToolButton1Click())
            m_text->clear();
    });
    add("ToolButton2", ThemeIcon("document-open"), "Load", [this] {
        // When the result is empty, the editor keeps the text it has.
        if (const auto text = m_viewer.ToolButton2Click())
            m_text->setPlainText(fromUtf8(*text));
    });
    bar->addSeparator();
    add("ToolButton4", ThemeIcon("document-save"), "Save", [this] {
        // The editor's text is copied into the model before its save handler is called, so the
        // model's text matches the screen at that moment.
        m_viewer.text = toUtf8(m_text->toPlainText());
        m_viewer.ToolButton4Click();
    });
    bar->addSeparator();
    add("ToolButton6", ThemeIcon("edit-cut"), "Cut", [this] { m_text->cut(); });
    add("ToolButton7", ThemeIcon("edit-copy"), "Copy",
        [this] { m_text->copy(); });
    add("ToolButton8", ThemeIcon("edit-paste"), "Paste",
        [this] { m_text->paste(); });
    bar->addSeparator();
    // Disabled when the model has no about handler; the check inside guards the call as well.
    add("ToolButton10", ThemeIcon("help-about"), "About", [this] {
        if (m_viewer.about)
            m_viewer.about();
    })->setEnabled(static_cast<bool>(viewer.about));

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // finished is emitted for Ok, Cancel and closing the window alike, so the text is written back
    // in every case.
    connect(this, &QDialog::finished, this,
            [this] { m_viewer.text = toUtf8(m_text->toPlainText()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(1024, 768));
    m_text->setFocus();
}

} // namespace fern
