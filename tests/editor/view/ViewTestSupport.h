#pragma once
// The editing view in a bare main window with both list bars, driven with
// QTest mouse and key events in page coordinates.

#include "TestSupport.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/bars/PageListBar.h"
#include "editor/controls/ObjectIconListBox.h"
#include "editor/frame/EditorFrame.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/CommandIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/ResourceIds.h"
#include "editor/view/BrimletView.h"
#include "editor/view/ViewDialogs.h"
#include "model/BrimletDoc.h"
#include "model/ports/ModelServices.h"

#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace viewtest {

class TestFrame : public QMainWindow, public editor::EditorFrame {
public:
    TestFrame();
    ~TestFrame() override;

    editor::CObjectListBar* objectListBar() override { return objects; }
    editor::CPageListBar* pageListBar() override { return pages; }
    void setStatusText(const QString& text) override { status = text; }
    QWidget* frameWindow() override { return this; }
    bool routeCommand(int id) override;
    app::CommandUi updateCommandUi(int id) override;

    editor::CBrimletView* view = nullptr;
    editor::CObjectListBar* objects = nullptr;
    editor::CPageListBar* pages = nullptr;
    QString status;
};

// Records the object and page dialogs the view opens.
struct DialogLog {
    std::vector<std::string> objectProperties;
    std::vector<std::string> pageProperties;
    // A page dialog answers OK with this name; empty: Cancel.
    std::string newPageName;
    int groupManagerRuns = 0;
    int bitmapButtons = 0;
    int videos = 0;
};

class RecordingViewDialogs : public editor::ViewDialogs {
public:
    explicit RecordingViewDialogs(DialogLog& log) : m_log(log) {}
    void editObjectProperties(model::CGraphicObject& object, QWidget* parent, model::CPage& page) override;
    int runGroupManager(model::CPage& page) override;

private:
    DialogLog& m_log;
};

class RecordingPageDialogs : public model::PageEditDialogs {
public:
    explicit RecordingPageDialogs(DialogLog& log) : m_log(log) {}
    int editBitmapButton(model::CGraphicObject& object, model::CPage& page) override;
    int insertVideo(model::CGraphicObject& object) override;
    int pageProperties(model::CPage& page, model::RunWindow* view, bool firstPage,
                       model::PageSettings& values) override;
    int masterPageProperties(model::CPage& page, model::RunWindow* view, model::PageSettings& values) override;

private:
    DialogLog& m_log;
};

// Counts the test runs the document starts.
struct RunLog {
    int loads = 0;
    int runs = 0;
    std::vector<std::string> startPages;
};
model::ProjectRunnerFactory recordingRunner(RunLog& log);

// How a command ended: it took an undo snapshot, marked the project
// modified, refilled the object list, repainted the whole window.
struct Ending {
    bool snapshot = false;
    bool modified = false;
    bool listed = false;
    bool repainted = false;

    bool operator==(const Ending&) const = default;
};
void PrintTo(const Ending& ending, std::ostream* out);

class ViewTest : public testing::Test {
protected:
    // The viewport: larger than the 400 x 250 page, so the page is centred
    // at (100, 75).
    static constexpr int kClientWidth = 600;
    static constexpr int kClientHeight = 400;

    void SetUp() override;
    void TearDown() override;

    app::RecordingUi& ui() { return m_ui.ui(); }
    model::CPage& page() { return *doc->m_pageManager.m_pCurrentPage; }
    QWidget* surface() { return view->viewport(); }
    QPoint at(int x, int y) const;

    void press(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void move(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Press, a few moves on the way, release.
    void drag(int x1, int y1, int x2, int y2, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A double click as a window delivers it: press, release, double click,
    // release.
    void doubleClick(int x, int y);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The bars' lines, clicked where a user does; a double click comes
    // after the click that selects the line.
    void clickObjectLine(int line);
    void doubleClickObjectLine(int line, Qt::MouseButton button);
    void clickPageItem(int index);
    void doubleClickPageItem(int index);
    void command(int id);
    app::CommandUi commandUi(int id);

    model::CGraphicObject* addRectangle(const win::Rect& rect);
    // A blue rectangle at (300, 200)-(340, 230) that no command is to touch.
    // Once the page is listed and shown as it is, it is renamed "Spare" and
    // turned green behind the view's back: the list shows the new name only
    // after the view refilled it, the screen the new colour only after the
    // whole window was repainted.
    model::CGraphicObject* addBystander();
    void changeBystander();
    // Runs an action on the changed bystander's page, from an unmodified
    // project, and tells how it ended.
    Ending endingOf(const std::function<void()>& action);
    // Empties the page, and the view lets go of its objects first.
    void clearPage();
    std::vector<std::string> labels();
    // The page's objects' rectangles by label, as a compact string.
    win::Rect rectOf(const std::string& label);

    kvtest::UiRecorderScope m_ui;
    QTemporaryDir folder;
    DialogLog dialogs;
    std::unique_ptr<model::CBrimletDoc> doc;
    std::unique_ptr<TestFrame> frame;
    editor::CBrimletView* view = nullptr;
    RunLog runs;
    std::unique_ptr<editor::ViewDialogs> m_previousViewDialogs;
    std::unique_ptr<model::ScopedModelServices> m_services;
    model::CGraphicObject* m_bystander = nullptr;
};

} // namespace viewtest
