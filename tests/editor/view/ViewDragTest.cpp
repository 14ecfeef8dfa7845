// Dragging a large selection with its tracker: what one pointer move costs,
// and that the window shows what the view has drawn, during the drag and
// after the release.

#include "ViewTestSupport.h"

#include "platform/gdi/raster/Coverage.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>

#include <string>
#include <vector>

namespace {

using viewtest::ViewTest;

// The regions of the paints a widget gets.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintLog() override { m_widget->removeEventFilter(this); }
    std::vector<QRegion> take() { return std::exchange(m_paints, {}); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_paints.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }

private:
    QWidget* m_widget;
    std::vector<QRegion> m_paints;
};

class ViewDrag : public ViewTest {
protected:
    // `count` rectangles in a grid over {10, 10}-{390, 240}, every other one
    // selected; the selection's bounds are the same for every count.
    void selectHalfOf(int count)
    {
        const int columns = count >= 100 ? count / 20 : count / 2;
        const int rows = count / columns;
        for (int i = 0; i < count; ++i) {
            const int x = 10 + (i % columns) * 380 / columns;
            const int y = 10 + (i / columns) * 230 / rows;
            addRectangle({x, y, x + 380 / columns - 1, y + 230 / rows - 1});
        }
        for (std::size_t i = 0; i < page().m_pObjects.size(); i += 2)
            view->m_pSelection.push_back(page().m_pObjects[i].get());
        view->SetTracker(view->GetSelectionBounds(), editor::CBrimletView::kTrackerStyle);
        view->Invalidate();
        QApplication::processEvents();
    }

    // The viewport's pixels as the screen shows them.
    QImage shown()
    {
        const QPoint origin = surface()->mapTo(frame.get(), QPoint(0, 0));
        return frame->screen()
            ->grabWindow(frame->winId(), origin.x(), origin.y(), kClientWidth, kClientHeight)
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
};

// A move inverts the old and the new outline and nothing else: no object is
// drawn again, whatever their number, and the window copies thin strips
// along both outlines from the back buffer. A paint costs the box around
// its region, and more when the region is not one rectangle: Qt's painter
// then copies the box row by row through the clip.
TEST_F(ViewDrag, AMoveCostsTheOutlineNotTheObjects)
{
    for (const int count : {10, 2000}) {
        SCOPED_TRACE(std::to_string(count) + " objects");
        clearPage();
        selectHalfOf(count);
        const win::Rect bounds = view->GetSelectionBounds();
        ASSERT_EQ(bounds.left, 10);
        ASSERT_EQ(bounds.top, 10);
        const std::int64_t outline = 2 * (bounds.width() + bounds.height());

        PaintLog paints(surface());
        press(200, 120);
        QApplication::processEvents();
        paints.take();
        for (int step = 1; step <= 6; ++step) {
            const std::uint64_t before = gdi::raster::workDone();
            move(200 + step, 120 + step / 2);
            QApplication::processEvents();
            const std::uint64_t work = gdi::raster::workDone() - before;
            std::int64_t pixels = 0;
            for (const QRegion& region : paints.take()) {
                EXPECT_EQ(region.rectCount(), 1) << "step " << step;
                pixels += std::int64_t(region.boundingRect().width()) * region.boundingRect().height();
            }
            // The old outline inverted back and the new one drawn.
            EXPECT_LE(work, std::uint64_t(2 * outline)) << "step " << step;
            // Strips three pixels wide along both outlines.
            EXPECT_GT(pixels, 0) << "step " << step;
            EXPECT_LE(pixels, 2 * 3 * (outline + 16)) << "step " << step;
        }
        release(206, 123);
    }
}

// During the drag the screen shows the inverted outline where the view drew
// it; a cancelled drag leaves the screen as it was, a released one shows the
// moved objects; Undo puts them back.
TEST_F(ViewDrag, TheScreenFollowsTheDragAndTheReleaseMovesTheSelection)
{
    selectHalfOf(40);
    const std::vector<win::Rect> start = [this] {
        std::vector<win::Rect> rects;
        for (const auto& object : page().m_pObjects)
            rects.push_back(object->m_rect);
        return rects;
    }();
    const QImage still = shown();
    ASSERT_EQ(still, view->ScreenImage());

    press(200, 120);
    move(230, 140);
    key(Qt::Key_Escape);
    release(230, 140);
    QApplication::processEvents();
    EXPECT_EQ(shown(), still);

    press(200, 120);
    for (const win::Point p : {win::Point{205, 121}, {212, 126}, {211, 131}}) {
        move(p.x, p.y);
        QApplication::processEvents();
        const QImage screen = shown();
        EXPECT_EQ(screen, view->ScreenImage()) << p.x << "," << p.y;
        EXPECT_NE(screen, still) << p.x << "," << p.y;
    }
    release(211, 131);
    QApplication::processEvents();
    EXPECT_EQ(shown(), view->ScreenImage());
    EXPECT_TRUE(doc->isModified());
    for (std::size_t i = 0; i < start.size(); ++i) {
        const win::Rect expected = i % 2 == 0 ? start[i].translated(11, 11) : start[i];
        EXPECT_EQ(page().m_pObjects[i]->m_rect, expected) << "object " << i;
    }

    command(editor::ID_EDIT_UNDO);
    QApplication::processEvents();
    for (std::size_t i = 0; i < start.size(); ++i)
        EXPECT_EQ(page().m_pObjects[i]->m_rect, start[i]) << "object " << i;
    EXPECT_EQ(shown(), view->ScreenImage());
}

} // namespace
