#pragma once

#include "dialogs/clipboard.h"

#include <QObject>

namespace fern {

// A clipboard that tells the tray program of a change as it happens, so the poll
// runs at once.
class ShellClipboard : public QObject, public Clipboard {
    Q_OBJECT
signals:
    // A change the platform reported, our own writes included.
    void changed();
};

} // namespace fern
