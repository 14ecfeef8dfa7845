/*
 * Creates device contexts and manages their selected objects, drawing attributes and saved states.
 * Drawing attributes and the pen, brush, font and palette live in a State that save() pushes and
 * restore() pops; the bitmap is held apart from it. Each reference a context holds, current or
 * saved, is matched by one entry for the context in the object's m_selectedIn list. attach() and
 * detach() keep those entries in step, and objectDestroyed() uses stock objects to replace one
 * that is going away.
 */
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DeviceContextPath.h"
#include "platform/gdi/Painting.h"
#include "platform/gdi/Palette.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/SystemColors.h"

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

constexpr int kScreenDpi = 96;
// save() returns 0 once this many levels are held.
constexpr int kMaxSaveDepth = 1024;

// Visits the objects a State refers to. A new object field in State must be added here, or its
// references are not counted when states are saved, restored or destroyed.
template <typename T>
void forEachObject(const DeviceContext::State& state, T&& visit)
{
    visit(static_cast<Object*>(state.pen));
    visit(static_cast<Object*>(state.brush));
    visit(static_cast<Object*>(state.font));
    visit(static_cast<Object*>(state.palette));
}

} // namespace

DeviceContext::DeviceContext(Kind kind)
    : m_kind(kind)
{
}

std::unique_ptr<DeviceContext> DeviceContext::createMemory(const DeviceContext* compatible)
{
    std::unique_ptr<DeviceContext> dc(new DeviceContext(Kind::Memory));
    dc->m_dpi = compatible ? compatible->m_dpi : kScreenDpi;
    // A memory context needs a surface from the start. This bitmap is also what the context falls
    // back to when the selected one is destroyed.
    dc->m_defaultBitmap = Bitmap::createMonochrome(1, 1);
    if (!dc->m_defaultBitmap)
        return nullptr;
    dc->selectSurfaceBitmap(dc->m_defaultBitmap.get());
    dc->selectDefaultObjects();
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::createOnImage(QImage& image, Kind kind)
{
    // Converts the caller's image in place, so the context and the caller keep using the same
    // QImage object.
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // Kind::Memory is turned into Screen because a context on an image has no default bitmap,
    // which selectBitmap() requires.
    std::unique_ptr<DeviceContext> dc(new DeviceContext(kind == Kind::Memory ? Kind::Screen : kind));
    dc->m_target = &image;
    dc->selectDefaultObjects();
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::createScreen()
{
    std::unique_ptr<DeviceContext> dc(new DeviceContext(Kind::Screen));
    // A one-pixel surface is enough here: deviceCaps() reports the size from the system metrics
    // instead.
    dc->m_ownImage = QImage(1, 1, QImage::Format_RGB32);
    dc->m_ownImage.fill(0xFFFFFFFF);
    dc->m_target = &dc->m_ownImage;
    dc->selectDefaultObjects();
    return dc;
}

std::unique_ptr<DeviceContext> DeviceContext::createPrinter(int width, int height, int dpi)
{
    if (width <= 0 || height <= 0 || dpi <= 0)
        return nullptr;
    std::unique_ptr<DeviceContext> dc(new DeviceContext(Kind::Printer));
    dc->m_ownImage = QImage(width, height, QImage::Format_RGB32);
    if (dc->m_ownImage.isNull())
        return nullptr;
    dc->m_ownImage.fill(0xFFFFFFFF);
    dc->m_target = &dc->m_ownImage;
    dc->m_dpi = dpi;
    dc->selectDefaultObjects();
    return dc;
}

DeviceContext::~DeviceContext()
{
    // Gives back one entry for each reference, current and saved. The members are destroyed after
    // this body, so a default bitmap that is still selected has been detached by then.
    forEachObject(m_state, [this](Object* object) { detach(object); });
    for (State& saved : m_saved)
        forEachObject(saved, [this](Object* object) { detach(object); });
    if (m_bitmap)
        detach(m_bitmap);
}

void DeviceContext::attach(Object* object)
{
    // Adds an entry even if this context is already listed: a pen in the current state and in two
    // saved levels has three.
    if (object)
        object->m_selectedIn.push_back(this);
}

void DeviceContext::detach(Object* object)
{
    if (!object)
        return;
    auto& holders = object->m_selectedIn;
    // Removes a single entry, since the object may still be referenced from another state of this
    // context.
    const auto it = std::find(holders.begin(), holders.end(), this);
    if (it != holders.end())
        holders.erase(it);
}

void DeviceContext::selectDefaultObjects()
{
    m_state.pen = stockPen(BLACK_PEN);
    m_state.brush = stockBrush(WHITE_BRUSH);
    m_state.font = stockFont(SYSTEM_FONT);
    m_state.palette = stockPalette();
    forEachObject(m_state, [this](Object* object) { attach(object); });
}

void DeviceContext::objectDestroyed(Object* object)
{
    // Every reference falls back to the default of its kind.
    auto replace = [this, object](State& state) {
        // The stock object is attached for each slot it fills. The dying object is not detached
        // slot by slot; its entries all go at the end.
        if (state.pen == object)
            attach(state.pen = stockPen(BLACK_PEN));
        if (state.brush == object)
            attach(state.brush = stockBrush(WHITE_BRUSH));
        if (state.font == object)
            attach(state.font = stockFont(SYSTEM_FONT));
        if (state.palette == object)
            attach(state.palette = stockPalette());
    };
    replace(m_state);
    for (State& saved : m_saved)
        replace(saved);
    if (m_bitmap == object) {
        m_bitmap = nullptr;
        // Falls back to the default bitmap unless that is the very object being destroyed.
        if (m_defaultBitmap && object != m_defaultBitmap.get())
            attach(m_bitmap = m_defaultBitmap.get());
    }
    auto& holders = object->m_selectedIn;
    // Unlike detach(), this drops every entry for this context, as no state refers to the object
    // any more.
    holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
}

void DeviceContext::selectSurfaceBitmap(Bitmap* bitmap)
{
    if (m_bitmap)
        detach(m_bitmap);
    m_bitmap = bitmap;
    attach(m_bitmap);
}

QImage& DeviceContext::image()
{
    // A selected bitmap takes precedence; m_target serves the contexts made on an image, for the
    // screen or for a printer.
    if (m_bitmap)
        return m_bitmap->image();
    return *m_target;
}

const QImage& DeviceContext::image() const
{
    if (m_bitmap)
        return m_bitmap->image();
    return *m_target;
}

bool DeviceContext::isMonochrome() const
{
    return m_bitmap && m_bitmap->isMonochrome();
}

int DeviceContext::deviceCaps(int index) const
{
    const QImage& surface = image();
    // True only for a context from createScreen(). One made on an image also has Kind::Screen, but
    // it draws into the caller's image and reports that image's size.
    const bool screen = m_kind == Kind::Screen && m_target == &m_ownImage;
    const int width = screen ? systemMetric(SM_CXSCREEN) : surface.width();
    const int height = screen ? systemMetric(SM_CYSCREEN) : surface.height();
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return m_kind == Kind::Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Pixels to millimetres at 25.4 mm to the inch: 960 pixels at 96 dpi give 254.
    case HORZSIZE: return int(std::lround(width * 25.4 / m_dpi));
    case VERTSIZE: return int(std::lround(height * 25.4 / m_dpi));
    case HORZRES:
    case PHYSICALWIDTH: return width;
    case VERTRES:
    case PHYSICALHEIGHT: return height;
    case BITSPIXEL: return isMonochrome() ? 1 : 32;
    case PLANES: return 1;
    case NUMCOLORS: return isMonochrome() ? 2 : -1;
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY: return m_dpi;
    case COLORRES: return 24;
    default: return 0;
    }
}

template <typename T>
T* DeviceContext::replaceSelection(T*& slot, T* object)
{
    if (!object)
        return nullptr;
    T* previous = slot;
    // Selecting the object that is already current adds one entry and removes one, so the count
    // stays right.
    attach(object);
    detach(previous);
    slot = object;
    return previous;
}

Pen* DeviceContext::selectPen(Pen* pen)
{
    return replaceSelection(m_state.pen, pen);
}

Brush* DeviceContext::selectBrush(Brush* brush)
{
    return replaceSelection(m_state.brush, brush);
}

Font* DeviceContext::selectFont(Font* font)
{
    return replaceSelection(m_state.font, font);
}

Palette* DeviceContext::selectPalette(Palette* palette, bool)
{
    return replaceSelection(m_state.palette, palette);
}

Bitmap* DeviceContext::selectBitmap(Bitmap* bitmap)
{
    // Only a context from createMemory() passes, as it alone has both the kind and a default
    // bitmap.
    if (!bitmap || m_kind != Kind::Memory || !m_defaultBitmap)
        return nullptr;
    // Has to come before the isSelected() test, which would otherwise turn down the bitmap this
    // context already holds.
    if (bitmap == m_bitmap)
        return bitmap;
    if (bitmap->isSelected())
        return nullptr;
    Bitmap* previous = m_bitmap;
    selectSurfaceBitmap(bitmap);
    return previous;
}

Object* DeviceContext::selectObject(Object* object)
{
    if (!object)
        return nullptr;
    switch (object->kind()) {
    case ObjectKind::Pen: return selectPen(static_cast<Pen*>(object));
    case ObjectKind::Brush: return selectBrush(static_cast<Brush*>(object));
    case ObjectKind::Font: return selectFont(static_cast<Font*>(object));
    case ObjectKind::Bitmap: return selectBitmap(static_cast<Bitmap*>(object));
    case ObjectKind::Palette: return selectPalette(static_cast<Palette*>(object));
    // A region goes into the clip rather than a selection slot, so there is no previous object to
    // hand back.
    case ObjectKind::Region: selectClipRegion(static_cast<Region*>(object)); return nullptr;
    }
    return nullptr;
}

COLORREF DeviceContext::setTextColor(COLORREF color)
{
    return std::exchange(m_state.textColor, color & 0xFFFFFF);
}

COLORREF DeviceContext::setBkColor(COLORREF color)
{
    return std::exchange(m_state.bkColor, color & 0xFFFFFF);
}

int DeviceContext::setBkMode(int mode)
{
    // Here and in the other checked setters, 0 means the value was refused and the old one stays
    // in force.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

unsigned DeviceContext::setTextAlign(unsigned align)
{
    return std::exchange(m_state.textAlign, align);
}

int DeviceContext::setROP2(int rop)
{
    if (rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    return std::exchange(m_state.rop2, rop);
}

int DeviceContext::setPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_state.polyFillMode, mode);
}

int DeviceContext::setStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_state.stretchMode, mode);
}

int DeviceContext::setTextCharacterExtra(int extra)
{
    return std::exchange(m_state.charExtra, extra);
}

bool DeviceContext::setTextJustification(int extra, int breakCount)
{
    // A break count of zero or less switches justification off, clearing the extra as well.
    m_state.justifyExtra = breakCount > 0 ? extra : 0;
    m_state.justifyBreaks = std::max(breakCount, 0);
    return true;
}

int DeviceContext::setArcDirection(int direction)
{
    if (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)
        return 0;
    return std::exchange(m_state.arcDirection, direction);
}

win::Point DeviceContext::setBrushOrigin(int x, int y)
{
    return std::exchange(m_state.brushOrigin, win::Point{x, y});
}

int DeviceContext::setGraphicsMode(int mode)
{
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    return std::exchange(m_state.graphicsMode, mode);
}

float DeviceContext::setMiterLimit(float limit)
{
    return std::exchange(m_state.miterLimit, limit);
}

int DeviceContext::save()
{
    if (int(m_saved.size()) >= kMaxSaveDepth)
        return 0;
    m_saved.push_back(m_state);
    // The copied State holds the same pointers a second time, so each object gets another entry.
    // The level returned is the new depth: 1 for the first save.
    forEachObject(m_saved.back(), [this](Object* object) { attach(object); });
    return int(m_saved.size());
}

bool DeviceContext::restore(int level)
{
    const int depth = int(m_saved.size());
    // A negative level counts back from the top: at depth 3, -1 means level 3 and -3 means level
    // 1. Zero, or anything beyond the depth, is refused before any state changes.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    // Levels above the target are discarded without being applied, and their references are given
    // back.
    while (int(m_saved.size()) > target) {
        forEachObject(m_saved.back(), [this](Object* object) { detach(object); });
        m_saved.pop_back();
    }
    // Only the outgoing state is detached. The saved state's entries already exist and pass to
    // m_state with the copy, so attaching again would count them twice. The selected bitmap is not
    // part of State and stays selected.
    forEachObject(m_state, [this](Object* object) { detach(object); });
    m_state = m_saved.back(); // its references move to the current state
    m_saved.pop_back();
    return true;
}

} // namespace gdi
