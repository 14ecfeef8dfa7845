/*
 * Shows Qt's font dialog for a LOGFONT and carries the choice back into it. DoModal turns the
 * stored LOGFONT into a QFont, notes what the dialog really shows for it, and after OK lets
 * fromQFont write back the properties that differ from that. Heights pass through points at 96
 * dpi, so converting an untouched size both ways could change it by rounding; the comparison
 * prevents that.
 */
#include "platform/framework/FontDialog.h"

#include "platform/services/UiServices.h"
#include "platform/win/Cp1252.h"

#include <QFontDialog>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {
namespace {

constexpr double kScreenDpi = 96.0;
constexpr int kNormalWeight = 400;

double pointsOf(const LOGFONT& logFont)
{
    // The em size in pixels: the drawing layer's own reading of the height.
    const std::unique_ptr<gdi::Font> font = gdi::Font::create(logFont);
    const int pixels = font->qfont().pixelSize();
    // A height of 16 pixels gives 16 * 72 / 96 = 12 points. A font without a pixel size falls back
    // to 12 points, because setPointSizeF needs a positive value.
    return pixels > 0 ? pixels * 72.0 / kScreenDpi : 12.0;
}

} // namespace

FontDialog::FontDialog(const LOGFONT& initial, unsigned)
    : m_logFont(initial)
{
}

QFont FontDialog::toQFont(const LOGFONT& logFont)
{
    // The face name may fill its whole array, so a copy gets a terminator before it is read as a
    // string.
    LOGFONT terminated = logFont;
    terminated.lfFaceName[sizeof terminated.lfFaceName - 1] = '\0';
    QFont font(gdi::Font::familyFor(terminated.lfFaceName, terminated.lfPitchAndFamily));
    font.setPointSizeF(pointsOf(terminated));
    // A weight of 0 or less counts as normal (400); the clamp keeps the others in Qt's range of 1
    // to 1000.
    font.setWeight(QFont::Weight(std::clamp(logFont.lfWeight <= 0 ? kNormalWeight : logFont.lfWeight, 1, 1000)));
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

LOGFONT FontDialog::fromQFont(const QFont& chosen, const QFont& offered, const LOGFONT& initial)
{
    LOGFONT result = initial;
    if (chosen.family() != offered.family()) {
        const std::string face = win::fromUnicodeLossy(chosen.family());
        std::memset(result.lfFaceName, 0, sizeof result.lfFaceName);
        // At most one byte less than the array is copied, so the zeroed last byte still ends a
        // long name.
        std::memcpy(result.lfFaceName, face.data(), std::min(face.size(), sizeof result.lfFaceName - 1));
    }
    // The height is written negative, as an em height: 12 points give -(12 * 96 / 72) = -16.
    if (std::abs(chosen.pointSizeF() - offered.pointSizeF()) > 0.01)
        result.lfHeight = -std::int32_t(std::lround(chosen.pointSizeF() * kScreenDpi / 72.0));
    if (chosen.weight() != offered.weight())
        result.lfWeight = chosen.weight();
    if (chosen.italic() != offered.italic())
        result.lfItalic = chosen.italic() ? 1 : 0;
    if (chosen.underline() != offered.underline())
        result.lfUnderline = chosen.underline() ? 1 : 0;
    if (chosen.strikeOut() != offered.strikeOut())
        result.lfStrikeOut = chosen.strikeOut() ? 1 : 0;
    return result;
}

int FontDialog::DoModal()
{
    const QFont offered = toQFont(m_logFont);
    QFontDialog dialog(offered);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    dialog.setCurrentFont(offered);
    // What the dialog shows may be the offered font rounded to what it can
    // show; a choice equal to that is no change.
    const QFont shown = dialog.currentFont();
    if (ui().runModal(dialog) != IDOK)
        return IDCANCEL;
    m_logFont = fromQFont(dialog.currentFont(), shown, m_logFont);
    return IDOK;
}

} // namespace app
