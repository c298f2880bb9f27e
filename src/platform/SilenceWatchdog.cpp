#include "SilenceWatchdog.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/tcp.h>  // struct tcp_info with tcpi_bytes_received, which glibc's lacks
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <system_error>
#include <utility>

namespace {

using namespace std::chrono_literals;

// The sockets open in this process, by descriptor: a link of /proc/self/fd reads "socket:[INODE]".
std::vector<std::pair<int, ino_t>> openSockets() {
    std::vector<std::pair<int, ino_t>> sockets;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return sockets;
    const int listing = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long descriptor = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || descriptor == listing) continue;
        char target[64];
        const ssize_t length = readlinkat(listing, entry->d_name, target, sizeof target - 1);
        if (length <= 0) continue;
        target[length] = '\0';
        unsigned long long inode = 0;
        if (std::sscanf(target, "socket:[%llu]", &inode) == 1)
            sockets.emplace_back(static_cast<int>(descriptor), static_cast<ino_t>(inode));
    }
    closedir(dir);
    return sockets;
}

// A duplicate of a descriptor, held only when it still is the socket it was found as: the socket stays
// the same whatever happens to the original descriptor meanwhile.
class Duplicate {
public:
    Duplicate(int descriptor, ino_t inode) : descriptor_(fcntl(descriptor, F_DUPFD_CLOEXEC, 0)) {
        struct stat status {};
        if (descriptor_ >= 0 &&
            (fstat(descriptor_, &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_ino != inode)) {
            close(descriptor_);
            descriptor_ = -1;
        }
    }
    ~Duplicate() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Duplicate(const Duplicate&) = delete;
    Duplicate& operator=(const Duplicate&) = delete;

    explicit operator bool() const { return descriptor_ >= 0; }
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

struct Endpoint {
    std::array<unsigned char, 16> address{};  // IPv6, an IPv4 address mapped into it
    std::uint16_t port = 0;
};

std::optional<Endpoint> endpointOf(const sockaddr_storage& socketAddress) {
    Endpoint endpoint;
    if (socketAddress.ss_family == AF_INET6) {
        sockaddr_in6 v6{};
        std::memcpy(&v6, &socketAddress, sizeof v6);
        std::memcpy(endpoint.address.data(), &v6.sin6_addr, sizeof v6.sin6_addr);
        endpoint.port = ntohs(v6.sin6_port);
        return endpoint;
    }
    if (socketAddress.ss_family == AF_INET) {
        sockaddr_in v4{};
        std::memcpy(&v4, &socketAddress, sizeof v4);
        endpoint.address[10] = endpoint.address[11] = 0xff;
        std::memcpy(endpoint.address.data() + 12, &v4.sin_addr, sizeof v4.sin_addr);
        endpoint.port = ntohs(v4.sin_port);
        return endpoint;
    }
    return std::nullopt;
}

// The peer of a connected TCP socket; none for any other socket.
std::optional<Endpoint> tcpPeerOf(int descriptor) {
    int type = 0;
    int protocol = 0;
    socklen_t size = sizeof type;
    if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM)
        return std::nullopt;
    size = sizeof protocol;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) != 0 || protocol != IPPROTO_TCP)
        return std::nullopt;
    sockaddr_storage peer{};
    size = sizeof peer;
    if (getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return std::nullopt;
    return endpointOf(peer);
}

unsigned long long bytesReceivedOn(int descriptor) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
    return info.tcpi_bytes_received;
}

// A write to a socket shut down for writing raises SIGPIPE, whose default action ends the process; ignored,
// the write fails with EPIPE. A handler the program set stays.
void ignoreBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || (current.sa_flags & SA_SIGINFO) ||
        current.sa_handler != SIG_DFL)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

}  // namespace

SilenceWatchdog::SilenceWatchdog(std::chrono::milliseconds limit, std::string host,
                                 std::optional<std::uint16_t> port)
    : host_(std::move(host)), port_(port) {
    for (const auto& [descriptor, inode] : openSockets()) socketsBefore_.push_back(inode);
    ignoreBrokenPipes();
    // At the user's process limit no thread may start: the session then goes on unwatched, as a session
    // without a watchdog would, rather than end the program.
    try {
        thread_ = std::thread([this, limit] { watch(limit); });
    } catch (const std::system_error&) {
    }
}

SilenceWatchdog::~SilenceWatchdog() {
    stop();
}

void SilenceWatchdog::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool SilenceWatchdog::fired() const {
    const std::lock_guard lock(mutex_);
    return fired_;
}

void SilenceWatchdog::watch(std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    struct Sample {
        Clock::time_point at;
        unsigned long long bytes;  // received by then
    };
    // The driver resolves the name as it connects, so this costs no more than its own wait.
    resolveServer();
    const auto tick = std::clamp<std::chrono::milliseconds>(limit / 20, 10ms, 1000ms);
    // Since the server's first byte, the total at each tick; the oldest is the last one at or before the
    // start of the window, so the bytes of the window are never counted short.
    std::deque<Sample> samples;
    std::size_t lastCount = 0;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, tick, [this] { return stopping_; })) {
        findNewSockets();
        const unsigned long long bytes = bytesReceived();
        const auto now = Clock::now();
        // Until the server has sent its first byte the login timeout is the limit: the server may be
        // starting a session for the login (a process of its own, slow on a busy machine). A connection
        // opened or closed starts the window again.
        if (bytes == 0 || sockets_.size() != lastCount ||
            (!samples.empty() && bytes < samples.back().bytes)) {
            lastCount = sockets_.size();
            samples.clear();
            if (bytes == 0) continue;
        }
        samples.push_back(Sample{now, bytes});
        while (samples.size() > 1 && samples[1].at <= now - limit) samples.pop_front();
        if (samples.front().at <= now - limit && bytes - samples.front().bytes < FloorBytes) {
            shutDownSockets();
            fired_ = true;
            return;
        }
    }
}

void SilenceWatchdog::resolveServer() {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host_.empty() || getaddrinfo(host_.c_str(), nullptr, &hints, &found) != 0) return;
    for (const addrinfo* a = found; a; a = a->ai_next) {
        sockaddr_storage address{};
        std::memcpy(&address, a->ai_addr, std::min<std::size_t>(a->ai_addrlen, sizeof address));
        if (const auto endpoint = endpointOf(address)) serverAddresses_.push_back(endpoint->address);
    }
    freeaddrinfo(found);
}

void SilenceWatchdog::findNewSockets() {
    for (const auto& [descriptor, inode] : openSockets()) {
        const auto sameInode = [inode = inode](const Socket& s) { return s.inode == inode; };
        if (std::find(socketsBefore_.begin(), socketsBefore_.end(), inode) != socketsBefore_.end() ||
            std::any_of(sockets_.begin(), sockets_.end(), sameInode))
            continue;
        const Duplicate socket(descriptor, inode);
        if (!socket) continue;
        const auto peer = tcpPeerOf(socket.descriptor());
        if (peer && (!port_ || peer->port == *port_) &&
            std::find(serverAddresses_.begin(), serverAddresses_.end(), peer->address) !=
                serverAddresses_.end())
            sockets_.push_back(Socket{descriptor, inode});
    }
}

unsigned long long SilenceWatchdog::bytesReceived() const {
    unsigned long long total = 0;
    for (const Socket& s : sockets_)
        if (const Duplicate socket(s.descriptor, s.inode); socket)
            total += bytesReceivedOn(socket.descriptor());
    return total;
}

void SilenceWatchdog::shutDownSockets() const {
    for (const Socket& s : sockets_)
        if (const Duplicate socket(s.descriptor, s.inode); socket) shutdown(socket.descriptor(), SHUT_RDWR);
}
