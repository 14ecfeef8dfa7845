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
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

struct CGraphicObject::TextLayout {
    struct Line {
        std::size_t offset = 0;
        std::size_t length = 0;
        win::Size extent;
    };

    // What the layout was made from and for.
    std::string text;
    LOGFONT font;
    win::Rect rect; // as the drawing left it
    int charExtra = 0;
    QTransform mapping;
    // The context's extent of no text: the font's height and any pending
    // justification.
    win::Size emptyExtent;

    std::vector<Line> lines;
    int lineHeight = 0;
    int widest = 0;

    // The measure of the context with the object's font selected.
    static win::Size emptyExtentOf(const gdi::DeviceContext& dc) { return dc.textExtent(std::string_view()); }

    bool fits(const std::string& objectText, const LOGFONT& objectFont, const win::Rect& objectRect,
              const gdi::DeviceContext& dc) const
    {
        static_assert(std::has_unique_object_representations_v<LOGFONT>, "fonts compare by their bytes");
        return objectRect == rect && objectText == text && std::memcmp(&objectFont, &font, sizeof font) == 0
            && dc.textCharacterExtra() == charExtra && dc.logicalToDevice() == mapping
            && emptyExtentOf(dc) == emptyExtent;
    }
};
