#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QString>

// The online update's writer in a process of its own (tests/records/child/DrawWriterProcess.cpp),
// driven line by line and killed from here with SIGKILL. Test programs that use it get its path as
// TAVREX_DRAW_WRITER_PROCESS.
class WriterProcess {
public:
    WriterProcess(const QString& databasePath, qint64 firstIssue) {
        process_.start(QStringLiteral(TAVREX_DRAW_WRITER_PROCESS),
                       {databasePath, QString::number(firstIssue)});
        EXPECT_TRUE(process_.waitForStarted());
        EXPECT_EQ(nextLine(), QStringLiteral("open"));
    }
    ~WriterProcess() {
        if (process_.state() != QProcess::NotRunning) kill();
    }
    WriterProcess(const WriterProcess&) = delete;
    WriterProcess& operator=(const WriterProcess&) = delete;

    // "save" stores the next issue, "close" closes the writer; each is answered by a line.
    void send(const char* command) {
        process_.write(QByteArray(command) + '\n');
        process_.waitForBytesWritten();
    }
    QString nextLine() {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(20000)) return QStringLiteral("(no answer)");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Stores the next row, which must be issue; its commit has ended when this returns.
    void save(qint64 issue) {
        send("save");
        EXPECT_EQ(nextLine(), QStringLiteral("saved %1").arg(issue));
    }
    void kill() {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished();
        EXPECT_EQ(process_.exitStatus(), QProcess::CrashExit);
    }

private:
    QProcess process_;
};
