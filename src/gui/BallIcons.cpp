/*
 * Paints the 30 ball pixmaps once, in the constructor, and keeps them in a map keyed by letter and
 * digit. ball looks one up and returns it, and colourOf gives each letter's base colour for the
 * shading.
 */
#include "BallIcons.h"

#include <QFont>
#include <QPainter>
#include <QRadialGradient>

namespace {

QPixmap paintBall(const QColor& colour, int digit) {
    QPixmap pixmap(BallIcons::kSize, BallIcons::kSize);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset by one pixel so the antialiased rim stays inside the pixmap.
    const QRectF ball(1, 1, BallIcons::kSize - 2, BallIcons::kSize - 2);
    // Light from the upper left, as on a shaded ball.
    QRadialGradient shade(ball.center(), ball.width() / 2.0,
                          QPointF(ball.left() + ball.width() * 0.35, ball.top() + ball.height() * 0.3));
    shade.setColorAt(0.0, colour.lighter(190));
    shade.setColorAt(0.6, colour);
    shade.setColorAt(1.0, colour.darker(140));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawEllipse(ball);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The digit is centred on the whole pixmap, which is also the ball's centre.
    painter.drawText(QRectF(0, 0, BallIcons::kSize, BallIcons::kSize), Qt::AlignCenter,
                     QString::number(digit));
    return pixmap;
}

}  // namespace

BallIcons::BallIcons() {
    // Three letters times the digits 0 to 9 gives the 30 entries.
    for (const char16_t letter : {u'y', u'd', u'c'})
        for (int digit = 0; digit <= 9; ++digit)
            balls_.emplace(std::make_pair(letter, digit), paintBall(colourOf(QChar(letter)), digit));
}

QPixmap BallIcons::ball(QChar letter, int digit) const {
    const auto it = balls_.find({letter.unicode(), digit});
    // A letter other than y, d or c, or a digit outside 0..9, finds no entry and gets a null
    // pixmap.
    return it == balls_.end() ? QPixmap() : it->second;
}

QColor BallIcons::colourOf(QChar letter) {
    switch (letter.unicode()) {
        case u'c':
            return QColor(0x9b, 0x4d, 0xca);  // purple
        case u'd':
            return QColor(0x3c, 0xb0, 0x4a);  // green
        case u'y':
            return QColor(0xf5, 0x8a, 0x1f);  // orange
        default:
            return QColor();
    }
}
