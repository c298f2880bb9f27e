/*
 * Loads and installs Qt's own Simplified Chinese translations, handing ownership of the translator
 * to the caller.
 */
#include "StandardTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

std::unique_ptr<QTranslator> installStandardChineseTranslations() {
    auto translator = std::make_unique<QTranslator>();
    // Any failure returns null; the translator is then destroyed before it was ever installed.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    if (!QCoreApplication::installTranslator(translator.get())) return nullptr;
    return translator;
}
