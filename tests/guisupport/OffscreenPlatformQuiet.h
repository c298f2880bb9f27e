#pragma once

#include <QString>
#include <QtGlobal>

// The offscreen test platform warns that it cannot do what a real screen does for popups and fixed-size
// boxes ("This plugin does not support grabbing the keyboard", "... raise()", "... propagateSizeHints()").
// While one of these lives, only those messages are dropped; every other goes on to the handler before.
class OffscreenPlatformQuiet {
public:
    OffscreenPlatformQuiet() { previous_ = qInstallMessageHandler(&OffscreenPlatformQuiet::handle); }
    ~OffscreenPlatformQuiet() { qInstallMessageHandler(previous_); }
    OffscreenPlatformQuiet(const OffscreenPlatformQuiet&) = delete;
    OffscreenPlatformQuiet& operator=(const OffscreenPlatformQuiet&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")))
            return;
        if (previous_ != nullptr) previous_(type, context, message);
    }
    static inline QtMessageHandler previous_ = nullptr;
};
