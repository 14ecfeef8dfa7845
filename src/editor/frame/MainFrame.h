#pragma once
// The editor's main window: menus 128 and 129, accelerator table 128, six
// flat toolbars, the status bar and the two docking bars "Objects" and
// "Pages", toggles for each bar, and its placement kept in the profile
// section "Frame". The editing views tell it what the list bars must show
// and reach the status bar and the command routing through it
// (EditorFrame); the document reaches the page-list bar (MainFrameBars).

#include "editor/frame/EditorFrame.h"
#include "model/ports/MainFrameBars.h"
#include "platform/framework/MdiFrameWnd.h"

namespace editor {

class CObjectListBar;
class CPageListBar;

class CToolBarEx;

class CMainFrame : public app::MdiFrameWnd, public model::MainFrameBars, public EditorFrame {
public:
    static constexpr const char* kPlacementSection = "Frame";

    CMainFrame();
    ~CMainFrame() override;

    // Starts reading the pictures the frame shows (its icon, the toolbars'
    // buttons, the object list's icons) on a worker thread, before the frame
    // is made.
    static void PrepareImages();

    // Placement from the profile (PreCreateWindow), then the bars and the
    // splash screen (OnCreate). False when a bar could not be made.
    bool LoadFrame();

    CToolBarEx* toolBar(int resourceId) const;
    const std::vector<CToolBarEx*>& toolBars() const { return m_toolBars; }
    // EditorFrame.
    CObjectListBar* objectListBar() override { return m_wndObjectListBar; }
    CPageListBar* pageListBar() override { return m_wndPageListBar; }
    void setStatusText(const QString& text) override { setMessageText(text); }
    QWidget* frameWindow() override { return this; }
    bool routeCommand(int id) override;
    app::CommandUi updateCommandUi(int id) override { return commandState(id); }

    // The page-list bar's pages; the active view hands them over, the
    // closing document takes them back.
    const model::CPageManager* pageListPages() const;
    void ReleasePageList(const model::CPageManager& pages) override;

    // The insert menu 130 below the first button of the compile-and-run
    // toolbar (its "Wizard" button).
    void ShowInsertMenu();
    // The idle update, then the list bars follow the active project window.
    void onIdleUpdateCmdUI() override;

    // The placement the profile asks for, as the frame will be created,
    // with the title bar where the user can reach it.
    void PreCreateWindow();
    // Writes the placement to "Frame": the restored window's corner, its
    // title bar included, and its size, as PreCreateWindow places it again.
    void StorePlacement();

protected:
    bool OnClose() override;

private:
    bool OnCreate();
    CToolBarEx* createToolBar(int resourceId);
    template <class Bar>
    Bar* createListBar(QSize defaultSize, unsigned id, const char* title);
    void registerToggles();
    void bindActiveView();

    std::vector<CToolBarEx*> m_toolBars;
    CObjectListBar* m_wndObjectListBar = nullptr;
    CPageListBar* m_wndPageListBar = nullptr;
    // Whether a project window was active at the last idle update.
    bool m_bHadActiveView = false;
};

} // namespace editor
