#pragma once
// One load through a reader of the image library, as the reader tests look
// at it: the handed-over bytes, the out-parameters and the last error.

#include "RgbTestSupport.h"

#include <QString>

#include <string>

namespace kvtest {

struct ReaderLoad {
    Bytes pixels;
    // Not 0, so a test sees that the reader set them.
    std::uint32_t width = 77;
    std::uint32_t height = 77;
    std::int32_t code = -1;
};

template <typename Loader>
ReaderLoad loadWith(Loader loader, const QString& path)
{
    ReaderLoad result;
    const std::string name = path.toStdString();
    result.pixels = takeBlock(loader(name.c_str(), &result.width, &result.height));
    result.code = ImgLastError;
    return result;
}

} // namespace kvtest
