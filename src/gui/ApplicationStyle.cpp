/*
 * Sets a 9-point sans-serif CJK face as the whole application's default font.
 */
#include "ApplicationStyle.h"

#include <QApplication>
#include <QFont>

void applyApplicationFont(QApplication& app) {
    QFont font(QStringLiteral("Noto Sans CJK SC"), 9);
    font.setStyleHint(QFont::SansSerif);
    app.setFont(font);
}
