/*
 * Shows help pages in a maximised dialog. The browser follows no link itself. A link that is only
 * a fragment scrolls the page. Any other link goes to the HelpViewer model, which may return a
 * file to load. Pictures in a page are found on disk through the model's ImagePath.
 */
#include "shell/dialogs/help_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include "dialogs/help_viewer.h"
#include "shell/utf8.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QImage>
#include <QVBoxLayout>

namespace fern {

HelpBrowser::HelpBrowser(HelpViewer &viewer, QWidget *parent)
    : QTextBrowser(parent)
    , m_viewer(viewer) { }

QVariant HelpBrowser::loadResource(int type, const QUrl &name) {
    // Only pictures are loaded. Any other resource a page asks for comes back empty.
    if (type != QTextDocument::ImageResource)
        return {};
    // A missing or unreadable picture shows as none, without a message.
    QImage image(fromUtf8(m_viewer.ImagePath(toUtf8(name.toString()))));
    return image.isNull() ? QVariant() : QVariant(image);
}

TfrmDLGHTMLViewer::TfrmDLGHTMLViewer(HelpViewer &viewer, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowMaximizeButtonHint)
    , m_viewer(viewer) {
    setObjectName("frmDLGHTMLViewer");
    setWindowTitle(fromUtf8(viewer.Caption()));
    setWindowState(Qt::WindowMaximized);
    m_browser = new HelpBrowser(viewer, this);
    m_browser->setObjectName("htmViewer");
    // With link following off, every link reaches htmViewerHotClick.
    m_browser->setOpenLinks(false);
    QFont font = m_browser->font();
    font.setPointSize(12);
    m_browser->setFont(font);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TfrmDLGHTMLViewer::htmViewerHotClick);
    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addWidget(buttons);
    OpenAtSize(this, QSize(800, 608));
    // Loaded last, once the browser exists and is laid out.
    LoadDocument(fromUtf8(viewer.Document()));
}

void TfrmDLGHTMLViewer::LoadDocument(const QString &file, const QString &fragment) {
    QFile page(file);
    if (!page.open(QIODevice::ReadOnly))
        return;
    m_browser->setHtml(QString::fromUtf8(page.readAll()));
    if (!fragment.isEmpty())
        m_browser->scrollToAnchor(fragment);
}

void TfrmDLGHTMLViewer::htmViewerHotClick(const QUrl &link) {
    const QString href = link.toString();
    if (href.startsWith('#')) {
        // For example, "#setup" scrolls to the anchor "setup" without asking the model.
        m_browser->scrollToAnchor(href.mid(1));
        return;
    }
    if (const auto file = m_viewer.htmViewerHotClick(toUtf8(href)))
        LoadDocument(fromUtf8(*file), link.fragment());
    QCoreApplication::processEvents();
}

} // namespace fern
