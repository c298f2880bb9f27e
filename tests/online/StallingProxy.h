#pragma once

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

// A TCP proxy on 127.0.0.1 in front of the stand-in server. It forwards both ways until a client has sent
// the trigger (a text of the draw query); of the server's answer on that connection it then forwards only
// what the behaviour allows: a number of bytes and after them nothing at all, in either direction, with
// both connections kept open (a server or a network that has stopped), or every byte but in pieces with
// pauses between them (a slow line, or one that only trickles).
class StallingProxy {
public:
    struct Behaviour {
        std::optional<int> bytesBeforeSilence{};  // none: never silent
        int pieceBytes = 1 << 16;
        std::chrono::milliseconds pause{0};
    };

    StallingProxy(quint16 upstreamPort, QByteArray trigger, Behaviour behaviour);
    ~StallingProxy();
    StallingProxy(const StallingProxy&) = delete;
    StallingProxy& operator=(const StallingProxy&) = delete;

    // 0 when it could not listen.
    quint16 port() const { return port_; }
    // When it fell silent, if it has.
    std::optional<std::chrono::steady_clock::time_point> silentSince() const;
    // When the client sent the trigger, and when the server's first byte reached it on that connection.
    std::optional<std::chrono::steady_clock::time_point> triggeredAt() const;
    std::optional<std::chrono::steady_clock::time_point> answeredSince() const;

private:
    void serve();

    quint16 upstreamPort_;
    QByteArray trigger_;
    Behaviour behaviour_;
    int listenSocket_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::optional<std::chrono::steady_clock::time_point> silentSince_, triggeredAt_, answeredSince_;
    std::thread thread_;
};
