/*
 * Converts layout values given in twips (1440 to the inch) to pixels for the primary screen's
 * logical resolution, and places widgets with them.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace twips {

int toPixels(int twips) {
    double dpi = 96.0;
    // With no primary screen the conversion assumes 96 dpi.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) dpi = screen->logicalDotsPerInch();
    // Rounded to the nearest pixel: 1455 twips give 1455 × 96 / 1440 = 97 pixels at 96 dpi, and
    // 121.25, so 121, at 120 dpi.
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QRect rect(int left, int top, int width, int height) {
    // Each value is rounded on its own, so a right edge can differ by a pixel from the converted
    // sum of left and width.
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(rect(left, top, width, height));
}

}  // namespace twips
