/*
 * Plays the steps of a drawing onto a canvas, which either writes enhanced metafile records or
 * draws into an image through a device context. play() does the walk for both and resolves offsets
 * and nested drawings, so a canvas sees only final coordinates. Pen and brush are state of the
 * canvas: a step sets them and the shapes after it use them. recordMetafile() and renderDrawing()
 * each make their canvas, play the drawing from (0, 0) and hand back the result.
 */
#include "LibraryDrawing.h"

#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/metafile/EmfReader.h"
#include "platform/metafile/EmfRecorder.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Pen.h"

#include <QColor>

#include <cmath>
#include <memory>

namespace librarydrawing {
namespace {

// Where a drawing goes: a metafile's records or a device context's pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    // An empty colour means no outline here and no fill in brush(); the choice holds until the
    // next call.
    virtual void pen(std::optional<COLORREF> colour, int width) = 0;
    virtual void brush(std::optional<COLORREF> colour) = 0;
    virtual void shape(Op op, const win::Rect& box, win::Size corner) = 0;
    virtual void poly(Op op, const std::vector<win::Point>& points) = 0;
};

win::Rect boxOf(const std::vector<int>& v, int dx, int dy)
{
    return {v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy};
}

// Offsets add up through nested drawings: one used at (100, 0) that itself uses another at (10, 5)
// puts that one's point (1, 1) at (111, 6). Pen and brush are not restored after a nested drawing,
// so what it sets last stays in force for the steps that follow.
void play(const Drawings& drawings, const Drawing& drawing, Canvas& canvas, int dx, int dy, int depth)
{
    // Drawings that use each other in a ring are refused here.
    if (depth > 16)
        throw Fault("drawings use each other too deeply");
    for (const Step& step : drawing.steps) {
        switch (step.op) {
        case Op::Pen:
            canvas.pen(step.colour, step.values.empty() ? 1 : step.values[0]);
            break;
        case Op::Brush:
            canvas.brush(step.colour);
            break;
        case Op::Rectangle:
        case Op::Ellipse:
            canvas.shape(step.op, boxOf(step.values, dx, dy), {});
            break;
        case Op::RoundRect:
            canvas.shape(step.op, boxOf(step.values, dx, dy), {step.values[4], step.values[5]});
            break;
        case Op::Polygon:
        case Op::Polyline: {
            std::vector<win::Point> points;
            for (std::size_t i = 0; i + 1 < step.values.size(); i += 2)
                points.push_back({step.values[i] + dx, step.values[i + 1] + dy});
            canvas.poly(step.op, points);
            break;
        }
        case Op::Use: {
            const auto used = drawings.find(step.drawing);
            if (used == drawings.end())
                throw Fault("no drawing named \"" + step.drawing + "\"");
            // The outermost drawing plays at depth 0, so 16 levels of use below it are allowed and
            // the 17th throws.
            play(drawings, used->second, canvas, dx + step.values[0], dy + step.values[1], depth + 1);
            break;
        }
        }
    }
}

// Records with the pen in handle 1 and the brush in handle 2; a stock
// object is selected before a handle is deleted and made again.
class EmfCanvas : public Canvas {
public:
    // Turning the outline off leaves the pen in handle 1, only no longer selected; the next colour
    // goes through replace(), which deletes it before the number is used again.
    void pen(std::optional<COLORREF> c, int width) override
    {
        if (!c) {
            select(gdi::kEmfStockObject | gdi::NULL_PEN);
            return;
        }
        replace(kPen, gdi::kEmfStockObject | gdi::BLACK_PEN);
        m_out.begin(gdi::EMR_CREATEPEN);
        m_out.putU32(kPen);
        m_out.putU32(gdi::PS_SOLID);
        m_out.putI32(width);
        // The record stores the pen width as a point, of which only x counts.
        m_out.putI32(0);
        m_out.putU32(*c);
        select(kPen);
    }
    void brush(std::optional<COLORREF> c) override
    {
        if (!c) {
            select(gdi::kEmfStockObject | gdi::NULL_BRUSH);
            return;
        }
        replace(kBrush, gdi::kEmfStockObject | gdi::WHITE_BRUSH);
        m_out.begin(gdi::EMR_CREATEBRUSHINDIRECT);
        m_out.putU32(kBrush);
        m_out.putU32(gdi::BS_SOLID);
        m_out.putU32(*c);
        // The hatch field, which a solid brush ignores.
        m_out.putU32(0);
        select(kBrush);
    }
    void shape(Op op, const win::Rect& box, win::Size corner) override
    {
        m_out.begin(op == Op::Rectangle ? gdi::EMR_RECTANGLE
                    : op == Op::Ellipse ? gdi::EMR_ELLIPSE
                                        : gdi::EMR_ROUNDRECT);
        m_out.putRect(box);
        if (op == Op::RoundRect) {
            m_out.putI32(corner.cx);
            m_out.putI32(corner.cy);
        }
        // touch() gets corner pixels that lie inside the box, since right and bottom are the first
        // column and row outside it: 0 0 10 10 touches (0, 0) and (9, 9).
        m_out.touch(box.left, box.top);
        m_out.touch(box.right - 1, box.bottom - 1);
    }
    void poly(Op op, const std::vector<win::Point>& points) override
    {
        // The record holds its bounds ahead of the points, so a first pass has to collect them
        // before anything is written.
        gdi::EmfBounds bounds;
        for (const win::Point& p : points) {
            bounds.add(p.x, p.y);
            m_out.touch(p.x, p.y);
        }
        m_out.begin(op == Op::Polygon ? gdi::EMR_POLYGON16 : gdi::EMR_POLYLINE16);
        m_out.putRect(bounds.rect());
        m_out.putU32(std::uint32_t(points.size()));
        for (const win::Point& p : points) {
            m_out.putI16(std::int16_t(p.x));
            m_out.putI16(std::int16_t(p.y));
        }
    }

    // The frame in 0.01 mm of the recorder's reference device, as the
    // metafile converter writes it.
    std::vector<std::uint8_t> finish(int width, int height)
    {
        // Hundredths of a millimetre per pixel, kept as a double so that rounding happens once, on
        // the product. With a device of 320 mm over 1280 pixels, a pixel would be 25 units and a
        // width of 40 would give 1000.
        const auto per = [](int mm, int pixels) { return mm * 100.0 / pixels; };
        const win::Rect frame{0, 0,
                              int(std::lround(width * per(gdi::EmfRecorder::kDeviceMillimeters.cx,
                                                          gdi::EmfRecorder::kDevicePixels.cx))),
                              int(std::lround(height * per(gdi::EmfRecorder::kDeviceMillimeters.cy,
                                                           gdi::EmfRecorder::kDevicePixels.cy)))};
        return m_out.finish(frame);
    }

private:
    static constexpr std::uint32_t kPen = 1;
    static constexpr std::uint32_t kBrush = 2;

    void select(std::uint32_t handle)
    {
        m_out.begin(gdi::EMR_SELECTOBJECT);
        m_out.putU32(handle);
        m_out.useHandle(handle);
    }
    void replace(std::uint32_t handle, std::uint32_t stock)
    {
        // The first time there is nothing to delete, so only the flag is set. Later the stock
        // object has to take over first, because GDI does not delete a pen or brush that is still
        // selected.
        const bool made = handle == kPen ? m_penMade : m_brushMade;
        if (made) {
            select(stock);
            m_out.begin(gdi::EMR_DELETEOBJECT);
            m_out.putU32(handle);
        }
        (handle == kPen ? m_penMade : m_brushMade) = true;
    }

    gdi::EmfRecorder m_out;
    bool m_penMade = false;
    bool m_brushMade = false;
};

// Draws straight onto a context; the context's own pen and brush come back
// at the end.
class DcCanvas : public Canvas {
public:
    // Starts from the stock black pen and white brush, so shapes ahead of the first pen or brush
    // step do not depend on what the context had selected.
    explicit DcCanvas(gdi::DeviceContext& dc)
        : m_dc(dc), m_oldPen(dc.selectObject(gdi::stockObject(gdi::BLACK_PEN))),
          m_oldBrush(dc.selectObject(gdi::stockObject(gdi::WHITE_BRUSH)))
    {
    }
    ~DcCanvas() override
    {
        // The destructor's body runs before m_pen and m_brush are destroyed, so neither is still
        // selected when it goes.
        m_dc.selectObject(m_oldPen);
        m_dc.selectObject(m_oldBrush);
    }
    DcCanvas(const DcCanvas&) = delete;
    DcCanvas& operator=(const DcCanvas&) = delete;

    void pen(std::optional<COLORREF> c, int width) override
    {
        // The new pen is selected while m_pen still holds the old one; only then does the move
        // free the old pen, which the context no longer uses. brush() keeps the same order.
        std::unique_ptr<gdi::Pen> made = c ? gdi::Pen::create(gdi::PS_SOLID, width, *c) : nullptr;
        m_dc.selectObject(made ? static_cast<gdi::Object*>(made.get()) : gdi::stockObject(gdi::NULL_PEN));
        m_pen = std::move(made);
    }
    void brush(std::optional<COLORREF> c) override
    {
        std::unique_ptr<gdi::Brush> made = c ? gdi::Brush::createSolid(*c) : nullptr;
        m_dc.selectObject(made ? static_cast<gdi::Object*>(made.get()) : gdi::stockObject(gdi::NULL_BRUSH));
        m_brush = std::move(made);
    }
    void shape(Op op, const win::Rect& r, win::Size corner) override
    {
        if (op == Op::Rectangle)
            m_dc.rectangle(r.left, r.top, r.right, r.bottom);
        else if (op == Op::Ellipse)
            m_dc.ellipse(r.left, r.top, r.right, r.bottom);
        else
            m_dc.roundRect(r.left, r.top, r.right, r.bottom, corner.cx, corner.cy);
    }
    void poly(Op op, const std::vector<win::Point>& points) override
    {
        if (op == Op::Polygon)
            m_dc.polygon(points.data(), int(points.size()));
        else
            m_dc.polyline(points.data(), int(points.size()));
    }

private:
    gdi::DeviceContext& m_dc;
    gdi::Object* m_oldPen;
    gdi::Object* m_oldBrush;
    std::unique_ptr<gdi::Pen> m_pen;
    std::unique_ptr<gdi::Brush> m_brush;
};

} // namespace

std::vector<std::uint8_t> recordMetafile(const Drawings& drawings, const Drawing& drawing)
{
    EmfCanvas canvas;
    play(drawings, drawing, canvas, 0, 0, 0);
    return canvas.finish(drawing.width, drawing.height);
}

QImage renderDrawing(const Drawings& drawings, const Drawing& drawing, COLORREF ground)
{
    QImage image(drawing.width, drawing.height, QImage::Format_RGB32);
    // The ground shows wherever the drawing leaves pixels uncovered, as the image has no
    // transparency of its own.
    image.fill(QColor(GetRValue(ground), GetGValue(ground), GetBValue(ground)));
    auto dc = gdi::DeviceContext::createOnImage(image);
    {
        // The inner block ends the canvas before dc.reset(), as its destructor still selects into
        // the context. The context in turn goes before the image it draws on is returned.
        DcCanvas canvas(*dc);
        play(drawings, drawing, canvas, 0, 0, 0);
    }
    dc.reset();
    return image;
}

} // namespace librarydrawing
