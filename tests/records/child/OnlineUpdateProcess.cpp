// The online update in a process of its own, as the program runs it: no server of the tests' shares its
// sockets, and a signal that would end the program ends this process.
//   online_update_process FOLDER TYPE_ID SILENCE_LIMIT_MS [busy|quiet]
// reads the draw-server settings of FOLDER/tavrex.ini, updates FOLDER/mstdgkcj.dll with the draws of
// TYPE_ID, reports "fetched N" once the answer is in and "updated" or "failed" at the end, and exits with
// 0 or 1 accordingly. With busy or quiet, another part of the process holds a loopback connection of its
// own during the update, and at the end reports "other connection open" or "other connection cut".
// "online_update_process check" only exits with 0: the test's check that a user can run the program at
// all.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <atomic>
#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "records/DrawServerSettings.h"
#include "records/OnlineUpdate.h"

namespace {

using namespace std::chrono_literals;

sockaddr_in loopback(const char* dotted) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, dotted, &address.sin_addr);
    return address;
}

// Both ends of a connection from 127.0.0.3 to 127.0.0.2, neither the draw server's address, opened half a
// second into the update, while its draw-server connection is open. Busy, the far end sends 256 bytes
// every 25 ms (some 20 KB in a limit of two seconds).
class OtherConnection {
public:
    explicit OtherConnection(bool busy) : thread_([this, busy] { run(busy); }) {}
    ~OtherConnection() { stillOpen(); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    // Whether both ends can still send, which neither can once shut down.
    bool stillOpen() {
        stopping_ = true;
        if (thread_.joinable()) thread_.join();
        return open_;
    }

private:
    void run(bool busy) {
        std::this_thread::sleep_for(500ms);
        const int listening = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int near = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in far = loopback("127.0.0.2");
        const sockaddr_in from = loopback("127.0.0.3");
        socklen_t size = sizeof far;
        int accepted = -1;
        if (bind(listening, reinterpret_cast<sockaddr*>(&far), sizeof far) == 0 &&
            listen(listening, 1) == 0 &&
            getsockname(listening, reinterpret_cast<sockaddr*>(&far), &size) == 0 &&
            bind(near, reinterpret_cast<const sockaddr*>(&from), sizeof from) == 0 &&
            connect(near, reinterpret_cast<const sockaddr*>(&far), sizeof far) == 0)
            accepted = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        const std::vector<char> piece(256, 'o');
        while (!stopping_) {
            if (busy) send(accepted, piece.data(), piece.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(25ms);
        }
        open_ = accepted >= 0 && send(near, "x", 1, MSG_NOSIGNAL) == 1 &&
                send(accepted, "x", 1, MSG_NOSIGNAL) == 1;
        for (const int s : {listening, near, accepted})
            if (s >= 0) close(s);
    }

    std::atomic<bool> stopping_{false};
    bool open_ = false;
    std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "check") return 0;
    QCoreApplication app(argc, argv);
    const std::string_view other = argc == 5 ? argv[4] : "";
    if ((argc != 4 && argc != 5) || (argc == 5 && other != "busy" && other != "quiet")) {
        std::cerr << "usage: online_update_process FOLDER TYPE_ID SILENCE_LIMIT_MS [busy|quiet]\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const int typeId = QByteArray(argv[2]).toInt();
    const std::chrono::milliseconds silenceLimit(QByteArray(argv[3]).toLongLong());
    OnlineUpdate::Progress progress;
    progress.rowsFetched = [](int rows) { std::cout << "fetched " << rows << std::endl; };
    std::optional<OtherConnection> otherConnection;
    if (!other.empty()) otherConnection.emplace(other == "busy");
    const bool updated =
        OnlineUpdate(folder.filePath(QStringLiteral("mstdgkcj.dll")), silenceLimit)
            .run(typeId, DrawServerSettings::read(folder.filePath(QStringLiteral("tavrex.ini"))), progress);
    std::cout << (updated ? "updated" : "failed") << std::endl;
    if (otherConnection)
        std::cout << (otherConnection->stillOpen() ? "other connection open" : "other connection cut")
                  << std::endl;
    return updated ? 0 : 1;
}
