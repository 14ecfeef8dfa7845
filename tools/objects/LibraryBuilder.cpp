#include "LibraryBuilder.h"

#include "core/Archive.h"
#include "model/GraphicObject.h"
#include "model/MetaFile.h"
#include "model/ObjectLibrary.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/EmfMetaFile.h"
#include "platform/gdi/EmfReader.h"
#include "platform/gdi/EmfRecorder.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/Pen.h"
#include "platform/win/Cp1252.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// ---- Description ----

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

using Words = std::vector<std::string>;

// One statement: the line's words, quotes removed; nothing for a blank or
// comment line.
Words splitLine(const std::string& line)
{
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (line[i] == '"') {
            const std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw Fault("a quoted text does not end");
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            std::size_t end = i;
            while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
                ++end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

int number(const std::string& word)
{
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != word.size())
        throw Fault("\"" + word + "\" is not a number");
    return value;
}

// "#RRGGBB" as a COLORREF; nothing for "none".
std::optional<COLORREF> colour(const std::string& word)
{
    if (word == "none")
        return std::nullopt;
    if (word.size() != 7 || word[0] != '#')
        throw Fault("\"" + word + "\" is not a colour (#RRGGBB or none)");
    const unsigned long rgb = std::stoul(word.substr(1), nullptr, 16);
    return RGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

COLORREF solidColour(const std::string& word)
{
    const std::optional<COLORREF> value = colour(word);
    if (!value)
        throw Fault("a colour is needed here, not none");
    return *value;
}

template <class Table>
std::int32_t named(const Table& table, const std::string& word, const char* what)
{
    for (const auto& [name, value] : table) {
        if (word == name)
            return value;
    }
    throw Fault("\"" + word + "\" is not " + what);
}

struct Named {
    const char* name;
    std::int32_t value;
};

constexpr Named kKinds[] = {
    {"text", KIND_TEXT},          {"rectangle", KIND_RECTANGLE},     {"circle", KIND_CIRCLE},
    {"hotspot", KIND_HOTSPOT},    {"bitmapbutton", KIND_BITMAPBUTTON}, {"textbutton", KIND_TEXTBUTTON},
    {"metafile", KIND_METAFILE},  {"group", KIND_GROUP},
};
constexpr Named kCommands[] = {
    {"none", CMD_NONE},          {"run-program", CMD_RUNPROGRAM}, {"explore-disk", CMD_EXPLOREDISK},
    {"browse-web", CMD_BROWSEWEB}, {"send-email", CMD_SENDEMAIL}, {"run-project", CMD_RUNPROJECT},
    {"exit", CMD_EXIT},          {"first-page", CMD_FIRSTPAGE},   {"last-page", CMD_LASTPAGE},
    {"next-page", CMD_NEXTPAGE}, {"previous-page", CMD_PREVPAGE}, {"goto-page", CMD_GOTOPAGE},
    {"minimize", CMD_MINIMIZE},
};
constexpr Named kActions[] = {
    {"show-hide", ACT_SHOWHIDE},         {"video-play", ACT_VIDEOPLAY},
    {"video-stop", ACT_VIDEOSTOP},       {"video-pause", ACT_VIDEOPAUSE},
    {"video-skip-forward", ACT_VIDEOSKIPFW}, {"video-skip-back", ACT_VIDEOSKIPBW},
    {"video-fast", ACT_VIDEOFAST},       {"video-slow", ACT_VIDEOSLOW},
    {"show", ACT_SHOW},                  {"hide", ACT_HIDE},
    {"invert", ACT_INVERT},
};

// ---- Drawings ----

enum class Op { Pen, Brush, Rectangle, RoundRect, Ellipse, Polygon, Polyline, Use };

struct Step {
    Op op;
    std::optional<COLORREF> colour;
    std::vector<int> values;
    std::string drawing;
};

struct Drawing {
    int width = 0;
    int height = 0;
    std::vector<Step> steps;
};

using Drawings = std::map<std::string, Drawing>;

// Where a drawing goes: a metafile's records or a device context's pixels.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void pen(std::optional<COLORREF> colour, int width) = 0;
    virtual void brush(std::optional<COLORREF> colour) = 0;
    virtual void shape(Op op, const win::Rect& box, win::Size corner) = 0;
    virtual void poly(Op op, const std::vector<win::Point>& points) = 0;
};

win::Rect boxOf(const std::vector<int>& v, int dx, int dy)
{
    return {v[0] + dx, v[1] + dy, v[2] + dx, v[3] + dy};
}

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
        m_out.touch(box.left, box.top);
        m_out.touch(box.right - 1, box.bottom - 1);
    }
    void poly(Op op, const std::vector<win::Point>& points) override
    {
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
    explicit DcCanvas(gdi::DeviceContext& dc)
        : m_dc(dc), m_oldPen(dc.selectObject(gdi::stockObject(gdi::BLACK_PEN))),
          m_oldBrush(dc.selectObject(gdi::stockObject(gdi::WHITE_BRUSH)))
    {
    }
    ~DcCanvas() override
    {
        m_dc.selectObject(m_oldPen);
        m_dc.selectObject(m_oldBrush);
    }
    DcCanvas(const DcCanvas&) = delete;
    DcCanvas& operator=(const DcCanvas&) = delete;

    void pen(std::optional<COLORREF> c, int width) override
    {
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

// ---- Building ----

struct Context {
    Drawings drawings;
    Drawing* drawing = nullptr;
    std::string library;
    std::map<std::string, ObjectLibrary::Objects> libraries;
    std::vector<std::string> order;
    CGraphicObject* object = nullptr;
};

void need(const Words& w, std::size_t count)
{
    if (w.size() < count + 1)
        throw Fault("\"" + w[0] + "\" needs " + std::to_string(count) + " values");
}

std::vector<int> numbers(const Words& w, std::size_t from)
{
    std::vector<int> values;
    for (std::size_t i = from; i < w.size(); ++i)
        values.push_back(number(w[i]));
    return values;
}

const Drawing& drawingNamed(const Context& ctx, const std::string& name)
{
    const auto found = ctx.drawings.find(name);
    if (found == ctx.drawings.end())
        throw Fault("no drawing named \"" + name + "\" before this line");
    return found->second;
}

void drawingStep(Context& ctx, const Words& w)
{
    Step step{Op::Pen, std::nullopt, {}, {}};
    const std::string& op = w[0];
    if (op == "pen" || op == "brush") {
        need(w, 1);
        step.op = op == "pen" ? Op::Pen : Op::Brush;
        step.colour = colour(w[1]);
        step.values = numbers(w, 2);
    } else if (op == "rectangle" || op == "ellipse" || op == "roundrect") {
        step.op = op == "rectangle" ? Op::Rectangle : op == "ellipse" ? Op::Ellipse : Op::RoundRect;
        need(w, step.op == Op::RoundRect ? 6 : 4);
        step.values = numbers(w, 1);
    } else if (op == "polygon" || op == "polyline") {
        step.op = op == "polygon" ? Op::Polygon : Op::Polyline;
        step.values = numbers(w, 1);
        if (step.values.size() < 4 || step.values.size() % 2 != 0)
            throw Fault("\"" + op + "\" needs pairs of coordinates, at least two");
    } else if (op == "use") {
        need(w, 1);
        step.op = Op::Use;
        step.drawing = w[1];
        drawingNamed(ctx, w[1]);
        step.values = w.size() >= 4 ? numbers(w, 2) : std::vector<int>{0, 0};
    } else {
        throw Fault("\"" + op + "\" is not a drawing statement");
    }
    ctx.drawing->steps.push_back(std::move(step));
}

std::unique_ptr<CMetaFile> metafileOf(const Context& ctx, const std::string& name)
{
    const Drawing& drawing = drawingNamed(ctx, name);
    EmfCanvas canvas;
    play(ctx.drawings, drawing, canvas, 0, 0, 0);
    const std::vector<std::uint8_t> bits = canvas.finish(drawing.width, drawing.height);
    auto metafile = std::make_unique<CMetaFile>();
    metafile->m_hEnhMetaFile = gdi::EmfMetaFile::fromBits(bits.data(), bits.size());
    if (!metafile->HasPicture())
        throw Fault("the picture of \"" + name + "\" is not a metafile");
    return metafile;
}

// The drawing's pixels on the slot's colour, as an RgbBuffer.
void renderImage(const Context& ctx, CGraphicObject& object, int slot, const std::string& name)
{
    if (name == "-")
        return;
    const Drawing& drawing = drawingNamed(ctx, name);
    QImage image(drawing.width, drawing.height, QImage::Format_RGB32);
    const COLORREF ground = object.m_crColour[std::size_t(slot)];
    image.fill(QColor(GetRValue(ground), GetGValue(ground), GetBValue(ground)));
    {
        auto dc = gdi::DeviceContext::createOnImage(image);
        DcCanvas canvas(*dc);
        play(ctx.drawings, drawing, canvas, 0, 0, 0);
    }
    std::vector<std::uint8_t> pixels;
    pixels.reserve(std::size_t(drawing.width) * std::size_t(drawing.height) * 3);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(std::uint8_t(qRed(row[x])));
            pixels.push_back(std::uint8_t(qGreen(row[x])));
            pixels.push_back(std::uint8_t(qBlue(row[x])));
        }
    }
    object.SetImage(slot, drawing.width, drawing.height, std::move(pixels));
}

CGraphicObject* memberNamed(Context& ctx, const std::string& label)
{
    for (const auto& object : ctx.libraries[ctx.library]) {
        if (object->m_strLabel == label)
            return object.get();
    }
    throw Fault("no object \"" + label + "\" before this group in its library");
}

void groupMembers(Context& ctx, CGraphicObject& group, const Words& w)
{
    need(w, 1);
    win::Rect bounds;
    for (std::size_t i = 1; i < w.size(); ++i) {
        CGraphicObject* member = memberNamed(ctx, w[i]);
        member->m_strGroup = group.m_strLabel;
        group.m_members.push_back(w[i]);
        const win::Rect& r = member->m_rect;
        bounds = i == 1 ? r
                        : win::Rect{std::min(bounds.left, r.left), std::min(bounds.top, r.top),
                                    std::max(bounds.right, r.right), std::max(bounds.bottom, r.bottom)};
    }
    group.m_rect = bounds;
    group.m_strText = std::to_string(group.m_members.size()) + " objects";
}

void objectField(Context& ctx, const Words& w)
{
    CGraphicObject& o = *ctx.object;
    const std::string& field = w[0];
    if (field == "rect") {
        need(w, 4);
        o.m_rect = boxOf(numbers(w, 1), 0, 0);
    } else if (field == "text") {
        need(w, 1);
        o.m_strText = w[1];
    } else if (field == "colours") {
        need(w, 3);
        for (std::size_t i = 0; i < 3; ++i)
            o.m_crColour[i] = solidColour(w[i + 1]);
    } else if (field == "transparent") {
        need(w, 3);
        for (std::size_t i = 0; i < 3; ++i)
            o.m_bTransparent[i] = number(w[i + 1]);
    } else if (field == "font") {
        need(w, 3);
        if (!o.SetFaceName(w[1]))
            throw Fault("the face name is too long");
        o.m_logFont.lfHeight = number(w[2]);
        o.m_logFont.lfWeight = number(w[3]);
    } else if (field == "style" || field == "variant" || field == "actions") {
        need(w, 1);
        (field == "style" ? o.m_nStyle : field == "variant" ? o.m_nVariant : o.m_bActions) = number(w[1]);
    } else if (field == "command") {
        need(w, 1);
        o.m_nCommand = named(kCommands, w[1], "a command");
        o.m_strCommand = w.size() > 2 ? w[2] : std::string();
        o.m_strParams = w.size() > 3 ? w[3] : std::string();
    } else if (field == "click") {
        need(w, 2);
        o.m_nClickAction1 = named(kActions, w[1], "a click action");
        o.m_strClickTarget1 = w[2];
    } else if (field == "picture") {
        need(w, 1);
        o.m_pMetaFile = metafileOf(ctx, w[1]);
    } else if (field == "images") {
        need(w, 3);
        for (int slot = 0; slot < 3; ++slot)
            renderImage(ctx, o, slot, w[std::size_t(slot) + 1]);
    } else if (field == "offsets") {
        need(w, 4);
        const std::vector<int> v = numbers(w, 1);
        o.m_ptOffset = {win::Point{v[0], v[1]}, win::Point{v[2], v[3]}};
    } else if (field == "members") {
        groupMembers(ctx, o, w);
    } else {
        throw Fault("\"" + field + "\" is not an object statement");
    }
}

// Every field the profile could give a new object is fixed, so the bytes do
// not depend on who builds them.
std::unique_ptr<CGraphicObject> newObject(std::int32_t kind, const std::string& label)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_logFont = LOGFONT{};
    object->m_logFont.lfHeight = 20;
    object->m_logFont.lfWeight = 400;
    object->m_logFont.lfPitchAndFamily = 32;
    object->SetFaceName("Arial");
    object->m_nKind = kind;
    object->m_strLabel = label;
    return object;
}

void statement(Context& ctx, const Words& w)
{
    const std::string& head = w[0];
    if (head == "end") {
        if (!ctx.drawing && !ctx.object)
            throw Fault("\"end\" without a drawing or object");
        ctx.drawing = nullptr;
        ctx.object = nullptr;
    } else if (ctx.drawing) {
        drawingStep(ctx, w);
    } else if (ctx.object) {
        objectField(ctx, w);
    } else if (head == "drawing") {
        need(w, 3);
        if (ctx.drawings.count(w[1]))
            throw Fault("a second drawing named \"" + w[1] + "\"");
        Drawing& drawing = ctx.drawings[w[1]];
        drawing.width = number(w[2]);
        drawing.height = number(w[3]);
        if (drawing.width <= 0 || drawing.height <= 0)
            throw Fault("a drawing needs a size");
        ctx.drawing = &drawing;
    } else if (head == "library") {
        need(w, 1);
        if (ctx.libraries.count(w[1]))
            throw Fault("a second library named \"" + w[1] + "\"");
        ctx.library = w[1];
        ctx.libraries[w[1]];
        ctx.order.push_back(w[1]);
    } else if (head == "object") {
        need(w, 2);
        if (ctx.library.empty())
            throw Fault("an object before the first library");
        auto object = newObject(named(kKinds, w[1], "an object kind"), w[2]);
        ctx.object = object.get();
        ctx.libraries[ctx.library].push_back(std::move(object));
    } else {
        throw Fault("\"" + head + "\" is not a statement here");
    }
}

QByteArray libraryBytes(const ObjectLibrary::Objects& objects)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        core::Archive ar(buffer);
        ObjectLibrary::write(ar, objects);
        ar.flush();
    }
    return bytes;
}

} // namespace

LibraryBuilder::Result LibraryBuilder::build(const QString& description)
{
    Result result;
    Context ctx;
    const QStringList lines = description.split(QLatin1Char('\n'));
    int lineNumber = 0;
    try {
        for (const QString& line : lines) {
            ++lineNumber;
            const std::optional<std::string> bytes = win::fromUnicode(line);
            if (!bytes)
                throw Fault("a character the code page cannot hold");
            const Words words = splitLine(*bytes);
            if (!words.empty())
                statement(ctx, words);
        }
        if (ctx.drawing || ctx.object)
            throw Fault("the description ends inside a drawing or object");
        for (const std::string& name : ctx.order)
            result.files[name] = libraryBytes(ctx.libraries[name]);
    } catch (const Fault& fault) {
        result.files.clear();
        result.error = QStringLiteral("line %1: %2").arg(lineNumber).arg(QString::fromStdString(fault.what()));
    }
    return result;
}

LibraryBuilder::Result LibraryBuilder::buildFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Result result;
        result.error = path + QStringLiteral(": ") + file.errorString();
        return result;
    }
    return build(QString::fromUtf8(file.readAll()));
}
