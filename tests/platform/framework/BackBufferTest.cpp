/*
 * Exercises drawing into an off-screen buffer, showing it in a widget, clipping of invalidated
 * rectangles, and a context that paints a whole widget. Drawing enters through the buffer's
 * context and is checked first in the buffer's own image, then in a grab of a widget whose paint
 * event shows the buffer. Drawing and showing both use client coordinates, while image pixels
 * count from the buffer's corner. Dirty parts gather in the buffer until they are taken, which
 * also clears them.
 */
#include "platform/framework/BackBuffer.h"
#include "platform/framework/WidgetDc.h"

#include <QPaintEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QRgb rgb(const QImage& image, int x, int y)
{
    // Images may or may not carry alpha, so the top byte is dropped; expected values from qRgb
    // have alpha 255 and need the same mask.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Shows a buffer over part of its client area in every paint.
class Shown : public QWidget {
public:
    explicit Shown(app::BackBuffer& buffer) : m_buffer(buffer)
    {
        // Qt then fills no background before a paint, so the points checked inside the buffer's
        // area get their colour from the buffer.
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(40, 30);
    }

protected:
    void paintEvent(QPaintEvent* event) override { m_buffer.show(*this, event->region()); }

private:
    // Held by reference: the buffer must outlive the widget.
    app::BackBuffer& m_buffer;
};

TEST(BackBuffer, OnePaintsBufferDrawsAndShowsInClientCoordinates)
{
    app::BackBuffer buffer(QRect(12, 8, 10, 10), Qt::white);
    ASSERT_EQ(buffer.image().size(), QSize(10, 10));
    EXPECT_EQ(buffer.area(), QRect(12, 8, 10, 10));
    EXPECT_FALSE(buffer.isDirty());
    // Right and bottom are exclusive, so client pixels 15 and 16 of row 15 are filled. With the
    // corner at (12, 8) they are image pixels (3, 7) and (4, 7), and (5, 7) stays white.
    buffer.context()->fillSolidRect({15, 15, 17, 16}, RGB(0, 0, 255));
    EXPECT_EQ(rgb(buffer.image(), 3, 7), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(rgb(buffer.image(), 4, 7), qRgb(0, 0, 255) & 0xFFFFFF);
    EXPECT_EQ(rgb(buffer.image(), 5, 7), qRgb(255, 255, 255) & 0xFFFFFF);
    EXPECT_EQ(rgb(buffer.image(), 0, 0), qRgb(255, 255, 255) & 0xFFFFFF);

    Shown widget(buffer);
    const QImage shown = widget.grab(QRect(0, 0, 40, 30)).toImage();
    EXPECT_EQ(rgb(shown, 15, 15), qRgb(0, 0, 255) & 0xFFFFFF) << "shown at the client point it was drawn at";
    EXPECT_EQ(rgb(shown, 12, 8), qRgb(255, 255, 255) & 0xFFFFFF);
}

TEST(BackBuffer, AWindowsBufferIsMadeAnewAndWhollyDirtyOnlyWhenItsSizeChanges)
{
    app::BackBuffer buffer;
    EXPECT_TRUE(buffer.isNull());
    buffer.fit(QSize(30, 20));
    EXPECT_EQ(buffer.area(), QRect(0, 0, 30, 20));
    EXPECT_EQ(buffer.takeDirty(), QRect(0, 0, 30, 20));
    EXPECT_FALSE(buffer.isDirty());
    buffer.context()->fillSolidRect({0, 0, 30, 20}, RGB(10, 20, 30));

    // The same size keeps the pixels and asks for nothing.
    buffer.fit(QSize(30, 20));
    EXPECT_FALSE(buffer.isDirty());
    EXPECT_EQ(rgb(buffer.image(), 29, 19), qRgb(10, 20, 30) & 0xFFFFFF);

    // Dirty parts are taken as one box within the buffer.
    buffer.invalidate(QRect(2, 3, 4, 4));
    buffer.invalidate(QRect(25, 15, 20, 20));
    EXPECT_TRUE(buffer.isDirty());
    // The second part is cut at the buffer's last pixel, (29, 19), and joined with the first. This
    // QRect constructor takes both corners as inclusive.
    EXPECT_EQ(buffer.takeDirty(), QRect(QPoint(2, 3), QPoint(29, 19)));
    EXPECT_FALSE(buffer.isDirty());
    buffer.invalidate(QRect(40, 40, 5, 5));
    EXPECT_TRUE(buffer.takeDirty().isEmpty()) << "wholly outside";

    buffer.fit(QSize(31, 20));
    EXPECT_EQ(buffer.takeDirty(), QRect(0, 0, 31, 20));
}

TEST(BackBuffer, InvalidateRectAsksForThePartInsideTheWindow)
{
    QWidget window;
    window.resize(40, 30);
    struct Row {
        const char* name;
        win::Rect rect;
        QRect area;
    };
    // A win::Rect ends before its right and bottom, so 5 to 15 is 10 wide. In the third row 30 to
    // 60 is cut at the window's width of 40, which leaves 10.
    const Row rows[] = {
        {"inside", {5, 6, 15, 16}, QRect(5, 6, 10, 10)},
        {"corners swapped", {15, 16, 5, 6}, QRect(5, 6, 10, 10)},
        {"over the right and bottom edges", {30, 20, 60, 50}, QRect(30, 20, 10, 10)},
        {"empty", {5, 6, 5, 16}, QRect()},
        {"outside", {50, 6, 60, 16}, QRect()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(app::invalidateRect(window, row.rect), row.area);
    }
}

// The widget context starts in the widget's window colour and shows what
// was drawn on it when it goes.
class Painted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        // The context is a local, so it goes, and shows its drawing, before the paint event
        // returns.
        WidgetDc painter(*this);
        painter.dc().fillSolidRect({2, 2, 4, 4}, RGB(200, 0, 0));
    }
};

TEST(BackBuffer, TheWidgetContextPaintsTheWholeWidget)
{
    Painted widget;
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(0, 100, 0));
    widget.setPalette(palette);
    widget.resize(8, 8);
    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(rgb(shown, 3, 3), qRgb(200, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(rgb(shown, 7, 7), qRgb(0, 100, 0) & 0xFFFFFF);
}

} // namespace
