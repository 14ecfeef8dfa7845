// The drawing layer on its own: the bytes become a short sequence of
// device-context calls (objects, mapping, clipping, shapes, text, blits)
// with arbitrary 32-bit values, drawn on a small memory context.

#include "FuzzSupport.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace gdi;

// Few calls, few points: each input stays quick, so the fuzzer explores
// values rather than lengths.
constexpr int kMaxCalls = 48;
// Must stay at least as large as the biggest minimum passed to points(), which is 4: at 3 the
// modulus there would be 3 - 4 + 1 = 0, a division by zero.
constexpr int kMaxPoints = 16;

// Values past the end read as zero.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool done() const { return pos >= size; }
    std::uint8_t u8() { return pos < size ? data[pos++] : 0; }
    // Assembles the value low byte first whatever the host's byte order, so bytes 01 02 00 00 give
    // 513. Each byte is widened to unsigned before the shift, because a plain int shifted by 24
    // could run into the sign bit.
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(u8()) << (8 * i);
        return v;
    }
    int i32() { return int(u32()); }
    // Takes the bits as they come, so infinities, NaNs and denormals reach the transform calls
    // too. The memcpy avoids reading an integer through a float pointer, which the aliasing rules
    // forbid.
    float f32()
    {
        const std::uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Braced initialisers are evaluated left to right, so the fields take their values in stream
    // order. Nothing sorts them: right may be less than left, and some callers use the last two as
    // width and height.
    win::Rect rect() { return {i32(), i32(), i32(), i32()}; }
    std::vector<win::Point> points(int minimum)
    {
        // Gives minimum to kMaxPoints points, both included. With a minimum of 4, a byte of 15
        // gives 4 + 15 % 13 = 6. The count holds even when the input runs out; the remaining
        // points are then (0, 0).
        const int count = minimum + u8() % (kMaxPoints - minimum + 1);
        std::vector<win::Point> result;
        for (int i = 0; i < count; ++i)
            result.push_back({i32(), i32()});
        return result;
    }
    // One character repeated 1 to 6 times, taken from the 60 codes 'A' to '|', so the string is
    // never empty and holds no zero byte.
    std::string text() { return std::string(1 + u8() % 6, char('A' + u8() % 60)); }
};

// Owns every tool selected during one input, since the context is handed only raw pointers. A
// replaced tool is kept as well, and the entry point declares this before the contexts so that it
// is destroyed after them.
struct Objects {
    std::vector<std::unique_ptr<Pen>> pens;
    std::vector<std::unique_ptr<Brush>> brushes;
    std::vector<std::unique_ptr<Font>> fonts;
};

void selectPen(DeviceContext& dc, Input& in, Objects& objects)
{
    const unsigned style = in.u32();
    const int width = in.i32();
    const COLORREF color = in.u32() & 0xFFFFFF;
    const std::uint32_t dashes[3] = {in.u32(), in.u32(), in.u32()};
    // The dash count is 1 to 3 and so stays within the array: style 0x80 is 128, and 1 + 128 % 3 =
    // 3. All three dashes are read even for a plain pen, so both branches use the same number of
    // bytes.
    auto pen = (style & 0x80) ? Pen::createExtended(style, width, color, dashes, 1 + int(style % 3))
                              : Pen::create(style & 0xF, width, color);
    if (pen) {
        dc.selectPen(pen.get());
        objects.pens.push_back(std::move(pen));
    }
}

void selectBrush(DeviceContext& dc, Input& in, Objects& objects)
{
    const std::uint8_t kind = in.u8();
    const COLORREF color = in.u32() & 0xFFFFFF;
    std::unique_ptr<Brush> brush;
    if (kind % 3 == 0) {
        brush = Brush::createSolid(color);
    } else if (kind % 3 == 1) {
        brush = Brush::createHatch(in.u8() % 8, color);
    } else {
        // An 8 x 8 pattern with only its diagonal taken from the input, one byte per row. If the
        // bitmap can't be made, no row bytes are read, brush stays null and the current brush is
        // left selected.
        auto pattern = Bitmap::createMonochrome(8, 8);
        for (int y = 0; pattern && y < 8; ++y)
            pattern->image().setPixel(y, y, in.u8() & 1);
        if (pattern)
            brush = Brush::createPattern(*pattern);
    }
    if (brush) {
        dc.selectBrush(brush.get());
        objects.brushes.push_back(std::move(brush));
    }
}

void selectFont(DeviceContext& dc, Input& in, Objects& objects)
{
    LogFont lf;
    lf.lfHeight = in.i32();
    lf.lfWidth = in.i32();
    lf.lfEscapement = in.i32();
    lf.lfWeight = in.i32();
    lf.lfItalic = in.u8();
    lf.lfQuality = in.u8();
    // The input only chooses between two constant names, so the unbounded copy never sees a length
    // that comes from the input.
    std::strcpy(lf.lfFaceName, (in.u8() & 1) ? "Arial" : "Courier New");
    auto font = Font::create(lf);
    if (font) {
        dc.selectFont(font.get());
        objects.fonts.push_back(std::move(font));
    }
}

// The rectangles serve as plain groups of four numbers: right and bottom are passed as width and
// height, not as edges, and can be negative.
void blit(DeviceContext& dc, Input& in, const DeviceContext& src)
{
    const win::Rect d = in.rect();
    const win::Rect s = in.rect();
    const std::uint32_t rop = in.u32();
    if (in.u8() & 1) {
        dc.bitBlt(d.left, d.top, d.right, d.bottom, &src, s.left, s.top, rop);
    } else {
        dc.stretchBlt(d.left, d.top, d.right, d.bottom, &src, s.left, s.top, s.right, s.bottom, rop);
    }
    // Four RGB pixels in two rows of 2 x 3 = 6 bytes, matching the 2, 2, 6 below. This draw
    // follows either kind of blit and mixes the target's origin with the source's extent.
    const std::uint8_t pixels[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
    dc.drawRgbPixels(d.left, d.top, s.right, s.bottom, pixels, 2, 2, 6, in.u8() & 1);
}

// Reads all eight values before choosing, so every shape uses 32 bytes. Changing only the variant
// byte then swaps the shape without shifting the calls that follow.
void shape(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const win::Rect r = in.rect();
    const int a = in.i32();
    const int b = in.i32();
    const int c = in.i32();
    const int d = in.i32();
    switch (op % 9) {
    case 0: dc.rectangle(r.left, r.top, r.right, r.bottom); break;
    case 1: dc.roundRect(r.left, r.top, r.right, r.bottom, a, b); break;
    case 2: dc.ellipse(r.left, r.top, r.right, r.bottom); break;
    case 3: dc.chord(r.left, r.top, r.right, r.bottom, a, b, c, d); break;
    case 4: dc.pie(r.left, r.top, r.right, r.bottom, a, b, c, d); break;
    case 5: dc.arc(r.left, r.top, r.right, r.bottom, a, b, c, d); break;
    case 6: dc.arcTo(r.left, r.top, r.right, r.bottom, a, b, c, d); break;
    case 7: dc.moveTo(r.left, r.top); dc.lineTo(r.right, r.bottom); break;
    default: dc.setPixel(r.left, r.top, RGB(a, b, c)); break;
    }
}

void lines(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const std::vector<win::Point> p = in.points(op % 2 ? 4 : 2);
    const int n = int(p.size());
    switch (op % 5) {
    case 0: dc.polyline(p.data(), n); break;
    // A Bezier run needs a start point plus three per curve, so the count is cut to 3k + 1: 6
    // points become 4, and 2 become 1.
    case 1: dc.polyBezier(p.data(), n - (n - 1) % 3); break;
    case 2: dc.polygon(p.data(), n); break;
    // Here the curves start at the current position, so the count is cut to a multiple of three: 8
    // becomes 6, and 2 becomes 0.
    case 3: dc.polyBezierTo(p.data(), n - n % 3); break;
    default: {
        // The two counts add up to n, so the figures never reach past the points: 5 splits into 2
        // and 3.
        const int counts[2] = {n / 2, n - n / 2};
        dc.polyPolygon(p.data(), counts, 2);
        break;
    }
    }
}

// Bit 3 of op picks the region's form and the low three bits pick the call, so each region call
// meets both forms: 5 fills a rectangular region, 13 an elliptic one. The region is built even for
// calls that don't use it.
void areas(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const win::Rect r = in.rect();
    const Brush* brush = dc.currentBrush();
    auto region = (op & 8) ? Region::createElliptic(r.left, r.top, r.right, r.bottom) : Region::createRect(r);
    switch (op % 8) {
    case 0: dc.fillRect(r, brush); break;
    case 1: dc.frameRect(r, brush); break;
    case 2: dc.invertRect(r); break;
    case 3: dc.drawFocusRect(r); break;
    case 4: dc.patBlt(r.left, r.top, r.right, r.bottom, in.u32()); break;
    case 5: dc.fillRegion(*region, brush); break;
    case 6: dc.frameRegion(*region, brush, in.i32(), in.i32()); break;
    default: dc.invertRegion(*region); break;
    }
}

void text(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const int x = in.i32();
    const int y = in.i32();
    const std::string s = in.text();
    win::Rect r = in.rect();
    // One advance per character, so the array handed to extTextOut matches the string's length.
    // They are read for all three calls; op 4 passes them, while op 1 passes null.
    std::vector<int> dx(s.size());
    for (int& v : dx)
        v = in.i32();
    switch (op % 3) {
    case 0: dc.textOut(x, y, s); break;
    case 1: dc.extTextOut(x, y, in.u32(), &r, s, (op & 4) ? dx.data() : nullptr); break;
    default: dc.drawText(s, &r, in.u32()); break;
    }
}

// The settings persist in the context, so they affect the drawing calls that come later in the
// same input.
void mapping(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const int a = in.i32();
    const int b = in.i32();
    switch (op % 9) {
    case 0: dc.setMapMode(a & 0xF); break;
    case 1: dc.setWindowOrg(a, b); break;
    case 2: dc.setWindowExt(a, b); break;
    case 3: dc.setViewportOrg(a, b); break;
    case 4: dc.setViewportExt(a, b); break;
    case 5: dc.scaleViewportExt(a, b, in.i32(), in.i32()); break;
    case 6: dc.offsetWindowOrg(a, b); break;
    case 7: dc.setWorldTransform({in.f32(), in.f32(), in.f32(), in.f32(), in.f32(), in.f32()}); break;
    default: dc.modifyWorldTransform({in.f32(), in.f32(), in.f32(), in.f32(), in.f32(), in.f32()}, a & 3); break;
    }
}

void clipping(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const win::Rect r = in.rect();
    switch (op % 5) {
    case 0: dc.intersectClipRect(r.left, r.top, r.right, r.bottom); break;
    case 1: dc.excludeClipRect(r.left, r.top, r.right, r.bottom); break;
    case 2: {
        auto region = Region::createRect(r);
        // The combine mode is 1 to 5. A null region goes with any of them, for example when op is
        // 12: 12 % 5 = 2 and bit 3 is set.
        dc.selectClipRegion((op & 8) ? nullptr : region.get(), 1 + in.u8() % 5);
        break;
    }
    case 3: dc.offsetClipRegion(r.left, r.top); break;
    default: {
        win::Rect box;
        dc.clipBox(&box);
        dc.rectVisible(r);
        break;
    }
    }
}

// Masks bring most enumerated modes into a fixed range, even for negative values: a = -1 gives 1 +
// 15 = 16 for setROP2. Alignment, spacing, justification and brush origin take the raw numbers.
void modes(DeviceContext& dc, Input& in, std::uint8_t op)
{
    const int a = in.i32();
    switch (op % 10) {
    case 0: dc.setROP2(1 + (a & 0xF)); break;
    case 1: dc.setBkMode(1 + (a & 1)); break;
    case 2: dc.setTextAlign(unsigned(a)); break;
    case 3: dc.setArcDirection(1 + (a & 1)); break;
    case 4: dc.setPolyFillMode(1 + (a & 1)); break;
    case 5: dc.setTextCharacterExtra(a); break;
    case 6: dc.setTextJustification(a, in.i32()); break;
    case 7: dc.setGraphicsMode(1 + (a & 1)); break;
    case 8: dc.setBrushOrigin(a, in.i32()); break;
    // Saves and restores are not paired: a restore can come first, or name any level.
    default: (a & 1) ? dc.save() : dc.restore(in.i32()); break;
    }
}

// A path is spread over several calls of the main loop, with other handlers drawing between its
// begin and end. No order is enforced, so a path can be ended, filled or used as a clip without
// having been begun.
void paths(DeviceContext& dc, Input& in, std::uint8_t op)
{
    switch (op % 8) {
    case 0: dc.beginPath(); break;
    case 1: dc.endPath(); break;
    case 2: dc.closeFigure(); break;
    case 3: dc.fillPath(); break;
    case 4: dc.strokeAndFillPath(); break;
    case 5: dc.selectClipPath(1 + in.u8() % 5); break;
    case 6: dc.flattenPath(); break;
    default: dc.pathToRegion(); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kvfuzz::init();
    Input in{data, size};
    Objects objects;
    auto source = DeviceContext::createMemory();
    auto sourceBitmap = (in.u8() & 1) ? Bitmap::createMonochrome(5, 3) : Bitmap::createColor(5, 3);
    Bitmap* oldSource = source->selectBitmap(sourceBitmap.get());
    source->setPixel(1, 1, RGB(200, 10, 10));
    auto dc = DeviceContext::createMemory();
    auto bitmap = Bitmap::createColor(24, 16);
    Bitmap* old = dc->selectBitmap(bitmap.get());
    for (int call = 0; call < kMaxCalls && !in.done(); ++call) {
        // Two separate bytes keep the group and the choice within it independent: 18 and 11 give
        // 18 % 12 = 6, a shape, and 11 % 9 = 2, an ellipse. The variant is consumed even by
        // handlers that don't take it.
        const std::uint8_t op = in.u8();
        const std::uint8_t variant = in.u8();
        switch (op % 12) {
        case 0: selectPen(*dc, in, objects); break;
        case 1: selectBrush(*dc, in, objects); break;
        case 2: selectFont(*dc, in, objects); break;
        case 3: mapping(*dc, in, variant); break;
        case 4: clipping(*dc, in, variant); break;
        case 5: modes(*dc, in, variant); break;
        case 6: shape(*dc, in, variant); break;
        case 7: lines(*dc, in, variant); break;
        case 8: areas(*dc, in, variant); break;
        case 9: text(*dc, in, variant); break;
        case 10: blit(*dc, in, *source); break;
        default: paths(*dc, in, variant); break;
        }
    }
    // The bitmaps are declared after their contexts and so are destroyed first. Putting the old
    // ones back keeps a context from still having a destroyed bitmap selected when its own turn
    // comes.
    dc->selectBitmap(old);
    source->selectBitmap(oldSource);
    return 0;
}
