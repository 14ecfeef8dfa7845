// Text output and measuring of the device context.

#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/Painting.h"
#include "platform/win/Cp1252.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace gdi {

namespace {

// Texts longer than this are cut: nothing the system draws comes near it,
// and hostile metafile records must not make the layout run for ever.
constexpr qsizetype kMaxTextLength = 1 << 16;
// Glyphs taller or wider than this many device pixels are not drawn: no
// page shows them whole, and Qt's glyph loading breaks on sizes far above.
constexpr double kMaxGlyphPixels = 4096;
// Text widths from hostile advances are kept to this, like coordinates.
constexpr std::int64_t kMaxTextWidth = 1 << 30;

int boundedWidth(std::int64_t width)
{
    return int(std::clamp(width, -kMaxTextWidth, kMaxTextWidth));
}

// The device size of the font's em square under the glyph transform, by
// the transform's largest and smallest stretch (its singular values): a
// rotation hides a squash from the lengths of the two axes. FreeType's
// rasteriser fails on glyphs squashed far out of shape (several hundred
// times wider than tall), and Qt then copies from a null bitmap; text that
// flat or thinner than half a pixel is a line at most, and is not drawn.
bool glyphsDrawable(const QFont& font, const QTransform& glyphs)
{
    // The font layer always sets a pixel size; no stretch is 100.
    const double em = std::max(1, font.pixelSize());
    const double stretch = font.stretch() > 0 ? font.stretch() / 100.0 : 1.0;
    const double a = em * stretch * glyphs.m11(), b = em * stretch * glyphs.m12();
    const double c = em * glyphs.m21(), d = em * glyphs.m22();
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    const double spread = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
    const double largest = std::sqrt((sum + spread) / 2);
    // The smallest from the determinant: the difference above cancels.
    const double smallest = largest > 0 ? std::abs(det) / largest : 0;
    constexpr double kMaxAspect = 64;
    constexpr double kMinGlyphPixels = 0.5;
    return std::isfinite(largest) && std::isfinite(smallest) && std::isfinite(glyphs.dx()) && std::isfinite(glyphs.dy())
        && largest <= kMaxGlyphPixels && smallest >= kMinGlyphPixels && largest <= smallest * kMaxAspect;
}

QString fromAnsi(std::string_view text)
{
    return win::toUnicode(std::string(text.substr(0, std::size_t(kMaxTextLength))));
}

// The UTF-16 units of the character at i: 2 for a surrogate pair.
qsizetype unitsAt(QStringView text, qsizetype i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate() ? 2 : 1;
}

bool isSecondUnit(QStringView text, qsizetype i)
{
    return i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
}

// Advances of each character in logical units, with the context's extra
// spacing and justification.
std::vector<int> advances(const DeviceContext& dc, QStringView text, const int* dx, int justifyExtra, int breaks)
{
    std::vector<int> result(std::size_t(text.size()), 0);
    const QFontMetrics& metrics = dc.currentFont()->metrics();
    std::int64_t spread = 0;
    int breakIndex = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character of two UTF-16 units is measured on its first.
        std::int64_t advance = 0;
        if (dx)
            advance = dx[i];
        else if (!isSecondUnit(text, i))
            advance = std::int64_t(metrics.horizontalAdvance(text.mid(i, unitsAt(text, i)).toString()))
                      + dc.textCharacterExtra();
        if (!dx && breaks > 0 && text.at(i) == u' ') {
            // Spread the extra pixels as evenly as whole pixels allow.
            const std::int64_t share = std::int64_t(justifyExtra) * (breakIndex + 1) / breaks - spread;
            spread += share;
            advance += share;
            ++breakIndex;
        }
        result[std::size_t(i)] = boundedWidth(advance);
    }
    return result;
}

bool needsPerCharacter(const DeviceContext& dc, const int* dx, int breaks)
{
    return dx || dc.textCharacterExtra() != 0 || breaks > 0;
}

} // namespace

win::Size DeviceContext::textExtent(std::string_view text) const
{
    return textExtent(fromAnsi(text));
}

win::Size DeviceContext::textExtent(QStringView text) const
{
    const QFontMetrics& metrics = m_state.font->metrics();
    text = text.left(kMaxTextLength);
    std::int64_t width = metrics.horizontalAdvance(text.toString()) + std::int64_t(m_state.charExtra) * text.size();
    if (m_state.justifyBreaks > 0)
        width += m_state.justifyExtra;
    return {boundedWidth(width), metrics.ascent() + metrics.descent()};
}

TextMetrics DeviceContext::textMetrics() const
{
    return m_state.font->textMetrics();
}

bool DeviceContext::textOut(int x, int y, std::string_view text)
{
    return extTextOut(x, y, 0, nullptr, fromAnsi(text), nullptr);
}

bool DeviceContext::textOut(int x, int y, QStringView text)
{
    return extTextOut(x, y, 0, nullptr, text, nullptr);
}

bool DeviceContext::extTextOut(int x, int y, unsigned options, const win::Rect* rect, std::string_view text,
                               const int* dx)
{
    return extTextOut(x, y, options, rect, fromAnsi(text), dx);
}

bool DeviceContext::extTextOut(int x, int y, unsigned options, const win::Rect* rect, QStringView text, const int* dx)
{
    text = text.left(kMaxTextLength);
    raster::countWork(std::uint64_t(text.size()));
    const unsigned align = m_state.textAlign;
    const bool updateCp = (align & TA_UPDATECP) != 0;
    if (updateCp) {
        x = m_state.position.x;
        y = m_state.position.y;
    }
    const int breaks = dx ? 0 : m_state.justifyBreaks;
    const bool perCharacter = needsPerCharacter(*this, dx, breaks);
    const std::vector<int> steps = perCharacter ? advances(*this, text, dx, m_state.justifyExtra, breaks)
                                                : std::vector<int>{};
    std::int64_t total = 0;
    // A whole line is shaped once, for its measure and its drawing.
    const QString whole = perCharacter ? QString() : text.toString();
    const Font::ShapedText* shaped = perCharacter ? nullptr : &m_state.font->shaped(whole);
    if (perCharacter) {
        for (int s : steps)
            total += s;
    } else {
        total = shaped->advance;
    }
    const int width = boundedWidth(total);
    const QFontMetrics& metrics = m_state.font->metrics();
    const int ascent = metrics.ascent();
    const int height = ascent + metrics.descent();

    // The text box relative to the reference point.
    int boxLeft = 0;
    switch (align & (TA_CENTER | TA_RIGHT)) {
    case TA_CENTER: boxLeft = -(width / 2); break;
    case TA_RIGHT: boxLeft = -width; break;
    default: break;
    }
    int boxTop = 0;
    switch (align & TA_BASELINE) {
    case TA_BASELINE: boxTop = -ascent; break;
    case TA_BOTTOM: boxTop = -height; break;
    default: break;
    }
    if (updateCp) {
        const bool right = (align & (TA_CENTER | TA_RIGHT)) == TA_RIGHT;
        const bool centre = (align & (TA_CENTER | TA_RIGHT)) == TA_CENTER;
        if (!centre)
            m_state.position.x = boundedWidth(right ? std::int64_t(x) - width : std::int64_t(x) + width);
    }

    // Glyph space: logical offsets from the reference point. The world
    // transform turns and mirrors glyphs; in the compatible graphics mode
    // the window and viewport mapping only moves the reference point and
    // sizes the glyphs, so text stays upright under a y-up mapping.
    const QTransform toDevice = logicalToDevice();
    const QPointF reference = toDevice.map(QPointF(x, y));
    const XForm& w = m_state.world;
    const QTransform world(w.m11, w.m12, w.m21, w.m22, 0, 0);
    const QTransform page = QTransform(w.m11, w.m12, w.m21, w.m22, 0, 0).inverted() * toDevice;
    const QTransform pageScale = m_state.graphicsMode == GM_ADVANCED
        ? QTransform(page.m11(), page.m12(), page.m21(), page.m22(), 0, 0)
        : QTransform::fromScale(std::abs(page.m11()), std::abs(page.m22()));
    QTransform glyphs = world * pageScale * QTransform::fromTranslate(reference.x(), reference.y());
    const int escapement = m_state.font->logFont().lfEscapement;
    if (escapement != 0) // tenths of a degree counter-clockwise about the reference point
        glyphs = QTransform().rotate(-(escapement % 3600) / 10.0) * glyphs;

    if (rect && (options & ETO_OPAQUE)) {
        fillSolidRect(*rect, m_state.bkColor);
    } else if (m_state.bkMode == OPAQUE && !text.isEmpty()) {
        const QPolygonF box = glyphs.map(QPolygonF(QRectF(boxLeft, boxTop, width, height)));
        Coverage cover = painting::coverageFor(*this);
        std::vector<QPointF> corners(box.begin(), box.end());
        if (corners.size() > 4)
            corners.resize(4); // QPolygonF closes the rectangle with a fifth point
        raster::fillPolygons({corners}, ALTERNATE, cover);
        painting::paintSolid(*this, cover, m_state.bkColor, R2_COPYPEN);
    }
    if (text.isEmpty())
        return true;

    QRegion clip = painting::effectiveClip(*this);
    if (rect && (options & ETO_CLIPPED)) {
        QRect clipBox;
        if (painting::toDeviceRect(*this, rect->left, rect->top, rect->right, rect->bottom, clipBox))
            clip = clip.intersected(clipBox);
    }
    if (clip.isEmpty())
        return true;

    QPainter painter(&image());
    painter.setClipRegion(clip);
    const Font& font = *m_state.font;
    painter.setRenderHint(QPainter::TextAntialiasing, font.antialiased() && !isMonochrome());
    QFont qfont = font.qfont();
    if (!glyphsDrawable(qfont, glyphs))
        return true;
    if (isMonochrome())
        qfont.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(qfont);
    painter.setPen(QColor::fromRgb(painting::surfaceColor(*this, m_state.textColor)));
    painter.setTransform(glyphs);
    const double baseline = boxTop + ascent;
    // A kept line draws from its glyph runs. Those place underlines and
    // strike-outs elsewhere than drawn text does and keep the font's
    // smoothing, so such fonts and monochrome surfaces draw the text itself.
    if (!perCharacter && !qfont.underline() && !qfont.strikeOut() && !isMonochrome()) {
        const QPointF origin(boxLeft, baseline - shaped->ascent);
        for (const QGlyphRun& run : shaped->runs)
            painter.drawGlyphRun(origin, run);
    } else if (!perCharacter) {
        painter.drawText(QPointF(boxLeft, baseline), whole);
    } else {
        double pen = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype units = unitsAt(text, i);
            painter.drawText(QPointF(boxLeft + pen, baseline), text.mid(i, units).toString());
            for (qsizetype k = 0; k < units; ++k)
                pen += steps[std::size_t(i + k)];
            i += units - 1;
        }
    }
    return true;
}

} // namespace gdi
