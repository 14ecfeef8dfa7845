// Start-up of the editor: the order of the splash screen and the tip, the
// shell command, single-instance open, and the application's clipboard.

#include "EditorTestSupport.h"

#include "core/FileVersion.h"
#include "editor/resources/CommandIds.h"
#include "model/GraphicObject.h"
#include "model/ObjectKinds.h"

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QThread>

#include <gtest/gtest.h>

using namespace model;

namespace {

using kvtest::EditorSession;

// Each row starts a session of its own and compares the recorded screen calls by name and in
// order. With --embedding or --automation the record begins with "no splash" and holds no tip, yet
// the "splash" call itself is still expected.
TEST(EditorStartup, SplashDuringCreationTipAfterTheWindowShows)
{
    struct Row {
        const char* name;
        QStringList arguments;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        {"plain start", {}, {"allow splash", "splash", "startup tip"}},
        {"embedding", {QStringLiteral("--embedding")}, {"no splash", "splash"}},
        {"automation", {QStringLiteral("--automation")}, {"no splash", "splash"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EditorSession session(row.arguments);
        ASSERT_TRUE(session.start());
        EXPECT_EQ(session.screens().names(), row.calls);
        for (const auto& call : session.screens().calls) {
            SCOPED_TRACE(call.what);
            // The flag is both filter and expected value: false for "splash", which must come
            // while the window is hidden, and true for "startup tip". The "allow splash" and "no
            // splash" entries match neither, so their visibility is left unchecked.
            const bool shownBefore = call.what == "startup tip";
            if (call.what == "splash" || shownBefore) {
                EXPECT_EQ(call.windowVisible, shownBefore);
            }
        }
    }
}

TEST(EditorStartup, NewUntitledProjectMaximisedAndFileVersionThree)
{
    EditorSession session;
    ASSERT_TRUE(session.start());
    EXPECT_EQ(core::fileVersion(), 3);
    ASSERT_EQ(session.documentCount(), 1);
    EXPECT_EQ(session.activeDocument()->getTitle(), QStringLiteral("Media1"));
    EXPECT_EQ(session.frame().windowTitle(), QStringLiteral("Korvantis - [Media1]"));
    // front() needs a list that is not empty. The document count asserted above stops the test
    // before this point when no project was opened.
    QMdiSubWindow* child = session.frame().mdiArea()->subWindowList().front();
    EXPECT_TRUE(child->isMaximized());
    EXPECT_EQ(session.frame().currentMenuId(), 129);
}

// What the main window shows in its first frame: the menu it settles on and
// where the project area sits.
class FirstFrame : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, so the casts
    // narrow them to widgets whose top-level window is the main frame. A menuId below zero means
    // nothing is recorded yet; once a paint stores an id of zero or more, later paints change
    // nothing. Returning false lets each event go on to its target.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* frame = widget ? dynamic_cast<editor::CMainFrame*>(widget->window()) : nullptr;
        if (event->type() == QEvent::Paint && frame && menuId < 0) {
            menuId = frame->currentMenuId();
            area = frame->mdiArea()->geometry();
        }
        return false;
    }
    int menuId = -1;
    QRect area;
};

TEST(EditorStartup, TheFirstFrameHasItsMenuBarAndKeepsItsLayout)
{
    FirstFrame first;
    // The filter goes in before the session exists, because the first paint may already happen
    // inside start().
    qApp->installEventFilter(&first);
    EditorSession session;
    ASSERT_TRUE(session.start());
    qApp->removeEventFilter(&first);
    // A menu bar arriving after the first frame would move every bar down.
    EXPECT_EQ(first.menuId, 129);
    EXPECT_EQ(first.area, session.frame().mdiArea()->geometry());
}

TEST(EditorStartup, TheBackBufferMadeBeforeTheFirstFrameShowsTheWholeWindow)
{
    EditorSession session;
    ASSERT_TRUE(session.start());
    session.settle();
    QBackingStore* store = session.frame().backingStore();
    ASSERT_NE(store, nullptr);
    // paintDevice() returns a plain QPaintDevice, so the type is checked before the static_cast to
    // QImage below. On another kind of device that cast would be invalid.
    ASSERT_EQ(store->paintDevice()->devType(), int(QInternal::Image));
    // QImage equality also compares the pixel format, so both pictures are brought to RGB32 first.
    const QImage shown = static_cast<QImage*>(store->paintDevice())->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.size(), session.frame().size());
    EXPECT_EQ(shown, session.frame().grab().toImage().convertToFormat(QImage::Format_RGB32));
}

TEST(EditorStartup, FileArgumentOpensThatProject)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shown.kvx"));
    kvtest::writeEmptyProject(path);
    EditorSession session({path});
    ASSERT_TRUE(session.start());
    ASSERT_EQ(session.documentCount(), 1);
    EXPECT_EQ(session.activeDocument()->getTitle(), QStringLiteral("shown.kvx"));
}

TEST(EditorStartup, FileThatCannotBeOpenedEndsTheStart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.kvx"));
    // The hex escape ends at the letter O, which is no hex digit, so the file holds six bytes:
    // 0x05 and then "Other".
    kvtest::writeFile(path, QByteArray("\x05Other"));
    EditorSession session({path});
    EXPECT_FALSE(session.start());
    EXPECT_EQ(session.ui().texts(), std::vector<QString>{QStringLiteral("This is not a KVX file !")});
}

TEST(EditorStartup, SecondStartHandsItsFileToTheRunningEditor)
{
    EditorSession first;
    ASSERT_TRUE(first.start());
    const QString path = first.folder() + QStringLiteral("/handed.kvx");
    kvtest::writeEmptyProject(path);

    // The second start waits for an answer the first gives from its event
    // loop, so it runs on a thread of its own.
    bool handed = false;
    // The lambda captures by reference, so first, path and handed must outlive the thread. No
    // assertion may return from the test between start() and wait().
    std::unique_ptr<QThread> second(QThread::create([&] {
        handed = app::SingleInstance::handOver(first.serverName(), {path});
    }));
    second->start();
    // Blocking in wait() at once would stop the event loop that has to answer the second start, so
    // the loop is turned until the thread finishes.
    while (!second->isFinished())
        first.settle();
    // Joining makes the thread's write to the plain bool visible here before it is read.
    second->wait();
    first.settle();
    EXPECT_TRUE(handed);
    // Two documents are the untitled one from the first start and the one handed over.
    ASSERT_EQ(first.documentCount(), 2);
    EXPECT_EQ(first.activeDocument()->getTitle(), QStringLiteral("handed.kvx"));
}

TEST(EditorStartup, NoRunningEditorMeansNoHandOver)
{
    QTemporaryDir dir;
    // The server name is a path in a fresh temporary folder, so no editor listens there.
    EXPECT_FALSE(app::SingleInstance::handOver(dir.filePath(QStringLiteral("none")), {QStringLiteral("x.kvx")}, 200));
}

TEST(EditorObjectClipboard, CopiesAreIndependentAndOutliveProjects)
{
    EditorSession session;
    ASSERT_TRUE(session.start());
    editor::CBrimletApp& app = session.app();
    app.AddToObjectClipboard(nullptr);
    EXPECT_FALSE(app.HasClipboardObjects());

    auto source = std::make_unique<CGraphicObject>();
    source->m_nKind = KIND_TEXT;
    source->m_strLabel = "First";
    source->m_strText = "original";
    app.AddToObjectClipboard(source.get());
    source->m_strLabel = "Second";
    app.AddToObjectClipboard(source.get());
    source->m_strText = "changed";
    // The source is destroyed before the clipboard is read, so an entry that merely pointed at it
    // would not survive to the comparison.
    source.reset();

    session.command(editor::ID_FILE_CLOSE);
    std::vector<std::pair<std::string, std::string>> held;
    app.objectClipboard().forEach([&](CGraphicObject& copy) { held.emplace_back(copy.m_strLabel, copy.m_strText); });
    // The first entry keeps "First" although the source was relabelled before the second add. Both
    // keep "original", because the text changed only after both adds.
    EXPECT_EQ(held, (std::vector<std::pair<std::string, std::string>>{{"First", "original"}, {"Second", "original"}}));
    // The views' commands use the application's clipboard.
    EXPECT_EQ(editor::objectClipboard(), &app.objectClipboard());
    app.ClearObjectClipboard();
    EXPECT_FALSE(app.HasClipboardObjects());
    // Clearing a clipboard that is already empty must also be harmless.
    app.ClearObjectClipboard();
    EXPECT_FALSE(app.HasClipboardObjects());
}

} // namespace
