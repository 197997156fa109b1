#pragma once

#include <QDialog>
#include <QTextBrowser>

namespace fern {

class HelpViewer;

// The page view: pictures are read from disk where the model finds them.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    HelpBrowser(HelpViewer &viewer, QWidget *parent);
    QVariant loadResource(int type, const QUrl &name) override;

private:
    HelpViewer &m_viewer;
};

// The help viewer: local pages in place, web and mail links to the system.
class TfrmDLGHTMLViewer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGHTMLViewer(HelpViewer &viewer, QWidget *parent = nullptr);
    // Shows a page from disk; a file that cannot be read leaves the page shown.
    void LoadDocument(const QString &file, const QString &fragment = {});

private:
    void htmViewerHotClick(const QUrl &link);

    HelpViewer &m_viewer;
    HelpBrowser *m_browser = nullptr;
};

} // namespace fern
