// One mouse-move step while half the objects of a 1024 x 768 page are
// dragged, at 100 and at 10,000 objects: the inverted frame moves and the
// window shows it. Its peer is the view's own repaint of the area the frame
// covers, from the same back buffer, in the same iterations. Both steps end
// when the window has painted.

#include "ProjectBenchSupport.h"

#include "editor/view/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <string>

using namespace model;

using editor::CBrimletView;

namespace {

constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;

void sendMouse(QWidget* surface, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(surface, &event);
}

// 10,000 small objects in a grid of 100 x 100 that fills the page, in the
// kinds of the mixed page.
void fillCrowdedPage(CPage& page)
{
    constexpr int kSide = 100;
    for (int i = 0; i < kSide * kSide; ++i) {
        const int x = (i % kSide) * 10 + 2;
        const int y = (i / kSide) * 7 + 2;
        auto o = std::make_unique<CGraphicObject>();
        o->m_strLabel = "Object" + std::to_string(i);
        o->m_rect = {x, y, x + 8, y + 5};
        switch (i % 4) {
        case 0:
            o->m_nKind = KIND_BITMAP;
            o->SetImage(0, 8, 5, kvbench::seededPixels(8, 5, i));
            break;
        case 1:
            o->m_nKind = KIND_RECTANGLE;
            o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
            break;
        case 2:
            o->m_nKind = KIND_TEXT;
            o->m_strText = "T";
            break;
        default:
            o->m_nKind = KIND_LINE;
            o->m_crColour = {0, 0, 0};
            break;
        }
        page.m_pObjects.push_back(std::move(o));
    }
}

// The document and its view with every other object selected, the press
// held inside the selection's tracker.
struct Scene {
    CBrimletDoc doc;
    std::unique_ptr<CBrimletView> view;
    QWidget* surface = nullptr;
    QPoint inside;
    QRect frame;

    explicit Scene(int objects)
    {
        doc.m_nWidth = kPageWidth;
        doc.m_nHeight = kPageHeight;
        CPage& page = *doc.m_pageManager.m_pCurrentPage;
        if (objects == 100)
            kvbench::fillMixedPage(page);
        else
            fillCrowdedPage(page);
        view = std::make_unique<CBrimletView>(doc);
        view->OnInitialUpdate();
        view->resize(kPageWidth + 80, kPageHeight + 80);
        view->show();
        QApplication::processEvents();
        for (std::size_t i = 0; i < page.m_pObjects.size(); i += 2)
            view->m_pSelection.push_back(page.m_pObjects[i].get());
        view->SetTracker(view->GetSelectionBounds(), CBrimletView::kTrackerStyle);
        view->Invalidate();
        view->ScreenImage();
        QApplication::processEvents();
        surface = view->viewport();
        const win::Rect r = view->m_pTracker->m_rect;
        frame = QRect(r.left - 1, r.top - 1, r.width() + 3, r.height() + 3);
        inside = QPoint(r.left + 30, r.top + 30);
    }
};

kvbench::MakeStep dragStep(int objects)
{
    return [objects] {
        auto scene = std::make_shared<Scene>(objects);
        sendMouse(scene->surface, QEvent::MouseButtonPress, scene->inside, Qt::LeftButton);
        return kvbench::Step([scene, step = 0]() mutable {
            sendMouse(scene->surface, QEvent::MouseMove, scene->inside + QPoint(1 + step++ % 2, 0), Qt::LeftButton);
            QApplication::processEvents();
        });
    };
}

// The view shows the area the dragged frame covers from its back buffer.
kvbench::MakeStep viewRepaint(int objects)
{
    return [objects] {
        auto scene = std::make_shared<Scene>(objects);
        return kvbench::Step([scene] {
            scene->surface->update(scene->frame);
            QApplication::processEvents();
        });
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
            {"drag step 50 of 100", dragStep(100), {{"view repaint", viewRepaint(100)}}},
            {"drag step 5000 of 10000", dragStep(10000), {{"view repaint", viewRepaint(10000)}}},
        };
    });
}
