/*
 * Paints the cursors with QPainter and keeps each finished QCursor in a map, so a repeated request
 * costs only a lookup. viewCursor() first asks known(), then has drawPicture() paint a transparent
 * pixmap and hotSpot() give its active pixel. The three switches must agree on an id: one missing
 * from known() gets the system arrow, one missing from drawPicture() an empty picture. Pen and
 * brush carry over from one shape helper to the next within a picture.
 */
#include "editor/view/ViewCursors.h"

#include "editor/resources/ResourceIds.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

#include <map>

namespace editor {

namespace {

// The shapes use fixed pixel coordinates for this size, so changing it does not scale them.
constexpr int kSide = 32;

// Black shapes keep a white rim so that they show on dark pages too.
void solid(QPainter& p, const QPolygon& shape)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::black);
    p.drawPolygon(shape);
}

void hollow(QPainter& p, const QPolygon& shape)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPolygon(shape);
}

void line(QPainter& p, int x1, int y1, int x2, int y2)
{
    // The wide white stroke goes first, or it would bury the black one. A line drawn later
    // therefore cuts a small white gap into a line it crosses.
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(x1, y1, x2, y2);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(x1, y1, x2, y2);
}

QPolygon arrow(int x, int y)
{
    QPolygon shape;
    shape << QPoint(0, 0) << QPoint(0, 15) << QPoint(4, 11) << QPoint(7, 18) << QPoint(9, 17)
          << QPoint(6, 10) << QPoint(11, 10);
    return shape.translated(x, y);
}

// A double-headed arrow from (x1, y1) to (x2, y2), heads 4 pixels deep.
void doubleArrow(QPainter& p, QPoint a, QPoint b)
{
    line(p, a.x(), a.y(), b.x(), b.y());
    // The lower bound of 1 avoids a division by zero when both ends coincide.
    const QPointF d = QPointF(b - a) / std::max(1.0, QLineF(a, b).length());
    const QPointF n(-d.y(), d.x());
    for (const auto& [tip, dir] : {std::pair{QPointF(a), d}, std::pair{QPointF(b), -d}}) {
        QPolygon head;
        // For the end (15, 4) of a vertical arrow, dir is (0, 1) and n is (-1, 0), so the head's
        // base corners are (11, 9) and (19, 9).
        head << tip.toPoint() << (tip + dir * 5 + n * 4).toPoint() << (tip + dir * 5 - n * 4).toPoint();
        solid(p, head);
    }
}

void drawPicture(QPainter& p, int id)
{
    switch (id) {
    case editor::IDC_TRACKER_ARROW:
        solid(p, arrow(4, 2));
        break;
    case editor::IDC_CROSSHAIR:
        line(p, 14, 0, 14, 19);
        line(p, 4, 9, 25, 9);
        break;
    case editor::IDC_PLACE_PICTURE:
        line(p, 0, 0, 14, 0);
        line(p, 0, 0, 0, 14);
        p.setPen(QPen(Qt::black, 1));
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock. This
        // is the lower right quarter of a circle around (0, 0), the only quarter inside the
        // picture.
        p.drawArc(QRect(-10, -10, 20, 20), 270 * 16, 90 * 16);
        break;
    case editor::IDC_PLACE_TEXT: {
        line(p, 3, 0, 3, 6);
        line(p, 0, 3, 6, 3);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(9);
        font.setStyleStrategy(QFont::NoAntialias);
        p.setFont(font);
        p.setPen(Qt::black);
        p.fillRect(QRect(1, 9, 29, 21), Qt::white);
        p.drawRect(QRect(1, 9, 28, 20));
        p.drawText(QRect(2, 10, 27, 10), Qt::AlignCenter, QStringLiteral("Place"));
        p.drawText(QRect(2, 19, 27, 10), Qt::AlignCenter, QStringLiteral("here"));
        break;
    }
    case editor::IDC_SIZE_NS:
        doubleArrow(p, {15, 4}, {15, 26});
        break;
    case editor::IDC_SIZE_WE:
        doubleArrow(p, {4, 15}, {26, 15});
        break;
    case editor::IDC_SIZE_ALL:
        doubleArrow(p, {15, 3}, {15, 27});
        doubleArrow(p, {3, 15}, {27, 15});
        break;
    case editor::IDC_SIZE_NESW:
        doubleArrow(p, {8, 24}, {24, 8});
        break;
    case editor::IDC_SIZE_NWSE:
        doubleArrow(p, {7, 8}, {23, 24});
        break;
    case editor::IDC_ADD_TO_SELECTION:
        solid(p, arrow(4, 2));
        line(p, 21, 16, 21, 26);
        line(p, 16, 21, 26, 21);
        break;
    case editor::IDC_OVER_OBJECT:
        hollow(p, arrow(1, 0));
        break;
    case editor::IDC_RUBBER_BAND:
        solid(p, arrow(4, 2));
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // solid() left a black brush, which would fill the rectangle.
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(15, 17, 14, 10));
        break;
    case editor::IDC_CROP:
        solid(p, arrow(4, 2));
        line(p, 18, 14, 18, 28);
        line(p, 15, 25, 29, 25);
        line(p, 22, 17, 26, 17);
        line(p, 26, 17, 26, 21);
        break;
    default:
        break;
    }
}

// Each spot must follow its drawing: the slanted arrow from (8, 24) to (24, 8) has its middle at
// (16, 16). The default is the tip of arrow(4, 2), which the remaining known pictures share.
QPoint hotSpot(int id)
{
    switch (id) {
    case editor::IDC_CROSSHAIR:
        return {14, 9};
    case editor::IDC_PLACE_PICTURE:
        return {0, 0};
    case editor::IDC_PLACE_TEXT:
        return {3, 3};
    case editor::IDC_SIZE_NESW:
        return {16, 16};
    case editor::IDC_SIZE_NWSE:
        return {15, 16};
    case editor::IDC_SIZE_NS:
    case editor::IDC_SIZE_WE:
    case editor::IDC_SIZE_ALL:
        return {15, 15};
    case editor::IDC_OVER_OBJECT:
        return {1, 0};
    default:
        return {4, 2};
    }
}

bool known(int id)
{
    switch (id) {
    case editor::IDC_TRACKER_ARROW:
    case editor::IDC_CROSSHAIR:
    case editor::IDC_PLACE_PICTURE:
    case editor::IDC_PLACE_TEXT:
    case editor::IDC_SIZE_NS:
    case editor::IDC_SIZE_WE:
    case editor::IDC_SIZE_ALL:
    case editor::IDC_SIZE_NESW:
    case editor::IDC_SIZE_NWSE:
    case editor::IDC_ADD_TO_SELECTION:
    case editor::IDC_OVER_OBJECT:
    case editor::IDC_RUBBER_BAND:
    case editor::IDC_CROP:
        return true;
    default:
        return false;
    }
}

} // namespace

QCursor viewCursor(int id)
{
    if (!known(id))
        return QCursor(Qt::ArrowCursor);
    static std::map<int, QCursor> made;
    auto it = made.find(id);
    if (it == made.end()) {
        QPixmap picture(kSide, kSide);
        // A new QPixmap has undefined content, so it is cleared before painting.
        picture.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is handed to the cursor.
            QPainter p(&picture);
            drawPicture(p, id);
        }
        const QPoint spot = hotSpot(id);
        it = made.emplace(id, QCursor(picture, spot.x(), spot.y())).first;
    }
    return it->second;
}

} // namespace editor
