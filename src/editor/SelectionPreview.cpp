/*
 * Paints a borrowed RGB picture centred in the widget, shrunk to fit but never enlarged.
 */
#include "editor/SelectionPreview.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

SelectionPreview::SelectionPreview(QWidget* parent) : QWidget(parent) {}

void SelectionPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    painter.fillRect(rect(), QColor(192, 192, 192));
    if (!m_pImage || m_nWidth == 0 || m_nHeight == 0)
        return;
    int dw = int(m_nWidth);
    int dh = int(m_nHeight);
    if (!(std::uint32_t(W) > m_nWidth && std::uint32_t(H) > m_nHeight)) {
        // The larger ratio decides, so both sides fit: 400 x 200 in 100 x 100 gives f = 4 and 100
        // x 50.
        const double f = std::max(double(m_nHeight) / std::max(H, 1), double(m_nWidth) / std::max(W, 1));
        dw = int(m_nWidth / f);
        dh = int(m_nHeight / f);
    }
    // Rows are packed without padding; QImage only borrows the buffer.
    const QImage image(m_pImage, int(m_nWidth), int(m_nHeight), int(m_nWidth) * 3, QImage::Format_RGB888);
    painter.drawImage(QRect(W / 2 - dw / 2, H / 2 - dh / 2, dw, dh), image);
}
