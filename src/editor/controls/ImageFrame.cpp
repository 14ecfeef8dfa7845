/*
 * Paints one image of a graphic object stretched inside a one-pixel black frame. SetSource stores
 * only the pointer and the slot, and each paint asks DrawnSlot again which image exists, so the
 * object must stay alive until SetSource replaces it.
 */
#include "editor/controls/ImageFrame.h"

#include "imaging/ImageLib.h"
#include "model/GraphicObject.h"
#include "platform/framework/WidgetDc.h"
#include "platform/gdi/DeviceContext.h"

using namespace model;

namespace editor {

namespace {
constexpr int kNoImage = -2;
}

ImageFrame::ImageFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
}

void ImageFrame::SetSource(const CGraphicObject* object, int slot)
{
    m_pObject = object;
    m_nSlot = slot;
    update();
}

int ImageFrame::DrawnSlot() const
{
    if (!m_pObject)
        return kNoImage;
    int slot = m_nSlot;
    if (slot == kShownImage)
        slot = m_pObject->m_nStyle == 1 && m_pObject->HasImage(1) ? 1 : 0;
    // A kShownImage request that fell back to 0 is checked here too, so an object without images
    // gives kNoImage.
    return m_pObject->HasImage(slot) ? slot : kNoImage;
}

void ImageFrame::paintEvent(QPaintEvent*)
{
    WidgetDc painter(*this);
    gdi::DeviceContext& dc = painter.dc();
    const int w = width();
    const int h = height();
    // The image loses one pixel per side to the frame: a 100 x 50 widget draws 98 x 48.
    if (const int slot = DrawnSlot(); slot != kNoImage && w > 2 && h > 2) {
        const win::Size size = m_pObject->m_imageSize[std::size_t(slot)];
        ImgStretchDraw(&dc, m_pObject->m_pImage[std::size_t(slot)].data(), std::uint32_t(size.cx),
                       std::uint32_t(size.cy), 1, 1, w - 2, h - 2);
    }
    auto black = gdi::stockBrush(gdi::BLACK_BRUSH);
    dc.frameRect({0, 0, w, h}, black);
}

} // namespace editor
