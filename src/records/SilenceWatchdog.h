#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Ends a remote session that has gone silent. An ODBC driver waits on its socket for as long as the server
// keeps the connection open without sending, and neither driver offers Qt a limit on the client side. So a
// thread watches the TCP sockets that this process opens while the watchdog lives (the connection's, made
// by the driver) and, once the server has answered on them and then none of them has received a byte for
// the whole limit, shuts them down: the driver's blocked call then returns with an error. Before the
// server's first byte the driver's login timeout applies. Every use of a socket goes through a duplicate of
// its descriptor checked to be that socket, so a descriptor closed and reused meanwhile is never touched.
// Where its thread cannot start, nothing is watched.
class SilenceWatchdog {
public:
    explicit SilenceWatchdog(std::chrono::milliseconds limit);
    ~SilenceWatchdog();
    SilenceWatchdog(const SilenceWatchdog&) = delete;
    SilenceWatchdog& operator=(const SilenceWatchdog&) = delete;

    // Ends the watch and joins the thread; the sockets are not touched afterwards.
    void stop();
    // True once the watchdog has shut the sockets down.
    bool fired() const;

private:
    struct Socket {
        int descriptor;
        ino_t inode;
    };

    void watch(std::chrono::milliseconds limit);
    void findNewSockets();
    unsigned long long bytesReceived() const;
    void shutDownSockets() const;

    std::vector<ino_t> socketsBefore_;
    std::vector<Socket> sockets_;  // the watching thread's own
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool fired_ = false;
    std::thread thread_;
};
