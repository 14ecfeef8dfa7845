/*
 * Builds a real document, frame and view for each test, with dialogs and project runs replaced by
 * recorders that only write to logs. Input helpers take page coordinates, turn them into window
 * coordinates at the current scroll and send Qt events to the view or the bars. SetUp installs the
 * recorders before the document and the view exist, and TearDown takes everything down in the
 * opposite order. Two further helpers, changeBystander and endingOf, work as a pair to find out
 * whether an action refreshed the object list and the picture.
 */
#include "ViewTestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>

using namespace editor;
using namespace model;

namespace viewtest {

TestFrame::TestFrame()
{
    objects = new CObjectListBar(this);
    objects->Create(this, CObjectListBar::kDefaultSize, CObjectListBar::kBarId);
    pages = new CPageListBar(this);
    pages->Create(this, CPageListBar::kDefaultSize, CPageListBar::kBarId);
    addDockWidget(Qt::LeftDockWidgetArea, objects);
    addDockWidget(Qt::LeftDockWidgetArea, pages);
    // Registered last, when both bars exist, so whoever asks for the editor frame finds it
    // complete.
    setEditorFrame(this);
}

TestFrame::~TestFrame()
{
    // The view goes first, while the bars still exist.
    delete view;
    // Deleting the view takes it out of its Qt parent, so the frame's own clean-up does not delete
    // it again. The registration is cleared only afterwards, which keeps the frame reachable while
    // the view goes.
    view = nullptr;
    setEditorFrame(nullptr);
}

bool TestFrame::routeCommand(int id)
{
    return app::routeCommand({view}, id);
}

app::CommandUi TestFrame::updateCommandUi(int id)
{
    return app::routeUpdateCommandUi({view}, id);
}

void RecordingViewDialogs::editObjectProperties(CGraphicObject& object, QWidget*, CPage&)
{
    m_log.objectProperties.push_back(object.m_strLabel);
}

int RecordingViewDialogs::runGroupManager(CPage&)
{
    ++m_log.groupManagerRuns;
    return app::IDOK;
}

int RecordingPageDialogs::editBitmapButton(CGraphicObject& object, CPage&)
{
    ++m_log.bitmapButtons;
    // Stands for what the user would have set in the dialog: the object comes back 60 wide and 30
    // high, so the caller has a size to work with.
    object.m_rect = {0, 0, 60, 30};
    return 1;
}

int RecordingPageDialogs::insertVideo(CGraphicObject& object)
{
    ++m_log.videos;
    object.m_rect = {0, 0, 160, 120};
    return 1;
}

int RecordingPageDialogs::pageProperties(CPage& page, RunWindow*, bool, PageSettings& values)
{
    m_log.pageProperties.push_back(page.m_strName);
    // An empty name in the log means the user cancels, and the values stay untouched. A test that
    // wants a rename fills newPageName beforehand.
    if (m_log.newPageName.empty())
        return app::IDCANCEL;
    values.m_strName = m_log.newPageName;
    return app::IDOK;
}

int RecordingPageDialogs::masterPageProperties(CPage& page, RunWindow*, PageSettings&)
{
    m_log.pageProperties.push_back(page.m_strName);
    return app::IDCANCEL;
}

// The order matters: the recorders go in first, the frame comes before the view that is created in
// it, and the window must be exposed before painting and focus can be relied on.
void ViewTest::SetUp()
{
    // The previous dialogs are kept so that TearDown can put them back.
    m_previousViewDialogs = setViewDialogs(std::make_unique<RecordingViewDialogs>(dialogs));
    ModelServices services;
    services.pageEditDialogs = std::make_unique<RecordingPageDialogs>(dialogs);
    services.projectRunner = recordingRunner(runs);
    m_services = std::make_unique<ScopedModelServices>(std::move(services));
    doc = std::make_unique<CBrimletDoc>();
    frame = std::make_unique<TestFrame>();
    view = CBrimletView::Create(*doc, frame.get());
    frame->view = view;
    frame->setCentralWidget(view);
    // The view gets exactly the client size the tests count with.
    view->setFixedSize(kClientWidth, kClientHeight);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
    // Checks that no border or scroll bar takes room from the page, since the tests count on the
    // exact client size.
    ASSERT_EQ(view->viewport()->size(), QSize(kClientWidth, kClientHeight));
    view->setFocus();
    QApplication::processEvents();
}

// The frame goes first because it deletes the view, which works on the document. The services
// outlive the document, and the former dialogs return last.
void ViewTest::TearDown()
{
    frame.reset();
    doc.reset();
    m_services.reset();
    setViewDialogs(std::move(m_previousViewDialogs));
}

// Converts at the scroll position of the moment, so a test may scroll between two gestures and
// still aim at the same page point.
QPoint ViewTest::at(int x, int y) const
{
    const win::Point p = view->PageToClient({x, y});
    return {p.x, p.y};
}

void ViewTest::press(int x, int y, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(surface(), Qt::LeftButton, modifiers, at(x, y));
}

void ViewTest::move(int x, int y, Qt::KeyboardModifiers modifiers)
{
    // Built by hand so that the move can carry modifiers. The held buttons come from the
    // application's state, and the event's own button is none, as for any move.
    QMouseEvent event(QEvent::MouseMove, QPointF(at(x, y)), surface()->mapToGlobal(QPointF(at(x, y))),
                      Qt::NoButton, QGuiApplication::mouseButtons(), modifiers);
    QApplication::sendEvent(surface(), &event);
}

void ViewTest::release(int x, int y, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, at(x, y));
}

void ViewTest::click(int x, int y, Qt::KeyboardModifiers modifiers)
{
    press(x, y, modifiers);
    release(x, y, modifiers);
}

// Goes through the midpoint, so a gesture sees at least one position before its last: from
// (150,110) to (170,120) it passes (160,115).
void ViewTest::drag(int x1, int y1, int x2, int y2, Qt::KeyboardModifiers modifiers)
{
    press(x1, y1, modifiers);
    move((x1 + x2) / 2, (y1 + y2) / 2, modifiers);
    move(x2, y2, modifiers);
    release(x2, y2, modifiers);
}

// Sends the full sequence, with a normal click first, so the object is already picked when the
// double click arrives. The closing release keeps the button from staying down for the next
// gesture.
void ViewTest::doubleClick(int x, int y)
{
    click(x, y);
    QTest::mouseDClick(surface(), Qt::LeftButton, Qt::NoModifier, at(x, y));
    release(x, y);
}

void ViewTest::key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(view, Qt::Key(key), modifiers);
}

void ViewTest::clickObjectLine(int line)
{
    CObjectIconListBox& list = *frame->objects->List();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(line)).center());
}

void ViewTest::doubleClickObjectLine(int line, Qt::MouseButton button)
{
    CObjectIconListBox& list = *frame->objects->List();
    // The first click is a left click whatever the button; only the double click uses the one
    // asked for.
    clickObjectLine(line);
    QTest::mouseDClick(list.viewport(), button, {}, list.visualItemRect(list.item(line)).center());
}

void ViewTest::clickPageItem(int index)
{
    QListWidget& list = *frame->pages->List();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
}

void ViewTest::doubleClickPageItem(int index)
{
    QListWidget& list = *frame->pages->List();
    clickPageItem(index);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(index)).center());
}

void ViewTest::command(int id)
{
    view->RunCommand(id);
}

app::CommandUi ViewTest::commandUi(int id)
{
    return frame->updateCommandUi(id);
}

CGraphicObject* ViewTest::addRectangle(const win::Rect& rect)
{
    return page().AddRectangle(rect, RGB(0, 0, 255));
}

CGraphicObject* ViewTest::addBystander()
{
    m_bystander = addRectangle({300, 200, 340, 230});
    return m_bystander;
}

// Brings the list and the picture up to date, proves that the bystander is blue on screen, then
// changes its name and colour without telling anyone. From here on, "Spare" in the list means a
// refresh, and green at (320,215), the bystander's centre, means a repaint.
void ViewTest::changeBystander()
{
    view->RefreshObjectList();
    view->Invalidate();
    ASSERT_EQ(view->ScreenImage().pixel(at(320, 215)) & 0xFFFFFF, 0x0000FFu);
    m_bystander->m_strLabel = "Spare";
    m_bystander->m_crColour[0] = RGB(0, 255, 0);
}

// Needs changeBystander to have run just before. A snapshot is recognised by the undo slot having
// moved, and the mask drops the alpha byte so that only the colour counts.
Ending ViewTest::endingOf(const std::function<void()>& action)
{
    doc->setModifiedFlag(false);
    const int slot = doc->m_nUndoSlot;
    action();
    return {
        .snapshot = doc->m_nUndoSlot != slot,
        .modified = doc->isModified(),
        .listed = !frame->objects->List()->findItems(QStringLiteral("Spare"), Qt::MatchExactly).isEmpty(),
        .repainted = (view->ScreenImage().pixel(at(320, 215)) & 0xFFFFFF) == 0x00FF00u,
    };
}

// GoogleTest finds this through the namespace of Ending and prints the named flags when a
// comparison fails.
void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << "{snapshot " << ending.snapshot << ", modified " << ending.modified << ", listed " << ending.listed
         << ", repainted " << ending.repainted << "}";
}

// The view lets go of its current object, selection and tracker before the list frees the objects
// they point at. With the counter back at 0, the next rectangle is Rectangle0 again, which tests
// with several rows count on.
void ViewTest::clearPage()
{
    view->m_pCurrentObject = nullptr;
    view->ClearSelection();
    view->DeleteTracker();
    page().m_pObjects.clear();
    page().m_nObjectCounter = 0;
    // The bars' lines point at the objects, as after any command that removes some.
    view->RefreshObjectList();
}

std::vector<std::string> ViewTest::labels()
{
    std::vector<std::string> out;
    for (const auto& object : page().m_pObjects)
        out.push_back(object->m_strLabel);
    return out;
}

win::Rect ViewTest::rectOf(const std::string& label)
{
    const CGraphicObject* object = page().FindObjectByLabel(label);
    // An unknown label gives a rectangle no test expects, so the comparison fails instead of
    // reading through null.
    return object ? object->m_rect : win::Rect{-9999, -9999, -9999, -9999};
}

namespace {

// Loading succeeds without looking at the path, and RunModal returns at once, so a test run never
// blocks. The log is held by reference and must outlive the runner.
class FakeRunner : public ProjectRunner {
public:
    explicit FakeRunner(RunLog& log) : m_log(log) {}
    bool LoadProject(const std::string&) override
    {
        ++m_log.loads;
        return true;
    }
    void SetStartPage(const std::string& page) override { m_log.startPages.push_back(page); }
    void RunModal() override { ++m_log.runs; }

private:
    RunLog& m_log;
};

} // namespace

ProjectRunnerFactory recordingRunner(RunLog& log)
{
    // Each call makes a new runner on the same log, so counts add up over several runs in one
    // test.
    return [&log] { return std::make_unique<FakeRunner>(log); };
}

} // namespace viewtest
