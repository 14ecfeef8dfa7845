/*
 * Shows the pages of a borrowed page manager as icons and turns mouse presses on them into calls
 * to the bound view. A press is mapped from list row to page, the view makes that page current,
 * and the list is rebuilt so that the marked icon moves. A double click acts on the page
 * remembered from the press before it.
 */
#include "editor/bars/PageListBar.h"

#include "editor/controls/ListIcons.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/ResourceIds.h"
#include "model/PageManager.h"
#include "platform/win/Cp1252.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

using namespace model;

namespace editor {

CPageListBar::CPageListBar(QWidget* parent)
    : CResizableBar(parent), m_pageIcon(pageIcon(editor::IDI_PAGE)), m_currentPageIcon(pageIcon(editor::IDI_CURRENT_PAGE))
{
    setWindowTitle(QStringLiteral("Pages"));
}

int CPageListBar::OnCreate()
{
    m_pList = new QListWidget(ClientArea());
    m_pList->setObjectName(QString::number(IDC_PAGE_LIST));
    m_pList->setViewMode(QListView::IconMode);
    m_pList->setFlow(QListView::LeftToRight);
    m_pList->setWrapping(true);
    m_pList->setResizeMode(QListView::Adjust);
    m_pList->setMovement(QListView::Static);
    m_pList->setIconSize(QSize(32, 32));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's own viewport filter came after the bar's and would take
    // the clicks first: the bar's goes in front again.
    m_pList->viewport()->installEventFilter(this);
    Refill();
    return 0;
}

void CPageListBar::OnSize(int cx, int cy)
{
    // Sizes that arrive before OnCreate has made the list are ignored.
    if (m_pList)
        m_pList->setGeometry(5, 5, cx - 10, cy - 10);
}

CPageListBar::~CPageListBar() = default;

void CPageListBar::SetPageManager(CPageManager* pageManager)
{
    m_pPageManager = pageManager;
    // The remembered page belongs to the previous manager and must not outlive the change.
    m_pLastClicked = nullptr;
}

void CPageListBar::Refill()
{
    if (!m_pList)
        return;
    m_pList->clear();
    if (!m_pPageManager)
        return;
    // Items go in by the order of m_pPages, so a row number is also an index there: row 2 is
    // m_pPages[2]. PageAt relies on this, and sorting the list would break it.
    for (const auto& page : m_pPageManager->m_pPages) {
        const bool current = page.get() == m_pPageManager->m_pCurrentPage;
        m_pList->addItem(new QListWidgetItem(current ? m_currentPageIcon : m_pageIcon, win::toUnicode(page->m_strName)));
    }
}

CPage* CPageListBar::PageAt(int index) const
{
    // A press on empty space gives row -1, which ends here as null.
    if (!m_pPageManager || index < 0 || std::size_t(index) >= m_pPageManager->m_pPages.size())
        return nullptr;
    return m_pPageManager->m_pPages[std::size_t(index)].get();
}

bool CPageListBar::PreTranslateMessage(QObject* receiver, QEvent* event)
{
    if (!m_pList || receiver != m_pList->viewport())
        return false;
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    if (type == QEvent::MouseButtonPress && m_pView)
        OnPagePressed(m_pList->indexAt(mouse->position().toPoint()).row());
    else if (type == QEvent::MouseButtonDblClick)
        OnPageDoubleClick();
    // The click is only observed, not consumed, so the list still gets it.
    return false;
}

// The caller has checked m_pView already.
void CPageListBar::OnPagePressed(int index)
{
    CPage* page = PageAt(index);
    if (!page)
        return;
    m_pLastClicked = page;
    m_pView->choosePage(*page);
    Refill();
}

void CPageListBar::OnPageDoubleClick()
{
    // The page may have been deleted since the press, so the manager must still know it before the
    // pointer is followed.
    if (!m_pLastClicked || !m_pView || !m_pPageManager || !m_pPageManager->IsKnownPage(m_pLastClicked))
        return;
    m_pView->openPageProperties(*m_pLastClicked);
    Refill();
}

} // namespace editor
