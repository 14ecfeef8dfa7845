/*
 * Shows a project's current page as a cached picture. OnUpdate hands the page manager to the main
 * frame, renders the page into m_page and sets the scroll range; painting then only copies that
 * picture to pageOrigin(), which is worked out anew from the viewport size and scroll position
 * each time.
 */
#include "editor/PlaceholderView.h"

#include "editor/CommandIds.h"
#include "editor/MainFrame.h"
#include "platform/app/WinApp.h"
#include "model/BrimletDoc.h"
#include "platform/gdi/DeviceContext.h"

#include <QPainter>

namespace editor {
namespace {

// The page's frame and drop shadow, as an editor shows a sheet.
constexpr int kMargin = 12;
constexpr int kShadow = 4;

} // namespace

CPlaceholderView::CPlaceholderView(CBrimletDoc& doc, QWidget* parent) : app::View(doc, parent)
{
    // paintEvent fills the whole viewport, so Qt need not clear it first, which would flicker.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    onCommandId(ID_RUN, [this] { document().RunProject(); });
    onCommandId(ID_TEST_CURRENT_PAGE, [this] { document().TestCurrentPage(); });
}

CPlaceholderView::~CPlaceholderView() = default;

CBrimletDoc& CPlaceholderView::document() const
{
    return static_cast<CBrimletDoc&>(*GetDocument());
}

QSize CPlaceholderView::pageSize() const
{
    // At least 1 x 1, so a document size of zero still gives an image to draw on.
    return {std::max(1, document().m_nWidth), std::max(1, document().m_nHeight)};
}

void CPlaceholderView::OnInitialUpdate()
{
    OnUpdate();
}

void CPlaceholderView::OnUpdate()
{
    // The page list follows the project shown last, as the editing view's does.
    if (app::WinApp* winApp = app::WinApp::instance())
        if (auto* frame = dynamic_cast<CMainFrame*>(winApp->GetMainWnd()))
            frame->SetPageList(&document().m_pageManager);
    m_page = renderPage();
    SetScrollSizes(pageSize() + QSize(2 * kMargin, 2 * kMargin));
    viewport()->update();
}

QImage CPlaceholderView::renderPage() const
{
    QImage image(pageSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    auto dc = gdi::DeviceContext::createOnImage(image);
    // The page manager draws at the size the view gives it.
    CPageManager& pages = document().m_pageManager;
    pages.m_nPageWidth = image.width();
    pages.m_nPageHeight = image.height();
    pages.Draw(dc.get(), 1, 1);
    return image;
}

QPoint CPlaceholderView::pageOrigin() const
{
    const QSize area = viewport()->size();
    const QSize page = pageSize();
    const QPoint scroll = GetScrollPosition();
    // Centred if the page and both margins fit, scrolled otherwise. A page 600 wide needs 624: in
    // an area of 800 x is 100, in one of 500 scrolled by 50 it is -38.
    const int x = page.width() + 2 * kMargin < area.width() ? (area.width() - page.width()) / 2 : kMargin - scroll.x();
    const int y = page.height() + 2 * kMargin < area.height() ? (area.height() - page.height()) / 2 : kMargin - scroll.y();
    return {x, y};
}

void CPlaceholderView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    const QPoint origin = pageOrigin();
    const QRect page(origin, pageSize());
    painter.fillRect(page.translated(kShadow, kShadow), QColor(0x40, 0x40, 0x40));
    // A paint may arrive before the first OnUpdate.
    if (m_page.isNull())
        m_page = renderPage();
    painter.drawImage(origin, m_page);
    painter.setPen(Qt::black);
    // drawRect's outline reaches one pixel past the rectangle's right and bottom, so moving only
    // the top left corner out puts the frame just around the picture.
    painter.drawRect(page.adjusted(-1, -1, 0, 0));
}

void CPlaceholderView::scrollContentsBy(int, int)
{
    // Repaints everything instead of shifting pixels, since page, frame and shadow all follow
    // pageOrigin().
    viewport()->update();
}

QSize CPlaceholderView::sizeHint() const
{
    return pageSize() + QSize(2 * kMargin, 2 * kMargin);
}

} // namespace editor
