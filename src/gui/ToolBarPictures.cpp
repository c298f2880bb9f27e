/*
 * Paints the tool-bar pictures and the window icon with QPainter on a transparent 32-by-32 pixmap.
 * icon starts an antialiased painter on a fresh canvas, chooses one drawing function by the
 * picture, ends the painter and wraps the pixmap in a QIcon. Each drawing function works in the
 * 32-pixel square's coordinates and sets its own pens, brushes and fonts, so none depends on what
 * another left behind.
 */
#include "ToolBarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace toolbarpictures {
namespace {

// Side of the square every picture is painted in; the shapes below assume it.
constexpr int kSize = 32;

// A shaded ball with a white digit, 28 pixels across with 2 pixels of margin on each side.
void drawBall(QPainter& p, const QColor& colour, const QString& digit) {
    // The gradient's centre sits up and to the left of the ball's centre (16, 16), so the light
    // spot falls there and the shade darkens towards the lower right edge.
    QRadialGradient shade(QPointF(12, 11), 18);
    shade.setColorAt(0, colour.lighter(170));
    shade.setColorAt(1, colour);
    p.setPen(colour.darker(140));
    p.setBrush(shade);
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font = p.font();
    font.setPixelSize(17);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text shares the ball's rectangle, so the digit is centred on it.
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, digit);
}

// A white sheet with ruled lines and a pencil crossing it.
void drawDrawEntry(QPainter& p) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 19, 26));
    p.setPen(QPen(QColor(60, 110, 200), 2));
    // Three ruled lines at y 9, 14 and 19; the next step, 24, passes the limit of 23.
    for (int y = 9; y <= 23; y += 5) p.drawLine(9, y, 20, y);
    // The pencil's body, with its darker tip drawn on from the body's lower end.
    p.setPen(QPen(QColor(220, 140, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(27, 8), QPointF(16, 24));
    p.setPen(QPen(QColor(60, 60, 60), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 24), QPointF(14, 27));
}

// A 3-by-3 board of dots with one lit dot in each row and column.
void drawDistribution(QPainter& p) {
    const QColor cells[] = {QColor(220, 40, 40), QColor(40, 120, 220), QColor(40, 170, 70)};
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // (row + 2 × column) mod 3 is 0 only on the diagonal: row 0 column 0, row 1 column 1
            // (1 + 2 = 3), row 2 column 2 (2 + 4 = 6). Each lit dot takes its row's colour, the
            // rest are grey.
            const bool lit = (row + 2 * column) % 3 == 0;
            p.setBrush(lit ? cells[row] : QColor(200, 200, 200));
            // Dots 8 pixels wide at a 9.5-pixel pitch start at 3, 12.5 and 22, so the last ends at
            // 30 inside the square.
            p.drawEllipse(QRectF(3 + column * 9.5, 3 + row * 9.5, 8, 8));
        }
}

// Axes with three bars and a line rising over them.
void drawAnalysis(QPainter& p) {
    p.setPen(QPen(QColor(70, 70, 70), 2));
    p.drawLine(4, 28, 29, 28);
    p.drawLine(4, 28, 4, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 120, 220));
    p.drawRect(QRectF(8, 16, 5, 11));
    p.setBrush(QColor(40, 170, 70));
    p.drawRect(QRectF(15, 8, 5, 19));
    p.setBrush(QColor(230, 120, 20));
    p.drawRect(QRectF(22, 12, 5, 15));
    p.setPen(QPen(QColor(220, 40, 40), 2));
    p.drawPolyline(QPolygonF({QPointF(8, 13), QPointF(16, 5), QPointF(24, 10), QPointF(29, 4)}));
}

// A blue round badge with a white question mark.
void drawHelp(QPainter& p) {
    p.setPen(QColor(20, 80, 170));
    p.setBrush(QColor(50, 120, 220));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
}

// A clock face with two hands and a red arc on its rim.
void drawQuickStart(QPainter& p) {
    p.setPen(QPen(QColor(40, 140, 60), 3));
    p.setBrush(QColor(235, 250, 235));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(21, 19));
    p.setPen(QPen(QColor(220, 40, 40), 3));
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the
    // arc starts at twelve o'clock (90°) and runs 60° clockwise, the negative span.
    p.drawArc(QRectF(3, 3, 26, 26), 90 * 16, -30 * 16 * 2);
}

// A globe: outline, one meridian ellipse, the axis, the equator and two parallels.
void drawWebSite(QPainter& p) {
    p.setPen(QPen(QColor(20, 90, 160), 2));
    p.setBrush(QColor(120, 190, 240));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(10, 3, 12, 26));
    p.drawLine(16, 3, 16, 29);
    p.drawLine(3, 16, 29, 16);
    p.drawLine(6, 9, 26, 9);
    p.drawLine(6, 23, 26, 23);
}

// A red round button with a white power symbol.
void drawExit(QPainter& p) {
    p.setPen(QColor(150, 20, 20));
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // The ring starts at 120° and runs 300° counter-clockwise to 60°, leaving a gap at the top for
    // the vertical stroke drawn next.
    p.drawArc(QRectF(9, 9, 14, 14), 120 * 16, 300 * 16);
    p.drawLine(16, 6, 16, 15);
}

QPixmap canvas() {
    QPixmap pixmap(kSize, kSize);
    // Filled transparent, so outside the drawn shapes the icon shows what lies behind it.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QIcon icon(Picture picture) {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
        case Picture::LotteryChoice:
            drawBall(p, QColor(220, 30, 30), QStringLiteral("7"));
            break;
        case Picture::DrawEntry:
            drawDrawEntry(p);
            break;
        case Picture::Distribution:
            drawDistribution(p);
            break;
        case Picture::Analysis:
            drawAnalysis(p);
            break;
        case Picture::Help:
            drawHelp(p);
            break;
        case Picture::QuickStart:
            drawQuickStart(p);
            break;
        case Picture::WebSite:
            drawWebSite(p);
            break;
        case Picture::Exit:
            drawExit(p);
            break;
    }
    // The painter is ended before the pixmap goes into the icon, so all painting is done on it
    // first.
    p.end();
    return QIcon(pixmap);
}

QIcon windowIcon() {
    // The window icon is the lottery-choice ball.
    return icon(Picture::LotteryChoice);
}

}  // namespace toolbarpictures
