/*
 * Loads numbered bitmaps from the program's Qt resources and turns one colour of an image
 * transparent. A missing bitmap gives a null image, which maskedPixmap passes on as a null pixmap.
 */
#include "platform/app/BitmapResource.h"

#include <QString>

namespace app {

QImage loadBitmapResource(int resourceId)
{
    return QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(resourceId));
}

QPixmap maskedPixmap(const QImage& image, COLORREF mask)
{
    if (image.isNull())
        return {};
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
    for (int y = 0; y < argb.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Only red, green and blue are compared; the alpha byte is masked off.
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                row[x] = 0;
        }
    }
    return QPixmap::fromImage(argb);
}

} // namespace app
