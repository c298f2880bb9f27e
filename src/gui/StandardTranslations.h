#pragma once

#include <memory>

class QTranslator;

// Installs Qt's own Simplified Chinese translations, whatever the system locale, so the standard buttons
// and dialogs read like the rest of the program. The translations stay installed while the returned
// translator lives; null when Qt's translation files are not installed.
std::unique_ptr<QTranslator> installStandardChineseTranslations();
