#pragma once
// The "Bitmap Button" dialog's live preview: a checkerboard with the
// button's image of the current state (normal, highlight, pressed) over it,
// the normal image centred and the others moved by their offsets. It reacts
// to the mouse as the button does at run time, within its own hit
// rectangle: image 1's size centred on the control, one pixel up and left.

#include "model/ObjectKinds.h"
#include "platform/win/WinTypes.h"

#include <QWidget>

#include <array>
#include <cstdint>

namespace model {
class CGraphicObject;
}

namespace editor {

class CButtonPreview : public QWidget {
public:
    static constexpr int kCells = 12;
    static constexpr int kCellDivisor = 10;

    explicit CButtonPreview(QWidget* parent = nullptr);
    ~CButtonPreview() override;

    // The hit rectangle in client pixels; empty without image 1.
    win::Rect HitRect() const;
    // Where the normal image's top-left lands.
    win::Point Origin() const;
    int State() const { return m_nState; }

    std::array<COLORREF, 3> m_crKey{};
    // Not owned; null: the checkerboard alone.
    const model::CGraphicObject* m_pObject = nullptr;
    std::array<std::int32_t, 3> m_bTransparent{};
    // Highlight and click offsets.
    std::array<win::Point, 2> m_ptOffset{};

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The control less the system's edges on both sides.
    int innerWidth() const;
    int innerHeight() const;
    void afterMouse();

    std::int32_t m_nState = model::OBJSTATE_NORMAL;
    std::int32_t m_nPrevState = model::OBJSTATE_NORMAL;
};

} // namespace editor
