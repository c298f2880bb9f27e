#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The unprivileged user "nobody" as a second user of this machine, for what another user may do to the
// user's files. Only root can act as them (CI runs as root); elsewhere available() is false.
namespace SecondUser {

bool available();
// Makes the second user the owner of a file or folder.
bool own(const QString& path);
// Runs a command as the second user: its exit code, or -1 when it could not run.
int run(const QStringList& command, const QByteArray& input = {});
// Replaces what the file holds, as the second user.
bool write(const QString& path, const QByteArray& bytes);

}  // namespace SecondUser
