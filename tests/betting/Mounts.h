#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstring>
#include <string>

// A mount made by a test that runs as root, undone when it goes out of scope. When it cannot be made (not
// root, or mounting refused here), reason() says why and the test skips.
class TestMount {
public:
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    ~TestMount() {
        if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
    }

    // A second way into a folder or file, as "mount --bind folder at" makes it; read-only on request.
    static TestMount bind(const QString& source, const QString& at, bool readOnly = false) {
        TestMount m(at);
        if (!m.mayMount()) return m;
        if (!m.call(::mount(source.toLocal8Bit().constData(), m.at_.constData(), nullptr, MS_BIND, nullptr)))
            return m;
        if (readOnly)
            m.call(::mount(nullptr, m.at_.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr));
        return m;
    }

    // A small file system of its own, which really runs full.
    static TestMount smallFileSystem(const QString& at, int kilobytes) {
        TestMount m(at);
        if (!m.mayMount()) return m;
        const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        m.call(::mount("tavrex-test", m.at_.constData(), "tmpfs", 0, options.c_str()));
        return m;
    }

    explicit operator bool() const { return mounted_ && reason_.empty(); }
    const std::string& reason() const { return reason_; }

    TestMount(TestMount&& other) noexcept
        : at_(std::move(other.at_)), mounted_(other.mounted_), reason_(std::move(other.reason_)) {
        other.mounted_ = false;
    }

private:
    explicit TestMount(const QString& at) : at_(at.toLocal8Bit()) {}

    bool mayMount() {
        if (::geteuid() == 0) return true;
        reason_ = "mounting needs root";
        return false;
    }
    bool call(int result) {
        if (result == 0) {
            mounted_ = true;
            return true;
        }
        reason_ = std::string("mount refused: ") + std::strerror(errno);
        return false;
    }

    QByteArray at_;
    bool mounted_ = false;
    std::string reason_;
};
