#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

// Which file a name leads to: its device and inode, the same for every name and every mount of one file.
struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

// The file the path leads to once links are followed; nothing when there is none.
std::optional<FileIdentity> identityOf(const QString& path);
// The file or link standing at the name itself.
std::optional<FileIdentity> identityAtName(const QString& path);

// Makes the entries of a folder (names added, renamed or removed) last past a power loss, where the file
// system can sync a folder; as SQLite does, a folder that cannot be synced does not fail the caller.
void syncFolder(const QString& folder);
