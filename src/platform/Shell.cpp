/*
 * Hands a path or address to the desktop's default handler.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

bool DesktopShell::open(const QString& pathOrUrl) {
    // Existing files become absolute file URLs; any other text is read as user input.
    const QUrl url = QFileInfo::exists(pathOrUrl)
                         ? QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath())
                         : QUrl::fromUserInput(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}
