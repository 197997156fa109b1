/*
 * Builds the About dialog as a page tree beside a page stack, with each page's content and actions
 * going through the wrapped About object. The updates page reads everything from
 * About::UpdatesPage in showUpdates. showUpdates runs after construction and after every step of a
 * check. SpeedButton3Click starts the fetch, and the fetch's Succeeded and Failed signals report
 * to About and then refresh the page. A check asked for before the dialog is visible waits in
 * m_checkPending until showEvent.
 */
#include "shell/dialogs/about_dialog.h"

#include "dialogs/about.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/icons.h"
#include "shell/utf8.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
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

// The box's text can be selected and copied but not edited.
QLineEdit *readOnlyBox(const char *name, QWidget *parent) {
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// Whether the palette is dark: coloured texts then take lighter shades.
bool dark(const QPalette &palette) {
    // Lightness runs from 0 to 255, so below 128 means the text background is in the darker half.
    return palette.color(QPalette::Base).lightness() < 128;
}

// The desktop's monospace font, so release notes keep their spacing.
QFont fixedPitch() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

// Labels are right-aligned against their fields, and fields stretch across the width. The layout
// gets its parent when the caller adds it.
QFormLayout *form() {
    auto *layout = new QFormLayout;
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return layout;
}

} // namespace

// The fetch is parented to the dialog and so is deleted with it. Every fetch started here gets
// m_timeLimit.
TfrmDLGAbout::TfrmDLGAbout(About &about, QWidget *parent, int timeLimitMilliseconds)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_about(about)
    , m_timeLimit(timeLimitMilliseconds)
    , m_fetch(new DescriptorFetch(this)) {
    setObjectName("frmDLGAbout");
    setWindowTitle(fromUtf8(about.Caption()));

    // The banner keeps its own font and is scaled by 1.5, so an 8-point font becomes 12.
    QLabel *banner = PageTitle("About fernNest", this);
    banner->setAlignment(Qt::AlignCenter);
    QFont bannerFont = banner->font();
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.5);
    banner->setFont(bannerFont);

    // The tree and the page stack come from one call and are kept as members for the layout below.
    const PageBook book = MakePageBook(this, "tvAbout", "nbAbout");
    m_tree = book.tree;
    m_pages = book.pages;

    const QString thanks
        = "<p>fernNest stands on the work of others:</p><ul>"
          "<li><a href=\"https://www.qt.io/\">Qt</a>, its toolkit</li>"
          "<li><a href=\"https://icu.unicode.org/\">ICU</a>, for dates and times in every "
          "language</li>"
          "<li><a href=\"https://develop.kde.org/frameworks/breeze-icons/\">Breeze</a>, its "
          "pictures where the desktop has none</li>"
          "<li><a href=\"https://github.com/google/googletest\">GoogleTest</a> and "
          "<a href=\"https://github.com/google/benchmark\">Google Benchmark</a>, which keep it "
          "honest</li></ul>";
    const QString help
        = "<p><b>Help</b>: <i>Tools, Contents</i> in the tray menu opens the help that came "
          "with fernNest; its pages are also in <tt>/usr/share/fernNest/Help</tt>. "
          "<tt>fernNest --help</tt> lists the commands for scripts and shortcuts.</p>"
          "<p><b>A problem?</b> Write down what you did, what you expected and what happened, "
          "with the version from <i>Application Details</i>, and send it with "
          "<i>Feedback</i> (when your administrator has set an address) or to whoever gave you "
          "fernNest. Starting <tt>fernNest</tt> from a terminal shows what it reports.</p>";
    // Order matters: a child entry goes under the nearest top-level entry before it. So the
    // developers, other programs and details pages sit under "About fernNest", and the rest are
    // top-level.
    const struct {
        const char *node;
        const char *icon;
        QWidget *page;
        bool child;
    } nodes[] = {
        {"About fernNest", "help-about", aboutPage(), false},
        {"The fernNest Developers", "system-users",
         textPage("The fernNest Developers",
                  "<p>fernNest is made by a small team that wanted a clipboard manager it could "
                  "trust with everything it copies.</p>"),
         true},
        {"Other Programs", "applications-other",
         textPage("Other Programs", "<p>fernNest is our only program so far.</p>"), true},
        {"Application Details", "document-properties", detailsPage(), true},
        {"Feedback", "mail-message-new", feedbackPage(), false},
        {"With Thanks", "love", textPage("With Thanks", thanks), false},
        {"Updates", "system-software-update", updatesPage(), false},
        {"Help and Problems", "help-contents", textPage("Help and Problems", help), false},
    };
    // Stays null only until the first entry, which is top-level.
    QTreeWidgetItem *top = nullptr;
    for (const auto &node : nodes) {
        QTreeWidgetItem *item
            = AddPage(book, node.child ? top : nullptr, node.node, node.icon, node.page);
        if (!node.child)
            top = item;
    }
    FitPageTree(book);
    m_tree->setCurrentItem(m_tree->topLevelItem(0));

    // About gets a view over the reply bytes, then the page is refreshed to show what it took from
    // them.
    connect(m_fetch, &DescriptorFetch::Succeeded, this, [this](const QByteArray &body) {
        m_about.CheckSucceeded(
            std::string_view(body.constData(), static_cast<size_t>(body.size())));
        showUpdates();
    });
    connect(m_fetch, &DescriptorFetch::Failed, this, [this](const QString &reason) {
        // The second refresh shows whatever CheckFailed recorded.
        showUpdates(); // the buttons come back before the warning waits
        m_about.CheckFailed(toUtf8(reason));
        showUpdates();
    });

    QDialogButtonBox *buttons = ButtonPanel(this, QDialogButtonBox::Ok);
    // The tree keeps its natural width, and the page stack takes the rest through stretch 1.
    auto *body = new QHBoxLayout;
    body->addWidget(m_tree);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    // Safe to call here because updatesPage already created every widget it sets, while the nodes
    // table was being built.
    showUpdates();
    OpenAtSize(this, QSize(687, 414));
}

// The label does not open links itself: linkActivated hands them to About::OpenLink.
// TextBrowserInteraction makes the links clickable and reachable by keyboard.
QWidget *TfrmDLGAbout::textPage(const QString &title, const QString &html) {
    auto *page = new QWidget(this);
    auto *text = new QLabel(html, page);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    connect(text, &QLabel::linkActivated, this,
            [this](const QString &link) { m_about.OpenLink(toUtf8(link)); });
    text->setTextInteractionFlags(Qt::TextBrowserInteraction);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle(title, page));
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
    // Property and value, the values wrapped whole and selectable for a problem report.
    auto *values = new QWidget(page);
    // Values are shown as plain text, so a value holding "<" or "&" appears as written. Each row's
    // label is tied to its value through RowLabel.
    values->setObjectName("vlApp");
    auto *grid = new QFormLayout(values);
    grid->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    for (const auto &[property, value] : m_about.Details()) {
        auto *text = new QLabel(fromUtf8(value), values);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addRow(RowLabel(fromUtf8(property) + " :", values, text), text);
    }
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle("Application Details", page));
    layout->addWidget(values);
    layout->addStretch(1);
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
    // Tab types a tab character into the message instead of moving the focus.
    m_message->setTabChangesFocus(false);
    auto *send = new QPushButton(ThemeIcon("mail-send"), "Send Message using default E-Mail handler",
                                 page);
    send->setObjectName("SpeedButton1");
    // The subject and message are read at click time and passed to About as UTF-8.
    connect(send, &QPushButton::clicked, this, [this] {
        m_about.SpeedButton1Click(toUtf8(m_subject->text()), toUtf8(m_message->toPlainText()));
    });
    // Without an address the mail would go nowhere.
    if (!m_about.CanSendFeedback()) {
        // The button stays visible but disabled, and its tooltip and the intro say why.
        send->setEnabled(false);
        send->setToolTip("No feedback address is set: an administrator can name one as "
                         "\"FeedbackEMail\" in the \"Options\" section of the configuration file.");
        intro->setText(intro->text() + " No feedback address is set, so there is nobody to "
                                       "write to yet.");
    }
    auto *subject = new QHBoxLayout;
    subject->addWidget(new QLabel("Feedback on fernNest:", page));
    subject->addWidget(m_subject, 1);
    auto *fields = form();
    // The subject row holds a fixed prefix label and the line edit, which takes the remaining
    // width.
    fields->addRow(RowLabel("Subject : ", page, m_subject), subject);
    fields->addRow(RowLabel("Message : ", page, m_message), m_message);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle("Sending Feedback", page));
    layout->addWidget(intro);
    layout->addLayout(fields, 1);
    layout->addWidget(send, 0, Qt::AlignRight);
    return page;
}

QWidget *TfrmDLGAbout::updatesPage() {
    auto *page = new QWidget(this);
    // The current version is filled in once, because a check does not change it.
    auto *current = readOnlyBox("txtCurrentVersion", page);
    current->setText(fromUtf8(m_about.UpdatesPage().currentVersion));
    QFont bold = current->font();
    bold.setBold(true);
    current->setFont(bold);
    m_internetVersion = readOnlyBox("txtInternetVersion", page);
    m_internetVersion->setFont(bold);
    // What a check may fill in; with no server set, no check will.
    m_internetVersion->setPlaceholderText(m_about.CanCheck() ? "not checked yet" : "not checked");
    // Empty when no server is set, so the address boxes then show no hint.
    const QString linkHint
        = m_about.CanCheck() ? "The check fills this in when the server names one" : QString();
    m_downloadURL = readOnlyBox("txtDownloadURL", page);
    m_downloadURL->setPlaceholderText(linkHint);
    m_directDownload = new QToolButton(page);
    m_directDownload->setObjectName("btnDirectDownload");
    m_directDownload->setIcon(ThemeIcon("internet-web-browser"));
    m_directDownload->setToolTip("Open the direct download address in your browser");
    connect(m_directDownload, &QToolButton::clicked, this,
            [this] { m_about.btnDirectDownloadClick(); });
    m_appURL = readOnlyBox("txtAppURL", page);
    m_appURL->setPlaceholderText(linkHint);
    m_appURLButton = new QToolButton(page);
    m_appURLButton->setObjectName("btnAppURL");
    m_appURLButton->setIcon(ThemeIcon("link"));
    m_appURLButton->setToolTip("Open the application's website in your browser");
    connect(m_appURLButton, &QToolButton::clicked, this, [this] { m_about.btnAppURLClick(); });
    m_releaseNotes = new QPlainTextEdit(page);
    m_releaseNotes->setObjectName("memReleaseNotes");
    m_releaseNotes->setReadOnly(true);
    m_releaseNotes->setFont(fixedPitch());
    m_check = new QPushButton(ThemeIcon("view-refresh"), "Check for New Version", page);
    m_check->setObjectName("SpeedButton3");
    // Only the tooltip is set here; whether the button is enabled is decided in showUpdates.
    if (!m_about.CanCheck())
        m_check->setToolTip("No update server is set");
    // Also called from showEvent for a pending check.
    connect(m_check, &QPushButton::clicked, this, &TfrmDLGAbout::SpeedButton3Click);
    m_download = new QPushButton(ThemeIcon("go-next"), "Go to Download Page", page);
    m_download->setObjectName("btnDownload");
    connect(m_download, &QPushButton::clicked, this, [this] { m_about.btnDownloadClick(); });

    auto withButton = [](QWidget *box, QWidget *button) {
        auto *line = new QHBoxLayout;
        line->addWidget(box, 1);
        line->addWidget(button);
        return line;
    };
    auto *grid = form();
    grid->addRow(RowLabel("Current Application Version : ", page, current), current);
    grid->addRow(RowLabel("Internet Version : ", page, m_internetVersion), m_internetVersion);
    grid->addRow(RowLabel("Direct Download URL : ", page, m_downloadURL),
                 withButton(m_downloadURL, m_directDownload));
    grid->addRow(RowLabel("Application Website : ", page, m_appURL),
                 withButton(m_appURL, m_appURLButton));
    grid->addRow(RowLabel("Release Notes : ", page, m_releaseNotes), m_releaseNotes);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_check);
    bottom->addStretch(1);
    bottom->addWidget(m_download);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(PageTitle("Updates", page));
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
    return page;
}

void TfrmDLGAbout::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The base class handles the event first. Clearing the flag before the check keeps a later
    // show from starting another one.
    if (m_checkPending) {
        m_checkPending = false;
        SpeedButton3Click();
    }
}

void TfrmDLGAbout::SpeedButton3Click() {
    // A click while a fetch is still running is ignored.
    if (m_fetch->Running())
        return;
    // With no address, About records that and the page shows it, and no fetch starts.
    const auto address = m_about.DescriptorAddress();
    if (!address) {
        m_about.NoUpdateHost();
        showUpdates();
        return;
    }
    // The page is refreshed before the fetch starts, so it already shows About's checking state
    // while the request runs.
    m_about.CheckStarted();
    showUpdates();
    m_fetch->Start(*address, m_timeLimit);
}

// Sets every widget on the updates page from About's state on each call, so it can run any number
// of times.
void TfrmDLGAbout::showUpdates() {
    const About::Updates &updates = m_about.UpdatesPage();
    m_internetVersion->setText(fromUtf8(updates.internetVersion));
    // Red for another version, green for the same; readable on light and dark.
    QPalette palette = this->palette();
    // The palette is copied from the dialog on each call, so an earlier call's colour never
    // lingers. A colour that is neither red nor green keeps the dialog's own text colour.
    const bool onDark = dark(palette);
    if (updates.colour == About::VersionColour::Red)
        palette.setColor(QPalette::Text, onDark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0x00, 0x00));
    else if (updates.colour == About::VersionColour::Green)
        palette.setColor(QPalette::Text, onDark ? QColor(0x7C, 0xD9, 0x7C) : QColor(0x00, 0x70, 0x00));
    m_internetVersion->setPalette(palette);
    m_downloadURL->setText(fromUtf8(updates.downloadURL));
    m_appURL->setText(fromUtf8(updates.appURL));
    m_directDownload->setEnabled(updates.btnDirectDownload);
    m_appURLButton->setEnabled(updates.btnAppURL);
    m_download->setEnabled(updates.btnDownload);
    // The button is enabled only when no check is running and an update server is set.
    m_check->setEnabled(!updates.checking && m_about.CanCheck());
    m_releaseNotes->setPlainText(fromUtf8(updates.releaseNotes));
}

} // namespace fern
