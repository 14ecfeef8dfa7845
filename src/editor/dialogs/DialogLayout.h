#pragma once
// Places controls of the chooser and the Group Manager in dialog units of
// the templates' font (MS Sans Serif 8, which Liberation Sans stands for):
// one horizontal unit is a quarter of the font's average character width,
// one vertical unit an eighth of its height.

#include <QRect>

class QWidget;

namespace editor {

class DialogLayout {
public:
    // Takes the template's font for the dialog and measures it.
    explicit DialogLayout(QWidget& dialog);

    QRect toPixels(int x, int y, int cx, int cy) const;
    // Sizes the dialog's client area.
    void resizeClient(int cx, int cy) const;
    // Sets a control's geometry.
    void place(QWidget& control, int x, int y, int cx, int cy) const;

private:
    QWidget& m_dialog;
    int m_baseX = 6;
    int m_baseY = 13;
};

} // namespace editor
