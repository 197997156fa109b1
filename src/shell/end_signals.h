#pragma once

#include <QObject>

class QSocketNotifier;

namespace fern {

// The signals that end the program from outside (SIGTERM at logout or from a
// service manager, SIGHUP when the terminal goes, SIGINT), turned into a Qt signal
// on the user-interface thread, so that what is pending is written first.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

signals:
    void received(int signal);

private:
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace fern
