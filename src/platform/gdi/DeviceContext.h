#pragma once
// Device contexts: everything the system draws goes through one, with the
// platform's rules, into a QImage of Format_RGB32 that can always be read
// back.
//
// Drawing into a picture of your own:
//     QImage image(64, 32, QImage::Format_RGB32);
//     auto dc = gdi::DeviceContext::createOnImage(image);   // draws into `image`
// or, the platform's way, a memory context with a bitmap selected:
//     auto dc = gdi::DeviceContext::createMemory();          // like the screen
//     auto bitmap = gdi::Bitmap::createColor(64, 32);
//     gdi::Bitmap* old = dc->selectBitmap(bitmap.get());
//     auto pen = gdi::Pen::create(gdi::PS_SOLID, 1, RGB(255, 0, 0));
//     gdi::Pen* oldPen = dc->selectPen(pen.get());
//     dc->moveTo(0, 0);
//     dc->lineTo(10, 0);                                      // x = 0..9
//     dc->selectPen(oldPen);
//     COLORREF c = dc->getPixel(3, 0);                        // or dc->image()
//     dc->selectBitmap(old);
//
// Pixel rules: lines and shapes are never antialiased; fills cover
// [left, right) x [top, bottom); lineTo leaves out its end point; ellipses
// stay inside their rectangle; polygons fill ALTERNATE unless told. Text is
// drawn by Qt, antialiased unless the font asks for NONANTIALIASED_QUALITY.
// Coordinates are logical units mapped to device pixels by the world
// transform, the window and viewport origins and extents and the map mode.
// Text is the ANSI (Windows-1252) bytes the model stores, or a QString.
// Metafile recording and playing live above this layer and use only these
// calls.

#include "platform/gdi/Dib.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/WinTypes.h"

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <QStringView>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace gdi {

class Bitmap;
class Brush;
class Object;
class Palette;
class Pen;
class Region;

// The world transform of advanced graphics mode, as the enhanced metafile
// stores it: x' = x * m11 + y * m21 + dx, y' = x * m12 + y * m22 + dy.
struct XForm {
    float m11 = 1;
    float m12 = 0;
    float m21 = 0;
    float m22 = 1;
    float dx = 0;
    float dy = 0;
    friend bool operator==(const XForm&, const XForm&) = default;
};

// Pen, brush, font, palette and bitmap stock objects (GetStockObject); owned
// by the layer, never deleted. Null for an index of another kind.
Pen* stockPen(int index);
Brush* stockBrush(int index);
Font* stockFont(int index);
Object* stockObject(int index);

class DeviceContext {
public:
    enum class Kind { Memory, Screen, Printer };

    // A memory context compatible with `compatible` (null: the screen). It
    // starts with a 1 x 1 monochrome bitmap selected, as on the platform.
    static std::unique_ptr<DeviceContext> createMemory(const DeviceContext* compatible = nullptr);
    // A context drawing straight into `image`, which must outlive it (a
    // window's back buffer, a test target). The image is converted to
    // Format_RGB32 first when it has another format.
    static std::unique_ptr<DeviceContext> createOnImage(QImage& image, Kind kind = Kind::Screen);
    // The screen (GetDC of no window): a 32-bit true-colour device whose
    // pixels are not kept; it serves as the reference for compatible objects.
    static std::unique_ptr<DeviceContext> createScreen();
    // Printing: drawing goes into a white page picture of width x height
    // pixels at `dpi`, which the caller sends to the printer afterwards.
    static std::unique_ptr<DeviceContext> createPrinter(int width, int height, int dpi);

    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Kind kind() const { return m_kind; }
    bool isPrinting() const { return m_kind == Kind::Printer; }
    // The surface drawn into: the selected bitmap's picture, or the image
    // the context was made on. Monochrome surfaces hold only black and white.
    QImage& image();
    const QImage& image() const;
    bool isMonochrome() const;
    int deviceCaps(int index) const;

    // Selection. Each returns the previous object of its kind; a null
    // argument changes nothing and returns null. selectBitmap (memory
    // contexts only) returns null when the bitmap is selected elsewhere.
    Pen* selectPen(Pen* pen);
    Brush* selectBrush(Brush* brush);
    Font* selectFont(Font* font);
    Bitmap* selectBitmap(Bitmap* bitmap);
    Palette* selectPalette(Palette* palette, bool forceBackground = false);
    // No colour changes on a true-colour device: always 0 entries mapped.
    int realizePalette() { return 0; }
    // The generic form, for metafile players. Regions become the clip region
    // (the result is then null).
    Object* selectObject(Object* object);
    Pen* currentPen() const { return m_state.pen; }
    Brush* currentBrush() const { return m_state.brush; }
    Font* currentFont() const { return m_state.font; }
    Bitmap* currentBitmap() const { return m_bitmap; }
    Palette* currentPalette() const { return m_state.palette; }

    // Colours and modes; each setter returns the previous value.
    COLORREF setTextColor(COLORREF color);
    COLORREF textColor() const { return m_state.textColor; }
    COLORREF setBkColor(COLORREF color);
    COLORREF bkColor() const { return m_state.bkColor; }
    int setBkMode(int mode);
    int bkMode() const { return m_state.bkMode; }
    unsigned setTextAlign(unsigned align);
    unsigned textAlign() const { return m_state.textAlign; }
    int setROP2(int rop);
    int rop2() const { return m_state.rop2; }
    int setPolyFillMode(int mode);
    int polyFillMode() const { return m_state.polyFillMode; }
    int setStretchBltMode(int mode);
    int stretchBltMode() const { return m_state.stretchMode; }
    int setTextCharacterExtra(int extra);
    int textCharacterExtra() const { return m_state.charExtra; }
    // Extra pixels spread over the break characters (spaces) of the next text output.
    bool setTextJustification(int extra, int breakCount);
    int textJustificationExtra() const { return m_state.justifyExtra; }
    int textJustificationBreaks() const { return m_state.justifyBreaks; }
    int setArcDirection(int direction);
    int arcDirection() const { return m_state.arcDirection; }
    win::Point setBrushOrigin(int x, int y);
    win::Point brushOrigin() const { return m_state.brushOrigin; }
    int setGraphicsMode(int mode);
    int graphicsMode() const { return m_state.graphicsMode; }
    float setMiterLimit(float limit);

    // Coordinate mapping. The setters return the previous value, as the
    // platform's out-parameters do. Extents apply only in MM_ISOTROPIC and
    // MM_ANISOTROPIC; MM_ISOTROPIC shrinks the viewport extent so that both
    // axes keep one scale.
    int setMapMode(int mode);
    int mapMode() const { return m_state.mapMode; }
    win::Point setWindowOrg(int x, int y);
    win::Point windowOrg() const { return m_state.windowOrg; }
    win::Point offsetWindowOrg(int dx, int dy);
    win::Size setWindowExt(int cx, int cy);
    win::Size windowExt() const { return m_state.windowExt; }
    win::Size scaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    win::Point setViewportOrg(int x, int y);
    win::Point viewportOrg() const { return m_state.viewportOrg; }
    win::Point offsetViewportOrg(int dx, int dy);
    win::Size setViewportExt(int cx, int cy);
    win::Size viewportExt() const { return m_state.viewportExt; }
    win::Size scaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    // World transform (GM_ADVANCED on the platform; accepted in either mode here).
    bool setWorldTransform(const XForm& xform);
    XForm worldTransform() const { return m_state.world; }
    bool modifyWorldTransform(const XForm& xform, int mode);
    void lpToDp(win::Point* points, int count) const;
    void dpToLp(win::Point* points, int count) const;
    // Logical to device, rounded to whole pixels.
    QTransform logicalToDevice() const;

    // Clipping, kept in device pixels. The clip box is returned in logical
    // units. Each returns the kind of the new clip (NULLREGION,
    // SIMPLEREGION, COMPLEXREGION) or REGION_ERROR.
    int clipBox(win::Rect* rect) const;
    int intersectClipRect(int left, int top, int right, int bottom);
    int excludeClipRect(int left, int top, int right, int bottom);
    // Region in device pixels; null with RGN_COPY removes the clip.
    int selectClipRegion(const Region* region, int mode = RGN_COPY);
    int offsetClipRegion(int dx, int dy);
    // Copies the clip into `region`: 1 when there is one, 0 when none, -1 on error.
    int getClipRegion(Region& region) const;
    bool ptVisible(int x, int y) const;
    // The clip in device pixels, or null when there is none.
    const QRegion* deviceClip() const { return m_state.hasClip ? &m_state.clip : nullptr; }
    bool rectVisible(const win::Rect& rect) const;

    // Saving and restoring of the whole state (selections, colours, modes,
    // mapping, clip, current position). save returns the new level;
    // restore takes a level or a negative count back from the top.
    int save();
    bool restore(int level);

    // Lines.
    win::Point moveTo(int x, int y);
    win::Point currentPosition() const { return m_state.position; }
    bool lineTo(int x, int y);
    bool polyline(const win::Point* points, int count);
    bool polylineTo(const win::Point* points, int count);
    bool polyPolyline(const win::Point* points, const int* counts, int polylineCount);
    // Cubic Bézier curves: 1 + 3n points (polyBezierTo: 3n from the current position).
    bool polyBezier(const win::Point* points, int count);
    bool polyBezierTo(const win::Point* points, int count);
    bool arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool arcTo(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

    // Shapes: outlined with the pen, filled with the brush.
    bool polygon(const win::Point* points, int count);
    bool polyPolygon(const win::Point* points, const int* counts, int polygonCount);
    bool rectangle(int left, int top, int right, int bottom);
    bool roundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool ellipse(int left, int top, int right, int bottom);
    bool chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);

    // Rectangles without the pen. fillRect ignores the raster operation, as
    // on the platform; drawFocusRect inverts a dotted frame, so drawing it
    // twice restores the pixels.
    bool fillRect(const win::Rect& rect, const Brush* brush);
    bool fillSolidRect(const win::Rect& rect, COLORREF color);
    bool frameRect(const win::Rect& rect, const Brush* brush);
    bool invertRect(const win::Rect& rect);
    bool drawFocusRect(const win::Rect& rect);

    // Regions (device pixels) and pixels.
    bool fillRegion(const Region& region, const Brush* brush);
    bool paintRegion(const Region& region);
    bool frameRegion(const Region& region, const Brush* brush, int width, int height);
    bool invertRegion(const Region& region);
    // setPixel returns the colour set, or CLR_INVALID outside the clip.
    COLORREF setPixel(int x, int y, COLORREF color);
    // CLR_INVALID outside the surface.
    COLORREF getPixel(int x, int y) const;

    // Paths. Between beginPath and endPath the line and shape calls record
    // their outlines instead of drawing.
    bool beginPath();
    bool endPath();
    bool abortPath();
    bool closeFigure();
    bool fillPath();
    bool strokePath();
    bool strokeAndFillPath();
    bool flattenPath();
    bool selectClipPath(int mode);
    std::unique_ptr<Region> pathToRegion();

    // Text. The reference point and the current position follow the text
    // alignment; OPAQUE mode fills the text's cell box with the background
    // colour first.
    bool textOut(int x, int y, std::string_view text);
    bool textOut(int x, int y, QStringView text);
    // options ETO_OPAQUE / ETO_CLIPPED with `rect`; dx (when given) holds
    // one advance per character, in logical units.
    bool extTextOut(int x, int y, unsigned options, const win::Rect* rect, std::string_view text,
                    const int* dx = nullptr);
    bool extTextOut(int x, int y, unsigned options, const win::Rect* rect, QStringView text,
                    const int* dx = nullptr);
    win::Size textExtent(std::string_view text) const;
    win::Size textExtent(QStringView text) const;
    TextMetrics textMetrics() const;
    // The platform's DrawText with the DT_* flags: alignment, DT_VCENTER and
    // DT_BOTTOM for single lines, DT_WORDBREAK, DT_EXPANDTABS, prefix
    // processing ('&' underlines the next character, "&&" draws one '&')
    // unless DT_NOPREFIX, clipping to the rectangle unless DT_NOCLIP, and
    // DT_CALCRECT (measure only: the rectangle takes the text's size).
    // Returns the height of the text.
    int drawText(std::string_view text, win::Rect* rect, unsigned format);
    int drawText(QStringView text, win::Rect* rect, unsigned format);

    // Block transfers with ternary raster operations. Between a colour and
    // a monochrome context colours convert as on the platform: colour to
    // monochrome gives 1 (white) where the source equals the source
    // context's background colour; monochrome to colour gives the target's
    // text colour for 0 and its background colour for 1. A null source is
    // allowed for operations that do not use it.
    bool bitBlt(int x, int y, int width, int height, const DeviceContext* src, int srcX, int srcY,
                std::uint32_t rop);
    // Negative sizes mirror.
    bool stretchBlt(int x, int y, int width, int height, const DeviceContext* src, int srcX,
                    int srcY, int srcWidth, int srcHeight, std::uint32_t rop);
    bool patBlt(int x, int y, int width, int height, std::uint32_t rop);
    // Device-independent bits drawn stretched (usage DIB_RGB_COLORS). Returns
    // the number of destination lines drawn (the absolute destination
    // height), or 0 when the DIB is unusable.
    int stretchDIBits(int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                      int srcHeight, const DibSource& dib, std::uint32_t rop);
    // Unscaled, with the source rows counted from the DIB's bottom as on the platform.
    int setDIBitsToDevice(int x, int y, int width, int height, int srcX, int srcY,
                          const DibSource& dib);

    // The fast path of the image library: draws a picture of width x height
    // pixels, 3 bytes per pixel (R, G, B, or B, G, R when bgr), rows of
    // rowBytes, top row first, at (x, y) stretched to dstWidth x dstHeight
    // (negative: mirrored) with SRCCOPY. With a key, source pixels equal to
    // the key colour leave the target untouched (unscaled only). Returns
    // false for a non-positive size or a null buffer.
    bool drawRgbPixels(int x, int y, int dstWidth, int dstHeight, const std::uint8_t* pixels,
                       int width, int height, std::size_t rowBytes, bool bgr,
                       const COLORREF* key = nullptr);

    // The same for a picture already in the surface's form (Format_RGB32),
    // unscaled and unmirrored. False, with nothing drawn, when the context
    // would scale or mirror it or is monochrome: the caller draws the RGB form.
    bool drawDevicePixels(int x, int y, const QImage& picture, const COLORREF* key = nullptr);

    // Reads a device rectangle of the surface into a colour bitmap (the
    // platform's compatible bitmap plus a copy); null outside the surface.
    std::unique_ptr<Bitmap> capture(const win::Rect& deviceRect) const;

    // The figures of an open path; opaque to callers.
    struct Path;

    struct State {
        Pen* pen = nullptr;
        Brush* brush = nullptr;
        Font* font = nullptr;
        Palette* palette = nullptr;
        COLORREF textColor = 0x000000;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        int rop2 = R2_COPYPEN;
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        int charExtra = 0;
        int justifyExtra = 0;
        int justifyBreaks = 0;
        int arcDirection = AD_COUNTERCLOCKWISE;
        int graphicsMode = GM_COMPATIBLE;
        float miterLimit = 10.0f;
        win::Point brushOrigin;
        win::Point position;
        int mapMode = MM_TEXT;
        win::Point windowOrg;
        win::Size windowExt{1, 1};
        win::Point viewportOrg;
        win::Size viewportExt{1, 1};
        XForm world;
        bool hasClip = false;
        QRegion clip; // device pixels, when hasClip
    };

private:
    friend class Object;
    DeviceContext(Kind kind);

    template <typename T>
    T* replaceSelection(T*& slot, T* object);
    void attach(Object* object);
    void detach(Object* object);
    void objectDestroyed(Object* object);
    void selectDefaultObjects();
    void selectSurfaceBitmap(Bitmap* bitmap);
    void updateFixedExtents();
    // DeviceContextPath.cpp: while a path records, the line and shape calls
    // add their outlines (device pixels) as figures of it.
    bool recordingPath() const;
    // True when a path records and took the figure.
    bool recordFigure(const std::vector<QPointF>& device, bool closed);

    Kind m_kind;
    State m_state;
    std::vector<State> m_saved;
    QImage* m_target = nullptr;           // the image drawn into
    QImage m_ownImage;                     // screen and printer surfaces
    Bitmap* m_bitmap = nullptr;            // memory contexts
    std::unique_ptr<Bitmap> m_defaultBitmap;
    int m_dpi = 96;
    std::unique_ptr<Path> m_path;
};

} // namespace gdi
