// One mouse-move step while 50 selected objects of a 1024 x 768 page of 100
// are dragged: the inverted frame moves and the window shows it, against a
// plain QWidget that repaints the same area from a back buffer, in the same
// iterations. Both steps end when the window has painted.

#include "BenchSupport.h"

#include "editor/BrimletView.h"
#include "model/BrimletDoc.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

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
            case 2: o->m_nKind = i % 2 ? KIND_RECTANGLE : KIND_CIRCLE; break;
            case 3:
                o->m_nKind = KIND_TEXT;
                o->m_strText = "Chapter " + std::to_string(i);
                break;
            default:
                o->m_nKind = i % 2 ? KIND_TEXTBUTTON : KIND_LINE;
                o->m_strText = "Button";
                break;
            }
            o->m_crColour = {RGB(200, 80, 40), RGB(0, 0, 0), 0};
            page.m_pObjects.push_back(std::move(o));
        }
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
