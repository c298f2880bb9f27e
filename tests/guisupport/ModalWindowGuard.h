#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

// Drives a modal window that the code under test opens. act runs as soon as an event loop runs, that is
// inside the modal window's own loop, where it looks at the window and closes it. Should a modal window
// still be open after the patience (the wrong window opened, or act gave up before closing it), every modal
// window is hidden and the test fails, so a fault ends the test in seconds instead of hanging it. Should
// act never run, the test fails as well: no modal window was opened.
class ModalWindowGuard {
public:
    explicit ModalWindowGuard(std::function<void()> act,
                              std::chrono::milliseconds patience = std::chrono::seconds(5));
    ~ModalWindowGuard();
    ModalWindowGuard(const ModalWindowGuard&) = delete;
    ModalWindowGuard& operator=(const ModalWindowGuard&) = delete;

private:
    void run();
    void hideEveryModalWindow();

    std::function<void()> act_;
    std::chrono::milliseconds patience_;
    QTimer start_;
    QTimer closer_;
    bool ran_ = false;
};
