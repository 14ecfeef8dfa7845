#pragma once
// The inner windows of CResizableBar; only its sources include this.

#include "editor/controls/ResizableBar.h"

#include <QImage>
#include <QWidget>

namespace editor {

// The bar's content: the client area and the sizing edge, placed by side.
class CResizableBar::Container : public QWidget {
public:
    explicit Container(CResizableBar& bar);
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    CResizableBar& m_bar;
};

// The sizing edge: a 3-D frame the user drags.
class CResizableBar::Edge : public QWidget {
public:
    Edge(CResizableBar& bar, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CResizableBar& m_bar;
};

// The band shown over the frame while sizing: the frame's own pixels
// inverted through a halftone pattern, every other pixel.
class CResizableBar::Tracker : public QWidget {
public:
    explicit Tracker(QWidget* frame);
    void showBand(const QRect& frameRect);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_band;
};

} // namespace editor
