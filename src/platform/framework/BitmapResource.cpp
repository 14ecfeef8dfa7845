/*
 * Finds a numbered picture in the Qt resource system and makes one colour of a picture
 * transparent.
 */
#include "platform/framework/BitmapResource.h"

#include <QFile>
#include <QString>

namespace app {

QImage loadBitmapResource(int resourceId)
{
    // The order matters when both files exist: for number 128, ":/bitmaps/128.bmp" is taken before
    // the .png.
    for (const char* suffix : {"bmp", "png"}) {
        const QString path = QStringLiteral(":/bitmaps/%1.%2").arg(resourceId).arg(QLatin1String(suffix));
        if (QFile::exists(path))
            return QImage(path);
    }
    return {};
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
            // Alpha is left out of the comparison, since the key is opaque and a pixel of the
            // picture may not be.
            if ((row[x] & 0xFFFFFF) == (key & 0xFFFFFF))
                row[x] = 0;
        }
    }
    return QPixmap::fromImage(argb);
}

} // namespace app
