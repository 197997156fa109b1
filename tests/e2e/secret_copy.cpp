// Takes the clipboard as another program does, and keeps it until killed:
//   secret_copy TEXT            the text marked secret, as a password manager does
//   secret_copy --plain TEXT    the text alone
// Says on standard output when it took the clipboard and each time another
// program asks for a format, with a monotonic clock in milliseconds: only a
// clipboard manager asks for the mark, and the first request for the text after
// taking the clipboard is when a watcher noticed the change.

#include "clipboard_owner.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdio>
#include <cstring>

namespace {

using fern::test::NowMs;
constexpr const char *kHint = fern::test::kSecretHint;

class WatchedData : public QMimeData {
protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override {
        if (mimeType == kHint)
            std::printf("asked for the mark %.3f\n", NowMs());
        else
            std::printf("asked for %s %.3f\n", qPrintable(mimeType), NowMs());
        std::fflush(stdout);
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    const bool plain = argc > 2 && std::strcmp(argv[1], "--plain") == 0;
    if (argc < 2 || (plain && argc < 3))
        return 2;
    auto *data = new WatchedData;
    data->setText(QString::fromUtf8(argv[plain ? 2 : 1]));
    if (!plain)
        data->setData(kHint, "secret");
    std::printf("owned %.3f\n", NowMs());
    std::fflush(stdout);
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return QApplication::exec();
}
