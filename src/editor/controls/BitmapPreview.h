#pragma once
// The "Bitmap" dialog's live preview: a checkerboard of 10 x 10 cells (each
// a tenth of the control, rounded down) with the bitmap's shown picture at
// the top-left corner, unscaled, drawn as the dialog's entries say: plainly,
// with its key colour transparent, or blended with the opacity (and the
// alpha map) over the checkerboard. The dialog sets the members and the
// object and repaints the control.

#include "platform/win/WinTypes.h"

#include <QWidget>

#include <cstdint>

namespace model {
class CGraphicObject;
}

namespace editor {

class CBitmapPreview : public QWidget {
public:
    static constexpr int kCells = 10;

    explicit CBitmapPreview(QWidget* parent = nullptr);
    ~CBitmapPreview() override;

    // Not owned; null: the checkerboard alone.
    const model::CGraphicObject* m_pObject = nullptr;
    std::int32_t m_bTransparent = 0;
    std::int32_t m_bAlpha = 0;
    COLORREF m_crKey = 0;
    double m_dOpacity = 0.0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace editor
