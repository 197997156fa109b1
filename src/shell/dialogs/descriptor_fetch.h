#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>

#include <string>

namespace fern {

class FetchWorker;

// One GET of a small file over http or https, without holding the program:
// redirects followed (a loop ends the fetch), a time limit for the whole of it,
// and a bound on the size, since the answer is held in memory. The transfer runs
// on a thread of its own, so it is counted and cut off as it arrives even while
// the user-interface thread is busy. Destroying it cancels a fetch under way.
class DescriptorFetch : public QObject {
    Q_OBJECT
public:
    static constexpr int kTimeLimitMilliseconds = 15000;
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static constexpr qint64 kReadChunk = 64 * 1024;

    explicit DescriptorFetch(QObject *parent = nullptr);
    ~DescriptorFetch() override;
    void Start(const std::string &address, int timeLimitMilliseconds = kTimeLimitMilliseconds);
    bool Running() const { return m_running; }

signals:
    // The body, or the reason there is none.
    void Succeeded(const QByteArray &body);
    void Failed(const QString &reason);

private:
    QThread m_thread;
    FetchWorker *m_worker;
    bool m_running = false;
};

} // namespace fern
