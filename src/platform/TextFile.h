#pragma once

#include <QString>

// Slip files: the system locale's encoding, no byte-order mark. The caller puts the line ends in.
// Returns false when the file could not be written completely.
bool writeTextFile(const QString& path, const QString& text);
