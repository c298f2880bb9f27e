#pragma once

class QSaveFile;

// Replaces the target of an open QSaveFile only when every byte written reached the disk; otherwise the
// temporary file is dropped and the target stays as it was. QSaveFile::commit() alone renames over the
// target even when writing out its last buffered bytes failed (a full disk), leaving a short or empty file.
bool commitWholeFile(QSaveFile& file);
