/*
 * A TDS test server on a background thread. The constructor binds a loopback socket and starts
 * serve(), which accepts one client at a time and passes it to handle(). handle() answers
 * PRELOGIN, decodes the LOGIN7 message and, depending on the mode, hangs up or keeps answering
 * until the request to stall in. The decoded login and the stall times are shared with the test
 * thread under mutex_. The destructor sets stopping_ so that every waiting loop ends, then joins
 * the thread.
 */
#include "TdsLoginListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <array>
#include <random>

namespace {

constexpr char kPrelogin = 0x12;
constexpr char kLogin7 = 0x10;

// PRELOGIN answer: version 0.0, encryption "not supported", instance, thread id and MARS options empty.
const std::array<unsigned char, 26> kPreloginReply = {0x04, 0x01, 0x00, 0x1a, 0x00, 0x00, 0x01, 0x00, 0x00,
                                                      0x00, 0x0b, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01,
                                                      0xff, 0x0f, 0x00, 0x07, 0xd0, 0x00, 0x00, 0x02};

bool readExactly(int socket, char* data, size_t size) {
    while (size > 0) {
        pollfd fd{socket, POLLIN, 0};
        // Each wait for more data is limited to 10 seconds; a timeout, an error or a peer that
        // closed (recv returns 0) makes the whole read fail.
        if (poll(&fd, 1, 10000) <= 0) return false;
        const ssize_t n = recv(socket, data, size, 0);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// One whole TDS message (possibly several packets): its type and body.
bool readMessage(int socket, char& type, QByteArray& body) {
    body.clear();
    for (;;) {
        char header[8];
        if (!readExactly(socket, header, sizeof header)) return false;
        const int length =
            (static_cast<unsigned char>(header[2]) << 8) | static_cast<unsigned char>(header[3]);
        // The length counts the 8-byte header itself, so any value below 8 cannot be a valid
        // packet and ends the read.
        if (length < 8) return false;
        QByteArray part(length - 8, Qt::Uninitialized);
        if (!readExactly(socket, part.data(), static_cast<size_t>(part.size()))) return false;
        type = header[0];
        body += part;
        // Status bit 0x01 marks the last packet; until it is seen, each further packet's body is
        // appended, and the type is taken from the last header read.
        if (header[1] & 0x01) return true;  // end of message
    }
}

// A little-endian 16-bit value: bytes 0x34 0x12 give 0x1234.
quint16 word(const QByteArray& data, int at) {
    return static_cast<quint16>(static_cast<unsigned char>(data[at]) |
                                (static_cast<unsigned char>(data[at + 1]) << 8));
}

QString utf16At(const QByteArray& body, int pair, bool password = false) {
    // The LOGIN7 table of offset/length pairs starts at byte 36, four bytes per pair, so pair 2
    // (the password) sits at 44; the offset counts from the start of the body and the length is in
    // UTF-16 characters.
    const int at = 36 + 4 * pair;
    if (body.size() < at + 4) return {};
    const int offset = word(body, at);
    const int characters = word(body, at + 2);
    // A pair or text that lies past the end of the body gives an empty string rather than a
    // partial one.
    if (body.size() < offset + 2 * characters) return {};
    QByteArray bytes = body.mid(offset, 2 * characters);
    if (password) {
        for (char& b : bytes) {
            // Undoes the password encoding: each byte is XORed with 0xA5 and then has its two
            // 4-bit halves swapped.
            const auto x = static_cast<unsigned char>(static_cast<unsigned char>(b) ^ 0xA5);
            b = static_cast<char>(((x & 0x0F) << 4) | (x >> 4));
        }
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), characters);
}

TdsLoginListener::Login decode(const QByteArray& body) {
    TdsLoginListener::Login login;
    if (body.size() < 36) return login;
    // The TDS version is read from bytes 4 to 7, low word first.
    login.tdsVersion = static_cast<quint32>(word(body, 4)) | (static_cast<quint32>(word(body, 6)) << 16);
    login.hostName = utf16At(body, 0);
    login.userName = utf16At(body, 1);
    login.password = utf16At(body, 2, true);
    login.appName = utf16At(body, 3);
    login.serverName = utf16At(body, 4);
    login.libraryName = utf16At(body, 6);
    login.language = utf16At(body, 7);
    login.database = utf16At(body, 8);
    return login;
}

// A reply message in one packet.
bool sendMessage(int socket, const QByteArray& body) {
    // The length goes into header bytes 2 and 3, high byte first, and includes the header: a
    // 13-byte body gives 21, that is 0x00 0x15.
    const int length = 8 + static_cast<int>(body.size());
    QByteArray packet = QByteArray::fromHex("0401000000000100");
    packet[2] = static_cast<char>(length >> 8);
    packet[3] = static_cast<char>(length & 0xff);
    packet += body;
    return send(socket, packet.constData(), static_cast<size_t>(packet.size()), MSG_NOSIGNAL) ==
           packet.size();
}

QByteArray utf16(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), 2 * text.size());
}

// DONE, the end of an answer: status final, no rows.
QByteArray done() {
    return QByteArray::fromHex("fd000000000000000000000000");
}

// LOGINACK for TDS 7.4 and DONE: the login is accepted.
QByteArray loginAcknowledgement() {
    const QString name = QStringLiteral("Stand-in");
    QByteArray ack = QByteArray::fromHex("0174000004") + static_cast<char>(name.size()) + utf16(name) +
                     QByteArray::fromHex("0f000000");
    const int length = static_cast<int>(ack.size());
    // The token byte comes first, then the length of ack as two bytes, low byte first, then ack
    // itself, followed by DONE.
    return QByteArray(1, '\xad') + static_cast<char>(length & 0xff) + static_cast<char>(length >> 8) + ack +
           done();
}

// A listening socket on address:port, or -1.
int listenOn(quint32 hostOrder, quint16 port) {
    // Returns -1 on any failure, closing the socket so that none leaks.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(hostOrder);
    address.sin_port = htons(port);
    if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 4) != 0) {
        close(s);
        return -1;
    }
    return s;
}

}  // namespace

TdsLoginListener::TdsLoginListener(Mode mode, Place place, QString stallAt,
                                   std::chrono::milliseconds firstReplyDelay)
    : mode_(mode), stallAt_(std::move(stallAt)), firstReplyDelay_(firstReplyDelay) {
    if (place == Place::FreePort) {
        listenSocket_ = listenOn(INADDR_LOOPBACK, 0);
    } else {
        std::random_device random;
        for (int attempt = 0; attempt < 20 && listenSocket_ < 0; ++attempt)
            listenSocket_ = listenOn(
                0x7f000000u | (std::uniform_int_distribution<quint32>(0x10000, 0xfffffe)(random)), 1433);
    }
    sockaddr_in address{};
    socklen_t size = sizeof address;
    // If no socket is listening, port_ stays 0 and no thread starts, so port() reports the
    // failure.
    if (listenSocket_ < 0 || getsockname(listenSocket_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return;
    char dotted[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address.sin_addr, dotted, sizeof dotted);
    address_ = QString::fromLatin1(dotted);
    // getsockname gives the actual port, which the kernel chose when port 0 was asked for.
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
}

TdsLoginListener::~TdsLoginListener() {
    // stopping_ is set before the join so that serve() and the waiting loops in handle() end; the
    // listening socket is closed only after serve() has stopped polling it.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listenSocket_ >= 0) close(listenSocket_);
}

std::optional<TdsLoginListener::Login> TdsLoginListener::login() const {
    const std::lock_guard lock(mutex_);
    return login_;
}

void TdsLoginListener::serve() {
    while (!stopping_) {
        pollfd fd{listenSocket_, POLLIN, 0};
        // The 50 ms timeout lets the loop notice stopping_ soon after it is set.
        if (poll(&fd, 1, 50) <= 0) continue;
        const int client = accept(listenSocket_, nullptr, nullptr);
        if (client < 0) continue;
        // Clients are handled one at a time: the next one is accepted only after handle() returns.
        ++connections_;
        handle(client);
        close(client);
    }
}

void TdsLoginListener::handle(int client) {
    // Silent mode holds the connection without reading from it until the listener stops.
    if (mode_ == Mode::Silent) {
        while (!stopping_) usleep(50 * 1000);
        return;
    }
    char type = 0;
    QByteArray body;
    if (!readMessage(client, type, body) || type != kPrelogin) return;
    std::this_thread::sleep_for(firstReplyDelay_);
    // answeredAt is taken after the delay, just before the PRELOGIN reply is sent.
    const auto answeredAt = std::chrono::steady_clock::now();
    if (send(client, kPreloginReply.data(), kPreloginReply.size(), MSG_NOSIGNAL) < 0) return;
    if (!readMessage(client, type, body) || type != kLogin7) return;
    {
        const std::lock_guard lock(mutex_);
        // Only the first client's login is kept; later logins are read but not decoded.
        if (!login_) login_ = decode(body);
    }
    // In any mode other than stalling, the connection is closed without answering the login.
    if (mode_ != Mode::StallInTheAnswer) return;
    if (!sendMessage(client, loginAcknowledgement())) return;
    // Every other request is answered with an empty result.
    while (readMessage(client, type, body)) {
        // Requests carry their text as UTF-16, so stallAt_ is searched for in that encoding.
        if (!body.contains(utf16(stallAt_))) {
            if (!sendMessage(client, done())) return;
            continue;
        }
        // A packet header that announces 4 KB, and the first hundred bytes of them.
        const QByteArray piece = QByteArray::fromHex("0401100000000100") + QByteArray(100, '\x81');
        if (send(client, piece.constData(), static_cast<size_t>(piece.size()), MSG_NOSIGNAL) < 0) return;
        {
            const std::lock_guard lock(mutex_);
            silentSince_ = std::chrono::steady_clock::now();
            // Both times are set together under the lock, so a test sees either neither of them or
            // both.
            answeredSince_ = answeredAt;
        }
        while (!stopping_) usleep(50 * 1000);
        return;
    }
}

std::optional<std::chrono::steady_clock::time_point> TdsLoginListener::silentSince() const {
    const std::lock_guard lock(mutex_);
    return silentSince_;
}

std::optional<std::chrono::steady_clock::time_point> TdsLoginListener::answeredSince() const {
    const std::lock_guard lock(mutex_);
    return answeredSince_;
}
