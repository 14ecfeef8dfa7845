#include "editor/frame/MainFrame.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"
#include "editor/bars/ToolBarEx.h"
#include "editor/controls/Artwork.h"
#include "editor/frame/ShellScreens.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/MenuResources.h"
#include "editor/resources/ResourceIds.h"
#include "editor/resources/ResourceStrings.h"
#include "editor/view/BrimletView.h"
#include "platform/framework/FrameworkIds.h"
#include "platform/framework/WinApp.h"
#include "platform/framework/WindowPlacement.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>

using namespace model;

namespace editor {
namespace {

// The platform's icon size: the restored corner stays this far inside the screen.
constexpr QSize kIconSize(32, 32);
const QString kWindowIcon = QStringLiteral(":/icons/korvantis.png");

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
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    setMainFrameBars(this);
    setEditorFrame(this);
}

CMainFrame::~CMainFrame()
{
    // The bars' signals reach this frame's handlers, which are gone once this
    // destructor has run.
    disconnectChildren();
    // The views that go with the frame's children find no frame and leave
    // the bars alone.
    if (editorFrame() == this)
        setEditorFrame(nullptr);
    if (mainFrameBars() == this)
        setMainFrameBars(nullptr);
}

void CMainFrame::PrepareImages()
{
    // In the order the frame asks for them: the icon is set last.
    QStringList paths;
    for (const ToolBarResource& resource : toolBarResources())
        paths.push_back(CToolBarEx::ImageStripPath(resource.id));
    paths.push_back(kWindowIcon);
    preparePictures(paths, {IDB_OBJECT_KINDS, IDB_OBJECT_COMMANDS, IDB_OBJECT_STATUS});
}

bool CMainFrame::LoadFrame()
{
    PreCreateWindow();
    setFrameMenuId(IDR_MAINFRAME);
    loadMenu(mainFrameMenu());
    loadMenu(documentMenu());
    loadMenu(insertMenu());
    loadAccelTable(mainAccelerators());
    onUpdateFrameTitle();
    if (!OnCreate())
        return false;
    // The program's icon, for every window that has none of its own (a
    // child frame would otherwise make a standard icon it never shows).
    // Last, so that the worker reading it (PrepareImages) is done.
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(loadImageFile(kWindowIcon))));
    return true;
}

void CMainFrame::PreCreateWindow()
{
    const std::optional<app::StoredPlacement> stored = app::readPlacement(kPlacementSection);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!stored || !screen) {
        resize(1024, 720);
        return;
    }
    if (app::WinApp* winApp = app::WinApp::instance())
        winApp->m_nCmdShow = stored->status;
    const QRect rect = app::placementRect(*stored, screen->availableGeometry(), screen->size(), kIconSize);
    // The corner is the window's own, title bar included, so the window
    // system puts the title bar where the corner is kept on a screen.
    const QRect placed = app::clampOntoScreens(rect, availableAreas(), kIconSize);
    move(placed.topLeft());
    resize(placed.size());
}

void CMainFrame::StorePlacement()
{
    // The corner of the frame around the restored window, as it is restored.
    const bool restored = !isMaximized() && !isMinimized();
    const QPoint frameOffset = geometry().topLeft() - pos();
    const QPoint corner = restored ? pos() : normalGeometry().topLeft() - frameOffset;
    const QSize size = restored ? this->size() : normalGeometry().size();
    const QRect work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    app::StoredPlacement p;
    p.status = isMinimized() ? 2 : isMaximized() ? 3 : 1;
    p.left = corner.x() - work.left();
    p.top = corner.y() - work.top();
    p.right = p.left + size.width();
    p.bottom = p.top + size.height();
    app::writePlacement(kPlacementSection, p);
}

CToolBarEx* CMainFrame::createToolBar(int resourceId)
{
    auto* bar = new CToolBarEx(this);
    if (!bar->LoadToolBar(toolBarResource(resourceId), *this)) {
        delete bar;
        return nullptr;
    }
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    // The toggles' check marks follow the bar, also when its floating
    // window's close box hides it.
    connect(bar, &QToolBar::visibilityChanged, this, [this] { requestIdleUpdate(); });
    m_toolBars.push_back(bar);
    return bar;
}

template <class Bar>
Bar* CMainFrame::createListBar(QSize defaultSize, unsigned id, const char* title)
{
    auto* bar = new Bar(this);
    if (!bar->Create(this, defaultSize, id)) {
        delete bar;
        return nullptr;
    }
    bar->setWindowTitle(QString::fromLatin1(title));
    bar->setAllowedAreas(Qt::AllDockWidgetAreas);
    bar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The toggles' check marks follow the bar, also when it closes itself.
    connect(bar, &QDockWidget::visibilityChanged, this, [this] { requestIdleUpdate(); });
    return bar;
}

bool CMainFrame::OnCreate()
{
    CToolBarEx* mainBar = createToolBar(IDR_MAINFRAME);
    CToolBarEx* selection = createToolBar(IDR_SELECTION_TOOLS);
    CToolBarEx* effects = createToolBar(IDR_EFFECTS);
    CToolBarEx* compile = createToolBar(IDR_COMPILE_RUN);
    CToolBarEx* pageTools = createToolBar(IDR_PAGE_TOOLS);
    CToolBarEx* tools = createToolBar(IDR_TOOLS);
    // The splash, the list bars and the window's back buffer come before the
    // first text is measured (the status bar's): they need no fonts, which a
    // worker is still reading. The window is not on screen yet, so the
    // order is not seen.
    shellScreens().ShowSplash(this);
    m_wndObjectListBar = createListBar<CObjectListBar>(CObjectListBar::kDefaultSize, CObjectListBar::kBarId, "Objects");
    m_wndPageListBar = createListBar<CPageListBar>(CPageListBar::kDefaultSize, CPageListBar::kBarId, "Pages");
    prepareBackBuffer();
    createStatusBar();
    if (!mainBar || !selection || !effects || !compile || !pageTools || !tools || !m_wndObjectListBar ||
        !m_wndPageListBar)
        return false;

    addToolBar(Qt::TopToolBarArea, mainBar);
    addToolBar(Qt::BottomToolBarArea, pageTools);
    addToolBar(Qt::BottomToolBarArea, selection);
    addToolBar(Qt::TopToolBarArea, effects);
    addToolBar(Qt::TopToolBarArea, compile);
    addToolBar(Qt::LeftToolBarArea, tools);
    addDockWidget(Qt::RightDockWidgetArea, m_wndObjectListBar);
    addDockWidget(Qt::BottomDockWidgetArea, m_wndPageListBar);

    registerToggles();
    // Menu items show the image of their toolbar button.
    for (CToolBarEx* bar : m_toolBars)
        for (int id : toolBarResource(bar->resourceId()).buttons)
            if (const QImage image = bar->buttonImage(id); !image.isNull())
                for (QAction* action : commandActions(id))
                    if (!action->parent() || action->parent() != bar)
                        action->setIcon(QIcon(QPixmap::fromImage(image)));
    // The insert menu's commands are the view's: without a project the
    // button is disabled.
    onCommandId(
        ID_WIZARD, [this] { ShowInsertMenu(); },
        [this](app::CommandUi& ui) { ui.enable(dynamic_cast<CBrimletView*>(getActiveView()) != nullptr); });
    onCommandId(ID_HELP_FINDER, [] { app::messageBox(QStringLiteral("No help file is installed with Korvantis.")); });
    onCommandId(ID_HELP, [] { app::messageBox(QStringLiteral("No help file is installed with Korvantis.")); });
    return true;
}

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

bool CMainFrame::routeCommand(int id)
{
    const bool handled = app::routeCommand(commandChain(), id);
    requestIdleUpdate();
    return handled;
}

const CPageManager* CMainFrame::pageListPages() const
{
    return m_wndPageListBar ? m_wndPageListBar->PageManager() : nullptr;
}

void CMainFrame::ReleasePageList(const CPageManager& pages)
{
    // Another project's list stays as it is.
    if (!m_wndPageListBar || m_wndPageListBar->PageManager() != &pages)
        return;
    m_wndPageListBar->SetPageManager(nullptr);
    m_wndPageListBar->Refill();
}

void CMainFrame::ShowInsertMenu()
{
    CToolBarEx* bar = toolBar(IDR_COMPILE_RUN);
    const std::vector<QMenu*>& popups = menus(IDR_INSERT_MENU);
    if (!bar || popups.empty())
        return;
    const QRect button = bar->buttonRect(ID_WIZARD);
    const int buttonHeight = button.isEmpty() ? CToolBarEx::kButtonHeight : button.height();
    const QPoint corner = bar->mapToGlobal(QPoint(0, 0));
    popups.front()->popup(QPoint(corner.x() + 10, corner.y() + buttonHeight + 4));
}

void CMainFrame::onIdleUpdateCmdUI()
{
    app::MdiFrameWnd::onIdleUpdateCmdUI();
    bindActiveView();
}

void CMainFrame::bindActiveView()
{
    // A project window that became active hands the bars its view, as it
    // does when it gets the focus.
    auto* view = dynamic_cast<CBrimletView*>(getActiveView());
    // The last project window gone: its position and selection no longer
    // stand in the status bar.
    if (!view && m_bHadActiveView)
        setMessageText(QString::fromLatin1(app::kIdleMessage));
    m_bHadActiveView = view != nullptr;
    if (!view)
        return;
    if (m_wndObjectListBar && m_wndObjectListBar->View() != view)
        view->RefreshObjectList();
    if (m_wndPageListBar && m_wndPageListBar->View() != view)
        view->RefreshPageList();
}

bool CMainFrame::OnClose()
{
    // Written even when saving is cancelled and the frame stays open.
    StorePlacement();
    return app::MdiFrameWnd::OnClose();
}

} // namespace editor
