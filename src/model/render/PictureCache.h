#pragma once
// The device form of an object's pictures: each image slot converted once
// to the surface's pixel form and kept while the object's images stay as
// they were (its image revision), so that a page repaint copies pixels
// instead of converting them again.

#include "model/GraphicObject.h"

#include <QImage>

#include <array>
#include <cstdint>

namespace model {

struct CGraphicObject::PictureCache {
    struct Entry {
        std::uint64_t revision = 0;
        const std::uint8_t* source = nullptr;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        QImage form;
    };
    std::array<Entry, kImageCount> entries;

    // The slot's picture in Format_RGB32, made now when the images changed
    // since; null when it cannot be made (the caller draws the RGB form).
    const QImage& formOf(int slot, std::uint64_t revision, const std::uint8_t* pixels, std::uint32_t width,
                         std::uint32_t height)
    {
        Entry& e = entries[std::size_t(slot)];
        if (e.revision != revision || e.source != pixels || e.width != width || e.height != height) {
            e = Entry{revision, pixels, width, height, {}};
            if (width <= INT32_MAX / 3 && height <= INT32_MAX)
                e.form = QImage(pixels, int(width), int(height), int(width) * 3, QImage::Format_RGB888)
                             .convertToFormat(QImage::Format_RGB32);
        }
        return e.form;
    }
};

} // namespace model
