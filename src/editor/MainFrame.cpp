/*
 * Builds the editor's main window and ties its menus, bars and placement together. LoadFrame
 * applies the stored placement, loads menus and accelerators, and lets OnCreate make the bars
 * last; toggles and menu pictures are set up there once the bars exist. The constructor registers
 * the frame as the MainFrameBars port, through which the page list can be released again. Closing
 * writes the placement back to the profile for the next start.
 */
#include "editor/MainFrame.h"

#include "editor/CommandIds.h"
#include "editor/MenuResources.h"
#include "editor/ResourceIds.h"
#include "editor/ResourceStrings.h"
#include "editor/ShellScreens.h"
#include "editor/ToolBarEx.h"
#include "model/Page.h"
#include "model/PageManager.h"
#include "platform/app/UiServices.h"
#include "platform/app/WinApp.h"
#include "platform/app/WindowPlacement.h"
#include "platform/win/Cp1252.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

namespace editor {
namespace {

// The platform's icon size: the restored corner stays this far inside the screen.
constexpr QSize kIconSize(32, 32);

// The primary screen's area goes first and is skipped in the loop, so each screen appears once.
QList<QRect> availableAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(screen->availableGeometry());
    return areas;
}

} // namespace

CMainFrame::CMainFrame()
{
    setObjectName(QString::number(IDR_MAINFRAME));
    setStringTable(&resourceString);
    setBaseTitle(resourceString(IDR_MAINFRAME));
    setWindowIcon(QIcon(QStringLiteral(":/icons/korvantis.png")));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    setMainFrameBars(this);
}

CMainFrame::~CMainFrame()
{
    // Another frame may have registered itself in the meantime, and its registration must survive
    // this destructor.
    if (mainFrameBars() == this)
        setMainFrameBars(nullptr);
}

bool CMainFrame::LoadFrame()
{
    PreCreateWindow();
    setFrameMenuId(IDR_MAINFRAME);
    LoadMenu(mainFrameMenu());
    LoadMenu(documentMenu());
    LoadAccelTable(mainAccelerators());
    OnUpdateFrameTitle();
    return OnCreate();
}

void CMainFrame::PreCreateWindow()
{
    const std::optional<app::StoredPlacement> stored = app::readPlacement(kPlacementSection);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a stored placement or a screen to measure against, the frame takes a fixed size and
    // the application's show command stays as it was.
    if (!stored || !screen) {
        resize(1024, 720);
        return;
    }
    // The stored status replaces the application's show command, so that a frame closed maximized
    // can come up maximized again.
    if (app::WinApp* winApp = app::WinApp::instance())
        winApp->m_nCmdShow = stored->status;
    const QRect rect = app::placementRect(*stored, screen->availableGeometry(), screen->size(), kIconSize);
    // The clamp gets the areas of all screens, since the monitor the frame was last on may be
    // gone.
    setGeometry(app::clampOntoScreens(rect, availableAreas()));
}

void CMainFrame::StorePlacement()
{
    // A maximized or minimized frame stores its restored rectangle, so the size the user chose is
    // not lost.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QRect work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    app::StoredPlacement p;
    // Minimized is tested first: Qt can report both states at once, and such a frame is stored as
    // 2, not 3.
    p.status = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    // Edges are relative to the primary work area, with right and bottom exclusive. A frame at x
    // 100 and 1024 wide, with the work area starting at 40, gives left 60 and right 1084.
    p.left = normal.left() - work.left();
    p.top = normal.top() - work.top();
    p.right = p.left + normal.width();
    p.bottom = p.top + normal.height();
    app::writePlacement(kPlacementSection, p);
}

CToolBarEx* CMainFrame::createToolBar(int resourceId)
{
    auto* bar = new CToolBarEx(this);
    if (!bar->LoadToolBar(toolBarResource(resourceId), *this)) {
        // The frame is already the parent and would keep the empty bar until its own end. Only
        // loaded bars enter m_toolBars.
        delete bar;
        return nullptr;
    }
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    m_toolBars.push_back(bar);
    return bar;
}

QDockWidget* CMainFrame::createDockBar(int id, const char* title, QSize size)
{
    auto* bar = new QDockWidget(QString::fromLatin1(title), this);
    bar->setObjectName(QString::number(id));
    bar->setAllowedAreas(Qt::AllDockWidgetAreas);
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    auto* list = new QListWidget(bar);
    list->setMinimumSize(10, 10);
    bar->setWidget(list);
    bar->resize(size);
    // The bar can also be closed by its own button, without the menu command, so command states
    // need a refresh whenever its visibility changes.
    connect(bar, &QDockWidget::visibilityChanged, this, [this] { requestIdleUpdate(); });
    return bar;
}

bool CMainFrame::OnCreate()
{
    CToolBarEx* mainBar = createToolBar(IDR_MAINFRAME);
    CToolBarEx* selection = createToolBar(IDR_SELECTION_TOOLS);
    CToolBarEx* effects = createToolBar(IDR_EFFECTS);
    CToolBarEx* compile = createToolBar(IDR_COMPILE_RUN);
    CreateStatusBar();
    CToolBarEx* pageTools = createToolBar(IDR_PAGE_TOOLS);
    CToolBarEx* tools = createToolBar(IDR_TOOLS);
    m_wndObjectListBar = createDockBar(IDW_OBJECT_LIST_BAR, "Objects", QSize(150, 250));
    m_wndPageListBar = createDockBar(IDW_PAGE_LIST_BAR, "Pages", QSize(220, 90));
    // Checked before any bar is placed or used. One missing picture strip is enough to fail the
    // whole frame; bars made so far remain its children and go with it.
    if (!mainBar || !selection || !effects || !compile || !pageTools || !tools)
        return false;
    // createDockBar put a QListWidget into the bar, so the static cast holds. Until this point
    // SetPageList only remembers its pages.
    m_pageList = static_cast<QListWidget*>(m_wndPageListBar->widget());
    m_pageList->setViewMode(QListView::IconMode);
    m_pageList->setFlow(QListView::LeftToRight);

    addToolBar(Qt::TopToolBarArea, mainBar);
    addToolBar(Qt::BottomToolBarArea, pageTools);
    addToolBar(Qt::BottomToolBarArea, selection);
    addToolBar(Qt::TopToolBarArea, effects);
    addToolBar(Qt::TopToolBarArea, compile);
    addToolBar(Qt::LeftToolBarArea, tools);
    addDockWidget(Qt::RightDockWidgetArea, m_wndObjectListBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndPageListBar);
    // Docked sizes belong to the main window's layout, so they are requested here, after both bars
    // have been placed.
    resizeDocks({m_wndObjectListBar}, {150}, Qt::Horizontal);
    resizeDocks({m_wndPageListBar}, {90}, Qt::Vertical);

    registerToggles();
    // Menu items show the image of their toolbar button.
    for (CToolBarEx* bar : m_toolBars)
        for (int id : toolBarResource(bar->resourceId()).buttons)
            if (const QImage image = bar->buttonImage(id); !image.isNull())
                for (QAction* action : commandActions(id))
                    if (!action->parent() || action->parent() != bar)
                        action->setIcon(QIcon(QPixmap::fromImage(image)));
    onCommandId(ID_HELP_FINDER, [] { app::messageBox(QStringLiteral("No help file is installed with Korvantis.")); });
    onCommandId(ID_HELP, [] { app::messageBox(QStringLiteral("No help file is installed with Korvantis.")); });
    shellScreens().ShowSplash(this);
    return true;
}

// Must run after all bars are made, because each toggle is given a pointer to its bar.
void CMainFrame::registerToggles()
{
    addBarToggle(ID_VIEW_OBJECT_LIST, m_wndObjectListBar);
    addBarToggle(ID_VIEW_PAGE_LIST, m_wndPageListBar);
    addBarToggle(ID_VIEW_OBJECT_TOOLS, toolBar(IDR_SELECTION_TOOLS));
    addBarToggle(ID_VIEW_PAGE_TOOLS, toolBar(IDR_PAGE_TOOLS));
    addBarToggle(ID_VIEW_TOOLS, toolBar(IDR_TOOLS));
    addBarToggle(ID_VIEW_EFFECTS, toolBar(IDR_EFFECTS));
    // The framework's toggle acts on the first bar created with the
    // standard toolbar id: the main toolbar.
    addBarToggle(ID_VIEW_TOOLBAR, toolBar(IDR_MAINFRAME));
    addBarToggle(ID_VIEW_STATUS_BAR, statusBar());
}

CToolBarEx* CMainFrame::toolBar(int resourceId) const
{
    for (CToolBarEx* bar : m_toolBars)
        if (bar->resourceId() == resourceId)
            return bar;
    return nullptr;
}

// Rebuilds the items from scratch; null leaves the list empty. The pages are not owned, and the
// current one is marked only at the time of the call, so a page change shows after the next call.
void CMainFrame::SetPageList(const CPageManager* pages)
{
    m_pPageListPages = pages;
    if (!m_pageList)
        return;
    m_pageList->clear();
    if (!pages)
        return;
    for (const auto& page : pages->m_pPages) {
        auto* item = new QListWidgetItem(win::toUnicode(page->m_strName), m_pageList);
        item->setIcon(QIcon(QString::fromLatin1(page.get() == pages->m_pCurrentPage ? ":/icons/page_current.png"
                                                                                     : ":/icons/page.png")));
    }
}

// Drops both pointer and items, so the frame no longer refers to pages that are about to go.
void CMainFrame::ReleasePageList(const CPageManager&)
{
    SetPageList(nullptr);
}

bool CMainFrame::OnClose()
{
    // Written even when saving is cancelled and the frame stays open.
    StorePlacement();
    return app::MdiFrameWnd::OnClose();
}

} // namespace editor
