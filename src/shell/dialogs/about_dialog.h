/*
 * Declares the About dialog, which builds its pages as a tree beside a page stack and holds the
 * widgets of the feedback and updates pages. It keeps a DescriptorFetch pointer for the update
 * check. The fetch time limit defaults to DescriptorFetch's 15000 milliseconds. showEvent is
 * overridden so that showing the dialog can start work.
 */
#pragma once

#include <QDialog>
#include <QObject>

#include "shell/dialogs/descriptor_fetch.h"

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace fern {

// About is only held by reference, so a forward declaration is enough here.
class About;

// The About dialog: its pages from a tree; the update check runs when it is
// shown and when asked, and the dialog stays usable meanwhile.
class TfrmDLGAbout : public QDialog {
    Q_OBJECT
public:
    // about is stored as a reference member (m_about), so the About object must outlive the
    // dialog.
    explicit TfrmDLGAbout(About &about, QWidget *parent = nullptr,
                          int timeLimitMilliseconds = DescriptorFetch::kTimeLimitMilliseconds);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *aboutPage();
    QWidget *detailsPage();
    QWidget *feedbackPage();
    QWidget *updatesPage();
    QWidget *textPage(const QString &title, const QString &html);
    void SpeedButton3Click();
    void showUpdates();

    About &m_about;
    int m_timeLimit;
    bool m_checkPending = true;
    DescriptorFetch *m_fetch = nullptr;
    QTreeWidget *m_tree = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLineEdit *m_subject = nullptr;
    QPlainTextEdit *m_message = nullptr;
    QLineEdit *m_internetVersion = nullptr;
    QLineEdit *m_downloadURL = nullptr;
    QLineEdit *m_appURL = nullptr;
    QToolButton *m_directDownload = nullptr;
    QToolButton *m_appURLButton = nullptr;
    QPlainTextEdit *m_releaseNotes = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_download = nullptr;
};

} // namespace fern
