// One mouse-move step while 50 selected objects of a 1024 x 768 page of 100
// are dragged: the inverted frame moves and the window shows it, against a
// plain QWidget that repaints the same area from a back buffer, in the same
// iterations. Both steps end when the window has painted.

#include "ProjectBenchSupport.h"

#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <string>

using editor::CBrimletView;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

void sendMouse(QWidget* surface, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

// The document and its view with every other object selected, the press
// held inside the selection's tracker.
struct Scene {
    CBrimletDoc doc;
    std::unique_ptr<CBrimletView> view;
    QWidget* surface = nullptr;
    QPoint inside;
    QRect frame;

    Scene()
    {
        doc.m_nWidth = kPageWidth;
        doc.m_nHeight = kPageHeight;
        CPage& page = *doc.m_pageManager.m_pCurrentPage;
        kvbench::fillMixedPage(page);
        view = std::make_unique<CBrimletView>(doc);
        view->OnInitialUpdate();
        view->resize(kPageWidth + 80, kPageHeight + 80);
        view->show();
        QApplication::processEvents();
        for (int i = 0; i < 100; i += 2)
            view->m_pSelection.push_back(page.m_pObjects[std::size_t(i)].get());
        view->SetTracker(view->GetSelectionBounds(), CBrimletView::kTrackerStyle);
        view->Invalidate();
        view->ScreenImage();
        QApplication::processEvents();
        surface = view->viewport();
        const win::Rect r = view->m_pTracker->m_rect;
        frame = QRect(r.left, r.top, r.width() + 1, r.height() + 1);
        inside = QPoint(r.left + 30, r.top + 30);
        sendMouse(surface, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    }
};

kvbench::Step dragStep()
{
    auto scene = std::make_shared<Scene>();
    return [scene, step = 0]() mutable {
        sendMouse(scene->surface, QEvent::MouseMove, scene->inside + QPoint(1 + step++ % 2, 0), Qt::LeftButton);
        QApplication::processEvents();
    };
}

// A widget that shows a back buffer, repainting what it is told to.
class PlainWidget : public QWidget {
public:
    PlainWidget() : m_buffer(kPageWidth + 80, kPageHeight + 80, QImage::Format_RGB32)
    {
        m_buffer.fill(Qt::white);
        resize(m_buffer.size());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        for (const QRect& r : event->region())
            painter.drawImage(r.topLeft(), m_buffer, r);
    }

private:
    QImage m_buffer;
};

kvbench::Step plainRepaint()
{
    // The area the dragged frame covers.
    const Scene probe;
    auto widget = std::make_shared<PlainWidget>();
    widget->show();
    QApplication::processEvents();
    return [widget, frame = probe.frame]() {
        widget->update(frame);
        QApplication::processEvents();
    };
}

} // namespace

int main(int argc, char** argv)
{
    // The view needs widgets: the runner uses this application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    return kvbench::runMatches(argc, argv, [] {
        return std::vector<kvbench::Match>{
            {"drag step 50 of 100", dragStep, {{"QWidget", plainRepaint}}},
        };
    });
}
