#include "ObjectLinesTestSupport.h"

#include "editor/controls/ListIcons.h"
#include "editor/resources/BitmapIds.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace editor;

namespace objectlines {

namespace {

constexpr QSize kLine{300, 17};

// Which image of the strip, drawn over the line's background, gives the
// pixels at `x`, compared in the image's columns [from, to) only.
int imageAt(const QImage& drawn, const IconStrip& strip, int x, const QColor& background, int from, int to)
{
    if (x < 0)
        return -1;
    const int y = (kLine.height() - strip.imageHeight) / 2;
    const QImage shown = drawn.copy(x + from, y, to - from, strip.imageHeight);
    for (int i = 0; i < strip.count(); ++i) {
        QImage image(strip.imageWidth, strip.imageHeight, QImage::Format_RGB32);
        image.fill(background);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, strip.strip, i * strip.imageWidth, 0, strip.imageWidth, strip.imageHeight);
        painter.end();
        if (image.copy(from, 0, to - from, strip.imageHeight) == shown)
            return i;
    }
    return -1;
}

int imageAt(const QImage& drawn, const IconStrip& strip, int x, const QColor& background)
{
    return imageAt(drawn, strip, x, background, 0, strip.imageWidth);
}

} // namespace

QImage drawnLine(const CObjectIconListBox& list, int line)
{
    QImage drawn(kLine, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    list.DrawItem(painter, QRect(QPoint(0, 0), kLine), line, false);
    return drawn;
}

Icons drawnIcons(const CObjectIconListBox& list, int line, int indent)
{
    const QImage drawn = drawnLine(list, line);
    const QColor background = list.palette().color(QPalette::Base);
    const IconStrip kinds = listIconStrip(IDB_OBJECT_KINDS);
    const IconStrip commands = listIconStrip(IDB_OBJECT_COMMANDS);
    const IconStrip status = listIconStrip(IDB_OBJECT_STATUS);
    const int w = kinds.imageWidth;
    const int step = CObjectIconListBox::kIndentStep;
    const int left = step * indent;
    // The indent sign is wider than the step: the kind icon covers its right
    // columns, and they show through the kind icon's transparent ones.
    const int overlap = indent > 0 ? std::max(0, status.imageWidth - step) : 0;
    return {imageAt(drawn, kinds, left, background, overlap, w), imageAt(drawn, commands, left + w + 1, background),
            imageAt(drawn, status, left + 2 * w + 2, background),
            imageAt(drawn, status, left - step, background, 0, std::min(step, status.imageWidth))};
}

} // namespace objectlines
