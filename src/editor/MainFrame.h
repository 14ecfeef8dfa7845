#pragma once
// The editor's main window: menus 128 and 129, accelerator table 128, six
// flat toolbars, the status bar and the two docking bars "Objects" and
// "Pages", toggles for each bar, and its placement kept in the profile
// section "Frame". The document reaches the page-list bar through it.

#include "model/ports/MainFrameBars.h"
#include "platform/app/MdiFrameWnd.h"

#include <QPointer>

class QDockWidget;
class QListWidget;

namespace editor {

class CToolBarEx;

class CMainFrame : public app::MdiFrameWnd, public MainFrameBars {
public:
    static constexpr const char* kPlacementSection = "Frame";

    CMainFrame();
    ~CMainFrame() override;

    // Placement from the profile (PreCreateWindow), then the bars and the
    // splash screen (OnCreate). False when a bar could not be made.
    bool LoadFrame();

    CToolBarEx* toolBar(int resourceId) const;
    const std::vector<CToolBarEx*>& toolBars() const { return m_toolBars; }
    QDockWidget* objectListBar() const { return m_wndObjectListBar; }
    QDockWidget* pageListBar() const { return m_wndPageListBar; }

    // The page-list bar's pages; the view hands them over, the closing
    // document takes them back.
    void SetPageList(const CPageManager* pages);
    const CPageManager* pageListPages() const { return m_pPageListPages; }
    void ReleasePageList(const CPageManager& pages) override;

    // The placement the profile asks for, as the frame will be created.
    void PreCreateWindow();
    // Writes the placement to "Frame".
    void StorePlacement();

protected:
    bool OnClose() override;

private:
    bool OnCreate();
    CToolBarEx* createToolBar(int resourceId);
    QDockWidget* createDockBar(int id, const char* title, QSize size);
    void registerToggles();

    std::vector<CToolBarEx*> m_toolBars;
    QDockWidget* m_wndObjectListBar = nullptr;
    QDockWidget* m_wndPageListBar = nullptr;
    QListWidget* m_pageList = nullptr;
    const CPageManager* m_pPageListPages = nullptr;
};

} // namespace editor
