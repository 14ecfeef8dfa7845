/*
 * Paints rows of small pictures, each strip in one image, and returns the strip that belongs to a
 * bitmap id. drawListIcons picks an image count and a paint function; makeStrip calls that
 * function once per index with the origin moved to that image's corner. The paint functions switch
 * on the index, so an enum value is also the position of its picture, and an index they do not
 * know leaves its image transparent. Transparency comes from a key colour that fills the strip
 * first and is swapped out at the end by exact comparison, so shapes must be drawn without blended
 * edges.
 */
#include "listicons.h"

#include "editor/resources/BitmapIds.h"
#include "model/ObjectKinds.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <functional>

using editor::IDB_OBJECT_COMMANDS;
using editor::IDB_OBJECT_KINDS;
using editor::IDB_OBJECT_STATUS;

namespace artwork {

namespace {

// Nothing clips a picture to its image, so shapes must keep to coordinates 0 to 12 or they spill
// into the neighbour.
constexpr int kImage = 13;
// Reserved as the background: ink of exactly this colour would turn transparent too.
const QColor kKey(255, 0, 255);
const QColor kInk(0, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kRed(192, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kGrey(128, 128, 128);

using Painter = std::function<void(QPainter&, int index)>;

// Drawn into an image, so that any thread can make it; magenta becomes
// transparent.
QImage makeStrip(int count, const Painter& paint)
{
    QImage strip(kImage * count, kImage, QImage::Format_ARGB32_Premultiplied);
    strip.fill(kKey);
    {
        // The inner block ends the painter before the pixels are rewritten through scanLine below.
        QPainter p(&strip);
        for (int i = 0; i < count; ++i) {
            // Saving and restoring undoes the shift as well as pen, brush and font, so each
            // picture starts from the same state. Image 2, for example, has its origin at x = 26.
            p.save();
            p.translate(i * kImage, 0);
            paint(p, i);
            p.restore();
        }
    }
    // The key is opaque, so its premultiplied pixel equals its plain value and can be compared
    // directly.
    const QRgb key = kKey.rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(strip.scanLine(y));
        std::replace(row, row + strip.width(), key, QRgb(0));
    }
    return strip;
}

// With a one-pixel pen, drawRect covers one column and one row more than the rectangle's size:
// QRect(1, 2, 10, 8) inks columns 1 to 11 and rows 2 to 10. fillRect covers the exact size.
void frame(QPainter& p, const QRect& r, const QColor& pen, const QColor& fill)
{
    p.setPen(pen);
    p.setBrush(fill);
    p.drawRect(r);
}

void letter(QPainter& p, const QString& text, const QColor& colour)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    // Smoothed glyph edges would mix the ink with the magenta, and such pixels would escape the
    // exact comparison in makeStrip.
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kImage, kImage), Qt::AlignCenter, text);
}

// x is the leftmost column whichever way the head points; it spans x to x + 5 and rows 2 to 10.
void arrowHead(QPainter& p, bool right, int x, const QColor& colour)
{
    QPolygon head;
    if (right)
        head << QPoint(x, 2) << QPoint(x + 5, 6) << QPoint(x, 10);
    else
        head << QPoint(x + 5, 2) << QPoint(x, 6) << QPoint(x + 5, 10);
    p.setPen(colour);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void paintKind(QPainter& p, int kind)
{
    switch (kind) {
    case KIND_TEXT:
        letter(p, QStringLiteral("T"), kInk);
        break;
    case KIND_RECTANGLE:
        frame(p, QRect(1, 2, 10, 8), kInk, kRed);
        break;
    case KIND_BITMAP:
        frame(p, QRect(1, 1, 10, 10), kInk, QColor(160, 200, 255));
        p.setPen(kGreen);
        p.setBrush(kGreen);
        p.drawPolygon(QPolygon({QPoint(2, 10), QPoint(5, 5), QPoint(8, 10)}));
        break;
    case KIND_HOTSPOT:
        p.setPen(QPen(kNavy, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(1, 1, 10, 10));
        p.fillRect(QRect(5, 5, 3, 3), kNavy);
        break;
    // Both buttons share the raised face; only the mark on it differs, a green block or a dark
    // bar.
    case KIND_BITMAPBUTTON:
    case KIND_TEXTBUTTON:
        frame(p, QRect(0, 3, 12, 7), kGrey, QColor(212, 208, 200));
        p.setPen(Qt::white);
        p.drawLine(1, 4, 11, 4);
        if (kind == KIND_BITMAPBUTTON)
            p.fillRect(QRect(4, 5, 5, 4), kGreen);
        else
            p.fillRect(QRect(3, 6, 7, 2), kInk);
        break;
    case KIND_LINE:
        p.setPen(QPen(kInk, 1));
        p.drawLine(1, 11, 11, 1);
        break;
    case KIND_CIRCLE:
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawEllipse(QRect(1, 1, 10, 10));
        break;
    case KIND_GROUP:
        frame(p, QRect(0, 0, 7, 7), kInk, Qt::white);
        frame(p, QRect(5, 5, 7, 7), kInk, QColor(255, 255, 160));
        break;
    case KIND_VIDEO:
        frame(p, QRect(0, 2, 12, 8), kInk, kInk);
        // Holes at x = 1, 4, 7 and 10, along both edges of the film.
        for (int x = 1; x < 12; x += 3) {
            p.fillRect(QRect(x, 3, 1, 1), Qt::white);
            p.fillRect(QRect(x, 8, 1, 1), Qt::white);
        }
        break;
    case KIND_POLYGON:
        p.setPen(kInk);
        p.setBrush(kRed);
        p.drawPolygon(QPolygon({QPoint(1, 11), QPoint(6, 1), QPoint(11, 7), QPoint(7, 11)}));
        break;
    case KIND_METAFILE:
        frame(p, QRect(2, 0, 8, 12), kInk, Qt::white);
        p.setPen(kNavy);
        p.drawEllipse(QRect(3, 3, 5, 5));
        break;
    case KIND_PARAGRAPH:
        // Lines at y = 2, 5, 8 and 11; only the last fails y < 10 and is 7 wide, like the short
        // end of a paragraph.
        for (int y = 2; y < 12; y += 3)
            p.fillRect(QRect(1, y, y < 10 ? 11 : 7, 1), kInk);
        break;
    default:
        break;
    }
}

void paintCommand(QPainter& p, int command)
{
    switch (command) {
    case CMD_RUNPROGRAM:
        frame(p, QRect(0, 1, 12, 10), kInk, Qt::white);
        p.fillRect(QRect(1, 2, 11, 2), kNavy);
        break;
    case CMD_EXPLOREDISK:
        frame(p, QRect(0, 3, 12, 8), QColor(128, 96, 0), QColor(255, 220, 96));
        // Painted after the frame, so it covers part of the outline on row 3 and the tab opens
        // into the folder.
        p.fillRect(QRect(1, 2, 4, 2), QColor(255, 220, 96));
        break;
    case CMD_BROWSEWEB:
        p.setPen(kNavy);
        p.setBrush(QColor(160, 200, 255));
        p.drawEllipse(QRect(0, 0, 12, 12));
        p.drawLine(0, 6, 12, 6);
        p.drawLine(6, 0, 6, 12);
        break;
    case CMD_SENDEMAIL:
        frame(p, QRect(0, 2, 12, 8), kInk, Qt::white);
        p.drawLine(0, 2, 6, 7);
        p.drawLine(6, 7, 12, 2);
        break;
    case CMD_RUNPROJECT:
        arrowHead(p, true, 3, kGreen);
        break;
    case CMD_EXIT:
        p.setPen(QPen(kRed, 2));
        p.drawLine(2, 2, 10, 10);
        p.drawLine(10, 2, 2, 10);
        break;
    case CMD_FIRSTPAGE:
        // The bar takes columns 1 and 2 and the head columns 4 to 9, leaving one clear column
        // between them.
        p.fillRect(QRect(1, 2, 2, 9), kNavy);
        arrowHead(p, false, 4, kNavy);
        break;
    case CMD_LASTPAGE:
        arrowHead(p, true, 3, kNavy);
        p.fillRect(QRect(9, 2, 2, 9), kNavy);
        break;
    case CMD_NEXTPAGE:
        arrowHead(p, true, 4, kNavy);
        break;
    case CMD_PREVPAGE:
        arrowHead(p, false, 3, kNavy);
        break;
    case CMD_GOTOPAGE:
        frame(p, QRect(1, 0, 9, 12), kInk, Qt::white);
        arrowHead(p, true, 4, kNavy);
        break;
    case CMD_MINIMIZE:
        p.fillRect(QRect(2, 9, 8, 2), kInk);
        break;
    default:
        break;
    }
}

void paintStatus(QPainter& p, int status)
{
    // Status 0 has no case, so the first image of its strip stays fully transparent.
    switch (status) {
    case 1:
        p.setPen(kGrey);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRect(1, 3, 10, 6));
        p.setPen(QPen(kRed, 1));
        p.drawLine(1, 11, 11, 1);
        break;
    case 2:
        p.setPen(kInk);
        p.setBrush(kInk);
        p.drawEllipse(QRect(1, 8, 4, 3));
        p.drawEllipse(QRect(7, 7, 4, 3));
        p.drawLine(4, 9, 4, 1);
        p.drawLine(10, 8, 10, 0);
        p.drawLine(4, 1, 10, 0);
        break;
    case 3:
        p.setPen(kGrey);
        p.drawLine(4, 0, 4, 6);
        p.drawLine(4, 6, 11, 6);
        break;
    default:
        break;
    }
}

} // namespace

// Each count must exceed the highest value its paint function handles, or that picture is never
// drawn. The 13 command images, for example, cover indexes 0 to 12 and make a strip 169 pixels
// wide.
QImage drawListIcons(int bitmapId)
{
    switch (bitmapId) {
    case IDB_OBJECT_KINDS:
        return makeStrip(16, paintKind);
    case IDB_OBJECT_COMMANDS:
        return makeStrip(13, paintCommand);
    case IDB_OBJECT_STATUS:
        return makeStrip(4, paintStatus);
    default:
        return {};
    }
}

} // namespace artwork
