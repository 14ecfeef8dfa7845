/*
 * Supplies the list icons: strips loaded from bitmap resources and page icons painted on the spot.
 * Failure gives an empty result that the caller can test with isNull().
 */
#include "editor/controls/ListIcons.h"

#include "editor/controls/Artwork.h"
#include "editor/resources/ResourceIds.h"

#include <QPainter>
#include <QPolygon>

namespace editor {

namespace {

constexpr int kImage = 13;
const QColor kNavy(0, 0, 128);
const QColor kRed(192, 0, 0);
const QColor kGrey(128, 128, 128);

void paintPage(QPainter& p, bool current)
{
    const QColor paper = current ? QColor(255, 255, 200) : Qt::white;
    QPolygon sheet({QPoint(6, 2), QPoint(20, 2), QPoint(26, 8), QPoint(26, 29), QPoint(6, 29)});
    p.setPen(current ? kNavy : kGrey);
    p.setBrush(paper);
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygon({QPoint(20, 2), QPoint(20, 8), QPoint(26, 8)}));
    // Five text lines, at y 12, 15, 18, 21 and 24, from x 9 to 22 inside the sheet.
    for (int y = 12; y < 27; y += 3)
        p.fillRect(QRect(9, y, 14, 1), current ? kNavy : kGrey);
    if (current) {
        p.setPen(kRed);
        p.setBrush(kRed);
        p.drawPolygon(QPolygon({QPoint(0, 10), QPoint(5, 15), QPoint(0, 20)}));
    }
}

} // namespace

IconStrip listIconStrip(int bitmapId)
{
    const QImage strip = loadBitmapResource(bitmapId);
    if (strip.isNull())
        return {};
    // count() divides by this width, so a strip 208 pixels wide holds 16 images.
    return {QPixmap::fromImage(strip), kImage, kImage};
}

QPixmap pageIcon(int iconId)
{
    if (iconId != editor::IDI_PAGE && iconId != editor::IDI_CURRENT_PAGE)
        return {};
    QPixmap icon(32, 32);
    // A new pixmap has undefined content, so it is cleared before the page is painted over part of
    // it.
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    paintPage(p, iconId == editor::IDI_CURRENT_PAGE);
    return icon;
}

} // namespace editor
