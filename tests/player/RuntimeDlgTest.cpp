// The player window: its reader, its set-up, the paint, the mouse, the page
// commands and closing.

#include "MediaTestSupport.h"
#include "TestSupport.h"

#include "core/Archive.h"
#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/ports/ModelServices.h"
#include "platform/media/audio/OXSound.h"
#include "platform/win/Exceptions.h"
#include "platform/win/MouseKeys.h"
#include "platform/win/WinPath.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

using namespace model;

namespace {

// The defaults give a project that loads: three pages of 40 by 30, which make a client area of 41
// by 31. A test changes only the fields it is about.
struct ProjectSpec {
    std::string magic = "Korvantis3";
    ProjectSettings record{.m_nWidth = 40, .m_nHeight = 30, .m_strTitle = "Show", .m_bDirectSound = 0};
    std::vector<std::string> pages{"Page A", "Page B", "Page C"};
    // The points are written whatever m_bCustomShape says, so a test can pair a real outline with
    // the flag off, or the flag on with no points.
    std::vector<win::Point> shape;
};

// A hot spot that hands back `command` on a release.
CGraphicObject* addHotSpot(CPage& page, win::Rect rect, std::int32_t command, const std::string& param = {})
{
    // The page takes ownership of the object. The returned pointer is borrowed and stays good
    // while the page keeps the object, even if m_pObjects grows, because the vector holds smart
    // pointers.
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = KIND_HOTSPOT;
    object->m_bActions = 1;
    // The label is numbered by the objects already there, so spots added to one page through this
    // helper differ: spot0, spot1 and so on.
    object->m_strLabel = "spot" + std::to_string(page.m_pObjects.size());
    // The rectangle is given as left, top, right, bottom, with the right and bottom edges outside
    // it: {0, 0, 10, 10} covers 0 to 9 both ways.
    object->m_rect = rect;
    object->m_nCommand = command;
    object->m_strCommand = param;
    page.m_pObjects.push_back(std::move(object));
    return page.m_pObjects.back().get();
}

// The document record as the document writes it, with comments after the
// part the player reads. `decorate` may add objects to the pages.
QByteArray projectBytes(const ProjectSpec& spec, const std::function<void(CPageManager&)>& decorate = {})
{
    // A fresh manager is filled on each call, so two calls with the same spec share no objects. An
    // empty spec.pages leaves it without pages, which is how the "no pages" file is made.
    CPageManager pages;
    for (const std::string& name : spec.pages)
        pages.NewPage()->m_strName = name;
    pages.m_shape = spec.shape;
    // The decoration runs once the named pages exist and before they are serialized. It may
    // therefore index m_pPages, and what it adds ends up in the bytes.
    if (decorate)
        decorate(pages);
    // The order of these writes is the record layout. The values carry no names, so moving, adding
    // or dropping one shifts what the reader takes for the fields after it.
    return core::storedBytes([&](core::Archive& ar) {
        const ProjectSettings& r = spec.record;
        ar.writeString(spec.magic);
        ar.writeString(r.m_strTitle);
        ar.writeInt32(r.m_bStandardWindow);
        ar.writeInt32(r.m_bClientBorder);
        ar.writeInt32(r.m_bDirectSound);
        ar.writeInt32(r.m_bCustomShape);
        pages.Serialize(ar);
        ar.writeInt32(0);
        ar.writeInt32(r.m_nWidth);
        ar.writeInt32(r.m_nHeight);
        ar.writeInt32(r.m_nStartChoice);
        ar.writeString(r.m_strStartFile);
        ar.writeString(r.m_strStartPage);
        ar.writeString({});
        ar.writeString({});
        ar.writeString("comments");
        ar.writeInt32(0);
    });
}

// Without a current page the answer is a text that no page here is named, so a comparison fails
// with a readable message instead of following a null pointer.
std::string currentName(CRuntimeDlg& dlg)
{
    CPage* page = dlg.m_pageManager.m_pCurrentPage;
    return page != nullptr ? page->m_strName : std::string("(none)");
}

// A window whose display may claim a palette, that counts the window drags
// it starts and collects what it paints.
class TestRuntimeDlg : public CRuntimeDlg {
public:
    // False stands for a true colour display. It has to be set before OnInitDialog for the choice
    // of start page to see it.
    bool palette = false;
    int drags = 0;
    QRegion painted;

protected:
    bool DisplayHasPalette() const override { return palette; }
    // The base method is not called, so a test can count drags without handing the mouse to the
    // window system.
    void BeginWindowDrag() override { ++drags; }
    void paintEvent(QPaintEvent* event) override
    {
        // Regions add up over paint events. A test that wants the effect of one call has to empty
        // the member first and then let the pending events run.
        painted += event->region();
        CRuntimeDlg::paintEvent(event);
    }
};

class RuntimeDlgTest : public testing::Test {
protected:
    // The file version is shared by the whole program and reading a project may change it. Setting
    // it both before and after a test keeps one test's version from reaching the next.
    RuntimeDlgTest() { core::fileVersion() = core::kCurrentFileVersion; }
    ~RuntimeDlgTest() override { core::fileVersion() = core::kCurrentFileVersion; }

    // Files go to a folder that is removed with the fixture. Writing a name again replaces the
    // earlier file, which the loops over rows rely on. The result is a native path, so tests
    // convert it where a Windows path is wanted.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + QLatin1String(name);
        kvtest::writeFile(path, bytes);
        return path;
    }
    // Loads and sets the window up as DoModal does before its loop.
    void start(TestRuntimeDlg& dlg, const QByteArray& bytes)
    {
        // On failure ASSERT_EQ returns from this helper alone, so OnInitDialog does not run on a
        // project that did not load, but the calling test carries on with the failure recorded.
        ASSERT_EQ(dlg.LoadProjectFile(write("show.kvx", bytes)), 1);
        dlg.OnInitDialog();
    }

    // Message boxes and modal runs are recorded here instead of waiting for a user, so tests can
    // count them and read their texts.
    kvtest::UiRecorderScope m_ui;
    QTemporaryDir m_dir;
};

} // namespace

// A known magic has to set the version, so those rows start from a different one: "Korvantis3"
// goes from 2 to 3. An unknown magic has to leave it alone, even when a known one is its
// beginning, as in "Korvantis1@", where 3 stays 3.
TEST_F(RuntimeDlgTest, ReaderAcceptsAnyMagicAndSetsOnlyKnownVersions)
{
    struct Row {
        const char* magic;
        int versionBefore;
        int versionAfter;
    };
    // The older layouts lack the master pages this writer puts out, so for
    // them only the version is checked.
    const Row rows[] = {
        {"Korvantis3", 2, 3},         {"Korvantis2", 3, 2}, {"Korvantis1", 3, 1},
        {"Korvantis1@", 3, 3},        {"KVX", 3, 3},        {"", 3, 3},
        {"Korvantis3 but longer", 3, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.magic);
        core::fileVersion() = row.versionBefore;
        ProjectSpec spec;
        spec.magic = row.magic;
        core::Archive ar(projectBytes(spec));
        CPageManager pages;
        ProjectSettings record;
        // Only ArchiveException counts as a layout that could not be read. Another type of
        // exception is not caught here and fails the test.
        try {
            record = CRuntimeDlg::ReadProjectRecord(ar, pages);
        } catch (const win::ArchiveException&) {
            EXPECT_LT(row.versionAfter, 3) << "only an older layout may fail";
        }
        // The magic is the first field of the record, so the version is already decided when a
        // later part throws, and it can be checked on both paths.
        EXPECT_EQ(core::fileVersion(), row.versionAfter);
        if (row.versionAfter == 3) {
            EXPECT_EQ(record.m_strTitle, "Show");
            EXPECT_EQ(record.m_nWidth, 40);
            EXPECT_EQ(pages.m_pPages.size(), 3u);
            // The comments and their flag are never read.
            EXPECT_EQ(ar.bytesLeft(), 1u + 8u + 4u);
        }
    }
}

TEST_F(RuntimeDlgTest, RefusedFilesLeaveTheRunningProject)
{
    // One window goes through all the refusals. Its pages and title come from this first load, so
    // a refused file that replaced the pages would show in the count of three.
    TestRuntimeDlg dlg;
    start(dlg, projectBytes({}));
    // With one length byte per short string, the fields from the width onward take 29 bytes: three
    // integers, four empty strings, the comments and the last integer. Cutting 30 bytes therefore
    // ends the file before the size and the start page.
    const QByteArray good = projectBytes({});
    ProjectSpec empty;
    empty.pages.clear();
    struct Row {
        const char* name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty file", QByteArray()},
        {"ends in the page block", good.left(good.size() / 2)},
        {"ends before the start page", good.left(good.size() - 30)},
        {"no pages", projectBytes(empty)},
        {"huge string length", QByteArray::fromHex("ffffffffff7f")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The recorder keeps messages until it is cleared. Clearing it per row lets the count
        // below mean exactly one message for this file.
        m_ui.ui().messages.clear();
        EXPECT_EQ(dlg.LoadProjectFile(write("bad.kvx", row.bytes)), 0);
        ASSERT_EQ(m_ui.ui().messages.size(), 1u);
        EXPECT_TRUE(m_ui.ui().messages[0].text.contains(QLatin1String("could not be read")));
        EXPECT_EQ(dlg.m_pageManager.m_pPages.size(), 3u);
        EXPECT_EQ(dlg.m_strTitle, "Show");
    }

    m_ui.ui().messages.clear();
    // LoadProject takes a Windows path, and its message quotes the path in that same form, so the
    // expected text is built from the converted string.
    const std::string missing = win::windowsPath(m_dir.path() + QStringLiteral("/missing.kvx"));
    EXPECT_EQ(dlg.LoadProject(missing), 0);
    ASSERT_EQ(m_ui.ui().texts().size(), 1u);
    EXPECT_EQ(m_ui.ui().texts()[0], QString::fromStdString("Cannot find the file\n" + missing));

    // A FIFO, a folder or a device named as the project is refused at once,
    // not waited on or read without end, in the editor's words.
    const QString fifo = m_dir.path() + QStringLiteral("/pipe.kvx");
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would not return
    // and the test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, m_dir.path(), QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        m_ui.ui().messages.clear();
        EXPECT_EQ(dlg.LoadProjectFile(path), 0);
        CBrimletDoc editorDoc;
        EXPECT_FALSE(editorDoc.OnOpenDocument(path));
        // The first text comes from the player and the second from the editor's document, both for
        // the same path, so comparing them holds the two programs to one wording.
        ASSERT_EQ(m_ui.ui().texts().size(), 2u);
        EXPECT_EQ(m_ui.ui().texts()[0], m_ui.ui().texts()[1]);
        EXPECT_TRUE(m_ui.ui().texts()[0].endsWith(QLatin1String("Not a regular file")));
        EXPECT_EQ(dlg.m_pageManager.m_pPages.size(), 3u);
    }
}

TEST_F(RuntimeDlgTest, CaptionSizeAndShapeFollowTheProject)
{
    // The triangle covers the upper left half of a 40 by 30 page. For (2, 2) the sum 2/40 + 2/30
    // is about 0.12, under 1 and so inside; for (38, 28) it is about 1.88 and so outside.
    const std::vector<win::Point> triangle{{0, 0}, {40, 0}, {0, 30}};
    struct Row {
        const char* name;
        std::int32_t standardWindow;
        std::int32_t customShape;
        std::vector<win::Point> shape;
        bool framed;
        bool masked;
    };
    // The first row sets both flags: a standard window keeps its frame and ignores the shape. The
    // last two rows have a shape that encloses nothing, and the window then stays whole instead of
    // vanishing behind an empty mask.
    const Row rows[] = {
        {"standard window", 1, 1, triangle, true, false},
        {"caption-less", 0, 0, triangle, false, false},
        {"shaped", 0, 1, triangle, false, true},
        {"shape without points", 0, 1, {}, false, false},
        {"shape with an empty area", 0, 1, {{5, 5}, {5, 5}}, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectSpec spec;
        spec.record.m_strTitle = "My Show";
        spec.record.m_bStandardWindow = row.standardWindow;
        spec.record.m_bCustomShape = row.customShape;
        spec.shape = row.shape;
        TestRuntimeDlg dlg;
        start(dlg, projectBytes(spec));
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("My Show"));
        // The client area is one pixel larger than the page each way, so a record of 40 by 30
        // gives 41 by 31.
        EXPECT_EQ(dlg.size(), QSize(41, 31));
        EXPECT_EQ(dlg.windowFlags().testFlag(Qt::WindowTitleHint), row.framed);
        EXPECT_EQ(dlg.windowFlags().testFlag(Qt::FramelessWindowHint), !row.framed);
        // Qt reports an empty region for a widget without a mask, so a non-empty one means that
        // the window was shaped.
        EXPECT_EQ(!dlg.mask().isEmpty(), row.masked);
        if (row.masked) {
            EXPECT_TRUE(dlg.mask().contains(QPoint(2, 2)));
            EXPECT_FALSE(dlg.mask().contains(QPoint(38, 28)));
        }
    }

    // The window system holds a mask in 16 bits: a shape reaching far past
    // the window keeps only what a window can show, or it would wrap round.
    ProjectSpec far;
    far.record.m_bStandardWindow = 0;
    far.record.m_bCustomShape = 1;
    far.shape = {{-70000, -70000}, {70000, -70000}, {0, 70000}};
    TestRuntimeDlg farDlg;
    start(farDlg, projectBytes(far));
    EXPECT_TRUE(farDlg.mask().contains(QPoint(2, 2)));
    // The bounds are checked on both sides: the part at negative coordinates has to be cut at 0 as
    // well as the part beyond 32767.
    EXPECT_TRUE(QRect(0, 0, 32767, 32767).contains(farDlg.mask().boundingRect()));

    ProjectSpec huge;
    // A side is the record's value plus one, and 0x7fffffff plus one does not fit a signed 32-bit
    // integer. The width has to end at the limit without wrapping, and the height of -5 at 1, the
    // smallest side.
    huge.record.m_nWidth = 0x7fffffff;
    huge.record.m_nHeight = -5;
    TestRuntimeDlg dlg;
    start(dlg, projectBytes(huge));
    EXPECT_EQ(dlg.size(), QSize(CRuntimeDlg::kMaxClientSide, 1));
}

// The window has the project's size whatever the user or the window manager
// tries: a larger window would show the page in a band of background colour.
TEST_F(RuntimeDlgTest, TheWindowKeepsTheProjectsSize)
{
    for (const std::int32_t standard : {1, 0}) {
        SCOPED_TRACE(standard ? "standard window" : "caption-less");
        ProjectSpec spec;
        spec.record.m_bStandardWindow = standard;
        TestRuntimeDlg dlg;
        start(dlg, projectBytes(spec));
        dlg.show();
        // The window must really be on screen first, since the requests for another state further
        // down are dealt with between the window and the window system.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        // Equal minimum and maximum sizes are what hold the window: Qt clamps the resize to 400 by
        // 300 below to them.
        EXPECT_EQ(dlg.minimumSize(), QSize(41, 31));
        EXPECT_EQ(dlg.maximumSize(), QSize(41, 31));
        dlg.resize(400, 300);
        EXPECT_EQ(dlg.size(), QSize(41, 31));
        dlg.showMaximized();
        // A change of window state may be answered by later events, so these are run before the
        // state and the size are read.
        QApplication::processEvents();
        EXPECT_FALSE(dlg.isMaximized());
        EXPECT_EQ(dlg.size(), QSize(41, 31));
        dlg.showFullScreen();
        QApplication::processEvents();
        EXPECT_FALSE(dlg.isFullScreen());
        EXPECT_EQ(dlg.size(), QSize(41, 31));
    }
}

// "Run another project" starts the other project as the window started the
// first: its size, its caption or shape, its title, its first page entered.
// One that does not load leaves the window as it was.
TEST_F(RuntimeDlgTest, RunAnotherProjectSetsTheWindowUpForIt)
{
    // The two projects differ from each other and from the first in size, title and page names,
    // and in frame or shape, so anything left over from the previous project shows.
    ProjectSpec shapedSpec;
    shapedSpec.record = {.m_nWidth = 60,
                         .m_nHeight = 50,
                         .m_strTitle = "Shaped",
                         .m_bStandardWindow = 0,
                         .m_bDirectSound = 0,
                         .m_bCustomShape = 1};
    shapedSpec.pages = {"Shaped 1", "Shaped 2"};
    shapedSpec.shape = {{0, 0}, {60, 0}, {0, 50}};
    const std::string shaped = win::windowsPath(write("shaped.kvx", projectBytes(shapedSpec)));
    ProjectSpec framedSpec;
    framedSpec.record = {.m_nWidth = 120, .m_nHeight = 80, .m_strTitle = "Framed", .m_bDirectSound = 0};
    framedSpec.pages = {"Framed 1"};
    const std::string framed = win::windowsPath(write("framed.kvx", projectBytes(framedSpec)));
    // Projects to try by hand: a page whose button runs a shaped project,
    // whose own button runs the first again.
    const QString handShaped = kvtest::outputDir() + QStringLiteral("/RuntimeDlgShaped.kvx");
    const QString handFirst = kvtest::outputDir() + QStringLiteral("/RuntimeDlgRunAnother.kvx");
    // The paths are fixed before either file is written because each project names the other. The
    // inner function keeps its own copy of the path, so it does not depend on the argument living
    // on.
    const auto withButtonTo = [](const QString& path) {
        return [path](CPageManager& pages) {
            CPage& page = *pages.m_pPages[0];
            page.m_crBackground = RGB(230, 240, 255);
            addHotSpot(page, {10, 10, 50, 40}, CMD_RUNPROJECT, win::windowsPath(path))->m_nKind = KIND_RECTANGLE;
        };
    };
    kvtest::writeFile(handShaped, projectBytes(shapedSpec, withButtonTo(handFirst)));
    ProjectSpec firstSpec;
    firstSpec.record = {
        .m_nWidth = 320, .m_nHeight = 200, .m_strTitle = "Run another", .m_bClientBorder = 1, .m_bDirectSound = 0};
    kvtest::writeFile(handFirst, projectBytes(firstSpec, withButtonTo(handShaped)));

    TestRuntimeDlg dlg;
    start(dlg, projectBytes({}));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    struct Row {
        const char* name;
        std::string project;
        const char* title;
        QSize size;
        bool framed;
        bool masked;
        const char* page;
    };
    // The rows share one window and build on each other. The second expects exactly what the first
    // left, so reordering the rows would break it.
    const Row rows[] = {
        {"to a shaped window", shaped, "Shaped", QSize(61, 51), false, true, "Shaped 1"},
        {"a project that does not load", win::windowsPath(m_dir.path() + QStringLiteral("/none.kvx")), "Shaped",
         QSize(61, 51), false, true, "Shaped 1"},
        {"back to a framed window", framed, "Framed", QSize(121, 81), true, false, "Framed 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dlg.RunPageCommand(CMD_RUNPROJECT, row.project, 0, {1, 1});
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(row.title));
        EXPECT_EQ(dlg.size(), row.size);
        EXPECT_EQ(dlg.maximumSize(), row.size);
        EXPECT_EQ(dlg.windowFlags().testFlag(Qt::FramelessWindowHint), !row.framed);
        EXPECT_EQ(!dlg.mask().isEmpty(), row.masked);
        // Changing the window flags of a shown widget makes Qt hide it, so the window has to be
        // shown again after a switch between framed and frameless.
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(currentName(dlg), row.page);
        // A page's sound reports to the window once the page has been entered. This tells a page
        // that was entered from one that was merely made current.
        EXPECT_EQ(dlg.m_pageManager.m_pCurrentPage->m_sound.getCallbackWnd(), &dlg);
    }
    // Over the three rows only the project that does not load may speak, and only once.
    EXPECT_EQ(m_ui.ui().messages.size(), 1u);

    // The window runs on through a change of frame in its modal run.
    bool ranOn = false;
    QTimer::singleShot(0, &dlg, [&] {
        dlg.RunPageCommand(CMD_RUNPROJECT, shaped, 0, {1, 1});
        QTimer::singleShot(0, &dlg, [&] {
            ranOn = dlg.isVisible();
            dlg.accept();
        });
    });
    // If the inner timer never closes the dialog, this ends the loop after five seconds, so the
    // test fails instead of hanging.
    QTimer::singleShot(5000, &dlg, [&] { dlg.reject(); });
    dlg.exec();
    EXPECT_TRUE(ranOn);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Shaped"));
}

TEST_F(RuntimeDlgTest, StartPageByNameAndTheStartChoices)
{
    // This project has a start choice of its own, which shows that the choice is followed again
    // after the switch to another file.
    const QString other = write("other.kvx", [] {
        ProjectSpec spec;
        spec.pages = {"Other 1", "Other 2"};
        spec.record.m_nStartChoice = 2;
        spec.record.m_strStartPage = "Other 2";
        return projectBytes(spec);
    }());
    // The start file is found through the program folder.
    const std::string oldModule = win::modulePath();
    win::setModulePath(win::windowsPath(m_dir.path() + QStringLiteral("/player.exe")));

    struct Row {
        const char* name;
        std::string startPageName;
        std::int32_t startChoice;
        std::string startFile;
        bool palette;
        const char* expected;
    };
    // The rows fix the order of precedence. A known start page name is used even where the project
    // has a start choice, and an unknown name falls back to the first page. The project's start
    // choice takes effect only on a palette display: choice 2 gives "Page B" there and "Page A" in
    // true colour.
    const Row rows[] = {
        {"run", "", 0, "", false, "Page A"},
        {"test current page", "Page C", 0, "", false, "Page C"},
        {"unknown page", "Nowhere", 0, "", false, "Page A"},
        {"another page, true colour", "", 2, "", false, "Page A"},
        {"another page, test current page", "Page C", 2, "", false, "Page C"},
        {"another page, palette", "", 2, "", true, "Page B"},
        {"another file, true colour", "", 1, "<SrcDir>\\other.kvx", false, "Page A"},
        {"another file whose choice is 2, palette", "", 1, "<SrcDir>\\other.kvx", true, "Other 2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ProjectSpec spec;
        spec.record.m_nStartChoice = row.startChoice;
        spec.record.m_strStartFile = row.startFile;
        spec.record.m_strStartPage = "Page B";
        TestRuntimeDlg dlg;
        dlg.palette = row.palette;
        // Loading and OnInitDialog are called apart here because the start page name has to be set
        // between them: OnInitDialog is what picks the page.
        ASSERT_EQ(dlg.LoadProjectFile(write("show.kvx", projectBytes(spec))), 1);
        dlg.m_strStartPageName = row.startPageName;
        dlg.OnInitDialog();
        EXPECT_EQ(currentName(dlg), row.expected);
        EXPECT_EQ(dlg.m_pageManager.m_pCurrentPage->m_sound.getCallbackWnd(), &dlg);
    }
    win::setModulePath(oldModule);
    // The text after << is evaluated only when the check fails, so messages[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(m_ui.ui().messages.empty()) << m_ui.ui().messages[0].text.toStdString();
    EXPECT_TRUE(QFile::exists(other));
}

TEST_F(RuntimeDlgTest, PaintsThePageAtTheClientOriginWithItsBorder)
{
    ProjectSpec spec;
    spec.record.m_bClientBorder = 1;
    const QByteArray bytes = projectBytes(spec, [](CPageManager& pages) {
        pages.m_pPages[0]->m_crBackground = RGB(255, 0, 0);
        pages.m_pPages[0]->AddRectangle({10, 10, 20, 20}, RGB(0, 0, 255));
    });
    // A project to start the program with by hand.
    kvtest::writeFile(kvtest::outputDir() + QStringLiteral("/RuntimeDlgShow.kvx"), bytes);
    TestRuntimeDlg dlg;
    start(dlg, bytes);
    const QImage frame = dlg.RenderFrame(dlg.rect());
    frame.save(kvtest::outputDir() + QStringLiteral("/RuntimeDlgFrame.png"));
    ASSERT_EQ(frame.size(), QSize(41, 31));
    struct Probe {
        int x, y;
        QRgb expected;
    };
    // The black probes lie on the edges of the 41 by 31 client area, at column 0 or 40 or row 0 or
    // 30. The red one at (39, 29) is one step inside, so the border is one pixel wide.
    const Probe probes[] = {{15, 15, qRgb(0, 0, 255)}, {5, 5, qRgb(255, 0, 0)}, {25, 25, qRgb(255, 0, 0)},
                            {0, 0, qRgb(0, 0, 0)},     {40, 30, qRgb(0, 0, 0)}, {40, 15, qRgb(0, 0, 0)},
                            {20, 30, qRgb(0, 0, 0)},   {39, 29, qRgb(255, 0, 0)}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(frame.pixel(p.x, p.y) & 0xFFFFFF, p.expected & 0xFFFFFF);
    }
    // A clip box elsewhere holds the same pixels.
    const QImage part = dlg.RenderFrame(QRect(12, 8, 10, 10));
    // Positions in the partial image count from its clip box: 12 + 3 and 8 + 7 give (15, 15) of
    // the whole frame.
    EXPECT_EQ(part.pixel(3, 7) & 0xFFFFFF, frame.pixel(15, 15) & 0xFFFFFF);
    EXPECT_EQ(part.pixel(0, 0) & 0xFFFFFF, frame.pixel(12, 8) & 0xFFFFFF);
    // The widget's own paint shows the same frame.
    EXPECT_EQ(dlg.grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(15, 15) & 0xFFFFFF,
              qRgb(0, 0, 255) & 0xFFFFFF);
}

// The client area is one pixel wider and higher than the page, as far as
// the page's drawing reaches: a tiled background covers the last column and
// row too, and only beyond them turns white.
TEST_F(RuntimeDlgTest, ThePagesDrawingFillsTheWindowToItsLastPixel)
{
    // Each of the 64 tile positions has its own colour, and 7 * 30 = 210 still fits a channel, so
    // a tile drawn one pixel off is noticed. The blue of 100 keeps the tile apart from the page's
    // red and from white.
    const auto tile = [](int x, int y) { return qRgb(x * 30, y * 30, 100); };
    const QByteArray bytes = projectBytes({}, [&](CPageManager& pages) {
        CPage& page = *pages.m_pPages[0];
        page.m_crBackground = RGB(255, 0, 0);
        page.m_bTile = 1;
        page.m_bHasImage = 1;
        page.m_nBackgroundWidth = 8;
        page.m_nBackgroundHeight = 8;
        // The image is stored row by row with three bytes a pixel in the order red, green, blue: 8
        // * 8 * 3 = 192 bytes.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                for (const int channel : {qRed(tile(x, y)), qGreen(tile(x, y)), qBlue(tile(x, y))})
                    page.m_pBackground.push_back(std::uint8_t(channel));
    });
    TestRuntimeDlg dlg;
    start(dlg, bytes);
    const QImage frame = dlg.RenderFrame(dlg.rect());
    ASSERT_EQ(frame.size(), QSize(41, 31));
    // The last column, 40, repeats tile column 0 and the last row, 30, tile row 6. ASSERT_EQ stops
    // at the first wrong pixel, where EXPECT_EQ could report all 1271.
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(frame.pixel(x, y) & 0xFFFFFF, tile(x % 8, y % 8) & 0xFFFFFF) << x << "," << y;
}

TEST_F(RuntimeDlgTest, RepaintsTheRectanglesItsPagesMark)
{
    TestRuntimeDlg dlg;
    start(dlg, projectBytes({}));
    dlg.show();
    // The paints that come with showing the window are run off first, so they do not mix with the
    // rectangles marked below.
    QApplication::processEvents();
    const struct {
        const char* name;
        win::Rect rect;
        // Right and bottom are outside the rectangle, so {5, 2, 20, 10} paints 15 by 8 pixels.
        // Swapped corners mean the same area, and a rectangle without width paints nothing.
        QRect painted;
    } rows[] = {
        {"as given", {5, 2, 20, 10}, QRect(5, 2, 15, 8)},
        {"corners swapped", {20, 10, 5, 2}, QRect(5, 2, 15, 8)},
        {"empty", {5, 5, 5, 9}, QRect()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        dlg.painted = QRegion();
        static_cast<RunWindow&>(dlg).invalidate(row.rect, true);
        QApplication::processEvents();
        EXPECT_EQ(dlg.painted.boundingRect(), row.painted);
    }
    dlg.OnOK();
}

TEST_F(RuntimeDlgTest, CarriesOutThePageCommands)
{
    const QString other = write("other.kvx", [] {
        ProjectSpec spec;
        spec.pages = {"Other 1"};
        return projectBytes(spec);
    }());
    struct Row {
        const char* name;
        int fromPage;
        std::int32_t command;
        std::string param;
        const char* expected;
    };
    // Moving past either end stays on the page instead of wrapping round. Names are matched with
    // their case, so "page c" does not find "Page C", and an empty project name does nothing. None
    // of these cases may bring up a message, as the check after the loop shows.
    const Row rows[] = {
        {"next", 0, CMD_NEXTPAGE, "", "Page B"},
        {"next at the end", 2, CMD_NEXTPAGE, "", "Page C"},
        {"previous", 1, CMD_PREVPAGE, "", "Page A"},
        {"previous at the start", 0, CMD_PREVPAGE, "", "Page A"},
        {"first", 2, CMD_FIRSTPAGE, "", "Page A"},
        {"last", 0, CMD_LASTPAGE, "", "Page C"},
        {"by name", 0, CMD_GOTOPAGE, "Page C", "Page C"},
        {"by a name no page has", 1, CMD_GOTOPAGE, "page c", "Page B"},
        {"run another project", 1, CMD_RUNPROJECT, win::windowsPath(other), "Other 1"},
        {"run with no project", 1, CMD_RUNPROJECT, "", "Page B"},
        {"nothing", 1, CMD_NONE, "", "Page B"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestRuntimeDlg dlg;
        start(dlg, projectBytes({}));
        // The page is set directly, without entering it, so that the row's command is the only
        // move being tested.
        dlg.m_pageManager.m_pCurrentPage = dlg.m_pageManager.m_pPages[std::size_t(row.fromPage)].get();
        dlg.RunPageCommand(row.command, row.param, 0, {1, 1});
        EXPECT_EQ(currentName(dlg), row.expected);
    }
    EXPECT_TRUE(m_ui.ui().messages.empty());

    TestRuntimeDlg dlg;
    start(dlg, projectBytes({}));
    dlg.RunPageCommand(CMD_MINIMIZE, "", 0, {1, 1});
    EXPECT_EQ(m_ui.ui().texts(), std::vector<QString>{QStringLiteral("On runtime this will minimize the window")});
    EXPECT_EQ(currentName(dlg), "Page A");
}

TEST_F(RuntimeDlgTest, ReleasesGoThroughTheLayersInOrder)
{
    TestRuntimeDlg dlg;
    start(dlg, projectBytes({}, [](CPageManager& pages) {
        // The rectangles are nested so that one point tells which layers it hits. At 5 all three
        // lie under the mouse and the top layer wins, at 15 the page comes before the master page,
        // at 25 only the master page is left, and at 35 nothing is hit.
        addHotSpot(pages.MasterLayer(), {0, 0, 10, 10}, CMD_LASTPAGE);
        addHotSpot(*pages.m_pPages[0], {0, 0, 20, 20}, CMD_NEXTPAGE);
        addHotSpot(*pages.m_pPages[1], {0, 0, 20, 20}, CMD_GOTOPAGE, "Page A");
        addHotSpot(pages.MasterPage(), {0, 0, 30, 30}, CMD_GOTOPAGE, "Page C");
    }));
    dlg.show();
    struct Row {
        int fromPage;
        int at;
        const char* expected;
    };
    // Page A's object, Page B's jump back, the master page under both and
    // the top layer over everything.
    const Row rows[] = {{0, 15, "Page B"}, {1, 15, "Page A"}, {0, 25, "Page C"}, {0, 5, "Page C"}, {0, 35, "Page A"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.at);
        dlg.m_pageManager.m_pCurrentPage = dlg.m_pageManager.m_pPages[std::size_t(row.fromPage)].get();
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(row.at, row.at));
        EXPECT_EQ(currentName(dlg), row.expected);
    }
    // The second click of a double click acts as a click of its own.
    dlg.m_pageManager.GoToFirstPage();
    // The first release goes to Page B, and the second lands on the jump back that Page B has at
    // the same place. If the second click were dropped, the window would stay on Page B.
    QTest::mouseDClick(&dlg, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(currentName(dlg), "Page A") << "to Page B and back";
    dlg.OnOK();
}

TEST_F(RuntimeDlgTest, CursorsAndWindowDrag)
{
    for (const std::int32_t standard : {1, 0}) {
        SCOPED_TRACE(standard);
        ProjectSpec spec;
        spec.record.m_bStandardWindow = standard;
        TestRuntimeDlg dlg;
        start(dlg, projectBytes(spec, [](CPageManager& pages) {
            // The first spot has a command and gets the hand cursor. The second has actions but no
            // command, so it keeps the arrow, yet it still counts as an object when the mouse is
            // pressed on it.
            addHotSpot(*pages.m_pPages[0], {0, 0, 10, 10}, CMD_RUNPROGRAM, "prog.exe");
            addHotSpot(*pages.m_pPages[0], {20, 0, 30, 10}, CMD_NONE);
        }));
        dlg.OnMouseMove(0, {5, 5});
        EXPECT_EQ(dlg.m_bLinkCursor, 1);
        EXPECT_EQ(dlg.cursor().shape(), Qt::PointingHandCursor);
        dlg.OnMouseMove(0, {25, 5});
        EXPECT_EQ(dlg.m_bLinkCursor, 0) << "actions only";
        EXPECT_EQ(dlg.cursor().shape(), Qt::ArrowCursor);

        dlg.OnLButtonDown(win::MK_LBUTTON, {25, 5});
        dlg.OnLButtonUp(0, {25, 5});
        EXPECT_EQ(dlg.drags, 0) << "pressed on an object";
        // This point lies outside both spots. The press and the double click each start a drag in
        // a caption-less window, which gives two; a standard window starts none.
        dlg.OnLButtonDown(win::MK_LBUTTON, {35, 25});
        dlg.OnLButtonUp(0, {35, 25});
        dlg.OnLButtonDblClk(win::MK_LBUTTON, {35, 25});
        dlg.OnLButtonUp(0, {35, 25});
        EXPECT_EQ(dlg.drags, standard ? 0 : 2);
    }
}

TEST_F(RuntimeDlgTest, FadeTicksReachTheCurrentPage)
{
    TestRuntimeDlg dlg;
    CGraphicObject* spot = nullptr;
    start(dlg, projectBytes({}));
    spot = dlg.m_pageManager.m_pCurrentPage->AddRectangle({0, 0, 10, 10}, RGB(0, 0, 0));
    dlg.m_pageManager.m_pCurrentPage->StartFade(&dlg, spot, 1.0);
    EXPECT_TRUE(dlg.IsRunTimerActive(CPage::kFadeTimer));
    // The ticks are fed by hand, without an event loop or real time. The limit of 200 makes a fade
    // that never stops its timer fail the check below instead of looping for ever.
    for (int i = 0; i < 200 && dlg.IsRunTimerActive(CPage::kFadeTimer); ++i)
        dlg.OnTimer(CPage::kFadeTimer);
    EXPECT_FALSE(dlg.IsRunTimerActive(CPage::kFadeTimer));
    EXPECT_EQ(spot->m_bHidden, 1);
}

TEST_F(RuntimeDlgTest, ClosingStopsTheSoundAndTheDocumentRunsThroughTheUi)
{
    kvmedia::ManualMixer mixer;
    // 44100 samples at 44100 a second make one second of sound, so there is something to stop when
    // the window closes.
    const QString wave = write("a.wav", kvmedia::wave16(1, 44100, std::vector<std::int16_t>(44100, 100)));
    const QString project = write("show.kvx", projectBytes({}));
    // The player's services have to be in place before makeProjectRunner is called, and the scope
    // keeps them so until the end of the test.
    ScopedModelServices player(playerServices());
    std::unique_ptr<ProjectRunner> runner = makeProjectRunner();
    ASSERT_NE(runner, nullptr);
    ASSERT_TRUE(runner->LoadProject(project.toStdString()));
    runner->SetStartPage("Page B");
    bool checked = false;
    // This runs while RunModal has the dialog up. The cast to a reference throws if another kind
    // of dialog appears, and a failed ASSERT_TRUE leaves the function early, so `checked` stays
    // false and the test notices.
    m_ui.ui().onModal = [&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CRuntimeDlg&>(dialog);
        CPage* page = dlg.m_pageManager.m_pCurrentPage;
        EXPECT_EQ(page->m_strName, "Page B");
        ASSERT_TRUE(page->m_sound.Open(wave.toStdString()));
        ASSERT_TRUE(page->m_sound.Play());
        EXPECT_TRUE(page->m_sound.isPlaying());
        // The caption's close button.
        dlg.close();
        EXPECT_FALSE(page->m_sound.isPlaying());
        // Closing also takes the window out of the page's sound, so the sound holds no pointer to
        // a window that is going away.
        EXPECT_EQ(page->m_sound.getCallbackWnd(), nullptr);
        EXPECT_EQ(dlg.result(), app::IDCANCEL);
        page->m_sound.Close();
        checked = true;
    };
    runner->RunModal();
    EXPECT_TRUE(checked);
    EXPECT_EQ(m_ui.ui().modalRuns, std::vector<QString>{QStringLiteral("152")});
}

TEST_F(RuntimeDlgTest, CommandLineNamesTheProject)
{
    const QString exe = QStringLiteral("korvantis");
    // The first argument is the program's own name and is not taken for a project. "--play" is
    // passed over to reach the file behind it, and another option is not mistaken for a file name.
    EXPECT_EQ(playerFileFromArguments({exe}), std::nullopt);
    EXPECT_EQ(playerFileFromArguments({exe, QStringLiteral("a.kvx")}), QStringLiteral("a.kvx"));
    EXPECT_EQ(playerFileFromArguments({exe, QStringLiteral("--play"), QStringLiteral("b.kvx")}),
              QStringLiteral("b.kvx"));
    EXPECT_EQ(playerFileFromArguments({exe, QStringLiteral("--other")}), std::nullopt);
    EXPECT_EQ(playProjectFile(m_dir.path() + QStringLiteral("/missing.kvx")), 1);
}
