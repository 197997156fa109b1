#pragma once

// What the Qt Test programs share: running a dialog with a step inside its loop,
// finding its parts, and a main() under the offscreen platform.

#include "shell/look.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace fern::test {

// Shows the dialog modally and runs the step once its loop runs.
inline int runWith(QDialog &dialog, std::function<void()> whileOpen) {
    QTimer::singleShot(0, &dialog, std::move(whileOpen));
    return dialog.exec();
}

inline QAction *toolAction(QWidget &dialog, const char *name) {
    return dialog.findChild<QAction *>(name);
}

inline QPushButton *button(QDialog &dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox *>("ButtonPanel1")->button(which);
}

// The test program's main(): offscreen unless a platform is named, with the
// program's own look.
// The step runs once the application exists, before the test.
template<typename Test>
int runGuiTest(int argc, char **argv, const std::function<void()> &setUp = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName("fernNest");
    SetUpLook();
    if (setUp)
        setUp();
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace fern::test
