// The watch on a remote session over real loopback connections. Each client is bound to an address of its
// own, so that the sockets the test's listeners accept lead to neither the server's address nor the other
// peer's.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/SilenceWatchdog.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kLimit = 500ms;

sockaddr_in addressOf(const std::string& dotted, std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, dotted.c_str(), &address.sin_addr);
    return address;
}

// A listener on a loopback address that sends the one client it accepts 100 bytes at once and then,
// unless the piece is empty, a piece every period, keeping the connection open.
class Sender {
public:
    Sender(std::string address, int pieceBytes = 0, std::chrono::milliseconds period = 25ms)
        : address_(std::move(address)), pieceBytes_(pieceBytes), period_(period) {
        listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in bound = addressOf(address_, 0);
        socklen_t size = sizeof bound;
        if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr*>(&bound), sizeof bound) != 0 ||
            listen(listening_, 1) != 0 ||
            getsockname(listening_, reinterpret_cast<sockaddr*>(&bound), &size) != 0)
            return;
        port_ = ntohs(bound.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~Sender() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        if (listening_ >= 0) close(listening_);
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;

    const std::string& address() const { return address_; }
    std::uint16_t port() const { return port_; }  // 0 when it could not listen
    std::optional<Clock::time_point> firstSent() const {
        const std::lock_guard lock(mutex_);
        return firstSent_;
    }

private:
    void serve() {
        int client = -1;
        while (!stopping_ && client < 0) {
            pollfd listening{listening_, POLLIN, 0};
            if (poll(&listening, 1, 10) > 0) client = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        }
        if (client < 0) return;
        {
            const std::lock_guard lock(mutex_);
            firstSent_ = Clock::now();
        }
        const std::vector<char> first(100, 'f');
        const std::vector<char> piece(static_cast<std::size_t>(pieceBytes_), 'p');
        send(client, first.data(), first.size(), MSG_NOSIGNAL);
        auto next = Clock::now() + period_;
        while (!stopping_) {
            std::this_thread::sleep_for(5ms);
            if (piece.empty() || Clock::now() < next) continue;
            send(client, piece.data(), piece.size(), MSG_NOSIGNAL);
            next += period_;
        }
        close(client);
    }

    std::string address_;
    int pieceBytes_;
    std::chrono::milliseconds period_;
    int listening_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::optional<Clock::time_point> firstSent_;
    std::thread thread_;
};

// A connection to a sender from a loopback address of its own; the descriptor is -1 when it failed.
class Client {
public:
    Client(const Sender& sender, const std::string& from)
        : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        const sockaddr_in local = addressOf(from, 0);
        const sockaddr_in remote = addressOf(sender.address(), sender.port());
        if (socket_ >= 0 &&
            (bind(socket_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
             connect(socket_, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0)) {
            close(socket_);
            socket_ = -1;
        }
    }
    ~Client() {
        if (socket_ >= 0) close(socket_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    int descriptor() const { return socket_; }

private:
    int socket_;
};

// When the watchdog fired; none within five seconds.
std::optional<Clock::time_point> firing(const SilenceWatchdog& watchdog) {
    for (const auto end = Clock::now() + 5s; Clock::now() < end; std::this_thread::sleep_for(5ms))
        if (watchdog.fired()) return Clock::now();
    return std::nullopt;
}

}  // namespace

// The watch counts and cuts the server's sockets only: those to its address, and to its port when one is
// given. Another part of the program talking to another peer meanwhile, busily (256 bytes every 25 ms,
// some 5 KB in the limit) or quietly, neither keeps the silent server's session alive nor is cut with it.
TEST(SilenceWatchdog, WatchesAndCutsOnlyTheServersSockets) {
    const struct {
        const char* name;
        const char* otherAddress;
        bool portGiven;
        int otherPieceBytes;
    } cases[] = {
        {"busy peer at another address", "127.0.0.2", false, 256},
        {"quiet peer at another address", "127.0.0.2", false, 0},
        {"busy peer at another port of the server's address", "127.0.0.1", true, 256},
        {"quiet peer at another port of the server's address", "127.0.0.1", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sender server("127.0.0.1");
        const Sender other(c.otherAddress, c.otherPieceBytes);
        ASSERT_NE(server.port(), 0);
        ASSERT_NE(other.port(), 0);
        SilenceWatchdog watchdog(kLimit, "127.0.0.1",
                                 c.portGiven ? std::optional<std::uint16_t>(server.port()) : std::nullopt);
        const Client toServer(server, "127.0.0.3");
        const Client toOther(other, "127.0.0.4");
        ASSERT_GE(toServer.descriptor(), 0);
        ASSERT_GE(toOther.descriptor(), 0);

        const auto fired = firing(watchdog);
        ASSERT_TRUE(server.firstSent().has_value());
        if (!fired) {
            ADD_FAILURE() << "the silent server's session was not cut";
            continue;
        }
        EXPECT_GE(*fired - *server.firstSent(), kLimit);
        EXPECT_LT(*fired - *server.firstSent(), kLimit + 1s);
        EXPECT_EQ(send(toServer.descriptor(), "x", 1, MSG_NOSIGNAL), -1);
        EXPECT_EQ(send(toOther.descriptor(), "x", 1, MSG_NOSIGNAL), 1) << "the other connection was cut";
    }
}

// A write to a cut socket fails with EPIPE: no SIGPIPE ends the process. In a process of its own, as the
// watch changes how this one takes SIGPIPE.
TEST(SilenceWatchdog, WriteToACutSocketFailsAndTheProcessLivesOn) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const Sender server("127.0.0.1");
            SilenceWatchdog watchdog(kLimit, "127.0.0.1", server.port());
            const Client client(server, "127.0.0.3");
            if (!firing(watchdog)) std::_Exit(2);
            const bool failed = ::write(client.descriptor(), "x", 1) == -1 && errno == EPIPE;
            std::_Exit(failed ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
