/*
 * Runs act from a zero-delay single-shot timer, which fires once an event loop runs, in practice
 * the modal window's exec loop, and marks that it ran. A second, repeating timer fires every
 * patience period and hides whatever modal windows are still open, failing the test for each. The
 * destructor fails the test if act never ran.
 */
#include "ModalWindowGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

ModalWindowGuard::ModalWindowGuard(std::function<void()> act, std::chrono::milliseconds patience)
    : act_(std::move(act)), patience_(patience) {
    start_.setSingleShot(true);
    QObject::connect(&start_, &QTimer::timeout, [this] { run(); });
    start_.start(0);
    QObject::connect(&closer_, &QTimer::timeout, [this] { hideEveryModalWindow(); });
    closer_.start(patience_);
}

ModalWindowGuard::~ModalWindowGuard() {
    if (!ran_) ADD_FAILURE() << "no modal window was opened";
}

void ModalWindowGuard::run() {
    ran_ = true;
    act_();
}

void ModalWindowGuard::hideEveryModalWindow() {
    // Hiding ends a dialog's exec() without running its close-time work, which may ask further questions.
    for (int left = 16; left > 0; --left) {
        QWidget* open = QApplication::activeModalWidget();
        if (open == nullptr) return;
        ADD_FAILURE() << "modal window " << open->metaObject()->className() << " \""
                      << open->objectName().toStdString() << "\" still open after " << patience_.count()
                      << " ms; hidden";
        open->hide();
    }
}
