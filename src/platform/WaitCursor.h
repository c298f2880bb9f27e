#pragma once

// Shows the hourglass for its lifetime, so every way out of a handler restores the pointer. Guards may nest:
// the pointer is the hourglass until the outermost one ends. Without a QGuiApplication it does nothing.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
    // Ends the hourglass early (before a message box that must show the normal pointer).
    void release();

private:
    bool active_;
};
