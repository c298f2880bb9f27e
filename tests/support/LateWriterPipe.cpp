#include "LateWriterPipe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <chrono>

LateWriterPipe::LateWriterPipe(const QString& path, int writerAfterMs) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    if (made_) writer_ = std::thread([this, writerAfterMs] { writeLate(writerAfterMs); });
}

LateWriterPipe::~LateWriterPipe() {
    stopping_ = true;
    if (writer_.joinable()) writer_.join();
}

void LateWriterPipe::writeLate(int writerAfterMs) {
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(writerAfterMs);
    while (!stopping_ && std::chrono::steady_clock::now() < due)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Opening the writing end without blocking succeeds only while a reader has the pipe open, or waits
    // to: that reader then reads an end of file.
    while (!stopping_) {
        const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            readerWaited_ = true;
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
