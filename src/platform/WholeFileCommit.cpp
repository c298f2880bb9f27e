#include "WholeFileCommit.h"

#include <unistd.h>

#include <QSaveFile>

bool commitWholeFile(QSaveFile& file) {
    // fsync reports what the file system could not store after accepting the writes.
    const bool whole = file.flush() && file.error() == QFileDevice::NoError && ::fsync(file.handle()) == 0;
    if (!whole) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
