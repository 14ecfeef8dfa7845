/*
 * Measures the dialog's font once and converts dialog units to pixels with the result. The
 * constructor must run before any placing, as it sets both base units.
 */
#include "editor/dialogs/DialogLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace editor {

DialogLayout::DialogLayout(QWidget& dialog) : m_dialog(dialog)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    dialog.setFont(font);
    const QFontMetrics metrics(font);
    // The platform's average: the width of the 52 letters, rounded.
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // Halves the average with rounding: a width of 312 gives 312 / 26 = 12, then 13 / 2 = 6.
    m_baseX = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
    m_baseY = metrics.height();
}

QRect DialogLayout::toPixels(int x, int y, int cx, int cy) const
{
    // Multiplying before dividing keeps the precision: at 6 x 13, a 50 x 14 button becomes 75 x 22
    // pixels.
    return {x * m_baseX / 4, y * m_baseY / 8, cx * m_baseX / 4, cy * m_baseY / 8};
}

void DialogLayout::resizeClient(int cx, int cy) const
{
    const QRect r = toPixels(0, 0, cx, cy);
    m_dialog.setFixedSize(r.width(), r.height());
}

void DialogLayout::place(QWidget& control, int x, int y, int cx, int cy) const
{
    control.setGeometry(toPixels(x, y, cx, cy));
}

} // namespace editor
