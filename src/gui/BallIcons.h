#pragma once

#include <QChar>
#include <QPixmap>
#include <map>

// The 30 ball images of the digit-distribution grid: a shaded ball in its position's colour with the digit
// in black, on white, 20 x 20 pixels. Painted once per set.
class BallIcons {
public:
    static constexpr int kSize = 20;

    BallIcons();
    // letter "c" purple, "d" green, "y" orange; a null pixmap for any other letter.
    QPixmap ball(QChar letter, int digit) const;

    static QColor colourOf(QChar letter);

private:
    std::map<std::pair<char16_t, int>, QPixmap> balls_;
};
