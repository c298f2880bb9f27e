#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <thread>

// A named pipe (a real FIFO) whose writer comes only after a while: a reader that waits on the pipe for a
// writer is then let go with an end of file, and readerWaited() says so, so that a test of a reader that
// must not wait fails instead of hanging.
class LateWriterPipe {
public:
    explicit LateWriterPipe(const QString& path, int writerAfterMs = 2000);
    ~LateWriterPipe();
    LateWriterPipe(const LateWriterPipe&) = delete;
    LateWriterPipe& operator=(const LateWriterPipe&) = delete;

    bool made() const { return made_; }
    bool readerWaited() const { return readerWaited_; }

private:
    void writeLate(int writerAfterMs);

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> readerWaited_{false};
    std::thread writer_;
};
