#pragma once
// The state of one metafile conversion, shared by the converter's sources,
// and the handlers that convert each record function, grouped by family.

#include "platform/gdi/Font.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/metafile/WmfReader.h"
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace gdi::wmfconv {

// WMF record functions ([MS-WMF] 2.1.1.1) that the converter interprets.
enum WmfFunction : std::uint16_t {
    META_SAVEDC = 0x001E,
    META_REALIZEPALETTE = 0x0035,
    META_CREATEPALETTE = 0x00F7,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETROP2 = 0x0104,
    META_SETPOLYFILLMODE = 0x0106,
    META_SETSTRETCHBLTMODE = 0x0107,
    META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127,
    META_INVERTREGION = 0x012A,
    META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DIBCREATEPATTERNBRUSH = 0x0142,
    META_DELETEOBJECT = 0x01F0,
    META_CREATEPATTERNBRUSH = 0x01F9,
    META_SETBKCOLOR = 0x0201,
    META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D,
    META_SETVIEWPORTEXT = 0x020E,
    META_OFFSETWINDOWORG = 0x020F,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220,
    META_FILLREGION = 0x0228,
    META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410,
    META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416,
    META_ELLIPSE = 0x0418,
    META_FLOODFILL = 0x0419,
    META_RECTANGLE = 0x041B,
    META_SETPIXEL = 0x041F,
    META_FRAMEREGION = 0x0429,
    META_TEXTOUT = 0x0521,
    META_POLYPOLYGON = 0x0538,
    META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C,
    META_PATBLT = 0x061D,
    META_ESCAPE = 0x0626,
    META_CREATEREGION = 0x06FF,
    META_ARC = 0x0817,
    META_PIE = 0x081A,
    META_CHORD = 0x0830,
    META_BITBLT = 0x0922,
    META_DIBBITBLT = 0x0940,
    META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23,
    META_DIBSTRETCHBLT = 0x0B41,
    META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};

// The logical window; the viewport is the frame and never changes.
struct Window {
    double orgX = 0;
    double orgY = 0;
    double extX = 1;
    double extY = 1;
};

enum class SlotKind { Free, Pen, Brush, Font, Palette, Region };

struct Slot {
    SlotKind kind = SlotKind::Free;
    LogFont font;
    std::vector<win::Rect> region;  // logical units
};

// What the text records depend on beside the window; kept with SaveDC.
struct TextState {
    LogFont font;
    int charExtra = 0;
    int justifyExtra = 0;
    int justifyBreaks = 0;
    unsigned textAlign = 0;
};

struct Saved {
    Window window;
    TextState text;
};

// Sizes of records are multiples of four bytes.
inline std::uint32_t padded4(std::uint64_t n)
{
    return std::uint32_t((n + 3) & ~std::uint64_t(3));
}

// Device-unit bounds of one record's points.
using RecordBounds = EmfBounds;

class Converter;

// How one record function is converted. minWords is the record's fixed
// part in parameter words, as [MS-WMF] 2.3 lays it out: a shorter record is
// damaged and skipped, so a handler finds every fixed field in place and
// checks only the counts it reads. Creates have no minimum: each takes its
// slot of the object table whatever its size (WmfConverterObjects.cpp).
struct RecordHandler {
    std::uint16_t function;
    std::uint16_t minWords;
    void (*convert)(Converter& converter, const WmfRecord& rec);
};

// The handlers of each family, one table per source.
std::span<const RecordHandler> stateHandlers();     // WmfConverterState.cpp: modes, colours, window, saving
std::span<const RecordHandler> objectHandlers();    // WmfConverterObjects.cpp: the object table
std::span<const RecordHandler> shapeHandlers();     // WmfConverterShapes.cpp: lines, shapes, fills
std::span<const RecordHandler> textHandlers();      // WmfConverterText.cpp
std::span<const RecordHandler> bitmapHandlers();    // WmfConverterBitmaps.cpp: blits and bits
std::span<const RecordHandler> clippingHandlers();  // WmfConverterClipping.cpp: clipping and regions

// The handler of a record that holds its fixed part; null for records the
// conversion skips.
const RecordHandler* handlerFor(const WmfRecord& rec);

class Converter {
public:
    // The object table never grows beyond what a 16-bit index can name.
    static constexpr std::size_t kMaxSlots = 0x10000;

    Converter(const WmfPicture& wmf, Window window, double viewportWidth, double viewportHeight,
              bool followWindow);

    void play(const WmfRecord& rec);
    EmfRecorder& out() { return m_out; }

    // Logical to reference-device units under the current window.
    double devX(double x) const { return (x - m_window.orgX) * m_vpW / m_window.extX; }
    double devY(double y) const { return (y - m_window.orgY) * m_vpH / m_window.extY; }
    // Adds a logical point to the record's and the picture's bounds.
    void touch(RecordBounds& bounds, double x, double y);

    // WmfConverter.cpp: records of one value or one pair, and the window.
    void writeValue(std::uint32_t type, std::uint32_t value);
    void writePair(std::uint32_t type, std::int32_t a, std::int32_t b);
    void writeWindowOrg();
    void writeWindowExt();

    // WmfConverterObjects.cpp: the object table.
    const Slot* slotOf(std::size_t index, SlotKind kind) const;
    void select(std::size_t slot);

    // WmfConverterBitmaps.cpp: a pattern brush from the packed DIB of a
    // record; false when the bitmap is unusable.
    bool writeDibBrush(const WmfRecord& rec, std::uint32_t handle);

    // WmfConverterClipping.cpp: regions, kept in logical units.
    static std::vector<win::Rect> parseRegion(const WmfRecord& rec);
    void selectClip(const Slot* region);
    void writeRegionData(const std::vector<win::Rect>& logical);
    std::uint32_t regionDataSize(const std::vector<win::Rect>& logical) const;

    const WmfPicture& m_wmf;
    EmfRecorder m_out;
    Window m_window;
    double m_vpW;
    double m_vpH;
    // False while the bounds of a picture without a window are gathered:
    // then coordinates stay logical.
    bool m_followWindow;
    std::vector<Slot> m_slots;
    std::vector<Saved> m_saved;
    TextState m_text;
    double m_curX = 0;
    double m_curY = 0;
};

} // namespace gdi::wmfconv
