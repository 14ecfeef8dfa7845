#pragma once
// Dialog units: a quarter of the dialog font's average character width
// across and an eighth of its height down, so a template keeps its
// proportions with the font it is shown in. The dialog font is the
// platform's "MS Sans Serif" at 8 points, matched through fontconfig
// (Liberation Sans stands in for it).

#include <QFont>
#include <QRect>

namespace app {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    // "MS Sans Serif", 8 points on the 96-dpi screen (11 pixels).
    static QFont dialogFont();

    // The average width of the 52 letters, rounded as the platform does,
    // and the font's height.
    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QRect toPixels(int x, int y, int cx, int cy) const;

private:
    int m_baseX = 0;
    int m_baseY = 0;
};

} // namespace app
