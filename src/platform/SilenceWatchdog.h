#pragma once

#include <sys/types.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Ends a remote session whose server has gone silent or only trickles. An ODBC driver waits on its socket
// for as long as the server keeps the connection open, and neither driver offers Qt a limit on the client
// side. So a thread watches the TCP sockets that this process opens to the server while the watchdog lives
// (the connection's, made by the driver) and, once the server has answered on them, shuts them down as
// soon as fewer than FloorBytes have come in on them over the last `limit`, as curl's low-speed limit does:
// the driver's blocked call then returns with an error. Before the server's first byte the driver's login
// timeout applies. A socket to any other peer (another part of the program) is neither counted nor cut.
// Every use of a socket goes through a duplicate of its descriptor checked to be that socket, so a
// descriptor closed and reused meanwhile is never touched. Where its thread cannot start, or the server's
// name does not resolve, nothing is watched.
class SilenceWatchdog {
public:
    static constexpr std::uint64_t FloorBytes = 1024;

    // host: the server's name or address as the driver resolves it; port: the one the driver connects
    // to, where the caller knows it. A write to a socket the watchdog has cut fails with EPIPE rather than
    // end the program: SIGPIPE is ignored from then on unless the program handles it.
    SilenceWatchdog(std::chrono::milliseconds limit, std::string host,
                    std::optional<std::uint16_t> port = std::nullopt);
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
    void resolveServer();
    void findNewSockets();
    unsigned long long bytesReceived() const;
    void shutDownSockets() const;

    std::string host_;
    std::optional<std::uint16_t> port_;
    std::vector<std::array<unsigned char, 16>> serverAddresses_;  // IPv6, IPv4 mapped; the thread's own
    std::vector<ino_t> socketsBefore_;
    std::vector<Socket> sockets_;  // the watching thread's own
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool fired_ = false;
    std::thread thread_;
};
