/*
 * Runs a loopback TCP proxy on a thread of its own. The constructor binds a free port and starts
 * serve, which polls the listening socket and every open pair of client and upstream sockets until
 * the destructor sets stopping_. Each accepted client gets its own upstream connection, kept in a
 * Pair. Bytes pass through unchanged until the client's bytes contain the trigger; from then on,
 * server reads are cut to pieceBytes, spaced by pause, and stopped for good once
 * bytesBeforeSilence have gone through. The first trigger and the first silence are stored under
 * mutex_, for the test thread to read through the accessors.
 */
#include "StallingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The port is stored in network order; port 0 lets bind pick a free port, which the constructor
// reads back with getsockname.
sockaddr_in loopback(quint16 port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// Loops because send may take only part of the buffer. MSG_NOSIGNAL turns a peer that has gone
// away into a failed send rather than a SIGPIPE to the whole test process. Returns false on the
// first send that fails or sends nothing.
bool sendAll(int socket, const char* bytes, ssize_t size) {
    while (size > 0) {
        const ssize_t sent = send(socket, bytes, static_cast<size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes += sent;
        size -= sent;
    }
    return true;
}

// One client and its connection to the server.
struct Pair {
    int client = -1;
    int server = -1;
    // Grows with every client read until the trigger is seen, so a trigger split across two reads
    // is still found.
    QByteArray sent{};  // what the client sent, until the trigger is found
    bool triggered = false;
    // Counts only server bytes forwarded after the trigger, which is the figure compared with
    // bytesBeforeSilence.
    qint64 answerForwarded = 0;
    // Once set, neither socket of the pair is polled again, but both stay open until hangUp.
    bool silent = false;
    bool closed = false;
    // Value-initialized to the clock's epoch, so the first piece after the trigger is read at
    // once.
    Clock::time_point nextPiece{};
    std::optional<Clock::time_point> firstAnswer{};  // of the server's bytes on this connection
};

// Either side hanging up ends the other as well.
void hangUp(Pair& p) {
    // The closed flag lets the final sweep in serve call this on pairs already hung up without
    // closing their descriptors twice.
    if (p.closed) return;
    close(p.client);
    close(p.server);
    p.closed = true;
}

}  // namespace

// If socket, bind, listen or getsockname fails, it returns with port_ still 0 and no thread; the
// destructor closes the descriptor if one was made.
StallingProxy::StallingProxy(quint16 upstreamPort, QByteArray trigger, Behaviour behaviour)
    : upstreamPort_(upstreamPort), trigger_(std::move(trigger)), behaviour_(behaviour) {
    listenSocket_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    if (listenSocket_ < 0 ||
        bind(listenSocket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenSocket_, 8) != 0 ||
        getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    port_ = ntohs(address.sin_port);
    // Started last, so serve sees listenSocket_ and port_ already set.
    thread_ = std::thread([this] { serve(); });
}

// serve checks stopping_ at least every 10 ms (the poll timeout) and hangs up every pair before it
// returns. The listening socket is closed only after the join, once serve can no longer poll it.
StallingProxy::~StallingProxy() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenSocket_ >= 0) close(listenSocket_);
}

// Each of these takes mutex_, because serve writes the times from its own thread.
std::optional<std::chrono::steady_clock::time_point> StallingProxy::silentSince() const {
    const std::lock_guard lock(mutex_);
    return silentSince_;
}

std::optional<std::chrono::steady_clock::time_point> StallingProxy::triggeredAt() const {
    const std::lock_guard lock(mutex_);
    return triggeredAt_;
}

std::optional<std::chrono::steady_clock::time_point> StallingProxy::answeredSince() const {
    const std::lock_guard lock(mutex_);
    return answeredSince_;
}

void StallingProxy::serve() {
    // Pairs are only marked closed, never removed, but push_back can reallocate the vector.
    std::vector<Pair> pairs;
    char buffer[1 << 16];
    while (!stopping_) {
        const Clock::time_point now = Clock::now();
        // Rebuilt on each turn: index 0 is always the listening socket, and owners[i] gives the
        // pair and the side that watched[i] belongs to.
        std::vector<pollfd> watched{{listenSocket_, POLLIN, 0}};
        std::vector<std::pair<Pair*, bool>> owners{{nullptr, false}};  // (pair, from the server)
        for (Pair& p : pairs) {
            if (p.closed || p.silent) continue;
            watched.push_back({p.client, POLLIN, 0});
            owners.emplace_back(&p, false);
            // After the trigger, the server side is left out of the poll until nextPiece, which is
            // what makes the pause; before the trigger it is read freely.
            if (!p.triggered || now >= p.nextPiece) {
                watched.push_back({p.server, POLLIN, 0});
                owners.emplace_back(&p, true);
            }
        }
        // The 10 ms timeout lets an expired pause and stopping_ be noticed with no traffic; a
        // timeout or an error just starts the next turn.
        if (poll(watched.data(), watched.size(), 10) <= 0) continue;
        if (watched[0].revents & POLLIN) {
            const int client = accept4(listenSocket_, nullptr, nullptr, SOCK_CLOEXEC);
            const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_in upstream = loopback(upstreamPort_);
            if (client >= 0 && server >= 0 &&
                connect(server, reinterpret_cast<const sockaddr*>(&upstream), sizeof upstream) == 0) {
                pairs.push_back(Pair{client, server});
                continue;  // the pointers into pairs may have moved
            }
            if (client >= 0) close(client);
            if (server >= 0) close(server);
        }
        for (std::size_t i = 1; i < watched.size(); ++i) {
            if (!(watched[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Pair& p = *owners[i].first;
            if (p.closed || p.silent) continue;
            const bool fromServer = owners[i].second;
            std::size_t wanted = sizeof buffer;
            // Example: with silence after 4096 bytes and pieces of 65536, the first read takes at
            // most 4096 bytes, and nothing remains after that.
            if (fromServer && p.triggered) {
                wanted = std::min<std::size_t>(wanted, static_cast<std::size_t>(behaviour_.pieceBytes));
                if (behaviour_.bytesBeforeSilence)
                    wanted = std::min<std::size_t>(
                        wanted, static_cast<std::size_t>(*behaviour_.bytesBeforeSilence - p.answerForwarded));
            }
            // With nothing wanted (bytesBeforeSilence of 0), no read happens and the socket is not
            // taken as closed; the zero count then reaches the silence check below.
            const ssize_t received = wanted == 0 ? 0 : recv(watched[i].fd, buffer, wanted, 0);
            if (received <= 0 && wanted > 0) {
                hangUp(p);
                continue;
            }
            if (fromServer) {
                if (received > 0 && !p.firstAnswer) p.firstAnswer = Clock::now();
                if (received > 0 && !sendAll(p.client, buffer, received)) hangUp(p);
                if (p.triggered) {
                    p.answerForwarded += received;
                    // The pause runs from the end of this piece, not from its start.
                    p.nextPiece = Clock::now() + behaviour_.pause;
                    if (behaviour_.bytesBeforeSilence &&
                        p.answerForwarded >= *behaviour_.bytesBeforeSilence) {
                        p.silent = true;
                        const std::lock_guard lock(mutex_);
                        if (!silentSince_) silentSince_ = Clock::now();
                    }
                }
            } else {
                if (!p.triggered) {
                    p.sent.append(buffer, received);
                    p.triggered = p.sent.contains(trigger_);
                    if (p.triggered) {
                        p.sent.clear();
                        const std::lock_guard lock(mutex_);
                        if (!triggeredAt_) {
                            triggeredAt_ = Clock::now();
                            // Taken from the pair that sent the trigger: the time its server first
                            // sent anything, which stays empty if the server had sent nothing
                            // before the trigger.
                            answeredSince_ = p.firstAnswer;
                        }
                    }
                }
                if (!sendAll(p.server, buffer, received)) hangUp(p);
            }
        }
    }
    // Sockets of silent pairs are closed only here, so until the proxy is destroyed the client
    // sees a stall, not a closed connection.
    for (Pair& p : pairs) hangUp(p);
}
