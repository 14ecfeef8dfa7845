#include "ObjectLinesTestSupport.h"

#include "editor/controls/ListIcons.h"
#include "editor/resources/BitmapIds.h"

#include <QImage>
#include <QPainter>

using namespace editor;

namespace objectlines {

namespace {

constexpr QSize kLine{300, 17};

// Which image of the strip, drawn over the line's background, gives the
// pixels at `x`.
int imageAt(const QImage& drawn, const IconStrip& strip, int x, const QColor& background)
{
    const int y = (kLine.height() - strip.imageHeight) / 2;
    const QImage shown = drawn.copy(x, y, strip.imageWidth, strip.imageHeight);
    for (int i = 0; i < strip.count(); ++i) {
        QImage image(strip.imageWidth, strip.imageHeight, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, strip.strip, i * strip.imageWidth, 0, strip.imageWidth, strip.imageHeight);
        painter.end();
        if (image == shown)
            return i;
    }
    return -1;
}

} // namespace

Icons drawnIcons(const CObjectIconListBox& list, int line)
{
    QImage drawn(kLine, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    {
        QPainter painter(&drawn);
        list.DrawItem(painter, QRect(QPoint(0, 0), kLine), line, false);
    }
    const QColor background = list.palette().color(QPalette::Base);
    const IconStrip kinds = listIconStrip(IDB_OBJECT_KINDS);
    const IconStrip commands = listIconStrip(IDB_OBJECT_COMMANDS);
    const IconStrip status = listIconStrip(IDB_OBJECT_STATUS);
    const int w = kinds.imageWidth;
    return {imageAt(drawn, kinds, 0, background), imageAt(drawn, commands, w + 1, background),
            imageAt(drawn, status, 2 * w + 2, background)};
}

} // namespace objectlines
