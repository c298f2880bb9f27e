#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QtGlobal>
#include <csignal>

// While it lives no file of this process can grow beyond the given size: a write past it fails as on a full
// disk (SIGXFSZ is ignored, so the write reports EFBIG instead of ending the process).
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes) : previousHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = rlim_t(bytes);
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &lowered), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};
