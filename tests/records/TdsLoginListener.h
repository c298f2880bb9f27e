#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

// A listener on the loopback range that speaks just enough TDS to receive a client's LOGIN7 packet: it
// answers PRELOGIN with "encryption not supported", decodes the login and then hangs up. In silent mode
// it accepts the connection and never answers, like a server that has stopped. Stalling in the answer, it
// accepts the login, answers every request with an empty result up to the first that holds a given text,
// and of the answer to that one sends a first piece only, keeping the connection open.
class TdsLoginListener {
public:
    enum class Mode { DecodeLogin, Silent, StallInTheAnswer };
    // Where it listens: 127.0.0.1 on a free port, or SQL Server's default port 1433 on an address of
    // 127.0.0.0/8 that is free (so that parallel test runs do not meet).
    enum class Place { FreePort, DefaultPort };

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

    // stallAt: the text of the request it stalls in; firstReplyDelay: how long it waits before it answers
    // PRELOGIN, as a server that is slow to start a session.
    explicit TdsLoginListener(Mode mode = Mode::DecodeLogin, Place place = Place::FreePort,
                              QString stallAt = QString(),
                              std::chrono::milliseconds firstReplyDelay = std::chrono::milliseconds(0));
    ~TdsLoginListener();
    TdsLoginListener(const TdsLoginListener&) = delete;
    TdsLoginListener& operator=(const TdsLoginListener&) = delete;

    // 0 when it could not listen.
    quint16 port() const { return port_; }
    // The dotted loopback address it listens on.
    QString address() const { return address_; }
    // How many clients it accepted.
    int connections() const { return connections_; }
    // The decoded login of the first client, once it has arrived.
    std::optional<Login> login() const;
    // When it stopped sending in the middle of an answer, if it has, and when it had first answered that
    // client (its PRELOGIN reply).
    std::optional<std::chrono::steady_clock::time_point> silentSince() const;
    std::optional<std::chrono::steady_clock::time_point> answeredSince() const;

private:
    void serve();
    void handle(int client);

    Mode mode_;
    QString stallAt_;
    std::chrono::milliseconds firstReplyDelay_;
    int listenSocket_ = -1;
    quint16 port_ = 0;
    QString address_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    mutable std::mutex mutex_;
    std::optional<Login> login_;
    std::optional<std::chrono::steady_clock::time_point> silentSince_, answeredSince_;
    std::thread thread_;
};
