#pragma once

// Shows the hourglass for its lifetime, so every way out of a handler restores the pointer.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends the hourglass early (before a message box that must show the normal pointer).
    void release();

private:
    bool active_ = true;
};
