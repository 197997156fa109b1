#pragma once

#include <QDialog>
#include <QObject>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;

namespace fern {

class About;

// One GET of a small file over http or https, without holding the program:
// redirects followed (a loop ends the fetch), a time limit for the whole of it,
// and a bound on the size, since the answer is held in memory. Destroying it
// cancels a fetch under way.
class DescriptorFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeLimitMilliseconds = 15000;
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr qint64 kReadChunk = 64 * 1024;

    explicit DescriptorFetch(QObject *parent = nullptr);
    ~DescriptorFetch() override;
    void Start(const std::string &address, int timeLimitMilliseconds = kTimeLimitMilliseconds);
    bool Running() const { return m_reply != nullptr; }

signals:
    // The body, or the reason there is none.
    void Succeeded(const QByteArray &body);
    void Failed(const QString &reason);

private:
    void finish();
    void fail(const QString &reason);

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QString m_failure;
};

// The About dialog: its pages from a tree; the update check runs when it is
// shown and when asked, and the dialog stays usable meanwhile.
class TfrmDLGAbout : public QDialog {
    Q_OBJECT
public:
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
