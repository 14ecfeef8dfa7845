#pragma once
// A static control that shows an RGB picture (R, G, B per pixel, top row
// first) centred on light grey, scaled down to fit when it does not fit.
// The owner sets the three members directly, keeps the pixels alive while
// they are set, and repaints the control (update()).

#include "platform/win/WinTypes.h"

#include <QFrame>

#include <cstdint>

namespace editor {

class CImagePreview : public QFrame {
public:
    explicit CImagePreview(QWidget* parent = nullptr);

    // Where a picture of width x height lands in a client area of
    // clientWidth x clientHeight: its own size when it fits strictly inside,
    // else scaled to just fit with its aspect kept; centred either way.
    static win::Rect DrawRect(int clientWidth, int clientHeight, std::uint32_t width, std::uint32_t height);

    // Not owned; null: only the grey background.
    const std::uint8_t* m_pImage = nullptr;
    std::uint32_t m_nWidth = 0;
    std::uint32_t m_nHeight = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace editor
