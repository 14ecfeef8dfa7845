// The paragraph layout on stored text: the bytes give the object's
// rectangle, font height, face, alignment and scroll look, the rest is its
// text, laid out and drawn on a small memory context, scrolled and drawn
// again.

#include "FuzzSupport.h"

#include "model/GraphicObject.h"
#include "platform/gdi/DeviceContext.h"

#include <QImage>

#include <cstring>

using namespace model;

namespace {

constexpr const char* kFaces[] = {"Arial", "Times New Roman", "Courier New", "MS Sans Serif"};

std::int32_t i32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return std::int32_t(v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    constexpr std::size_t kHeader = 16 + 4;
    if (size < kHeader)
        return 0;
    CGraphicObject object;
    object.m_nKind = KIND_PARAGRAPH;
    object.m_rect = {i32(data), i32(data + 4), i32(data + 8), i32(data + 12)};
    // Heights of -128 to 127: the em size, the cell height, the default.
    object.m_logFont.lfHeight = std::int8_t(data[16]);
    std::strcpy(object.m_logFont.lfFaceName, kFaces[data[17] % 4]);
    object.m_nStyle = data[18] % 5;
    object.m_nVariant = data[19] & 1;
    object.m_strText.assign(reinterpret_cast<const char*>(data + kHeader), size - kHeader);

    QImage image(64, 48, QImage::Format_RGB32);
    auto dc = gdi::DeviceContext::createOnImage(image);
    object.Draw(dc.get(), 0, 0);
    if (object.m_pParagraph) {
        object.ParagraphScrollHit(object.m_rect.right - 1, object.m_rect.bottom - 20, nullptr);
        object.ParagraphScrollDrag(0, object.m_rect.top + 40, nullptr);
        object.Draw(dc.get(), 0, 0);
    }
    return 0;
}
