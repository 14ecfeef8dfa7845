#pragma once
// The line layout of a text object: where its lines lie in its text and how
// large each is. Measuring is the costly part of drawing a text, so the
// object keeps the layout from one draw to the next while its text, its font
// and its rectangle stay as the layout left them and the context measures
// text as it did.

#include "model/GraphicObject.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "platform/win/WinTypes.h"

#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace model {

struct CGraphicObject::TextLayout {
    struct Line {
        std::size_t offset = 0;
        std::size_t length = 0;
        win::Size extent;
    };

    // The font the object draws with, made once for its LOGFONT.
    LOGFONT font;
    std::unique_ptr<gdi::Font> fontObject;

    // What the lines were measured from and for; nothing before the first
    // measure. Each measure has a number of its own.
    bool measured = false;
    std::uint64_t measure = 0;
    std::string text;
    win::Rect rect; // as the drawing left it
    int charExtra = 0;
    QTransform mapping;
    // The context's extent of no text: the font's height and any pending
    // justification.
    win::Size emptyExtent;

    std::vector<Line> lines;
    int lineHeight = 0;
    int widest = 0;

    // The measure of the context with the layout's font selected.
    static win::Size emptyExtentOf(const gdi::DeviceContext& dc) { return dc.textExtent(std::string_view()); }

    bool fits(const std::string& objectText, const win::Rect& objectRect, const gdi::DeviceContext& dc) const
    {
        return measured && objectRect == rect && objectText == text && dc.textCharacterExtra() == charExtra
            && dc.logicalToDevice() == mapping && emptyExtentOf(dc) == emptyExtent;
    }
};

} // namespace model
