#include "SilenceWatchdog.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/tcp.h>  // struct tcp_info with tcpi_bytes_received, which glibc's lacks
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

bool isConnectedTcp(int descriptor) {
    int type = 0;
    int protocol = 0;
    socklen_t size = sizeof type;
    if (getsockopt(descriptor, SOL_SOCKET, SO_TYPE, &type, &size) != 0 || type != SOCK_STREAM) return false;
    size = sizeof protocol;
    if (getsockopt(descriptor, SOL_SOCKET, SO_PROTOCOL, &protocol, &size) != 0 || protocol != IPPROTO_TCP)
        return false;
    sockaddr_storage peer{};
    size = sizeof peer;
    return getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

unsigned long long bytesReceivedOn(int descriptor) {
    tcp_info info{};
    socklen_t size = sizeof info;
    if (getsockopt(descriptor, IPPROTO_TCP, TCP_INFO, &info, &size) != 0) return 0;
    return info.tcpi_bytes_received;
}

}  // namespace

SilenceWatchdog::SilenceWatchdog(std::chrono::milliseconds limit) {
    for (const auto& [descriptor, inode] : openSockets()) socketsBefore_.push_back(inode);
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
    const auto tick = std::clamp<std::chrono::milliseconds>(limit / 20, 10ms, 1000ms);
    auto lastProgress = Clock::now();
    unsigned long long lastBytes = 0;
    std::size_t lastCount = 0;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, tick, [this] { return stopping_; })) {
        findNewSockets();
        const unsigned long long bytes = bytesReceived();
        // Until the server has sent its first byte the login timeout is the limit: the server may be
        // starting a session for the login (a process of its own, slow on a busy machine).
        if (bytes == 0 || bytes != lastBytes || sockets_.size() != lastCount) {
            lastBytes = bytes;
            lastCount = sockets_.size();
            lastProgress = Clock::now();
        } else if (Clock::now() - lastProgress >= limit) {
            shutDownSockets();
            fired_ = true;
            return;
        }
    }
}

void SilenceWatchdog::findNewSockets() {
    for (const auto& [descriptor, inode] : openSockets()) {
        const auto sameInode = [inode = inode](const Socket& s) { return s.inode == inode; };
        if (std::find(socketsBefore_.begin(), socketsBefore_.end(), inode) != socketsBefore_.end() ||
            std::any_of(sockets_.begin(), sockets_.end(), sameInode))
            continue;
        const Duplicate socket(descriptor, inode);
        if (socket && isConnectedTcp(socket.descriptor())) sockets_.push_back(Socket{descriptor, inode});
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
