// One drag step in the editing view: a selected bitmap on a 1024 x 768
// page of 100 objects of mixed kinds moves by one pixel and the view
// repaints what changed, against one QPainter::drawImage of a full page of
// the same size. A step must stay within one 60 Hz frame (16.7 ms).
// Beside it, the inverted feedback of one mouse move while the tracker is
// dragged, which is all a move costs before the release.

#include "BenchSupport.h"

#include "editor/BrimletView.h"
#include "editor/CommandIds.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <memory>
#include <string>

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

kvbench::Bytes pixels(int w, int h, int seed)
{
    kvbench::Bytes b(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = std::uint8_t((i * 31 + std::size_t(seed) * 17) % 251);
    return b;
}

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
        for (int i = 0; i < 100; ++i) {
            const int x = (i % 10) * 100 + 4;
            const int y = (i / 10) * 74 + 4;
            auto o = std::make_unique<CGraphicObject>();
            o->m_strLabel = "Object" + std::to_string(i);
            o->m_rect = {x, y, x + 90, y + 66};
            switch (i % 5) {
            case 0:
            case 1:
                o->m_nKind = KIND_BITMAP;
                o->SetImage(0, 90, 66, pixels(90, 66, i));
                break;
            case 2:
                o->m_nKind = i % 2 ? KIND_RECTANGLE : KIND_CIRCLE;
                o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
                break;
            case 3:
                o->m_nKind = KIND_TEXT;
                o->m_strText = "Chapter " + std::to_string(i);
                break;
            default:
                o->m_nKind = i % 2 ? KIND_TEXTBUTTON : KIND_LINE;
                o->m_strText = "Button";
                o->m_crColour = {0xC0C0C0, 0, 0};
                break;
            }
            page.m_pObjects.push_back(std::move(o));
        }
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
