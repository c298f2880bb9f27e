#pragma once

#include <QString>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

// A listener on 127.0.0.1 that speaks just enough TDS to receive a client's LOGIN7 packet: it answers
// PRELOGIN with "encryption not supported", decodes the login and then hangs up. In silent mode it
// accepts the connection and never answers, like a server that has stopped.
class TdsLoginListener {
public:
    enum class Mode { DecodeLogin, Silent };

    struct Login {
        quint32 tdsVersion = 0;  // 0x74000004 is TDS 7.4
        QString hostName;
        QString userName;
        QString password;
        QString appName;
        QString serverName;
        QString libraryName;
        QString language;
        QString database;
    };

    explicit TdsLoginListener(Mode mode = Mode::DecodeLogin);
    ~TdsLoginListener();
    TdsLoginListener(const TdsLoginListener&) = delete;
    TdsLoginListener& operator=(const TdsLoginListener&) = delete;

    quint16 port() const { return port_; }
    // The decoded login of the first client, once it has arrived.
    std::optional<Login> login() const;

private:
    void serve();
    void handle(int client);

    Mode mode_;
    int listenSocket_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::optional<Login> login_;
    std::thread thread_;
};
