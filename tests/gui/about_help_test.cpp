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

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace fern;

namespace {

// A one-page web server with a behaviour per test.
class TestServer : public QObject {
public:
    // How the server answers every complete request; Silent accepts the connection but never
    // replies.
    enum class Mode { Descriptor, NotFound, Huge, RedirectLoop, Silent };

    // Listens on loopback on a port the system picks; Host reads it back.
    TestServer() {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, this, [this] { ++closedByClient; });
            }
        });
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }

    Mode mode = Mode::Descriptor;
    QByteArray descriptor;
    int requests = 0;
    int closedByClient = 0; // connections the other side closed

private:
    // Bytes gather per socket until the blank line that ends a request head, so a request split
    // over several reads is answered once.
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
            // A 50 MB body with a correct Content-Length, so the client must refuse it by its
            // size.
            const qint64 size = 50 * 1024 * 1024;
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size)
                          + "\r\nConnection: close\r\n\r\n");
            socket->write(QByteArray(size, 'x'));
            break;
        }
        case Mode::RedirectLoop:
            // The redirect points back at this same server, which answers every request alike, so
            // each followed redirect comes back to this case.
            socket->write("HTTP/1.1 302 Found\r\nLocation: /files/fernNest.orreryUDF\r\n"
                          "Content-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Mode::Silent:
            // Returning before disconnectFromHost leaves the connection open with no answer.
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
    void anEndlessBodyIsCutAtTheCapAndItsConnectionClosed();
    void withoutAnUpdateHostNothingIsFetched();
    void helpShowsPicturesAndFollowsLocalLinks();
};

// Per row: the server's behaviour, the body it sends, the version the dialog must show and whether
// one warning is expected.
void AboutHelpTest::checksAgainstTheServer_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("descriptor");
    QTest::addColumn<QString>("internetVersion");
    QTest::addColumn<bool>("failed");
    // The build's own version, so the "equal version" row holds for any build.
    const QByteArray current = QByteArray::fromStdString(FileVersion());
    QTest::newRow("equal version")
        << int(TestServer::Mode::Descriptor) << "[Header]\r\nVersion=" + current + "\r\n"
        << QString(current) << false;
    QTest::newRow("different version")
        << int(TestServer::Mode::Descriptor) << QByteArray("[Header]\r\nVersion=9.9.9.9\r\n")
        << "9.9.9.9" << false;
    QTest::newRow("missing keys") << int(TestServer::Mode::Descriptor) << QByteArray("nothing here")
                                  << "1.0.0.0" << false;
    // Every failing row shows "unknown" and exactly one warning.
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
    // The server goes in first, where the check is sent; an empty first entry fetches nothing, as
    // the test without an update host shows.
    About about(desktop, {server.Host(), "https://app.example.org", ""}, {});
    TfrmDLGAbout dialog(about);
    dialog.show(); // the check starts as the dialog shows
    // Checked before any event loop runs, so the check must already be under way when show
    // returns.
    QVERIFY(about.UpdatesPage().checking);
    QTRY_VERIFY_WITH_TIMEOUT(!about.UpdatesPage().checking, 20000);
    QCOMPARE(dialog.findChild<QLineEdit *>("txtInternetVersion")->text(), internetVersion);
    QCOMPARE(desktop.warnings.size(), size_t(failed ? 1 : 0));
    if (failed)
        QCOMPARE(desktop.warnings[0].title, std::string("Download Error!"));
    // At least one, since the redirect row makes several requests.
    QVERIFY(server.requests >= 1);
    QVERIFY(dialog.findChild<QPushButton *>("SpeedButton3")->isEnabled());
}

void AboutHelpTest::aServerThatNeverAnswersEndsAtTheTimeLimitWithoutAFreeze() {
    TestServer server;
    server.mode = TestServer::Mode::Silent;
    test::FakeDesktop desktop;
    About about(desktop, {server.Host(), "", ""}, {});
    // 1500 lets a silent server end the check well within the 10000 ms wait; the second dialog
    // below gets 60000 so its check is still running when it is deleted.
    TfrmDLGAbout dialog(about, nullptr, 1500);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    // A 50 ms timer: ten ticks need half a second of a running event loop during a check of about
    // 1.5 s.
    tick.start(50);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!about.UpdatesPage().checking, 10000);
    // The event loop ran all along: the program's timers (the clipboard poll) too.
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QCOMPARE(desktop.warnings.size(), size_t(1));
    // The failure is reported in the release notes as well as by the warning.
    QVERIFY(about.UpdatesPage().releaseNotes.find("No answer") != std::string::npos);

    // Closing the dialog during a check cancels it: its connection closes, and
    // nothing arrives for the dialog that is gone.
    const int closedBefore = server.closedByClient;
    {
        About again(desktop, {server.Host(), "", ""}, {});
        auto *second = new TfrmDLGAbout(again, nullptr, 60000);
        second->show();
        QVERIFY(again.UpdatesPage().checking);
        // The first dialog's request plus this one: the second connection is open before its
        // dialog is deleted.
        QTRY_VERIFY_WITH_TIMEOUT(server.requests == 2, 10000);
        delete second;
    }
    // The count rising after the delete shows the deleted dialog's connection was closed.
    QTRY_VERIFY_WITH_TIMEOUT(server.closedByClient > closedBefore, 10000);
    // Still one warning: the cancelled check reports nothing.
    QCOMPARE(desktop.warnings.size(), size_t(1));
}

// A server on its own thread that sends an endless body as fast as the loopback
// takes it, and counts what it could send before the client closed.
class EndlessServer {
public:
    // Plain sockets on a thread of their own keep sending while the user-interface thread sleeps.
    // The address has port 0, so the system picks one and getsockname reads it.
    EndlessServer() {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_listener, 4);
        socklen_t size = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &size);
        m_port = ntohs(address.sin_port);
        // Started only after m_port is set, so Host is usable at once.
        m_thread = std::thread([this] { serve(); });
    }
    // Shutting the listener down lets a thread still waiting in accept return, so join does not
    // hang when no client came.
    ~EndlessServer() {
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_thread.join();
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // Bytes sent before the client closed; set once it has.
    std::atomic<long long> sent {-1};

private:
    void serve() {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        char request[4096];
        // The request is read once and not looked at.
        [[maybe_unused]] const ssize_t got = ::recv(client, request, sizeof request, 0);
        // No Content-Length: with Connection: close the body ends only when the connection does,
        // so to the client it never ends.
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const std::string chunk(1 << 16, 'x');
        long long total = 0;
        // At most 8 GB: a client that never closes fails the test, not the machine.
        while (total < (8LL << 30)) {
            // MSG_NOSIGNAL turns a closed peer into a failed send instead of a SIGPIPE that would
            // kill the test; zero or an error ends the loop.
            const ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n <= 0)
                break;
            total += n;
        }
        // Stored only after the loop, so -1 means still sending.
        sent = total;
        ::close(client);
    }
    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

void AboutHelpTest::anEndlessBodyIsCutAtTheCapAndItsConnectionClosed() {
    EndlessServer server;
    test::FakeDesktop desktop;
    About about(desktop, {server.Host(), "", ""}, {});
    TfrmDLGAbout dialog(about);
    // A busy user-interface thread: the network must not be read meanwhile
    // faster than the body is taken.
    QTimer busy;
    // Every 150 ms the user-interface thread sleeps 100 ms.
    connect(&busy, &QTimer::timeout, [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); });
    busy.start(150);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!about.UpdatesPage().checking, 20000);
    busy.stop();
    QCOMPARE(desktop.warnings.size(), size_t(1));
    // The release notes name the body as too large.
    QVERIFY(about.UpdatesPage().releaseNotes.find("larger") != std::string::npos);
    // The connection closed at once: the server got no further than the cap and
    // what the sockets' buffers hold.
    QTRY_VERIFY_WITH_TIMEOUT(server.sent >= 0, 10000);
    qInfo("the server sent %lld bytes before the fetch closed", server.sent.load());
    // 64 MB bounds the cap plus what the sockets' buffers held when the fetch closed.
    QVERIFY2(server.sent < 64LL * 1024 * 1024, qPrintable(QString::number(server.sent)));
}

void AboutHelpTest::withoutAnUpdateHostNothingIsFetched() {
    test::FakeDesktop desktop;
    About about(desktop, {"", "", ""}, {});
    TfrmDLGAbout dialog(about);
    dialog.show();
    // With no update host nothing starts: checking is already false right after show, and no
    // warning appears.
    QVERIFY(!about.UpdatesPage().checking);
    QVERIFY(about.UpdatesPage().releaseNotes.find("No update server") != std::string::npos);
    QVERIFY(desktop.warnings.empty());
}

void AboutHelpTest::helpShowsPicturesAndFollowsLocalLinks() {
    QTemporaryDir dir;
    // A throwaway Help folder: a red 8 by 8 picture and two pages, the first showing the picture
    // and linking to the second.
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
    // Collects the addresses the viewer hands to the system instead of showing them.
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

    // Emitted as a user's click would be: an http link, whatever its case, goes to the callback
    // and the page stays as it was.
    emit browser->anchorClicked(QUrl("HTTP://EXAMPLE.ORG/"));
    QVERIFY(browser->toPlainText().contains("first page"));
    QCOMPARE(opened.size(), size_t(1)); // Qt writes the address in lower case
    QCOMPARE(QString::fromStdString(opened[0]).toLower(), QString("http://example.org/"));
    // A relative link is a local page and is shown in the browser itself.
    emit browser->anchorClicked(QUrl("second.html"));
    QVERIFY(browser->toPlainText().contains("second page"));
}

int main(int argc, char **argv) {
    return fern::test::runGuiTest<AboutHelpTest>(argc, argv);
}

#include "about_help_test.moc"
