// A page at run time: which object the mouse finds, hovering with its
// mouse-over targets, the click targets shown and hidden at press and
// release, fades, skip stepping of videos, and entering the page.

#include "TestSupport.h"
#include "model/Page.h"
#include "model/ParagraphRenderer.h"
#include "model/VideoSeam.h"

#include <QApplication>
#include <QPaintEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

// Holds one list of calls that the fake video operations and the fake timers write to through
// note(), and that tests read and empty with take(). Because both write to the same list, a test
// can check the order of video steps and timer changes together. The fixture installs the fakes
// before each test and removes them afterwards, and its helpers build a page and send it mouse
// events. Timers never fire by themselves: a test calls OnFadeTimer() for each tick.
Calls& journal()
{
    static Calls calls;
    return calls;
}

void note(const std::string& call)
{
    journal().push_back(call);
}

// Swapping with an empty list returns the calls since the last take() and leaves the journal
// empty, so each check sees only what is new.
Calls take()
{
    Calls calls;
    calls.swap(journal());
    return calls;
}

struct FakePlayer {};

// Video operations as the journal sees them.
class FakeSeam : public VideoSeam {
public:
    SeamPtr<CMciVideo> makePlayer() override
    {
        // The object behind the pointer is no CMciVideo, so the fake must never use its members.
        // The deleter casts back so that delete gets the type that new created.
        return SeamPtr<CMciVideo>(reinterpret_cast<CMciVideo*>(new FakePlayer),
                                  [](CMciVideo* p) { delete reinterpret_cast<FakePlayer*>(p); });
    }
    SeamPtr<CVideoHostDlg> makeHost(QWidget*, const win::Rect&) override { return {nullptr, nullptr}; }
    // Opening succeeds without a note, and so does setting the sound, so neither appears in the
    // expected lists.
    int open(CMciVideo&, const std::string&, CVideoHostDlg*, int, int) override { return 1; }
    void close(CMciVideo&) override { note("close"); }
    int play(CMciVideo&, int, int) override
    {
        note("play");
        return 1;
    }
    void stop(CMciVideo&) override { note("stop"); }
    void pause(CMciVideo&) override { note("pause"); }
    void stepForward(CMciVideo&, int) override { note("forward"); }
    void stepBack(CMciVideo&, int) override { note("back"); }
    void setSpeed(CMciVideo&, int speed) override { note("speed " + std::to_string(speed)); }
    void setAudio(CMciVideo&, int) override {}
};

class PageRuntimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The journal is static and outlives a test, so entries left by the one before are dropped
        // first.
        take();
        setVideoSeam(std::make_shared<FakeSeam>());
        // Setting a timer is noted as its id and period, stopping it as its id: "set 0 300", "kill
        // 0".
        CPage::SetRunTimers({[](QWidget*, int id, int ms) { note("set " + std::to_string(id) + " " + std::to_string(ms)); },
                             [](QWidget*, int id) { note("kill " + std::to_string(id)); }});
    }
    void TearDown() override
    {
        CPage::SetRunTimers({});
        setVideoSeam(nullptr);
    }

    // The page owns the object. The pointer returned stays valid while later objects are added,
    // since the list holds owning pointers, and ends when the list is cleared. An object added
    // later lies in front of earlier ones.
    CGraphicObject* add(const char* label, win::Rect rect, int kind = KIND_HOTSPOT, bool actions = true)
    {
        auto object = std::make_unique<CGraphicObject>();
        object->m_strLabel = label;
        object->m_rect = rect;
        object->m_nKind = kind;
        object->m_bActions = actions ? 1 : 0;
        m_page.m_pObjects.push_back(std::move(object));
        return m_page.m_pObjects.back().get();
    }
    // A hidden target far from every button.
    CGraphicObject* target(const char* label, int x)
    {
        CGraphicObject* t = add(label, {x, 200, x + 10, 210}, KIND_RECTANGLE, false);
        // Both flags are needed: the first hides the target now, the second keeps it hidden when
        // the page is entered again.
        t->m_bHidden = t->m_bHiddenInitial = 1;
        return t;
    }
    CGraphicObject* move(int x, int y) { return m_page.OnRunMouseMove(&m_wnd, 0, {x, y}, nullptr); }
    CGraphicObject* down(int x, int y) { return m_page.OnRunMouseDown(&m_wnd, {x, y}, nullptr); }
    CGraphicObject* up(int x, int y)
    {
        std::int32_t command = 0;
        return m_page.OnRunMouseUp(&m_wnd, {x, y}, nullptr, &command, nullptr);
    }

    QWidget m_wnd;
    CPage m_page;
};

// Collects what the page asks to repaint.
class PaintedWindow : public QWidget {
public:
    PaintedWindow()
    {
        resize(400, 400);
        show();
        // Lets the first paint after show() happen before the region is emptied, so that only
        // repaints asked for by the page are collected.
        QApplication::processEvents();
        painted = QRegion();
    }
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

} // namespace

TEST_F(PageRuntimeTest, RepaintsTheChangedObjectsWithTheTargetsEdges)
{
    PaintedWindow wnd;
    CGraphicObject* a = add("a", {0, 0, 10, 10});
    target("t", 100);
    a->m_strOverTarget = "t";
    m_page.OnRunMouseMove(&wnd, 0, {5, 5}, nullptr);
    QApplication::processEvents();
    // The union of the button and its target, one pixel wider all round.
    EXPECT_EQ(wnd.painted.boundingRect(), QRect(QPoint(-1, -1), QPoint(110, 210)).intersected(wnd.rect()));
    wnd.painted = QRegion();
    m_page.OnRunMouseMove(&wnd, 0, {6, 6}, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(wnd.painted.isEmpty()) << "nothing changed";
}

TEST_F(PageRuntimeTest, HitTestKeepsTheFrontmostInteractiveObject)
{
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), nullptr) << "empty page";
    CGraphicObject* back = add("back", {0, 0, 50, 50});
    CGraphicObject* hidden = add("hidden", {0, 0, 50, 50});
    hidden->m_bHidden = 1;
    add("group", {0, 0, 50, 50}, KIND_GROUP);
    add("inert", {0, 0, 50, 50}, KIND_RECTANGLE, false);
    // The three objects in front are passed over: one is hidden, one is a group and one has no
    // actions.
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), back);
    CGraphicObject* paragraph = add("paragraph", {0, 0, 20, 20}, KIND_PARAGRAPH, false);
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), paragraph) << "paragraphs scroll without actions";
    EXPECT_EQ(m_page.HitTestForRun(30, 30, 0), back);
    // The rectangle ends at 50, so 49 is the last column that hits.
    EXPECT_EQ(m_page.HitTestForRun(50, 5, 0), nullptr) << "right edge is outside";
}

TEST_F(PageRuntimeTest, HoverShowsTargetsAndHandsThemOverFromObjectToObject)
{
    CGraphicObject* a = add("a", {0, 0, 10, 10});
    CGraphicObject* b = add("b", {10, 0, 20, 10});
    CGraphicObject* ta = target("ta", 100);
    CGraphicObject* tb = target("tb", 150);
    a->m_strOverTarget = "ta";
    b->m_strOverTarget = "tb";
    b->m_nOverAction = OVER_SHOWFADE;

    EXPECT_EQ(move(5, 5), a);
    EXPECT_EQ(a->m_nState, OBJSTATE_MOUSEOVER);
    EXPECT_EQ(ta->m_bHidden, 0);
    EXPECT_EQ(m_page.m_pShownTarget, ta);
    EXPECT_EQ(move(6, 6), a) << "same object: nothing changes";

    // Straight from a onto b with the button held elsewhere on the page.
    m_page.m_bButtonDown = 1;
    EXPECT_EQ(move(15, 5), b);
    EXPECT_EQ(a->m_nState, OBJSTATE_NORMAL);
    EXPECT_EQ(b->m_nState, OBJSTATE_PRESSED);
    EXPECT_EQ(ta->m_bHidden, 1) << "a's target hidden at once by a's action";
    EXPECT_EQ(tb->m_bHidden, 0);
    m_page.m_bButtonDown = 0;

    // Leaving b fades its target; without alpha it goes at the first tick.
    EXPECT_EQ(move(300, 300), nullptr);
    EXPECT_EQ(b->m_nState, OBJSTATE_NORMAL);
    EXPECT_EQ(m_page.m_pHoverObject, nullptr);
    EXPECT_EQ(tb->m_bHidden, 0);
    EXPECT_EQ(tb->m_bFading, 1);
    // The only entry since the start of the test: showing targets and hiding a's target set no
    // timer.
    EXPECT_EQ(take(), (Calls{"set 1 100"}));
    // The target has no alpha, so the first tick hides it outright instead of lowering its
    // opacity. The timer is still running after that.
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    EXPECT_EQ(tb->m_bHidden, 1);
    EXPECT_EQ(m_page.m_nFadeCount, 0);
    EXPECT_EQ(take(), Calls{});
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    EXPECT_EQ(take(), (Calls{"kill 1"})) << "one tick more, then the timer goes";
}

TEST_F(PageRuntimeTest, AlphaFadeTakesEightTicksAndShowingCancelsIt)
{
    CGraphicObject* t = target("t", 100);
    t->m_bHidden = 0;
    t->m_bAlpha = 1;
    t->m_dOpacity = 0.8;
    m_page.StartFade(&m_wnd, t, 1.0);
    m_page.StartFade(&m_wnd, t, 1.0);
    EXPECT_EQ(m_page.m_nFadeCount, 1) << "a running fade is not started twice";
    // Each tick divides the level by 1.4, starting from the 1.0 passed in and not from the opacity
    // of 0.8: 1 / 1.4 = 0.714, then 0.510. The eighth would be about 0.068; there the object is
    // hidden and gets its own opacity back.
    const double levels[] = {0.714, 0.510, 0.364, 0.260, 0.186, 0.133, 0.095};
    for (double level : levels) {
        m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
        EXPECT_NEAR(t->m_dOpacity, level, 0.001);
        EXPECT_EQ(t->m_bHidden, 0);
    }
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    EXPECT_EQ(t->m_bHidden, 1);
    EXPECT_DOUBLE_EQ(t->m_dOpacity, 0.8);

    m_page.StartFade(&m_wnd, t, 1.0);
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    // Showing has to leave no trace of a fade: the flag is clear, the count is 0 and the opacity
    // is the original one.
    m_page.ShowObject(t, 0, 0);
    EXPECT_EQ(t->m_bFading, 0);
    EXPECT_DOUBLE_EQ(t->m_dOpacity, 0.8);
    EXPECT_EQ(m_page.m_nFadeCount, 0);
}

TEST_F(PageRuntimeTest, GroupsShowAndFadeTheirMembersAndCyclesEnd)
{
    CGraphicObject* m1 = target("m1", 100);
    CGraphicObject* m2 = target("m2", 150);
    m2->m_dOpacity = 0.3;
    CGraphicObject* inner = add("inner", {}, KIND_GROUP);
    // The two groups contain each other, so walking the members must end by itself. One label
    // names no object and has to be passed over.
    inner->m_members = {"m2", "outer"};
    CGraphicObject* outer = add("outer", {}, KIND_GROUP);
    outer->m_members = {"m1", "missing", "inner"};
    CGraphicObject* empty = add("empty", {}, KIND_GROUP);
    empty->m_bHidden = 1;

    // The 0 means not hidden. The last argument, 1, carries the change into the initial state too,
    // so m2 would stay visible when the page is entered again.
    m_page.ShowObject(outer, 0, 1);
    EXPECT_EQ(m1->m_bHidden, 0);
    EXPECT_EQ(m2->m_bHiddenInitial, 0);
    EXPECT_EQ(outer->m_bHidden, 0);
    m_page.ShowObject(empty, 0, 0);
    EXPECT_EQ(empty->m_bHidden, 1) << "a group without members stays as it was";

    m_page.StartFade(&m_wnd, outer, 1.0);
    // Only m1 and m2 count as fading. The groups have no fade of their own, and each member is
    // started once despite the cycle.
    EXPECT_EQ(m_page.m_nFadeCount, 2);
    EXPECT_EQ(outer->m_bFading, 0);
    EXPECT_DOUBLE_EQ(m2->m_dFadeLevel, 0.3) << "members fade from their own opacity";
}

TEST_F(PageRuntimeTest, ClickTargetsShowAndHideAtPressAndRelease)
{
    // The expected numbers are values of m_bHidden, so 0 is visible and 1 is hidden. The target 2
    // columns are compared only in rows that use that target.
    struct Row {
        const char* name;
        int action1;
        bool withTarget2;
        int action2;
        int t1AtPress, t1AtRelease, t2AtPress, t2AtRelease;
        int overAtPress, overAtRelease;
    };
    // Targets start hidden except for ACT_HIDE rows (shown), the mouse-over
    // target starts shown by the hover.
    const Row rows[] = {
        {"show/hide", ACT_SHOWHIDE, false, 0, 0, 1, 1, 1, 1, 0},
        {"show", ACT_SHOW, false, 0, 0, 0, 1, 1, 1, 1},
        {"hide without target 2", ACT_HIDE, false, 0, 0, 1, 1, 1, 1, 0},
        {"hide with target 2", ACT_HIDE, true, ACT_HIDE, 1, 1, 0, 1, 1, 1},
        {"invert", ACT_INVERT, true, ACT_INVERT, 0, 0, 0, 0, 1, 1},
        {"target 2 show/hide", ACT_SHOW, true, ACT_SHOWHIDE, 0, 0, 0, 1, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_page.m_pObjects.clear();
        CGraphicObject* button = add("button", {0, 0, 10, 10});
        CGraphicObject* t1 = target("t1", 100);
        CGraphicObject* t2 = target("t2", 150);
        CGraphicObject* over = target("over", 200);
        const int start = row.action1 == ACT_HIDE ? 0 : 1;
        t1->m_bHidden = t2->m_bHidden = start;
        button->m_strOverTarget = "over";
        button->m_strClickTarget1 = "t1";
        button->m_nClickAction1 = row.action1;
        if (row.withTarget2) {
            button->m_strClickTarget2 = "t2";
            button->m_nClickAction2 = row.action2;
        }
        // Clearing the list destroyed the objects of the last row. Entering the page resets its
        // hover and press pointers, so this has to come before the first mouse event.
        m_page.OnRunEnter(&m_wnd, nullptr);
        // Entering has just hidden the targets again from their initial state, so the start value
        // must be set once more.
        t1->m_bHidden = t2->m_bHidden = start;
        move(5, 5);
        ASSERT_EQ(over->m_bHidden, 0);

        EXPECT_EQ(down(5, 5), button);
        EXPECT_EQ(button->m_nState, OBJSTATE_PRESSED);
        EXPECT_EQ(t1->m_bHidden, row.t1AtPress);
        // Without a target 2 the object t2 is not connected to the button and must keep its start
        // value.
        EXPECT_EQ(t2->m_bHidden, row.withTarget2 ? row.t2AtPress : start);
        EXPECT_EQ(over->m_bHidden, row.overAtPress);
        EXPECT_EQ(up(5, 5), button);
        EXPECT_EQ(button->m_nState, OBJSTATE_MOUSEOVER);
        EXPECT_EQ(t1->m_bHidden, row.t1AtRelease);
        EXPECT_EQ(t2->m_bHidden, row.withTarget2 ? row.t2AtRelease : start);
        EXPECT_EQ(over->m_bHidden, row.overAtRelease);
        EXPECT_EQ(m_page.m_pPendingHide1, nullptr);
        EXPECT_EQ(m_page.m_pPendingHide2, nullptr);
    }
}

TEST_F(PageRuntimeTest, PendingClickTargetKeepsTheMouseOverTargetAway)
{
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    CGraphicObject* other = add("other", {10, 0, 20, 10});
    CGraphicObject* over = target("over", 100);
    target("t1", 150);
    button->m_strClickTarget1 = "t1";
    other->m_strOverTarget = "over";
    down(5, 5);
    // The button is still held, so the page remembers t1 from the press. The other object becomes
    // pressed, but its own target is not shown.
    move(15, 5);
    EXPECT_EQ(over->m_bHidden, 1);
    EXPECT_EQ(other->m_nState, OBJSTATE_PRESSED);
}

TEST_F(PageRuntimeTest, SkipButtonStepsOnAScheduleUntilReleased)
{
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    CGraphicObject* video = add("video", {50, 50, 90, 90}, KIND_VIDEO, false);
    CGraphicObject* other = add("other video", {100, 50, 140, 90}, KIND_VIDEO, false);
    // Gives the other video a player, so that there is something to close at the press.
    other->EnsureVideoPlayer();
    button->m_strClickTarget1 = "video";
    button->m_nClickAction1 = ACT_VIDEOSKIPFW;
    down(5, 5);
    // The press itself makes the first step at once; the timer then waits 300 ms before the next.
    EXPECT_EQ(take(), (Calls{"close", "forward", "set 0 300"})) << "other videos close first";
    EXPECT_EQ(m_page.m_pSkipVideo, video);
    std::vector<int> periods;
    for (int tick = 0; tick < 62; ++tick) {
        m_page.OnFadeTimer(&m_wnd, CPage::kSkipTimer);
        const Calls calls = take();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "forward");
        // Skips the six characters of "set 0 " to get at the period. Each tick steps once and sets
        // the timer anew.
        periods.push_back(std::stoi(calls[1].substr(6)));
    }
    EXPECT_EQ(periods.front(), 69);
    // The period falls by 1 a tick, 69 - 58 = 11, and stays at 10 once it gets there.
    EXPECT_EQ(periods[58], 11);
    EXPECT_EQ(periods[59], 10);
    EXPECT_EQ(periods.back(), 10);
    m_page.OnFadeTimer(&m_wnd, 7);
    EXPECT_EQ(take(), Calls{}) << "other ids do nothing";

    // The release is far from the button, yet it has to end the stepping.
    up(300, 300);
    EXPECT_EQ(take(), (Calls{"kill 0"}));
    EXPECT_EQ(m_page.m_nSkipMode, CPage::SKIP_NONE);
    // A tick that arrives after the release takes no step; it only stops the timer again.
    m_page.OnFadeTimer(&m_wnd, CPage::kSkipTimer);
    EXPECT_EQ(take(), (Calls{"kill 0"}));

    // A press on empty space also ends the stepping, backwards this time.
    button->m_nClickAction1 = ACT_VIDEOSKIPBW;
    down(5, 5);
    EXPECT_EQ(take(), (Calls{"close", "back", "set 0 300"}));
    EXPECT_EQ(down(300, 300), nullptr);
    EXPECT_EQ(m_page.m_bButtonDown, 0);
    EXPECT_EQ(take(), (Calls{"kill 0"}));
}

TEST_F(PageRuntimeTest, VideoActionsReachTheTarget)
{
    struct Row {
        int action;
        Calls calls;
    };
    // Play uses the speed of 1000 given to the video below, fast and slow set 2000 and 500. An
    // unknown action does nothing.
    const Row rows[] = {
        {ACT_VIDEOPLAY, {"speed 1000", "play"}},
        {ACT_VIDEOSTOP, {"stop", "close"}},
        {ACT_VIDEOPAUSE, {"pause"}},
        {ACT_VIDEOFAST, {"speed 2000", "play"}},
        {ACT_VIDEOSLOW, {"speed 500", "play"}},
        {42, {}},
    };
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    CGraphicObject* video = add("video", {50, 50, 90, 90}, KIND_VIDEO, false);
    video->m_nVideoSpeed = 1000;
    // Only target 2 is set, so its action must work without a target 1.
    button->m_strClickTarget2 = "video";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        button->m_nClickAction2 = row.action;
        down(5, 5);
        up(5, 5);
        Calls calls = take();
        // Closings are taken out of both lists, so this comparison covers the other calls and
        // their order only.
        std::erase(calls, "close");
        Calls expected = row.calls;
        std::erase(expected, "close");
        EXPECT_EQ(calls, expected);
    }
    // Closing also lets go of the player object, not just the file.
    m_page.CloseVideos();
    EXPECT_EQ(video->m_pVideo, nullptr);
}

TEST_F(PageRuntimeTest, EnteringResetsStatesAndVisibility)
{
    CGraphicObject* a = add("a", {0, 0, 10, 10});
    CGraphicObject* t = target("t", 100);
    a->m_strClickTarget1 = "t";
    a->m_nClickAction1 = ACT_INVERT;
    CGraphicObject* shown = add("shown", {20, 20, 30, 30});
    move(5, 5);
    down(5, 5);
    // Changes only the current state. The initial flag still says visible, and that is what
    // entering the page restores; t was shown by the press and goes back to hidden the same way.
    shown->m_bHidden = 1;
    ASSERT_EQ(t->m_bHidden, 0);
    m_page.OnRunEnter(&m_wnd, nullptr);
    EXPECT_EQ(t->m_bHidden, 1);
    EXPECT_EQ(shown->m_bHidden, 0);
    EXPECT_EQ(a->m_nState, OBJSTATE_NORMAL);
    EXPECT_EQ(m_page.m_pHoverObject, nullptr);
    EXPECT_EQ(m_page.m_pPressedObject, nullptr);
    EXPECT_EQ(m_page.m_bButtonDown, 0);
}

TEST_F(PageRuntimeTest, ParagraphStripScrollsAndDrags)
{
    CGraphicObject* text = add("text", {0, 0, 100, 130}, KIND_PARAGRAPH, false);
    // The paragraph is still found by the press although it has no renderer yet.
    EXPECT_EQ(down(90, 30), text);
    EXPECT_EQ(m_page.m_bParagraphDrag, 0) << "not drawn yet: no layout to scroll";
    up(90, 30);

    // Ten lines of which three fit; the thumb stands at the strip's top.
    text->m_pParagraph = SeamPtr<CParagraphRenderer>(new CParagraphRenderer,
                                                     [](CParagraphRenderer* p) { delete p; });
    CParagraphRenderer& r = *text->m_pParagraph;
    r.m_nLineCount = 10;
    r.m_nLinesPerBox = 3;
    r.SetHeight(130);
    r.m_rcThumb = {85, 15, 100, 45};
    r.m_nFirstLine = 2;
    struct Row {
        int x, y;
        int drag, firstLine;
    };
    // The rows build on each other: 2 - 1 = 1, 1 + 1 = 2, then a page of three lines makes 5. The
    // last two leave the line alone, but a press in the text starts a drag.
    const Row rows[] = {
        {90, 5, 0, 1},    // up arrow
        {90, 125, 0, 2},  // down arrow
        {90, 100, 0, 5},  // below the thumb: a page down
        {90, 15, 0, 5},   // on the thumb's top line: nothing
        {20, 20, 1, 5},   // in the text: a drag
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y);
        down(row.x, row.y);
        EXPECT_EQ(m_page.m_bParagraphDrag, row.drag);
        EXPECT_EQ(r.m_nFirstLine, row.firstLine);
        EXPECT_EQ(text->m_bParagraphTextDrag, row.x < 85 ? 1 : 0);
        up(row.x, row.y);
        // The release must clear whichever part of the strip was pressed, or it would still count
        // as held in the next row.
        EXPECT_EQ(r.m_bThumbPressed + r.m_bUpPressed + r.m_bDownPressed + r.m_bPageDownPressed, 0);
        EXPECT_EQ(text->m_bParagraphTextDrag, 0);
    }
    down(90, 30);
    EXPECT_EQ(m_page.m_bParagraphDrag, 1);
    // The distance from the thumb's top to the mouse, 30 - 15, kept so that the thumb does not
    // jump to the pointer.
    EXPECT_EQ(m_page.m_nParagraphDragOffset, 15);
    EXPECT_EQ(move(90, 65), nullptr) << "a drag hovers nothing";
    EXPECT_EQ(r.m_nFirstLine, 3);
    up(90, 65);
    EXPECT_EQ(m_page.m_bParagraphDrag, 0);
}
