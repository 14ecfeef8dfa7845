/*
 * Keeps a scroll area registered with its document from construction to destruction, and
 * recomputes both scroll bars whenever the total size is set or the view is resized.
 */
#include "platform/framework/View.h"

#include "platform/framework/Document.h"

#include <QScrollBar>

namespace app {

View::View(Document& document, QWidget* parent) : QAbstractScrollArea(parent), m_pDocument(&document)
{
    m_pDocument->addView(this);
}

View::~View()
{
    m_pDocument->removeView(this);
}

void View::onUpdate()
{
    viewport()->update();
}

void View::setScrollSizes(const QSize& total)
{
    m_totalSize = total;
    updateScrollBars();
}

QPoint View::getScrollPosition() const
{
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

void View::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void View::updateScrollBars()
{
    // The framework's default steps: a tenth of the visible side per line,
    // the visible side per page.
    const QSize page = viewport()->size();
    // The range is the part that does not fit: content 1000 wide in a viewport of 300 scrolls from
    // 0 to 700, by 300 a page and 30 a line. Content that fits gets a range of 0.
    horizontalScrollBar()->setRange(0, std::max(0, m_totalSize.width() - page.width()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    horizontalScrollBar()->setSingleStep(std::max(1, page.width() / 10));
    verticalScrollBar()->setRange(0, std::max(0, m_totalSize.height() - page.height()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 10));
}

} // namespace app
