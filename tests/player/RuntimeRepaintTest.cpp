// What the player window shows after a hover or a click changes objects:
// every pixel that was painted must be the page as drawn now. Texts take the
// size of their lines when drawn, so a text whose stored rectangle was never
// fitted (hidden until a hover or a click shows it) must still appear whole.

#include "TestSupport.h"

#include "core/FileVersion.h"
#include "model/BrimletDoc.h"
#include "model/Page.h"
#include "player/RuntimeDlg.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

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

} // namespace
