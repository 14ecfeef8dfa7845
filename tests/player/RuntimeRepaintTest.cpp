// What the player window shows after a hover or a click changes objects:
// every pixel that was painted must be the page as drawn now. Texts take the
// size of their lines when drawn, so a text whose stored rectangle was never
// fitted (hidden until a hover or a click shows it) must still appear whole.
// The window keeps its pixels between paints: whatever it was showing
// before, each paint shows its box as a fresh drawing of the page would.

#include "TestSupport.h"

#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/raster/Coverage.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace model;

namespace {

constexpr COLORREF kTextColour = RGB(200, 0, 0);

// Keeps what the window put on the screen, painted area by painted area.
class ScreenRuntimeDlg : public CRuntimeDlg {
public:
    QImage screen;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (screen.size() != size()) {
            screen = QImage(size(), QImage::Format_RGB32);
            screen.fill(Qt::black);
        }
        const QRect clip = event->rect();
        const QImage frame = RenderFrame(clip);
        QPainter painter(&screen);
        painter.setClipRegion(event->region());
        painter.drawImage(clip.topLeft(), frame);
        CRuntimeDlg::paintEvent(event);
    }
};

CGraphicObject& addObject(CPage& page, int kind, const std::string& label, win::Rect rect)
{
    auto object = std::make_unique<CGraphicObject>();
    object->m_nKind = kind;
    object->m_strLabel = label;
    object->m_rect = rect;
    page.m_pObjects.push_back(std::move(object));
    return *page.m_pObjects.back();
}

// A large red text, hidden, whose stored rectangle is a few pixels only.
CGraphicObject& addUnfittedText(CPage& page, const std::string& label, win::Point at)
{
    CGraphicObject& text = addObject(page, KIND_TEXT, label, {at.x, at.y, at.x + 3, at.y + 3});
    text.m_strText = "A caption never drawn before";
    text.m_logFont.lfHeight = -28;
    text.m_crColour = {kTextColour, kTextColour, kTextColour};
    text.m_bHidden = 1;
    text.m_bHiddenInitial = 1;
    return text;
}

CGraphicObject& addSpot(CPage& page, const std::string& label, win::Rect rect)
{
    CGraphicObject& spot = addObject(page, KIND_HOTSPOT, label, rect);
    spot.m_bActions = 1;
    return spot;
}

int countColour(const QImage& image, COLORREF colour)
{
    const QRgb wanted = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return n;
}

class RuntimeRepaint : public testing::Test {
protected:
    RuntimeRepaint() { core::fileVersion() = core::kCurrentFileVersion; }

    // Saves a project whose first page `build` fills, and runs it in the
    // window as far as its first full paint.
    void start(const std::function<void(CPage&)>& build)
    {
        CBrimletDoc doc;
        build(*doc.m_pageManager.m_pPages.front());
        const QString path = m_dir.filePath(QStringLiteral("hover.kvx"));
        ASSERT_TRUE(doc.OnSaveDocument(path));
        ASSERT_EQ(m_dlg.LoadProjectFile(path), 1);
        m_dlg.OnInitDialog();
        m_dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dlg));
        settle();
        ASSERT_FALSE(m_dlg.screen.isNull());
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QTest::qWait(5);
        }
    }
    void mouse(QEvent::Type type, win::Point p)
    {
        const QPointF local(p.x, p.y);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, local, m_dlg.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(&m_dlg, &event);
        settle();
    }
    // The page as the window draws it now, over the whole window.
    QImage fresh() { return m_dlg.RenderFrame(m_dlg.rect()); }

    kvtest::UiRecorderScope m_ui;
    QTemporaryDir m_dir;
    ScreenRuntimeDlg m_dlg;
};

TEST_F(RuntimeRepaint, EveryShownOrHiddenTextIsPaintedWhole)
{
    struct Step {
        QEvent::Type type;
        win::Point at;
        bool textShown;
    };
    struct Row {
        const char* name;
        std::function<void(CPage&)> build;
        std::vector<Step> steps;
    };
    const win::Point spotPoint{20, 20};
    const win::Point away{300, 200};
    const Row rows[] = {
        {"a hover shows the text and leaving hides it",
         [](CPage& page) {
             addUnfittedText(page, "Caption", {60, 120});
             addSpot(page, "Spot", {10, 10, 40, 40}).m_strOverTarget = "Caption";
         },
         {{QEvent::MouseMove, spotPoint, true}, {QEvent::MouseMove, away, false}}},
        {"a hover shows a group whose member is the text",
         [](CPage& page) {
             addUnfittedText(page, "Member", {60, 120}).m_strGroup = "Group";
             CGraphicObject& group = addObject(page, KIND_GROUP, "Group", {60, 120, 63, 123});
             group.m_members = {"Member"};
             addSpot(page, "Spot", {10, 10, 40, 40}).m_strOverTarget = "Group";
         },
         {{QEvent::MouseMove, spotPoint, true}, {QEvent::MouseMove, away, false}}},
        {"a press shows the text at once",
         [](CPage& page) {
             addUnfittedText(page, "Note", {60, 120});
             CGraphicObject& spot = addSpot(page, "Spot", {10, 10, 40, 40});
             spot.m_strClickTarget1 = "Note";
             spot.m_nClickAction1 = ACT_SHOW;
         },
         {{QEvent::MouseMove, spotPoint, false},
          {QEvent::MouseButtonPress, spotPoint, true},
          {QEvent::MouseButtonRelease, spotPoint, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        start(row.build);
        ASSERT_EQ(countColour(m_dlg.screen, kTextColour), 0);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(step.at.x);
            mouse(step.type, step.at);
            const QImage now = fresh();
            EXPECT_EQ(countColour(now, kTextColour) > 0, step.textShown);
            EXPECT_EQ(countColour(m_dlg.screen, kTextColour), countColour(now, kTextColour));
            EXPECT_TRUE(m_dlg.screen == now) << "the screen differs from the page as drawn";
        }
        m_dlg.hide();
    }
}

// A background picture whose pixels all differ from their neighbours'.
void setPicture(CPage& page, QSize size, bool tile)
{
    page.m_bHasImage = 1;
    page.m_bTile = tile;
    page.m_nBackgroundWidth = size.width();
    page.m_nBackgroundHeight = size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            page.m_pBackground.insert(page.m_pBackground.end(),
                                      {std::uint8_t(x * 9), std::uint8_t(y * 13), std::uint8_t(x ^ y)});
}

// The client as a paint drew it with a buffer of its own: filled whole with
// the current page's colour (white without a page), then the page.
QImage freshClient(CRuntimeDlg& dlg)
{
    QImage image(dlg.size(), QImage::Format_RGB32);
    CPageManager& pages = dlg.m_pageManager;
    const CPage* page = pages.m_pCurrentPage;
    const COLORREF ground = page != nullptr ? page->m_crBackground : RGB(255, 255, 255);
    image.fill(QColor(GetRValue(ground), GetGValue(ground), GetBValue(ground)));
    const auto dc = gdi::DeviceContext::createOnImage(image);
    pages.m_nPageWidth = dlg.m_nWidth;
    pages.m_nPageHeight = dlg.m_nHeight;
    pages.Draw(dc.get(), 0, 1);
    return image;
}

TEST(RuntimePaint, EachPaintShowsItsBoxAsAFreshDrawingWouldWhateverWasShownBefore)
{
    enum Ground { kOwn, kMasters, kFirsts };
    struct PageSpec {
        const char* name;
        COLORREF colour;
        Ground ground;
        QSize picture; // none when empty
        bool tile;
    };
    struct Row {
        const char* name;
        QSize masterPicture;
        std::vector<PageSpec> pages;
    };
    const QSize none;
    const Row rows[] = {
        {"plain, picture, tiles, the master's and the first page's colour",
         none,
         {{"Plain", RGB(0, 90, 200), kOwn, none, false},
          {"Picture", RGB(200, 0, 0), kOwn, {30, 20}, false},
          {"Tiles", RGB(200, 0, 200), kOwn, {17, 11}, true},
          {"Master", RGB(90, 90, 90), kMasters, none, false},
          {"First", RGB(0, 200, 200), kFirsts, none, false}}},
        {"the master's and the first page's picture",
         {25, 15},
         {{"Picture", RGB(200, 0, 0), kOwn, {40, 30}, false},
          {"Master", RGB(90, 90, 90), kMasters, none, false},
          {"First", RGB(0, 200, 200), kFirsts, none, false}}},
        {"no page", none, {}},
    };
    // The client is 81 x 61: the whole, the column and row beyond the page,
    // and boxes across its corners.
    const QRect boxes[] = {{0, 0, 81, 61}, {80, 0, 1, 61}, {0, 60, 81, 1}, {5, 5, 30, 20}, {60, 40, 21, 21}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope ui;
        CRuntimeDlg dlg;
        dlg.m_nWidth = 80;
        dlg.m_nHeight = 60;
        CPageManager& pages = dlg.m_pageManager;
        pages.MasterPage().m_crBackground = RGB(0, 160, 0);
        if (!row.masterPicture.isEmpty())
            setPicture(pages.MasterPage(), row.masterPicture, false);
        pages.MasterLayer().AddRectangle({50, 5, 60, 55}, RGB(255, 128, 0));
        for (const PageSpec& spec : row.pages) {
            CPage* page = pages.AddPage(std::make_unique<CPage>());
            page->m_strName = spec.name;
            page->m_crBackground = spec.colour;
            page->m_bFromMasterPage = spec.ground == kMasters;
            page->m_bFromFirstPage = spec.ground == kFirsts;
            if (!spec.picture.isEmpty())
                setPicture(*page, spec.picture, spec.tile);
            const int at = 5 * int(pages.m_pPages.size());
            page->AddRectangle({at, at, at + 20, at + 15}, RGB(250, 250, 0));
        }
        dlg.OnInitDialog();
        ASSERT_EQ(dlg.size(), QSize(81, 61));
        // Every page after every other: there and back.
        std::vector<std::string> visits;
        for (const auto& page : pages.m_pPages)
            visits.push_back(page->m_strName);
        const std::vector<std::string> there = visits;
        visits.insert(visits.end(), there.rbegin(), there.rend());
        if (visits.empty())
            visits.push_back({});
        QImage shown(dlg.size(), QImage::Format_RGB32);
        for (const std::string& name : visits) {
            SCOPED_TRACE(name);
            if (!name.empty())
                pages.GoToPage(name);
            const QImage fresh = freshClient(dlg);
            for (const QRect& box : boxes) {
                SCOPED_TRACE(testing::Message() << box.x() << "," << box.y());
                shown.fill(Qt::black);
                dlg.render(&shown, box.topLeft(), QRegion(box), QWidget::DrawChildren);
                EXPECT_TRUE(shown.copy(box) == fresh.copy(box));
                EXPECT_TRUE(dlg.RenderFrame(box) == fresh.copy(box));
            }
        }
    }
}

// The work of a paint is that of its box, each pixel filled once.
TEST(RuntimePaint, APaintFillsThePixelsOfItsBoxOnce)
{
    kvtest::UiRecorderScope ui;
    CRuntimeDlg dlg;
    dlg.m_nWidth = 1000;
    dlg.m_nHeight = 700;
    dlg.m_pageManager.AddPage(std::make_unique<CPage>())->m_crBackground = RGB(0, 90, 200);
    dlg.OnInitDialog();
    QImage shown(dlg.size(), QImage::Format_RGB32);
    for (const QRect& box : {dlg.rect(), QRect(100, 100, 10, 10)}) {
        SCOPED_TRACE(box.width());
        const std::uint64_t pixels = std::uint64_t(box.width()) * std::uint64_t(box.height());
        const std::uint64_t before = gdi::raster::workDone();
        dlg.render(&shown, box.topLeft(), QRegion(box), QWidget::DrawChildren);
        // A tenth more for the rows the fills scan.
        EXPECT_LE(gdi::raster::workDone() - before, pixels + pixels / 10);
    }
}

} // namespace
