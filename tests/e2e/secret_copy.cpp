// Takes the clipboard as a password manager does: a plain text marked secret
// with "x-kde-passwordManagerHint". Keeps it until killed, and says on standard
// output each time another program asks for the mark, which only a clipboard
// manager does.
//   secret_copy TEXT

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstdio>

namespace {

constexpr const char *kHint = "x-kde-passwordManagerHint";

class SecretData : public QMimeData {
protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override {
        if (mimeType == kHint) {
            std::printf("asked for the mark\n");
            std::fflush(stdout);
        }
        return QMimeData::retrieveData(mimeType, type);
    }
};

} // namespace

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    if (argc < 2)
        return 2;
    auto *data = new SecretData;
    data->setText(QString::fromUtf8(argv[1]));
    data->setData(kHint, "secret");
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    return QApplication::exec();
}
