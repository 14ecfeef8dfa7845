// One drag step in the editing view: a selected bitmap on a 1024 x 768
// page of 100 objects of mixed kinds moves by one pixel and the view
// repaints what changed, against one QPainter::drawImage of a full page of
// the same size. A step must stay within one 60 Hz frame (16.7 ms).
// Beside it, the inverted feedback of one mouse move while the tracker is
// dragged, which is all a move costs before the release.

#include "ProjectBenchSupport.h"

#include "editor/resources/CommandIds.h"
#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <string>

using namespace model;

using editor::CBrimletView;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

// The document, its view in a window of its own and the selected bitmap.
struct Scene {
    CBrimletDoc doc;
    std::unique_ptr<CBrimletView> view;
    CGraphicObject* bitmap = nullptr;

    Scene()
    {
        doc.m_nWidth = kPageWidth;
        doc.m_nHeight = kPageHeight;
        CPage& page = *doc.m_pageManager.m_pCurrentPage;
        kvbench::fillMixedPage(page);
        bitmap = page.m_pObjects[55].get();
        view = std::make_unique<CBrimletView>(doc);
        view->OnInitialUpdate();
        view->resize(kPageWidth + 80, kPageHeight + 80);
        view->show();
        QApplication::processEvents();
        view->m_pCurrentObject = bitmap;
        view->m_pSelection = {bitmap};
        view->SetTracker(bitmap->m_rect, CBrimletView::kTrackerStyle);
        view->Invalidate();
        view->ScreenImage();
    }
};

kvbench::Step dragStep()
{
    auto scene = std::make_shared<Scene>();
    return [scene, step = 0]() mutable {
        scene->view->RunCommand(step++ % 2 ? editor::ID_MOVE_LEFT : editor::ID_MOVE_RIGHT);
        benchmark::DoNotOptimize(scene->view->ScreenImage().constBits());
    };
}

void sendMouse(QWidget* surface, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

// The press stays down for the whole run: each step is one move of the drag.
kvbench::Step feedbackStep()
{
    auto scene = std::make_shared<Scene>();
    QWidget* surface = scene->view->viewport();
    const win::Rect r = scene->view->m_pTracker->m_rect;
    const QPoint inside(r.left + 20, r.top + 20);
    sendMouse(surface, QEvent::MouseButtonPress, inside, Qt::LeftButton);
    return [scene, surface, inside, step = 0]() mutable {
        sendMouse(surface, QEvent::MouseMove, inside + QPoint(1 + step++ % 2, 0), Qt::LeftButton);
        benchmark::DoNotOptimize(scene->view->ScreenImage().constBits());
    };
}

kvbench::Step fullPageImage()
{
    auto page = std::make_shared<QImage>(kPageWidth, kPageHeight, QImage::Format_RGB32);
    page->fill(Qt::darkCyan);
    auto target = std::make_shared<QImage>(kPageWidth, kPageHeight, QImage::Format_RGB32);
    return [page, target] {
        QPainter painter(target.get());
        painter.drawImage(0, 0, *page);
        painter.end();
        benchmark::DoNotOptimize(target->constBits());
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
            {"drag step", dragStep, {{"drawImage", fullPageImage}}},
            {"move feedback", feedbackStep, {{"drawImage", fullPageImage}}},
        };
    });
}
