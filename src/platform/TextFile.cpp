/*
 * Writes text in the system locale's encoding, replacing the file only when every byte was
 * written.
 */
#include "TextFile.h"

#include <QSaveFile>
#include <QStringEncoder>

bool writeTextFile(const QString& path, const QString& text) {
    QStringEncoder encoder(QStringEncoder::System);
    const QByteArray bytes = encoder.encode(text);
    // A character the encoding cannot hold fails the write.
    if (encoder.hasError()) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
