// The About dialog's update check against a local HTTP server the test runs,
// and the help viewer over pages on disk; offscreen.

#include "dialogs/about.h"
#include "dialogs/help_viewer.h"
#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/help_dialog.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <fstream>

using namespace fern;

namespace {

// A one-page web server with a behaviour per test.
class TestServer : public QObject {
public:
    enum class Mode { Descriptor, NotFound, Huge, RedirectLoop, Silent };

    TestServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }

    Mode mode = Mode::Descriptor;
    QByteArray descriptor;
    int requests = 0;

private:
    void answer(QTcpSocket *socket) {
        m_request[socket] += socket->readAll();
        if (!m_request[socket].contains("\r\n\r\n"))
            return;
        ++requests;
        switch (mode) {
        case Mode::Descriptor:
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: "
                          + QByteArray::number(descriptor.size()) + "\r\nConnection: close\r\n\r\n"
                          + descriptor);
            break;
        case Mode::NotFound:
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Mode::Huge: {
            const qint64 size = 50 * 1024 * 1024;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size)
                          + "\r\nConnection: close\r\n\r\n");
            socket->write(QByteArray(size, 'x'));
            break;
        }
        case Mode::RedirectLoop:
            socket->write("HTTP/1.1 302 Found\r\nLocation: /files/fernNest.orreryUDF\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Mode::Silent:
            return; // accepted, never answered
        }
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_request;
};

} // namespace

class AboutHelpTest : public QObject {
    Q_OBJECT
private slots:
    void checksAgainstTheServer_data();
    void checksAgainstTheServer();
    void aServerThatNeverAnswersEndsAtTheTimeLimitWithoutAFreeze();
    void withoutAnUpdateHostNothingIsFetched();
    void helpShowsPicturesAndFollowsLocalLinks();
};

void AboutHelpTest::checksAgainstTheServer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<QString>("internetVersion");
    QTest::addColumn<bool>("failed");
    const QByteArray current = QByteArray::fromStdString(FileVersion());
    QTest::newRow("equal version")
        << int(TestServer::Mode::Descriptor) << "[Header]\r\nVersion=" + current + "\r\n"
        << QString(current) << false;
    QTest::newRow("different version")
        << int(TestServer::Mode::Descriptor) << QByteArray("[Header]\r\nVersion=9.9.9.9\r\n")
        << "9.9.9.9" << false;
    QTest::newRow("missing keys") << int(TestServer::Mode::Descriptor) << QByteArray("nothing here")
                                  << "1.0.0.0" << false;
    QTest::newRow("404") << int(TestServer::Mode::NotFound) << QByteArray() << "unknown" << true;
    QTest::newRow("50 MB body") << int(TestServer::Mode::Huge) << QByteArray() << "unknown" << true;
    QTest::newRow("redirect loop")
        << int(TestServer::Mode::RedirectLoop) << QByteArray() << "unknown" << true;
}

void AboutHelpTest::checksAgainstTheServer() {
    QFETCH(int, mode);
    QFETCH(QByteArray, descriptor);
    QFETCH(QString, internetVersion);
    QFETCH(bool, failed);
    TestServer server;
    server.mode = TestServer::Mode(mode);
    server.descriptor = descriptor;
    test::FakeDesktop desktop;
    About about(desktop, {server.Host(), "https://app.example.org", ""}, {});
    TfrmDLGAbout dialog(about);
    dialog.show(); // the check starts as the dialog shows
    QVERIFY(about.UpdatesPage().checking);
    QTRY_VERIFY_WITH_TIMEOUT(!about.UpdatesPage().checking, 20000);
    QCOMPARE(dialog.findChild<QLineEdit *>("txtInternetVersion")->text(), internetVersion);
    QCOMPARE(desktop.warnings.size(), size_t(failed ? 1 : 0));
    if (failed)
        QCOMPARE(desktop.warnings[0].title, std::string("Download Error!"));
    QVERIFY(server.requests >= 1);
    QVERIFY(dialog.findChild<QPushButton *>("SpeedButton3")->isEnabled());
}

void AboutHelpTest::aServerThatNeverAnswersEndsAtTheTimeLimitWithoutAFreeze() {
    TestServer server;
    server.mode = TestServer::Mode::Silent;
    test::FakeDesktop desktop;
    About about(desktop, {server.Host(), "", ""}, {});
    TfrmDLGAbout dialog(about, nullptr, 1500);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(50);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!about.UpdatesPage().checking, 10000);
    // The event loop ran all along: the program's timers (the clipboard poll) too.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(desktop.warnings.size(), size_t(1));
    QVERIFY(about.UpdatesPage().releaseNotes.find("No answer") != std::string::npos);

    // Closing the dialog during a check cancels it.
    {
        About again(desktop, {server.Host(), "", ""}, {});
        auto *second = new TfrmDLGAbout(again, nullptr, 60000);
        second->show();
        QVERIFY(again.UpdatesPage().checking);
        delete second;
    }
    QTest::qWait(100); // nothing may arrive for the dialog that is gone
}

void AboutHelpTest::withoutAnUpdateHostNothingIsFetched() {
    test::FakeDesktop desktop;
    About about(desktop, {"", "", ""}, {});
    TfrmDLGAbout dialog(about);
    dialog.show();
    QVERIFY(!about.UpdatesPage().checking);
    QVERIFY(about.UpdatesPage().releaseNotes.find("No update server") != std::string::npos);
    QVERIFY(desktop.warnings.empty());
}

void AboutHelpTest::helpShowsPicturesAndFollowsLocalLinks() {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Help/images");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(dir.path() + "/Help/images/red.png"));
    auto write = [&dir](const QString &name, const QByteArray &text) {
        QFile file(dir.path() + "/Help/" + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("index.html",
          "<p>first page</p><img src=\"images/red.png\"><a href=\"second.html\">next</a>");
    write("second.html", "<p>second page</p>");
    std::vector<std::string> opened;
    HelpViewer viewer("fernNest :: Help", (dir.path() + "/Help/index.html").toStdString(),
                      [&opened](const std::string &address) { opened.push_back(address); });
    TfrmDLGHTMLViewer dialog(viewer);
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: Help"));
    auto *browser = dialog.findChild<HelpBrowser *>("htmViewer");
    QVERIFY(browser->toPlainText().contains("first page"));
    const QVariant image
        = browser->loadResource(QTextDocument::ImageResource, QUrl("images/red.png"));
    QVERIFY(image.isValid());
    QCOMPARE(image.value<QImage>().pixelColor(0, 0), QColor(Qt::red));
    QVERIFY(
        !browser->loadResource(QTextDocument::ImageResource, QUrl("images/missing.png")).isValid());

    emit browser->anchorClicked(QUrl("HTTP://EXAMPLE.ORG/"));
    QVERIFY(browser->toPlainText().contains("first page"));
    QCOMPARE(opened.size(), size_t(1)); // Qt writes the address in lower case
    QCOMPARE(QString::fromStdString(opened[0]).toLower(), QString("http://example.org/"));
    emit browser->anchorClicked(QUrl("second.html"));
    QVERIFY(browser->toPlainText().contains("second page"));
}

int main(int argc, char **argv) {
    return fern::test::runGuiTest<AboutHelpTest>(argc, argv);
}

#include "about_help_test.moc"
