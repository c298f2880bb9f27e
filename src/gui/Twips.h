#pragma once

#include <QRect>

class QWidget;

// Window layouts are given in twips: 15 twips are one pixel at 96 dpi.
namespace twips {
int toPixels(int twips);
QRect rect(int left, int top, int width, int height);
void place(QWidget* widget, int left, int top, int width, int height);
}  // namespace twips
