/*
 * Runs one GET on a worker object that lives on DescriptorFetch's own thread. Start hands the
 * request to that thread, and FetchWorker caps the size from Content-Length and from bytes read.
 * The worker arms one timer for the whole fetch and turns each ending into a single finished
 * signal: error, non-200 status, oversize or timeout. DescriptorFetch receives that on its own
 * thread, clears m_running and emits Succeeded or Failed. The destructor cancels on the worker
 * thread and waits before stopping the thread, which then deletes the worker.
 */
#include "shell/dialogs/descriptor_fetch.h"

#include "shell/utf8.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace fern {

// The fetch itself, on the fetching thread.
class FetchWorker : public QObject {
    Q_OBJECT
public:
    void start(const QString &address, int timeLimitMilliseconds);
    void cancel();

signals:
    // The body when failure is empty.
    void finished(const QByteArray &body, const QString &failure);

private:
    void fail(const QString &reason);
    void finish();

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QByteArray m_body;
    QString m_failure;
};

namespace {
const QString kTooLarge = "The answer is larger than an update descriptor can be.";
} // namespace

void FetchWorker::start(const QString &address, int timeLimitMilliseconds) {
    // A start while a reply is still live is ignored.
    if (m_reply)
        return;
    // Created on first use, inside start, so the manager is made on the worker thread as the
    // worker's child.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_body.clear();
    m_failure.clear();
    QNetworkRequest request {QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    // The policy refuses redirects that drop from https to http; more than 10 redirects end the
    // fetch with a network error.
    request.setMaximumRedirectsAllowed(10);
    m_reply = m_network->get(request);
    // The network is read only about as fast as the body is taken here.
    m_reply->setReadBufferSize(DescriptorFetch::kReadChunk);
    // One limit for the whole fetch, redirects included.
    QTimer::singleShot(timeLimitMilliseconds, m_reply, [this, timeLimitMilliseconds] {
        fail(QString("No answer within %1 seconds.").arg(timeLimitMilliseconds / 1000.0));
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // A missing Content-Length reads as 0 and passes; the running count below still applies.
        if (m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
            > DescriptorFetch::kMaxBytes)
            fail(kTooLarge);
    });
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        // Counted as it arrives: no more than the cap is ever kept.
        m_body += m_reply->read(DescriptorFetch::kMaxBytes + 1 - m_body.size());
        if (m_body.size() > DescriptorFetch::kMaxBytes)
            fail(kTooLarge);
    });
    connect(m_reply, &QNetworkReply::finished, this, &FetchWorker::finish);
}

void FetchWorker::cancel() {
    if (!m_reply)
        return;
    // Disconnected first, so the abort's finished signal does not reach finish and nothing is
    // emitted for a cancelled fetch.
    m_reply->disconnect(this);
    m_reply->abort();
    m_reply->deleteLater();
    m_reply = nullptr;
}

void FetchWorker::fail(const QString &reason) {
    // The first reason wins: a timeout after an oversize abort, or any second call, is ignored.
    if (!m_reply || !m_failure.isEmpty())
        return;
    m_failure = reason;
    m_reply->abort(); // finished follows, and the connection is closed
}

void FetchWorker::finish() {
    QNetworkReply *reply = m_reply;
    // Cleared before anything else so that a later start is not refused.
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure = m_failure;
    // Precedence: a reason set by fail, then the network error, then any status other than 200.
    // After fail aborts, the reply's error is OperationCanceled, but the stored reason is kept.
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (failure.isEmpty() && status != 200)
        failure = QString("The server answered %1 %2.")
                      .arg(status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    if (failure.isEmpty()) {
        // Takes what was still buffered when finished arrived, under the same cap as readyRead.
        m_body += reply->read(DescriptorFetch::kMaxBytes + 1 - m_body.size());
        if (m_body.size() > DescriptorFetch::kMaxBytes)
            failure = kTooLarge;
    }
    // On failure the body is always emitted empty.
    emit finished(failure.isEmpty() ? m_body : QByteArray(), failure);
}

DescriptorFetch::DescriptorFetch(QObject *parent)
    : QObject(parent)
    , m_worker(new FetchWorker) {
    // The worker has no parent, so it can move threads; it is deleted when the thread finishes.
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &FetchWorker::finished, this,
            [this](const QByteArray &body, const QString &failure) {
                m_running = false;
                if (failure.isEmpty())
                    emit Succeeded(body);
                else
                    emit Failed(failure);
            });
    m_thread.start();
}

DescriptorFetch::~DescriptorFetch() {
    FetchWorker *worker = m_worker;
    // Blocking, so the reply is cancelled on its own thread before the thread stops. This must not
    // run on the worker thread itself, or it would wait on itself.
    QMetaObject::invokeMethod(worker, [worker] { worker->cancel(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void DescriptorFetch::Start(const std::string &address, int timeLimitMilliseconds) {
    // While a fetch is running, further Starts are ignored; m_running is cleared only when the
    // worker's finished signal arrives.
    if (m_running)
        return;
    m_running = true;
    const QString url = fromUtf8(address);
    FetchWorker *worker = m_worker;
    // Queued, so start runs on the worker thread, where the network objects live.
    QMetaObject::invokeMethod(
        worker, [worker, url, timeLimitMilliseconds] { worker->start(url, timeLimitMilliseconds); },
        Qt::QueuedConnection);
}

} // namespace fern

#include "descriptor_fetch.moc"
