// Draws the editor's artwork: the six toolbar strips (one 16 x 15 image per
// button, in button order), the program, document and page icons, and the
// pictures of pictures.h and the object list's icon strips (listicons.h),
// both as bitmap resources (bitmaps/<id>.png).
// Run: make_artwork <resources folder>. The strips and icons are drawn
// without antialiasing from fixed shapes, so the same program writes the
// same pixels; the pictures are antialiased, with text in Liberation Sans.

#include "editor/resources/BitmapIds.h"
#include "listicons.h"
#include "pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <vector>

using editor::IDB_OBJECT_COMMANDS;
using editor::IDB_OBJECT_KINDS;
using editor::IDB_OBJECT_STATUS;

namespace {

using Glyph = std::function<void(QPainter&)>;

// The default outline of box and the fixed outline of page, so a change here shows in many glyphs.
const QColor kInk(0x20, 0x20, 0x28);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2F, 0x6F, 0xC8);
const QColor kLightBlue(0x9C, 0xC4, 0xF0);
const QColor kGreen(0x2E, 0x9A, 0x48);
const QColor kRed(0xD0, 0x3A, 0x2F);
const QColor kYellow(0xF2, 0xC0, 0x2E);
const QColor kOrange(0xE8, 0x80, 0x20);
const QColor kGrey(0x80, 0x80, 0x88);
const QColor kPurple(0x80, 0x4A, 0xB8);

// w and h include the outline: drawRect inks one column and row more than its size, hence the w -
// 1 and h - 1. A box at 0, 0 of 9 x 9 covers columns and rows 0 to 8.
void box(QPainter& p, int x, int y, int w, int h, const QColor& fill, const QColor& line = kInk)
{
    p.fillRect(x, y, w, h, fill);
    p.setPen(line);
    p.drawRect(x, y, w - 1, h - 1);
}

void page(QPainter& p, int x, int y, int w, int h, const QColor& fill = kPaper)
{
    // A sheet with its top-right corner folded.
    QPolygon outline;
    // For page(p, 3, 0, 11, 15) the cut runs from (10, 0) to (13, 3), the right edge is column 13
    // and the bottom is row 14.
    outline << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w - 1, y + 3) << QPoint(x + w - 1, y + h - 1)
            << QPoint(x, y + h - 1);
    p.setPen(kInk);
    p.setBrush(fill);
    p.drawPolygon(outline);
    // These two lines close a small triangle against the cut edge, which reads as the folded flap.
    p.drawLine(x + w - 4, y, x + w - 4, y + 3);
    p.drawLine(x + w - 4, y + 3, x + w - 1, y + 3);
    // drawRect fills with the current brush, so a brush left set here would paint over the inside
    // of a box drawn next.
    p.setBrush(Qt::NoBrush);
}

// Rows lie two pixels apart, and each odd one stops two pixels short to look like ragged text.
// With x = 3, y = 7, w = 10 and three rows, they lie at y = 7, 9 and 11 and end at x = 12, 10 and
// 12.
void lines(QPainter& p, int x, int y, int w, int rows, const QColor& colour = kGrey)
{
    p.setPen(colour);
    for (int i = 0; i < rows; ++i)
        p.drawLine(x, y + 2 * i, x + w - 1 - (i % 2) * 2, y + 2 * i);
}

void arrow(QPainter& p, QPoint from, QPoint to, const QColor& colour)
{
    p.setPen(QPen(colour, 2));
    p.drawLine(from, to);
    // d is the direction with length 1. The lower bound of 1.0 avoids a division by zero when both
    // points are the same; d is then zero and the head shrinks to a point.
    const QPointF d = QPointF(to - from) / std::max(1.0, std::hypot(double(to.x() - from.x()), double(to.y() - from.y())));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    // The tip goes two units past the end point and the base lies three behind it, three to each
    // side, so callers must leave room. From (14, 7) to (3, 7), d is (-1, 0), the tip is (1, 7)
    // and the base corners are (6, 4) and (6, 10).
    head << QPointF(to) + d * 2 << QPointF(to) - d * 3 + n * 3 << QPointF(to) - d * 3 - n * 3;
    p.setPen(colour);
    p.setBrush(colour);
    p.drawPolygon(head);
    p.setBrush(Qt::NoBrush);
}

// The stem is 3 wide with 3 columns of the bar on either side, so the letter is symmetrical in its
// 9 x 11 cell.
void letterT(QPainter& p, int x, int y, const QColor& colour)
{
    p.fillRect(x, y, 9, 2, colour);
    p.fillRect(x + 3, y, 3, 11, colour);
}

void picture(QPainter& p, int x, int y, int w, int h)
{
    box(p, x, y, w, h, kLightBlue);
    QPolygon hill;
    // Integer fractions of the size place two peaks and the dip between them inside the outline.
    // For x = 0, y = 1, w = 16 and h = 13 the points are (1, 12), (5, 7), (8, 10), (10, 6) and
    // (14, 12). In very small pictures the peaks level out.
    hill << QPoint(x + 1, y + h - 2) << QPoint(x + w / 3, y + h / 2) << QPoint(x + w / 2, y + h - 4)
         << QPoint(x + 2 * w / 3, y + h / 3 + 1) << QPoint(x + w - 2, y + h - 2);
    p.setPen(kGreen);
    p.setBrush(kGreen);
    p.drawPolygon(hill);
    p.setBrush(kYellow);
    p.setPen(kYellow);
    // Pen and brush share a colour, so this inks a solid 3 x 3 sun.
    p.drawRect(x + 2, y + 2, 2, 2);
    p.setBrush(Qt::NoBrush);
}

void button(QPainter& p, int x, int y, int w, int h)
{
    p.fillRect(x, y, w, h, QColor(0xD8, 0xD8, 0xD8));
    p.setPen(kPaper);
    p.drawLine(x, y, x + w - 1, y);
    p.drawLine(x, y, x, y + h - 1);
    // The dark right and bottom edges come after the light ones and so take the two corners they
    // share, which makes the face look raised.
    p.setPen(kInk);
    p.drawLine(x + w - 1, y, x + w - 1, y + h - 1);
    p.drawLine(x, y + h - 1, x + w - 1, y + h - 1);
}

// Undo's arrow bending back to the left; mirrored, Redo's.
void turnArrow(QPainter& p, bool mirrored)
{
    if (mirrored) {
        // Together the shift and the negative scale map x to 15 - x, so the arrow tip at the left
        // edge lands at the right.
        p.translate(15, 0);
        p.scale(-1, 1);
    }
    QPainterPath path;
    path.moveTo(13, 12);
    path.cubicTo(13, 3, 5, 2, 3, 7);
    p.setPen(QPen(kBlue, 2));
    p.drawPath(path);
    p.setPen(kBlue);
    p.setBrush(kBlue);
    p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(6, 5), QPoint(2, 10)}));
    // This also drops the shift that strip made for this image, so nothing more may be drawn in
    // the same glyph afterwards. The restore in strip puts the painter's state back before the
    // next one.
    p.resetTransform();
}

// Both boxes end on the row or column beside the guide line, whatever their lengths. For the right
// edge they start at 4 and 8 with widths 10 and 6, so both end at column 13, next to the line at
// 14.
void alignGlyph(QPainter& p, Qt::Edge edge)
{
    p.setPen(kInk);
    switch (edge) {
    case Qt::LeftEdge: p.drawLine(1, 0, 1, 14); box(p, 2, 2, 10, 4, kBlue); box(p, 2, 8, 6, 4, kLightBlue); break;
    case Qt::RightEdge: p.drawLine(14, 0, 14, 14); box(p, 4, 2, 10, 4, kBlue); box(p, 8, 8, 6, 4, kLightBlue); break;
    case Qt::TopEdge: p.drawLine(0, 1, 15, 1); box(p, 2, 2, 4, 10, kBlue); box(p, 9, 2, 4, 6, kLightBlue); break;
    case Qt::BottomEdge: p.drawLine(0, 13, 15, 13); box(p, 2, 3, 4, 10, kBlue); box(p, 9, 7, 4, 6, kLightBlue); break;
    }
}

// Both states show the same two shapes; ungrouped greys the dotted frame and strikes the glyph
// through. The strike comes last so that it lies over the shapes.
void groupGlyph(QPainter& p, bool grouped)
{
    p.setPen(QPen(grouped ? kInk : kGrey, 1, Qt::DotLine));
    p.drawRect(0, 0, 15, 14);
    box(p, 2, 2, 6, 5, kBlue);
    p.setPen(kInk);
    p.setBrush(kOrange);
    p.drawEllipse(7, 6, 6, 6);
    p.setBrush(Qt::NoBrush);
    if (!grouped) {
        p.setPen(QPen(kRed, 2));
        p.drawLine(2, 12, 13, 1);
    }
}

// The sign fits a cell 5 wide and 6 high from x, y, with the bar on rows y + 2 and y + 3. At 10,
// 9, a plus reaches column 14 and row 14, the last row of a toolbar image, so it cannot sit any
// lower.
void plusMinus(QPainter& p, bool plus, int x, int y, const QColor& colour)
{
    p.fillRect(x, y + 2, 5, 1, colour);
    p.fillRect(x, y + 2, 5, 2, colour);
    if (plus)
        p.fillRect(x + 2, y, 1, 6, colour), p.fillRect(x + 2, y, 2, 6, colour);
}

// An entry's position in the vector decides its place in the strip, so adding or removing one
// shifts all the images after it. The twelve here make a strip 192 pixels wide.
std::vector<Glyph> mainBar()
{
    return {
        [](QPainter& p) { page(p, 3, 0, 11, 15); },
        [](QPainter& p) {
            box(p, 0, 4, 14, 10, kYellow);
            p.fillRect(1, 2, 5, 2, kYellow);
            QPolygon flap;
            // The front flap leans to the right and is drawn over the back of the folder, so the
            // folder looks open.
            flap << QPoint(3, 7) << QPoint(15, 7) << QPoint(12, 13) << QPoint(0, 13);
            p.setPen(kInk);
            p.setBrush(QColor(0xF8, 0xD8, 0x70));
            p.drawPolygon(flap);
        },
        [](QPainter& p) {
            box(p, 1, 0, 14, 15, kBlue);
            p.fillRect(4, 1, 8, 5, kPaper);
            p.fillRect(4, 9, 8, 5, QColor(0x30, 0x30, 0x40));
            p.fillRect(9, 10, 2, 3, kGrey);
        },
        [](QPainter& p) { box(p, 0, 0, 9, 9, kLightBlue); box(p, 6, 5, 9, 9, kBlue); },
        [](QPainter& p) { box(p, 0, 0, 9, 9, kLightBlue); box(p, 4, 4, 9, 9, kBlue); plusMinus(p, true, 10, 9, kGreen); },
        [](QPainter& p) {
            box(p, 1, 2, 12, 13, QColor(0xC0, 0x90, 0x50));
            p.fillRect(4, 0, 6, 4, kGrey);
            box(p, 6, 6, 9, 8, kBlue);
        },
        [](QPainter& p) {
            box(p, 1, 2, 12, 13, QColor(0xC0, 0x90, 0x50));
            p.fillRect(4, 0, 6, 4, kGrey);
            picture(p, 5, 6, 10, 8);
        },
        [](QPainter& p) { turnArrow(p, false); },
        [](QPainter& p) { turnArrow(p, true); },
        [](QPainter& p) {
            box(p, 0, 1, 16, 13, kPaper);
            p.fillRect(1, 2, 14, 3, kBlue);
            lines(p, 3, 7, 10, 3);
        },
        [](QPainter& p) {
            // Three narrow sheets side by side from x = 1, 6 and 11, the middle one coloured to
            // stand out.
            for (int i = 0; i < 3; ++i)
                page(p, 1 + i * 5, 3, 5, 8, i == 1 ? kLightBlue : kPaper);
            p.fillRect(1, 13, 14, 1, kInk);
        },
        [](QPainter& p) {
            box(p, 0, 0, 16, 15, kPaper);
            // Rows start at y = 2, 5, 8 and 11, each a coloured marker with a grey line beside it;
            // the second marker is red.
            for (int i = 0; i < 4; ++i) {
                p.fillRect(2, 2 + 3 * i, 3, 2, i == 1 ? kRed : kBlue);
                p.fillRect(6, 2 + 3 * i + 1, 7, 1, kGrey);
            }
        },
    };
}

std::vector<Glyph> toolsBar()
{
    return {
        [](QPainter& p) {
            // The seven points trace a mouse pointer, closed back to its tip at (4, 0).
            QPolygon cursor({QPoint(4, 0), QPoint(4, 12), QPoint(7, 9), QPoint(9, 14), QPoint(11, 13), QPoint(9, 8),
                             QPoint(13, 8)});
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawPolygon(cursor);
        },
        [](QPainter& p) { letterT(p, 3, 2, kInk); },
        [](QPainter& p) {
            box(p, 1, 0, 14, 15, kPaper);
            lines(p, 3, 2, 10, 6, kInk);
        },
        [](QPainter& p) {
            button(p, 0, 3, 16, 10);
            p.fillRect(3, 6, 10, 1, kInk);
            p.fillRect(5, 9, 6, 1, kInk);
        },
        [](QPainter& p) { picture(p, 0, 1, 16, 13); },
        [](QPainter& p) {
            button(p, 0, 1, 16, 13);
            picture(p, 3, 3, 10, 8);
        },
        [](QPainter& p) {
            box(p, 0, 1, 16, 13, QColor(0x30, 0x30, 0x38));
            // Perforations two pixels wide at x = 1, 5, 9 and 13, on the rows just inside the
            // film's top and bottom outline.
            for (int i = 0; i < 4; ++i) {
                p.fillRect(1 + 4 * i, 2, 2, 1, kPaper);
                p.fillRect(1 + 4 * i, 12, 2, 1, kPaper);
            }
            p.setPen(kYellow);
            p.setBrush(kYellow);
            p.drawPolygon(QPolygon({QPoint(6, 4), QPoint(11, 7), QPoint(6, 10)}));
        },
        [](QPainter& p) { box(p, 1, 2, 14, 11, kBlue); },
        [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kOrange);
            p.drawEllipse(1, 0, 13, 13);
        },
        [](QPainter& p) {
            p.setPen(QPen(kInk, 2));
            p.drawLine(2, 12, 13, 2);
        },
        [](QPainter& p) {
            p.setPen(QPen(kRed, 1, Qt::DashLine));
            p.drawRect(0, 1, 15, 12);
            p.setPen(kRed);
            p.drawEllipse(5, 4, 6, 6);
            // The dot marks the centre of the circle, which with its outline spans columns 5 to 11
            // and rows 4 to 10.
            p.fillRect(8, 7, 1, 1, kRed);
        },
    };
}

// The glyphs with cream paper form a set within this bar, so a change to that shade has to be made
// in each of them.
std::vector<Glyph> pageToolsBar()
{
    return {
        [](QPainter& p) { page(p, 2, 0, 11, 15); plusMinus(p, true, 10, 9, kGreen); },
        [](QPainter& p) { page(p, 2, 0, 11, 15, QColor(0xFF, 0xE8, 0xA0)); p.fillRect(4, 5, 6, 2, kOrange); },
        [](QPainter& p) {
            // The white sheet goes first and the cream one overlaps its upper right, so the order
            // of the two calls decides which lies in front.
            page(p, 0, 3, 10, 12);
            page(p, 5, 0, 10, 12, QColor(0xFF, 0xE8, 0xA0));
            p.fillRect(7, 5, 5, 2, kOrange);
        },
        [](QPainter& p) {
            page(p, 1, 0, 11, 15, QColor(0xFF, 0xE8, 0xA0));
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawEllipse(5, 6, 10, 7);
            p.setBrush(kBlue);
            p.drawEllipse(8, 8, 3, 3);
        },
        [](QPainter& p) {
            page(p, 2, 0, 11, 15);
            p.setPen(QPen(kRed, 2));
            p.drawLine(4, 4, 12, 12);
            p.drawLine(12, 4, 4, 12);
        },
        [](QPainter& p) { arrow(p, QPoint(14, 7), QPoint(3, 7), kBlue); },
        [](QPainter& p) { arrow(p, QPoint(1, 7), QPoint(12, 7), kBlue); },
        [](QPainter& p) {
            page(p, 1, 0, 11, 15);
            lines(p, 3, 4, 6, 4);
            p.setPen(kInk);
            p.setBrush(kYellow);
            p.drawRect(9, 8, 6, 6);
        },
        [](QPainter& p) {
            page(p, 0, 0, 11, 15);
            p.setPen(kGreen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygon({QPoint(7, 4), QPoint(15, 9), QPoint(7, 14)}));
        },
    };
}

// In the first four glyphs the paint order is the message, as a later box covers an earlier one.
// Blue is drawn last in the first three and so lies on top; in the fourth it is drawn first and
// the two grey boxes cover its corners.
std::vector<Glyph> selectionBar()
{
    return {
        [](QPainter& p) { box(p, 0, 0, 10, 9, kGrey); box(p, 5, 5, 10, 9, kBlue); },
        [](QPainter& p) { box(p, 5, 5, 10, 9, kGrey); box(p, 0, 0, 10, 9, kBlue); },
        [](QPainter& p) { box(p, 0, 0, 8, 7, kGrey); box(p, 7, 7, 8, 7, kGrey); box(p, 3, 3, 9, 8, kBlue); },
        [](QPainter& p) { box(p, 3, 3, 9, 8, kBlue); box(p, 0, 0, 8, 7, kGrey); box(p, 7, 7, 8, 7, kGrey); },
        [](QPainter& p) { alignGlyph(p, Qt::LeftEdge); },
        [](QPainter& p) { alignGlyph(p, Qt::RightEdge); },
        [](QPainter& p) { alignGlyph(p, Qt::TopEdge); },
        [](QPainter& p) { alignGlyph(p, Qt::BottomEdge); },
        [](QPainter& p) {
            box(p, 0, 0, 16, 15, kPaper);
            for (int i = 0; i < 3; ++i) {
                // Only the third row is indented, its marker at x = 5 instead of 2, so it reads as
                // a child of the one above; the first marker is purple to set it apart.
                p.fillRect(2 + (i == 2 ? 3 : 0), 2 + 4 * i, 3, 3, i == 0 ? kPurple : kBlue);
                p.fillRect(7, 3 + 4 * i, 6, 1, kGrey);
            }
        },
        [](QPainter& p) { groupGlyph(p, true); },
        [](QPainter& p) { groupGlyph(p, false); },
        [](QPainter& p) {
            // The dotted frame inks columns 0 to 11 and rows 0 to 10. The sign at 10, 9 is drawn
            // last, over the frame's lower right corner.
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.drawRect(0, 0, 11, 10);
            box(p, 2, 2, 5, 5, kBlue);
            plusMinus(p, true, 10, 9, kGreen);
        },
        [](QPainter& p) {
            p.setPen(QPen(kInk, 1, Qt::DotLine));
            p.drawRect(0, 0, 11, 10);
            box(p, 2, 2, 5, 5, kBlue);
            plusMinus(p, false, 10, 9, kRed);
        },
        [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kPaper);
            p.drawEllipse(0, 3, 15, 9);
            p.setBrush(kBlue);
            p.drawEllipse(5, 5, 5, 5);
            // Drawn after the eye so that the strike crosses it.
            p.setPen(QPen(kRed, 2));
            p.drawLine(1, 13, 14, 1);
        },
    };
}

std::vector<Glyph> effectsBar()
{
    return {
        [](QPainter& p) { letterT(p, 0, 0, kInk); arrow(p, QPoint(7, 11), QPoint(11, 11), kBlue); picture(p, 11, 7, 5, 7); },
        [](QPainter& p) { box(p, 4, 4, 11, 10, kGrey, kGrey); box(p, 1, 1, 11, 10, kBlue); },
        [](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xE0, 0x70));
            p.drawEllipse(0, 0, 16, 15);
            box(p, 4, 4, 8, 7, kOrange);
        },
        [](QPainter& p) {
            // Four bars, each three pixels wide, step from dark to light blue: red goes 0x40,
            // 0x70, 0xA0, 0xD0 and green 0x70, 0x90, 0xB0, 0xD0. With these steps a sixth bar
            // would still fit the range of a colour, but a seventh would take red to 0x160.
            for (int i = 0; i < 4; ++i)
                p.fillRect(2 + i * 3, 2, 3, 11, QColor(0x40 + 0x30 * i, 0x70 + 0x20 * i, 0xC8));
        },
        [](QPainter& p) {
            for (int i = 0; i < 4; ++i)
                p.fillRect(2 + i * 3, 2, 3, 11, i % 2 ? kInk : kPaper);
            p.setPen(kInk);
            // The outline inks columns 2 to 13 and rows 2 to 12, exactly the edge of the four
            // bars.
            p.drawRect(2, 2, 11, 10);
        },
        [](QPainter& p) {
            p.setPen(kInk);
            p.drawLine(7, 0, 7, 14);
            p.setBrush(kBlue);
            // The two triangles mirror each other by x to 15 - x: 0 pairs with 15 and 5 with 10.
            // The lighter one stands for the reflection.
            p.drawPolygon(QPolygon({QPoint(0, 11), QPoint(5, 3), QPoint(5, 11)}));
            p.setBrush(kLightBlue);
            p.drawPolygon(QPolygon({QPoint(15, 11), QPoint(10, 3), QPoint(10, 11)}));
        },
        [](QPainter& p) {
            p.setPen(kInk);
            p.drawLine(0, 7, 15, 7);
            p.setBrush(kBlue);
            // The same idea top to bottom, by y to 14 - y around the line on row 7: 0 pairs with
            // 14 and 5 with 9.
            p.drawPolygon(QPolygon({QPoint(3, 0), QPoint(12, 5), QPoint(3, 5)}));
            p.setBrush(kLightBlue);
            p.drawPolygon(QPolygon({QPoint(3, 14), QPoint(12, 9), QPoint(3, 9)}));
        },
        [](QPainter& p) {
            picture(p, 4, 4, 12, 11);
            QPainterPath path;
            path.moveTo(9, 2);
            path.cubicTo(5, -1, 1, 2, 2, 6);
            p.setPen(QPen(kGreen, 2));
            p.drawPath(path);
            p.setPen(kGreen);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygon({QPoint(0, 5), QPoint(5, 5), QPoint(2, 9)}));
        },
    };
}

std::vector<Glyph> compileBar()
{
    return {
        [](QPainter& p) {
            p.setPen(QPen(QColor(0x80, 0x50, 0x20), 2));
            p.drawLine(2, 13, 10, 5);
            p.setPen(kYellow);
            p.setBrush(kYellow);
            // One point of the star lies at x = 16, outside the image; the clip in strip keeps it
            // out of the next button.
            p.drawPolygon(QPolygon({QPoint(12, 0), QPoint(13, 3), QPoint(16, 3), QPoint(13, 5), QPoint(14, 8),
                                    QPoint(11, 6), QPoint(9, 8), QPoint(10, 5), QPoint(7, 3), QPoint(11, 3)}));
        },
        [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(QColor(0xFF, 0xFF, 0xD0));
            p.drawRoundedRect(0, 0, 15, 10, 3, 3);
            p.drawPolygon(QPolygon({QPoint(3, 10), QPoint(3, 14), QPoint(7, 10)}));
            // Wipes the outline on row 10 between columns 1 and 6, so that the tail opens into the
            // bubble instead of being cut off by a line.
            p.fillRect(1, 10, 6, 1, QColor(0xFF, 0xFF, 0xD0));
            lines(p, 3, 3, 9, 3);
        },
        [](QPainter& p) {
            box(p, 0, 5, 14, 10, QColor(0xC0, 0x90, 0x50));
            p.fillRect(1, 9, 12, 1, QColor(0x80, 0x50, 0x20));
            p.setPen(QPen(kGreen, 2));
            p.drawLine(6, 3, 9, 6);
            p.drawLine(9, 6, 15, 0);
        },
        [](QPainter& p) {
            p.setPen(kInk);
            p.setBrush(kGreen);
            p.drawPolygon(QPolygon({QPoint(3, 0), QPoint(14, 7), QPoint(3, 14)}));
        },
    };
}

// Glyphs draw as if they were alone at the origin; the loop moves, clips and resets the painter
// around each call.
QImage strip(const std::vector<Glyph>& glyphs)
{
    QImage image(16 * int(glyphs.size()), 15, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is drawn.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        painter.save();
        painter.translate(16 * int(i), 0);
        // Set after the shift, so it covers this image only and cuts off whatever a glyph draws
        // past its 16 x 15 pixels.
        painter.setClipRect(0, 0, 16, 15);
        glyphs[i](painter);
        painter.restore();
    }
    return image;
}

// drawn is the side of the square grid that the shapes are designed on and size the side of the
// result. With 64 and 32 each unit becomes two pixels and the pens widen with it; with 32 and 32
// nothing is scaled.
QImage scaled(const std::function<void(QPainter&)>& draw, int size, int drawn)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(double(size) / drawn, double(size) / drawn);
    draw(painter);
    return image;
}

void programIcon(QPainter& p)
{
    // A presentation board with a play sign.
    p.setPen(kInk);
    p.setBrush(QColor(0x24, 0x54, 0xA0));
    p.drawRect(1, 2, 29, 21);
    p.setBrush(kPaper);
    p.drawRect(3, 4, 25, 17);
    p.setPen(kOrange);
    p.setBrush(kOrange);
    // documentIcon uses this same triangle five units lower, so a change to one should be matched
    // in the other.
    p.drawPolygon(QPolygon({QPoint(12, 7), QPoint(21, 12), QPoint(12, 17)}));
    p.setPen(QPen(kInk, 2));
    p.drawLine(15, 24, 10, 31);
    p.drawLine(16, 24, 21, 31);
}

void documentIcon(QPainter& p)
{
    page(p, 5, 1, 22, 30);
    p.setPen(kOrange);
    p.setBrush(kOrange);
    p.drawPolygon(QPolygon({QPoint(12, 12), QPoint(21, 17), QPoint(12, 22)}));
}

// QImage takes the format from the file suffix and does not create folders, so toolbars, icons and
// bitmaps must already exist under the root. A failure is reported here and returned, leaving the
// caller to carry on.
bool save(const QImage& image, const QString& path)
{
    if (image.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, as that is when Qt picks its platform;
    // the program can then run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Checked after the application object is made, since Qt takes the options it knows out of
    // argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_artwork RESOURCES-FOLDER\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    // The numbers become the file names, so the first strip is written to toolbars/128.png.
    const std::pair<int, std::vector<Glyph>> bars[] = {{128, mainBar()},      {129, toolsBar()},
                                                        {130, pageToolsBar()}, {176, selectionBar()},
                                                        {178, effectsBar()},   {180, compileBar()}};
    // The &= operator does not short-circuit, so each save is still tried after one has failed,
    // and a single run reports all the files that could not be written.
    bool ok = true;
    for (const auto& [id, glyphs] : bars)
        ok &= save(strip(glyphs), root + QStringLiteral("/toolbars/%1.png").arg(id));
    ok &= save(scaled(programIcon, 64, 32), root + QStringLiteral("/icons/korvantis.png"));
    ok &= save(scaled(documentIcon, 64, 32), root + QStringLiteral("/icons/document.png"));
    // Designed at its final size, so it is not scaled. The current-page icon below uses the same
    // shapes with other colours.
    ok &= save(scaled([](QPainter& p) { page(p, 6, 2, 20, 28); lines(p, 9, 10, 13, 6); }, 32, 32),
               root + QStringLiteral("/icons/page.png"));
    ok &= save(scaled([](QPainter& p) { page(p, 6, 2, 20, 28, kLightBlue); lines(p, 9, 10, 13, 6, kBlue); }, 32, 32),
               root + QStringLiteral("/icons/page_current.png"));
    // The splash is read while the frame is built, before it is shown: it
    // is a bitmap file, as inflating a PNG took longer than building the
    // frame.
    const struct {
        int id;
        QImage (*draw)();
        // The suffix ends the file name and thereby also selects the format: 108 goes to
        // bitmaps/108.bmp as a bitmap, the others are PNG files.
        const char* suffix;
    } pictures[] = {{108, artwork::drawSplash, "bmp"},
                    {109, artwork::drawLightBulb, "png"},
                    {184, artwork::drawBanner, "png"},
                    {188, artwork::drawEmblem, "png"}};
    for (const auto& [id, draw, suffix] : pictures)
        ok &= save(draw(), root + QStringLiteral("/bitmaps/%1.%2").arg(id).arg(QLatin1String(suffix)));
    // An id that drawListIcons does not know gives a null image, which cannot be saved and so ends
    // in a failing exit code.
    for (int id : {IDB_OBJECT_KINDS, IDB_OBJECT_COMMANDS, IDB_OBJECT_STATUS})
        ok &= save(artwork::drawListIcons(id), root + QStringLiteral("/bitmaps/%1.png").arg(id));
    // 1 means that at least one file was not written; 2 is kept for wrong usage.
    return ok ? 0 : 1;
}
