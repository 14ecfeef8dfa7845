/*
 * Converts dialog units to pixels, using the letter width and height measured once from a font.
 */
#include "platform/framework/DialogUnits.h"

#include "platform/gdi/Font.h"

#include <QFontMetrics>

namespace app {
namespace {

constexpr int kDialogFontPixels = 11;

// MulDiv: the product divided with rounding half away from zero.
int mulDiv(int value, int numerator, int denominator)
{
    // Widened before multiplying, so the product cannot overflow an int.
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Halves round up: 312 pixels for the 52 letters give 312 / 26 = 12, then (12 + 1) / 2 = 6.
    m_baseX = (letters / 26 + 1) / 2;
    m_baseY = metrics.height();
}

QFont DialogUnits::dialogFont()
{
    QFont font(gdi::Font::familyFor("MS Sans Serif", 0));
    font.setPixelSize(kDialogFontPixels);
    return font;
}

int DialogUnits::toPixelsX(int units) const
{
    // With a base of 6, 7 units are 42 / 4 = 10.5, rounded to 11 pixels.
    return mulDiv(units, m_baseX, 4);
}

int DialogUnits::toPixelsY(int units) const
{
    return mulDiv(units, m_baseY, 8);
}

QRect DialogUnits::toPixels(int x, int y, int cx, int cy) const
{
    return QRect(toPixelsX(x), toPixelsY(y), toPixelsX(cx), toPixelsY(cy));
}

} // namespace app
