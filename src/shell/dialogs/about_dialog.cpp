#include "shell/dialogs/about_dialog.h"

#include "dialogs/about.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fern {
namespace {

QLabel *pageTitle(const QString &text, QWidget *parent) {
    return PageTitle(text, parent, true);
}

QLineEdit *readOnlyBox(const char *name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

TfrmDLGAbout::TfrmDLGAbout(About &about, QWidget *parent, int timeLimitMilliseconds)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_about(about)
    , m_timeLimit(timeLimitMilliseconds)
    , m_fetch(new DescriptorFetch(this)) {
    setObjectName("frmDLGAbout");
    setWindowTitle(fromUtf8(about.Caption()));
    resize(687, 414);

    QLabel *banner = PageTitle("About fernNest", this, true);
    banner->setAlignment(Qt::AlignCenter);
    banner->setFixedHeight(48);
    QFont bannerFont("Times New Roman");
    bannerFont.setBold(true);
    bannerFont.setPixelSize(35);
    banner->setFont(bannerFont);

    const PageBook book = MakePageBook(this, "tvAbout", "nbAbout", 194);
    m_tree = book.tree;
    m_pages = book.pages;

    const QString thanks
        = "<p>fernNest stands on the work of others:</p><ul>"
          "<li><a href=\"https://www.qt.io/\">Qt</a>, its toolkit</li>"
          "<li><a href=\"https://icu.unicode.org/\">ICU</a>, for dates and times in every "
          "language</li>"
          "<li><a href=\"https://github.com/google/googletest\">GoogleTest</a> and "
          "<a href=\"https://github.com/google/benchmark\">Google Benchmark</a>, which keep it "
          "honest</li></ul>";
    const struct {
        const char *node;
        MenuPicture picture;
        QWidget *page;
        bool child;
    } nodes[] = {
        {"About fernNest", MenuPicture::About, aboutPage(), false},
        {"The fernNest Developers", MenuPicture::Settings,
         textPage("   The fernNest Developers",
                  "<p>fernNest is made by a small team that wanted a clipboard manager it could "
                  "trust with everything it copies.</p>"),
         true},
        {"Other Programs", MenuPicture::Tools,
         textPage("   Other Programs", "<p>fernNest is our only program so far.</p>"), true},
        {"Application Details", MenuPicture::Viewer, detailsPage(), true},
        {"Feedback", MenuPicture::Edit, feedbackPage(), false},
        {"With Thanks", MenuPicture::KeywordEditor, textPage("   With Thanks", thanks), false},
        {"Updates", MenuPicture::Save, updatesPage(), false},
        {"Links", MenuPicture::URLList,
         textPage("   Links",
                  "<p>The help that came with fernNest is under Tools, "
                  "Contents.</p>"),
         false},
        {"Donations", MenuPicture::AddNewEntry,
         textPage("   Donations",
                  "<p>fernNest is free. Telling others about it is the "
                  "best gift.</p>"),
         false},
    };
    QTreeWidgetItem *top = nullptr;
    for (const auto &node : nodes) {
        QTreeWidgetItem *item
            = AddPage(book, node.child ? top : nullptr, node.node, node.picture, node.page);
        if (!node.child)
            top = item;
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(m_tree->topLevelItem(0));

    connect(m_fetch, &DescriptorFetch::Succeeded, this, [this](const QByteArray &body) {
        m_about.CheckSucceeded(
            std::string_view(body.constData(), static_cast<size_t>(body.size())));
        showUpdates();
    });
    connect(m_fetch, &DescriptorFetch::Failed, this, [this](const QString &reason) {
        showUpdates(); // the buttons come back before the warning waits
        m_about.CheckFailed(toUtf8(reason));
        showUpdates();
    });

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok);
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    showUpdates();
}

QWidget *TfrmDLGAbout::textPage(const QString &title, const QString &html) {
    auto *page = new QWidget(this);
    auto *text = new QLabel(html, page);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    connect(text, &QLabel::linkActivated, this,
            [this](const QString &link) { m_about.OpenLink(toUtf8(link)); });
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageTitle(title, page));
    layout->addWidget(text);
    layout->addStretch(1);
    return page;
}

QWidget *TfrmDLGAbout::aboutPage() {
    return textPage("About fernNest",
                    "<p><i>fernNest keeps what you copy: a history of the clipboard, the web "
                    "addresses you copied, and a library of named snippets that it files for "
                    "you when a text holds one of your keywords. Everything it pastes can carry "
                    "tags that it fills in, such as today's date.</i></p>"
                    "<p>Copyright &copy; the fernNest developers.</p>");
}

QWidget *TfrmDLGAbout::detailsPage() {
    auto *page = new QWidget(this);
    auto *grid = new QTreeWidget(page);
    grid->setObjectName("vlApp");
    grid->setRootIsDecorated(false);
    grid->setHeaderLabels({"Property", "Value"});
    grid->setFont(QFont("Courier New"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (const auto &[property, value] : m_about.Details())
        new QTreeWidgetItem(grid, {fromUtf8(property), fromUtf8(value)});
    grid->resizeColumnToContents(0);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageTitle("   Application Details", page));
    layout->addWidget(grid, 1);
    return page;
}

QWidget *TfrmDLGAbout::feedbackPage() {
    auto *page = new QWidget(this);
    auto *intro = new QLabel("Tell us what works, what does not and what you miss. The message "
                             "opens in your own e-mail program; fernNest sends nothing itself.",
                             page);
    intro->setWordWrap(true);
    m_subject = new QLineEdit(page);
    m_subject->setObjectName("txtFeedbackSubject");
    m_subject->setPlaceholderText("Enter your additional subject here");
    m_message = new QPlainTextEdit(page);
    m_message->setObjectName("memMessage");
    m_message->setTabChangesFocus(false);
    auto *send = new QPushButton("Send Message using default E-Mail handler", page);
    send->setObjectName("SpeedButton1");
    send->setFlat(true);
    connect(send, &QPushButton::clicked, this, [this] {
        m_about.SpeedButton1Click(toUtf8(m_subject->text()), toUtf8(m_message->toPlainText()));
    });
    auto *subject = new QHBoxLayout;
    subject->addWidget(RowLabel("Subject : ", 90, page));
    subject->addWidget(new QLabel("   Feedback on fernNest   ", page));
    subject->addWidget(m_subject, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageTitle("   Sending Feedback", page));
    layout->addWidget(intro);
    layout->addLayout(subject);
    layout->addWidget(RowLabel("Message : ", 90, page));
    layout->addWidget(m_message, 1);
    layout->addWidget(send);
    return page;
}

QWidget *TfrmDLGAbout::updatesPage() {
    auto *page = new QWidget(this);
    auto *current = readOnlyBox("txtCurrentVersion", page);
    current->setText(fromUtf8(m_about.UpdatesPage().currentVersion));
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    QPalette blue = current->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    current->setPalette(blue);
    m_internetVersion = readOnlyBox("txtInternetVersion", page);
    m_internetVersion->setFont(bold);
    const QString linkHint = "Direct Download Link will appear here, if available.  Click button "
                             "to launch";
    const QString buttonHint = "Click to directly launch the direct download URL in your default "
                               "browser";
    m_downloadURL = readOnlyBox("txtDownloadURL", page);
    m_downloadURL->setPlaceholderText(linkHint);
    m_directDownload = new QToolButton(page);
    m_directDownload->setObjectName("btnDirectDownload");
    m_directDownload->setText("...");
    m_directDownload->setToolTip(buttonHint);
    connect(m_directDownload, &QToolButton::clicked, this,
            [this] { m_about.btnDirectDownloadClick(); });
    m_appURL = readOnlyBox("txtAppURL", page);
    m_appURL->setPlaceholderText(linkHint);
    m_appURLButton = new QToolButton(page);
    m_appURLButton->setObjectName("btnAppURL");
    m_appURLButton->setText("...");
    m_appURLButton->setToolTip(buttonHint);
    connect(m_appURLButton, &QToolButton::clicked, this, [this] { m_about.btnAppURLClick(); });
    m_releaseNotes = new QPlainTextEdit(page);
    m_releaseNotes->setObjectName("memReleaseNotes");
    m_releaseNotes->setReadOnly(true);
    QFont notesFont("Courier New");
    notesFont.setPixelSize(13);
    m_releaseNotes->setFont(notesFont);
    QPalette notes = m_releaseNotes->palette();
    notes.setColor(QPalette::Base, Qt::black);
    notes.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    m_releaseNotes->setPalette(notes);
    m_check = new QPushButton("Check for New Version", page);
    m_check->setObjectName("SpeedButton3");
    connect(m_check, &QPushButton::clicked, this, &TfrmDLGAbout::SpeedButton3Click);
    m_download = new QPushButton("Go to Download Page  ", page);
    m_download->setObjectName("btnDownload");
    connect(m_download, &QPushButton::clicked, this, [this] { m_about.btnDownloadClick(); });

    auto *grid = new QGridLayout;
    grid->addWidget(RowLabel("Current Application Version : ", 177, page), 0, 0);
    grid->addWidget(current, 0, 1, 1, 2);
    grid->addWidget(RowLabel("Internet Version : ", 177, page), 1, 0);
    grid->addWidget(m_internetVersion, 1, 1, 1, 2);
    grid->addWidget(RowLabel("Direct Download URL : ", 177, page), 2, 0);
    grid->addWidget(m_downloadURL, 2, 1);
    grid->addWidget(m_directDownload, 2, 2);
    grid->addWidget(RowLabel("Application Website : ", 177, page), 3, 0);
    grid->addWidget(m_appURL, 3, 1);
    grid->addWidget(m_appURLButton, 3, 2);
    grid->addWidget(RowLabel("Release Notes : ", 177, page), 4, 0, Qt::AlignTop);
    grid->addWidget(m_releaseNotes, 4, 1, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_check);
    bottom->addStretch(1);
    bottom->addWidget(m_download);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(pageTitle("   Updates", page));
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
    return page;
}

void TfrmDLGAbout::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (m_checkPending) {
        m_checkPending = false;
        SpeedButton3Click();
    }
}

void TfrmDLGAbout::SpeedButton3Click() {
    if (m_fetch->Running())
        return;
    const auto address = m_about.DescriptorAddress();
    if (!address) {
        m_about.NoUpdateHost();
        showUpdates();
        return;
    }
    m_about.CheckStarted();
    showUpdates();
    m_fetch->Start(*address, m_timeLimit);
}

void TfrmDLGAbout::showUpdates() {
    const About::Updates &updates = m_about.UpdatesPage();
    m_internetVersion->setText(fromUtf8(updates.internetVersion));
    QPalette palette = m_internetVersion->palette();
    palette.setColor(QPalette::Text,
                     updates.colour == About::VersionColour::Red         ? QColor(Qt::red)
                         : updates.colour == About::VersionColour::Green ? QColor(0x00, 0x80, 0x00)
                                                                         : QColor(Qt::black));
    m_internetVersion->setPalette(palette);
    m_downloadURL->setText(fromUtf8(updates.downloadURL));
    m_appURL->setText(fromUtf8(updates.appURL));
    m_directDownload->setEnabled(updates.btnDirectDownload);
    m_appURLButton->setEnabled(updates.btnAppURL);
    m_download->setEnabled(updates.btnDownload);
    m_check->setEnabled(!updates.checking);
    m_releaseNotes->setPlainText(fromUtf8(updates.releaseNotes));
}

} // namespace fern
