// The main frame: bar toggles and their check marks, the enable and check
// state of the menu commands with and without a project, accelerators, the
// placement kept in "Frame", Run and Test through the player port, Print
// Setup and the status bar.

#include "editor/EditorTestSupport.h"
#include "model/ports/ModelServices.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"
#include "editor/bars/ToolBarEx.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ResourceIds.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "model/ports/ProjectRunner.h"
#include "platform/framework/WindowPlacement.h"
#include "platform/services/LockKeys.h"
#include "platform/services/Profile.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::EditorSession;
using namespace editor;

// Drives the main frame through commands, key presses and window calls, then compares what the
// user would see with what the frame reports. A command's state is read from session.state() and
// also from the QActions tied to it, since the two have to agree. barOf links a toggle command to
// the bar it governs and gives null for an id that is no toggle. The tests of the stored placement
// build their own sessions, because the placement has to be written before start() restores it.
QWidget* barOf(CMainFrame& frame, int id)
{
    switch (id) {
    case ID_VIEW_OBJECT_LIST: return frame.objectListBar();
    case ID_VIEW_PAGE_LIST: return frame.pageListBar();
    case ID_VIEW_OBJECT_TOOLS: return frame.toolBar(IDR_SELECTION_TOOLS);
    case ID_VIEW_PAGE_TOOLS: return frame.toolBar(IDR_PAGE_TOOLS);
    case ID_VIEW_TOOLS: return frame.toolBar(IDR_TOOLS);
    case ID_VIEW_EFFECTS: return frame.toolBar(IDR_EFFECTS);
    case ID_VIEW_TOOLBAR: return frame.toolBar(IDR_MAINFRAME);
    case ID_VIEW_STATUS_BAR: return frame.statusBar();
    default: return nullptr;
    }
}

// Starts the session in SetUp, where a failed ASSERT keeps gtest from running the test body
// against a frame that did not come up. The tests begin with one open project and all toggled bars
// showing.
class MainFrame : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(session.start()); }
    EditorSession session;
};

TEST_F(MainFrame, EveryToggleHidesAndShowsItsOwnBarWithItsCheckMark)
{
    const int toggles[] = {ID_VIEW_OBJECT_LIST, ID_VIEW_PAGE_LIST, ID_VIEW_OBJECT_TOOLS, ID_VIEW_PAGE_TOOLS,
                           ID_VIEW_TOOLS,       ID_VIEW_EFFECTS,   ID_VIEW_TOOLBAR,      ID_VIEW_STATUS_BAR};
    for (int id : toggles) {
        SCOPED_TRACE(id);
        QWidget* bar = barOf(session.frame(), id);
        ASSERT_NE(bar, nullptr);
        // The bars start out visible, so the first command hides and the second shows again.
        EXPECT_EQ(session.state(id).check(), 1);
        session.command(id);
        // isHidden() tells whether the bar itself was hidden, whatever the state of the windows
        // around it.
        EXPECT_TRUE(bar->isHidden());
        EXPECT_EQ(session.state(id).check(), 0);
        for (QAction* action : session.frame().commandActions(id))
            EXPECT_FALSE(action->isChecked());
        // Catches two commands wired to the same bar, which the checks on the bar itself would
        // miss.
        for (int other : toggles) {
            if (other != id) {
                EXPECT_FALSE(barOf(session.frame(), other)->isHidden()) << other;
            }
        }
        session.command(id);
        EXPECT_FALSE(bar->isHidden());
        for (QAction* action : session.frame().commandActions(id))
            EXPECT_TRUE(action->isChecked());
    }
}

TEST_F(MainFrame, FloatingBarClosedByItsOwnCloseBoxClearsTheCheckMark)
{
    QDockWidget* const bars[] = {session.frame().objectListBar(), session.frame().pageListBar()};
    for (QDockWidget* bar : bars) {
        SCOPED_TRACE(bar->windowTitle().toStdString());
        const int id = bar == bars[0] ? ID_VIEW_OBJECT_LIST : ID_VIEW_PAGE_LIST;
        // Floating gives the bar a window of its own. close() then hides it without passing
        // through the toggle command, so the check mark has to follow the bar and not a count of
        // commands.
        bar->setFloating(true);
        session.settle();
        EXPECT_EQ(session.state(id).check(), 1);
        bar->close();
        session.settle();
        EXPECT_EQ(session.state(id).check(), 0);
        for (QAction* action : session.frame().commandActions(id))
            EXPECT_FALSE(action->isChecked());
        // A single command must bring the bar back. If the toggle still took the bar for visible,
        // this would hide it a second time.
        session.command(id);
        EXPECT_TRUE(bar->isVisible());
    }
}

TEST_F(MainFrame, BarsCarryTheirTitlesAndButtons)
{
    struct Row {
        int id;
        const char* title;
        Qt::ToolBarArea area;
    };
    // The main toolbar has an empty title; the others are named. The area is the side of the frame
    // where the bar is docked at the start.
    const Row rows[] = {{IDR_MAINFRAME, "", Qt::TopToolBarArea},
                        {IDR_TOOLS, "Tools", Qt::LeftToolBarArea},
                        {IDR_PAGE_TOOLS, "Page Tools", Qt::BottomToolBarArea},
                        {IDR_SELECTION_TOOLS, "Selection Tools", Qt::BottomToolBarArea},
                        {IDR_EFFECTS, "Effects", Qt::TopToolBarArea},
                        {IDR_COMPILE_RUN, "Compile and Run", Qt::TopToolBarArea}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        CToolBarEx* bar = session.frame().toolBar(row.id);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->windowTitle(), QString::fromLatin1(row.title));
        EXPECT_EQ(session.frame().toolBarArea(bar), row.area);
    }
    EXPECT_EQ(session.frame().objectListBar()->windowTitle(), QStringLiteral("Objects"));
    EXPECT_EQ(session.frame().pageListBar()->windowTitle(), QStringLiteral("Pages"));
    EXPECT_EQ(session.frame().dockWidgetArea(session.frame().objectListBar()), Qt::RightDockWidgetArea);
    EXPECT_EQ(session.frame().dockWidgetArea(session.frame().pageListBar()), Qt::BottomDockWidgetArea);
    QAction* newButton = session.frame().toolBar(IDR_MAINFRAME)->buttonAction(ID_FILE_NEW);
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(newButton->toolTip(), QStringLiteral("New"));
    EXPECT_EQ(newButton->statusTip(), QStringLiteral("Create a new project"));
}

TEST_F(MainFrame, CommandStatesWithAndWithoutAProject)
{
    // check is the same with and without a project: 1 for the bar toggles, since closing a project
    // leaves the bars alone, and 0 for the rest.
    struct Row {
        int id;
        bool enabledWithProject;
        bool enabledWithout;
        int check;
    };
    const Row rows[] = {
        {ID_FILE_NEW, true, true, 0},           {ID_FILE_OPEN, true, true, 0},
        {ID_FILE_PRINT_SETUP, true, true, 0},   {ID_TIP_OF_THE_DAY, true, true, 0},
        {ID_APP_ABOUT, true, true, 0},          {ID_APP_EXIT, true, true, 0},
        {ID_FILE_CLOSE, true, false, 0},        {ID_FILE_SAVE, true, false, 0},
        {ID_FILE_SAVE_AS, true, false, 0},      {ID_TILE_BACKGROUND, true, false, 0},
        {ID_DELETE_BACKGROUND, true, false, 0}, {ID_GENERAL_SETTINGS, true, false, 0},
        {ID_COMMENTS, true, false, 0},          {ID_RUN, true, false, 0},
        {ID_TEST_CURRENT_PAGE, true, false, 0}, {ID_WINDOW_NEW, true, false, 0},
        {ID_WINDOW_CASCADE, true, false, 0},    {ID_WINDOW_TILE_HORZ, true, false, 0},
        {ID_WINDOW_ARRANGE, true, false, 0},    {ID_VIEW_OBJECT_LIST, true, true, 1},
        {ID_VIEW_PAGE_LIST, true, true, 1},     {ID_VIEW_OBJECT_TOOLS, true, true, 1},
        {ID_VIEW_PAGE_TOOLS, true, true, 1},    {ID_VIEW_TOOLS, true, true, 1},
        {ID_VIEW_EFFECTS, true, true, 1},       {ID_VIEW_TOOLBAR, true, true, 1},
        {ID_VIEW_STATUS_BAR, true, true, 1},    {ID_EDIT_CUT, false, false, 0},
    };
    // The pass with a project has to come first, because the second pass closes the session's one
    // project and opens no other.
    for (bool withProject : {true, false}) {
        if (!withProject)
            session.command(ID_FILE_CLOSE);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << row.id << (withProject ? " with a project" : " without"));
            const app::CommandUi ui = session.state(row.id);
            EXPECT_EQ(ui.enabled(), withProject ? row.enabledWithProject : row.enabledWithout);
            EXPECT_EQ(ui.check(), row.check);
            // Checks the enabled state on the actions themselves, as a right answer from state()
            // does not prove that they were updated.
            for (QAction* action : session.frame().commandActions(row.id))
                EXPECT_EQ(action->isEnabled(), ui.enabled());
        }
    }
}

TEST_F(MainFrame, TileBackgroundIsTickedWhileTheCurrentPageTiles)
{
    auto* doc = static_cast<CBrimletDoc*>(session.activeDocument());
    EXPECT_EQ(session.state(ID_TILE_BACKGROUND).check(), 0);
    session.command(ID_TILE_BACKGROUND);
    // The flag is stored in the page, so the tick tells about the current page and not about the
    // project as a whole.
    EXPECT_EQ(doc->m_pageManager.m_pCurrentPage->m_bTile, 1);
    EXPECT_EQ(session.state(ID_TILE_BACKGROUND).check(), 1);
}

TEST_F(MainFrame, MenusFollowTheActiveProject)
{
    EXPECT_EQ(session.frame().currentMenuId(), IDR_BRIMLETYPE);
    EXPECT_EQ(session.frame().menuBar()->actions().size(), 10);
    session.command(ID_FILE_CLOSE);
    EXPECT_EQ(session.frame().currentMenuId(), IDR_MAINFRAME);
    // Ten menus shrink to three without a project. ASSERT guards the index 2 used in the next
    // check.
    ASSERT_EQ(session.frame().menuBar()->actions().size(), 3);
    EXPECT_EQ(session.frame().menuBar()->actions()[2]->menu()->actions()[0]->text(), QStringLiteral("&About Brimlet..."));
}

// Stands in for the player: it runs nothing and writes down the order of the calls. The log
// belongs to the test and is held by reference, so it must outlive the runners.
class RecordingRunner : public ProjectRunner {
public:
    explicit RecordingRunner(std::vector<std::string>& log) : m_log(log) {}
    // Reports success for any path and does not log it, since only the order of the calls is
    // compared.
    bool LoadProject(const std::string&) override { m_log.push_back("load"); return true; }
    void SetStartPage(const std::string& page) override { m_log.push_back("start at " + page); }
    void RunModal() override { m_log.push_back("run"); }

private:
    std::vector<std::string>& m_log;
};

TEST_F(MainFrame, AcceleratorsCarryOutTheirCommands)
{
    std::vector<std::string> runs;
    ModelServices services;
    // A factory and not a runner: it can be called for each run, and the new runners write to the
    // same log. runs is declared before the services and so is destroyed after them.
    services.projectRunner = [&runs] { return std::make_unique<RecordingRunner>(runs); };
    ScopedModelServices runner(std::move(services));
    CMainFrame& frame = session.frame();
    frame.activateWindow();
    // Qt matches shortcuts against the active window, so the key presses below would go nowhere if
    // the frame did not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));

    QTest::keyClick(&frame, Qt::Key_N, Qt::ControlModifier);
    session.settle();
    EXPECT_EQ(session.documentCount(), 2);

    QTest::keyClick(&frame, Qt::Key_F5);
    session.settle();
    // F5 tells the runner to start at the current page, between loading and running.
    EXPECT_EQ(runs, (std::vector<std::string>{"load", "start at Page 1", "run"}));

    // The project was not saved before, so Ctrl+S asks for a name and takes this one, which then
    // becomes the title.
    session.ui().files = {session.folder() + QStringLiteral("/keyed.kvx")};
    QTest::keyClick(&frame, Qt::Key_S, Qt::ControlModifier);
    session.settle();
    EXPECT_EQ(session.activeDocument()->getTitle(), QStringLiteral("keyed.kvx"));

    QTest::keyClick(&frame, Qt::Key_O, Qt::ControlModifier);
    session.settle();
    // The last request is now one for opening, so the key reached Open; the request from Ctrl+S
    // came before it.
    EXPECT_TRUE(session.ui().fileRequests.back().open);

    // Cut has no handler: its keys do nothing.
    QTest::keyClick(&frame, Qt::Key_X, Qt::ControlModifier);
    session.settle();
    EXPECT_EQ(session.documentCount(), 2);

    session.command(ID_RUN);
    EXPECT_EQ(runs.back(), "run");
    // F5 logged three calls and this run adds two, 3 + 2 = 5: one call fewer than F5 made.
    EXPECT_EQ(runs.size(), 5u);
}

// The Window menu of the project menu bar.
QMenu* windowMenu(CMainFrame& frame)
{
    // The title is compared with its ampersand, as Qt keeps the mnemonic in the text. Without a
    // match the result is null, which the caller has to check.
    for (QMenu* menu : frame.menus(IDR_BRIMLETYPE))
        if (menu->title() == QStringLiteral("&Window"))
            return menu;
    return nullptr;
}

TEST_F(MainFrame, WindowMenuListsTheProjectWindowsAndKeysStepThroughThem)
{
    CMainFrame& frame = session.frame();
    session.command(ID_FILE_NEW);
    session.command(ID_FILE_NEW);
    ASSERT_EQ(session.documentCount(), 3);
    QMenu* menu = windowMenu(frame);
    ASSERT_NE(menu, nullptr);
    const auto entries = [&] {
        // The menu is not really opened here. The signal is sent by hand so that the window list
        // is brought up to date before the entries are read.
        emit menu->aboutToShow();
        std::vector<std::string> texts;
        for (QAction* action : menu->actions())
            texts.push_back(action->isSeparator() ? "|"
                                                  : action->text().toStdString() + (action->isChecked() ? " *" : ""));
        return texts;
    };
    // Four fixed entries and a separator come first, so the windows begin at index 5. The star
    // marks the ticked entry, the active window.
    EXPECT_EQ(entries(),
              (std::vector<std::string>{"&New Window", "&Cascade", "&Tile", "&Arrange Icons", "|", "&1 Media1",
                                        "&2 Media2", "&3 Media3 *"}));
    menu->actions()[5]->trigger();
    session.settle();
    EXPECT_EQ(session.activeDocument()->getTitle(), QStringLiteral("Media1"));
    EXPECT_EQ(entries().back(), "&3 Media3");
    EXPECT_EQ(entries()[5], "&1 Media1 *");

    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    struct Row {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* active;
    };
    // Each row goes on from where the last one ended, beginning at Media1. Forward runs 1, 2, 3
    // and wraps to 1; with Shift it wraps back from 1 to 3 and goes on to 2. Qt reports Shift+Tab
    // as Key_Backtab, hence the different key in the last row.
    const Row rows[] = {
        {Qt::Key_F6, Qt::ControlModifier, "Media2"},
        {Qt::Key_Tab, Qt::ControlModifier, "Media3"},
        {Qt::Key_F6, Qt::ControlModifier, "Media1"},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "Media3"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Media2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.active);
        QTest::keyClick(&frame, row.key, row.modifiers);
        session.settle();
        EXPECT_EQ(session.activeDocument()->getTitle(), QString::fromLatin1(row.active));
    }

    // The list goes with the windows.
    session.command(ID_FILE_CLOSE);
    session.command(ID_FILE_CLOSE);
    session.command(ID_FILE_CLOSE);
    // The separator goes too, so the menu does not end in an empty section.
    EXPECT_EQ(entries(), (std::vector<std::string>{"&New Window", "&Cascade", "&Tile", "&Arrange Icons"}));
}

TEST_F(MainFrame, PrintSetupRunsThePageSetupDialog)
{
    session.command(ID_FILE_PRINT_SETUP);
    // Compares the whole list, so this is also the one modal dialog run since the session started.
    EXPECT_EQ(session.ui().modalRuns, std::vector<QString>{QStringLiteral("57606")});
}

TEST_F(MainFrame, HelpMenuCommandsReachTheScreens)
{
    session.command(ID_APP_ABOUT);
    session.command(ID_TIP_OF_THE_DAY);
    const std::vector<std::string> names = session.screens().names();
    // Compares the last two names, so screens recorded before these commands do not matter.
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()), (std::vector<std::string>{"about", "tip"}));
}

TEST_F(MainFrame, StatusBarHasTheMessageAndTheLockKeyPanes)
{
    EXPECT_EQ(session.frame().messageText(), QStringLiteral("Ready"));
    // Replaces the keyboard's real state: Num Lock reads as off and any other key as on, so the
    // result does not depend on the machine.
    app::setLockKeyReader([](app::LockKey key) { return key != app::LockKey::Num; });
    session.settle();
    EXPECT_EQ(session.frame().indicatorPane(0)->text(), QStringLiteral("CAP"));
    // A key that is off leaves its pane in place with an empty text.
    EXPECT_EQ(session.frame().indicatorPane(1)->text(), QString());
    EXPECT_EQ(session.frame().indicatorPane(2)->text(), QStringLiteral("SCRL"));
    // The reader is set for the whole process, so it is taken out again before other tests run.
    app::setLockKeyReader({});
}

// The part of the primary screen that panels and task bars leave free. Stored placements count
// from its corner, not from that of the screen.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

TEST(MainFramePlacement, FirstStartWritesAllKeysOnClose)
{
    EditorSession session;
    ASSERT_TRUE(session.start());
    // Starting alone writes no placement; the keys appear when the frame closes.
    EXPECT_FALSE(app::Profile::contains(QStringLiteral("Frame"), QStringLiteral("Status")));
    // The corner is the frame's, title bar included.
    session.frame().move(40, 30);
    session.frame().resize(500, 350);
    EXPECT_TRUE(session.frame().close());
    const auto stored = app::readPlacement("Frame");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 1);
    // Screen position minus the corner of the work area. With a panel of 24 pixels along the top,
    // a frame at y = 30 is stored with top 6.
    EXPECT_EQ(stored->left, 40 - workArea().left());
    EXPECT_EQ(stored->top, 30 - workArea().top());
    // resize() sets the size without the window frame, and that is the size the stored rectangle
    // keeps.
    EXPECT_EQ(stored->right - stored->left, 500);
    EXPECT_EQ(stored->bottom - stored->top, 350);
}

TEST(MainFramePlacement, StoredPlacementIsRestoredPulledBackOrClamped)
{
    const QRect work = workArea();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // stored lists the status, then top, left, bottom and right, so {1, 50, 60, 450, 660} is a
    // normal window at x = 60, y = 50 that is 600 wide and 400 high. slack is the distance in
    // pixels by which the corner may miss on either axis.
    struct Row {
        const char* name;
        app::StoredPlacement stored;
        QPoint expectedCorner;
        // The window system may move a window at the very corner by its frame.
        int slack = 0;
    };
    // Too far right or down, the corner is pulled back until 32 pixels remain: on a 1920 by 1080
    // screen to (1888, 1048). Fully off to the left, it goes to the corner of the work area. In
    // the last row the window spans x from -580 to 20; 20 pixels are fewer than 32, so its left
    // edge becomes 32 - 600 = -568, and its top is brought down to 0.
    const Row rows[] = {
        {"as stored", {1, 50, 60, 450, 660}, work.topLeft() + QPoint(60, 50)},
        {"beyond the right and bottom edges",
         {1, 5000, 5000, 5400, 5600},
         QPoint(screen.width() - 32, screen.height() - 32)},
        {"off every screen to the left", {1, -3000, -4000, -2600, -3400}, work.topLeft(), 8},
        // The title bar stays where it can be grabbed.
        {"title bar above the screen", {1, -200, 60, 200, 660}, work.topLeft() + QPoint(60, 0)},
        {"title bar above and all but 20 pixels left of it",
         {1, -300, -580, 100, 20},
         work.topLeft() + QPoint(32 - 600, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditorSession session;
        // Has to come before start(), which reads the placement and puts the frame in its place.
        app::writePlacement("Frame", row.stored);
        ASSERT_TRUE(session.start());
        const QPoint corner = session.frame().frameGeometry().topLeft();
        EXPECT_LE(std::abs(corner.x() - row.expectedCorner.x()), row.slack) << corner.x();
        EXPECT_LE(std::abs(corner.y() - row.expectedCorner.y()), row.slack) << corner.y();
        // Pulling a window back moves it without shrinking it: the width is 600 in all rows.
        EXPECT_EQ(session.frame().geometry().width(), row.stored.right - row.stored.left);
    }
}

TEST(MainFramePlacement, ClosingMinimisedStartsMinimised)
{
    {
        // The inner block ends the first session completely before the second one is built.
        EditorSession session;
        ASSERT_TRUE(session.start());
        session.frame().showMinimized();
        session.settle();
        EXPECT_TRUE(session.frame().close());
        // Status 2 is a minimised window, where a normal one is stored as 1.
        EXPECT_EQ(app::readPlacement("Frame")->status, 2);
    }
    // Read before the second session exists and written back once it does, so the test does not
    // rely on a new session keeping the old settings.
    const auto stored = app::readPlacement("Frame");
    EditorSession session;
    app::writePlacement("Frame", *stored);
    ASSERT_TRUE(session.start());
    // The stored status is handed on as the show command, and the frame comes up minimised from
    // it.
    EXPECT_EQ(session.app().m_nCmdShow, 2);
    EXPECT_TRUE(session.frame().isMinimized());
}

} // namespace
