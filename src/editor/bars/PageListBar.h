#pragma once
// The "Pages" bar: one icon per page of the project, the current page's
// marked. A click makes a page current in the view; a double click opens
// its properties.
//
// The main frame makes it with Create(frame, kDefaultSize, kBarId) and docks
// it. The bar borrows the view and the page manager: the frame hands both
// over when the view gets the focus or changes, and takes them back when the
// view or the document goes.

#include "editor/bars/ListBarHost.h"
#include "editor/controls/ResizableBar.h"
#include "editor/resources/ResourceIds.h"

#include <QIcon>

namespace model {
class CPage;
class CPageManager;
} // namespace model
class QListWidget;

namespace editor {

class CPageListBar : public CResizableBar {
public:
    static constexpr unsigned kBarId = editor::IDW_PAGE_LIST_BAR;
    static constexpr QSize kDefaultSize{220, 90};

    explicit CPageListBar(QWidget* parent = nullptr);
    ~CPageListBar() override;

    void SetView(editor::ListBarHost* view) { m_pView = view; }
    // Also forgets the last clicked page.
    void SetPageManager(model::CPageManager* pageManager);
    editor::ListBarHost* View() const { return m_pView; }
    model::CPageManager* PageManager() const { return m_pPageManager; }
    void Refill();
    // The page at a position of the list (from 0); null outside.
    model::CPage* PageAt(int index) const;
    model::CPage* LastClickedPage() const { return m_pLastClicked; }

    // Null until the bar is created, or when the list could not be made.
    QListWidget* List() const { return m_pList; }

protected:
    int OnCreate() override;
    void OnSize(int cx, int cy) override;
    bool PreTranslateMessage(QObject* receiver, QEvent* event) override;

private:
    void OnPagePressed(int index);
    void OnPageDoubleClick();

    QListWidget* m_pList = nullptr;
    QIcon m_pageIcon;
    QIcon m_currentPageIcon;
    editor::ListBarHost* m_pView = nullptr;
    model::CPageManager* m_pPageManager = nullptr;
    model::CPage* m_pLastClicked = nullptr;
};

} // namespace editor
