// A page at run time: which object the mouse finds, hovering with its
// mouse-over targets, the click targets shown and hidden at press and
// release, fades, skip stepping of videos, and entering the page.

#include "MciVideoTestAvi.h"
#include "RecordingRunWindow.h"

#include "TestSupport.h"
#include "model/Page.h"
#include "model/ParagraphRenderer.h"
#include "platform/media/Mci.h"
#include "platform/media/video/MciVideoDevice.h"
#include "platform/win/WinPath.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace kvvideo;
using namespace model;

namespace {

using Calls = kvtest::RecordingRunWindow::Calls;

// Builds a page object by object, sends it moves, presses, releases and timer ticks, and compares
// object flags, repaint areas and the calls logged by a recording window. Buttons refer to their
// targets by label, so a target only has to be on the page when the event arrives. Hidden flags
// hold 1 for hidden, and entering the page resets them from the initial flags. Hover, press,
// pending hides, fades and skip stepping are kept in the page between events, so the order of
// calls in a test matters. Timers do not run by themselves: tests call OnFadeTimer once for each
// tick.
class PageRuntimeTest : public testing::Test {
protected:
    CGraphicObject* add(const char* label, win::Rect rect, int kind = KIND_HOTSPOT, bool actions = true)
    {
        // New objects go to the end of the list, which is the front of the page. The returned
        // pointer survives later additions, because the list holds owning pointers and not the
        // objects.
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
        // Both flags are set, so the target is hidden now and is hidden again whenever the page is
        // entered.
        t->m_bHidden = t->m_bHiddenInitial = 1;
        return t;
    }
    // A video object showing a clip of `frames` frames.
    CGraphicObject* video(const char* label, win::Rect rect, int frames = 10)
    {
        const QString path = m_dir.filePath(QString::fromLatin1(label) + QStringLiteral(".avi"));
        AviSpec spec;
        spec.frames = frames;
        EXPECT_TRUE(writeAvi(path, spec));
        CGraphicObject* v = add(label, rect, KIND_VIDEO, false);
        v->m_strText = win::windowsPath(path);
        // The normal speed on the MCI scale, against which the fast and slow actions are measured
        // below.
        v->m_nVideoSpeed = 1000;
        return v;
    }
    // Asks the MCI device itself and not the object's own field, so it needs an open video.
    static std::uint32_t speedOf(const CGraphicObject& video)
    {
        media::MCI_STATUS_PARMS parms;
        parms.dwItem = media::MCI_DGV_STATUS_SPEED;
        media::mciSendCommand(video.m_pVideo->m_wDeviceID, media::MCI_STATUS, media::MCI_STATUS_ITEM, &parms);
        return std::uint32_t(parms.dwReturn);
    }
    Calls take() { return m_wnd.take(); }
    // The mouse helpers pass no page manager, and the release drops the command it gets.
    CGraphicObject* move(int x, int y) { return m_page.OnRunMouseMove(&m_wnd, 0, {x, y}, nullptr); }
    CGraphicObject* down(int x, int y) { return m_page.OnRunMouseDown(&m_wnd, {x, y}, nullptr); }
    CGraphicObject* up(int x, int y)
    {
        std::int32_t command = 0;
        return m_page.OnRunMouseUp(&m_wnd, {x, y}, nullptr, &command, nullptr);
    }
    // The union of what the page asked to repaint since the last call.
    win::Rect repainted()
    {
        // Starts out empty, and the first rectangle replaces it instead of being joined to it;
        // otherwise the corner 0,0 could slip into the union.
        win::Rect all;
        for (const win::Rect& r : m_wnd.invalidated)
            all = all.isEmpty() ? r : win::Rect{std::min(all.left, r.left), std::min(all.top, r.top),
                                                std::max(all.right, r.right), std::max(all.bottom, r.bottom)};
        m_wnd.invalidated.clear();
        return all;
    }

    QTemporaryDir m_dir;
    ClockScope m_clock;
    kvtest::RecordingRunWindow m_wnd;
    // Declared last and so destroyed first, while the window, the clock and the clip folder still
    // exist.
    CPage m_page;
};

} // namespace

TEST_F(PageRuntimeTest, RepaintsTheChangedObjectsWithTheTargetsEdges)
{
    CGraphicObject* a = add("a", {0, 0, 10, 10});
    target("t", 100);
    a->m_strOverTarget = "t";
    move(5, 5);
    // The union of the button and its target, one pixel wider all round.
    EXPECT_EQ(repainted(), (win::Rect{-1, -1, 111, 211}));
    move(6, 6);
    EXPECT_TRUE(repainted().isEmpty()) << "nothing changed";
}

TEST_F(PageRuntimeTest, HitTestKeepsTheFrontmostInteractiveObject)
{
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), nullptr) << "empty page";
    CGraphicObject* back = add("back", {0, 0, 50, 50});
    CGraphicObject* hidden = add("hidden", {0, 0, 50, 50});
    hidden->m_bHidden = 1;
    // The group is added with actions on, so it is its kind that keeps it from being hit.
    add("group", {0, 0, 50, 50}, KIND_GROUP);
    add("inert", {0, 0, 50, 50}, KIND_RECTANGLE, false);
    // The three objects in front of it are passed over for different reasons: hidden, a group, and
    // without actions.
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), back);
    CGraphicObject* paragraph = add("paragraph", {0, 0, 20, 20}, KIND_PARAGRAPH, false);
    EXPECT_EQ(m_page.HitTestForRun(5, 5, 0), paragraph) << "paragraphs scroll without actions";
    EXPECT_EQ(m_page.HitTestForRun(30, 30, 0), back);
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
    // Only b fades its target; a keeps the default action, which hides at once when the mouse
    // leaves.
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
    // Leaving only starts the fade, so the target is still visible until a tick has been handled.
    EXPECT_EQ(tb->m_bHidden, 0);
    EXPECT_EQ(tb->m_bFading, 1);
    // The logged numbers are the timer id and its period.
    EXPECT_EQ(take(), (Calls{"set 1 100"}));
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
    // The second call must not count the object again, or the count would never get back to 0 and
    // the timer would keep running.
    m_page.StartFade(&m_wnd, t, 1.0);
    EXPECT_EQ(m_page.m_nFadeCount, 1) << "a running fade is not started twice";
    // The level starts at the 1.0 given to StartFade, not at the object's 0.8, and is divided by
    // 1.4 at each tick: 1 / 1.4 = 0.714, then 0.510, and so on to 0.095. The eighth tick would
    // give about 0.068, and there the object is hidden instead.
    const double levels[] = {0.714, 0.510, 0.364, 0.260, 0.186, 0.133, 0.095};
    for (double level : levels) {
        m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
        EXPECT_NEAR(t->m_dOpacity, level, 0.001);
        EXPECT_EQ(t->m_bHidden, 0);
    }
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    EXPECT_EQ(t->m_bHidden, 1);
    // The fade works on the opacity field itself, so the old value has to be put back or the
    // object would be nearly invisible when next shown.
    EXPECT_DOUBLE_EQ(t->m_dOpacity, 0.8);

    m_page.StartFade(&m_wnd, t, 1.0);
    m_page.OnFadeTimer(&m_wnd, CPage::kFadeTimer);
    // Showing clears the fade flag, restores the opacity and takes the object out of the count.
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
    // inner and outer contain each other, so walking the members has to notice a group it is
    // already in, or it would never return.
    inner->m_members = {"m2", "outer"};
    CGraphicObject* outer = add("outer", {}, KIND_GROUP);
    // A name that no object has is skipped, and the members after it are still reached.
    outer->m_members = {"m1", "missing", "inner"};
    CGraphicObject* empty = add("empty", {}, KIND_GROUP);
    empty->m_bHidden = 1;

    // The second argument is the new hidden value, and a third argument of 1 writes it to the
    // initial flag as well, so the change outlasts entering the page. m2 is reached through the
    // inner group.
    m_page.ShowObject(outer, 0, 1);
    EXPECT_EQ(m1->m_bHidden, 0);
    EXPECT_EQ(m2->m_bHiddenInitial, 0);
    EXPECT_EQ(outer->m_bHidden, 0);
    m_page.ShowObject(empty, 0, 0);
    EXPECT_EQ(empty->m_bHidden, 1) << "a group without members stays as it was";

    m_page.StartFade(&m_wnd, outer, 1.0);
    // Only m1 and m2 are counted; the groups themselves do not fade.
    EXPECT_EQ(m_page.m_nFadeCount, 2);
    EXPECT_EQ(outer->m_bFading, 0);
    // The 1.0 passed for the group is not used for m2, which begins at its own 0.3.
    EXPECT_DOUBLE_EQ(m2->m_dFadeLevel, 0.3) << "members fade from their own opacity";
}

TEST_F(PageRuntimeTest, ClickTargetsShowAndHideAtPressAndRelease)
{
    struct Row {
        const char* name;
        int action1;
        bool withTarget2;
        int action2;
        // Expected hidden flags, 1 for hidden, after the press and after the release. The columns
        // of target 2 are read only when the row has one.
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
        // The last row's objects are gone, but the page may still point to its button as the
        // hovered one; entering drops such pointers. It also hides the targets again from their
        // initial flags, so the start values are set once more below.
        m_page.OnRunEnter(&m_wnd, nullptr);
        t1->m_bHidden = t2->m_bHidden = start;
        move(5, 5);
        // Without this the mouse-over columns would mean nothing, as the target has to be visible
        // before the press can hide it.
        ASSERT_EQ(over->m_bHidden, 0);

        EXPECT_EQ(down(5, 5), button);
        EXPECT_EQ(button->m_nState, OBJSTATE_PRESSED);
        EXPECT_EQ(t1->m_bHidden, row.t1AtPress);
        EXPECT_EQ(t2->m_bHidden, row.withTarget2 ? row.t2AtPress : start);
        EXPECT_EQ(over->m_bHidden, row.overAtPress);
        EXPECT_EQ(up(5, 5), button);
        // The mouse is still over the button, so it goes back to hovered and not to normal.
        EXPECT_EQ(button->m_nState, OBJSTATE_MOUSEOVER);
        EXPECT_EQ(t1->m_bHidden, row.t1AtRelease);
        EXPECT_EQ(t2->m_bHidden, row.withTarget2 ? row.t2AtRelease : start);
        EXPECT_EQ(over->m_bHidden, row.overAtRelease);
        // Whatever the press left to be hidden at the release has been dealt with, so no pointer
        // remains for a later click.
        EXPECT_EQ(m_page.m_pPendingHide1, nullptr);
        EXPECT_EQ(m_page.m_pPendingHide2, nullptr);
    }
}

TEST_F(PageRuntimeTest, InvertOnAGroupInvertsOnlyTheGroupsOwnFlag)
{
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    CGraphicObject* hidden = target("hidden", 100);
    CGraphicObject* shown = target("shown", 150);
    shown->m_bHidden = 0;
    CGraphicObject* group = add("group", {}, KIND_GROUP, false);
    group->m_members = {"hidden", "shown"};
    // The group is reached first through target 1 and then through target 2, with the other name
    // left blank.
    for (const int which : {1, 2}) {
        SCOPED_TRACE(which);
        button->m_strClickTarget1 = which == 1 ? "group" : "";
        button->m_strClickTarget2 = which == 2 ? "group" : "";
        button->m_nClickAction1 = button->m_nClickAction2 = ACT_INVERT;
        // The group starts visible, so the first click hides it and the second shows it, which
        // also restores the start for the next pass.
        for (const int expected : {1, 0}) {
            down(5, 5);
            up(5, 5);
            EXPECT_EQ(group->m_bHidden, expected);
            EXPECT_EQ(hidden->m_bHidden, 1) << "members keep their own flags";
            EXPECT_EQ(shown->m_bHidden, 0);
        }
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
    // No release follows, so the click on t1 is still pending when the mouse reaches the other
    // button.
    down(5, 5);
    move(15, 5);
    EXPECT_EQ(over->m_bHidden, 1);
    // The other button still reacts to the held mouse button; only its target is held back.
    EXPECT_EQ(other->m_nState, OBJSTATE_PRESSED);
}

TEST_F(PageRuntimeTest, SkipButtonStepsOnAScheduleUntilReleased)
{
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    // Eighty frames leave room for the 63 forward steps taken below.
    CGraphicObject* stepped = video("video", {50, 50, 90, 90}, 80);
    CGraphicObject* other = video("other", {100, 50, 140, 90});
    ASSERT_EQ(other->VideoPlay(&m_wnd), 1);
    // Drops the calls made by starting the other video, so the next comparison sees only the
    // press.
    take();
    button->m_strClickTarget1 = "video";
    button->m_nClickAction1 = ACT_VIDEOSKIPFW;
    // The press makes the first step at once and then waits 300 before the timer repeats it.
    down(5, 5);
    EXPECT_EQ(other->m_pVideo->m_bOpen, 0) << "other videos close first";
    EXPECT_EQ(stepped->m_pVideo->GetPosition(), 1);
    EXPECT_EQ(take(), (Calls{"host gone", "host 50,50,90,90", "set 0 300"}));
    EXPECT_EQ(m_page.m_pSkipVideo, stepped);
    std::vector<int> periods;
    // Each tick sets the timer anew with a shorter period, 69 minus the tick number: 69 at tick 0
    // and 11 at tick 58. From tick 59 on it stays at 10. One step from the press and 62 from the
    // ticks bring the video to position 63.
    for (int tick = 0; tick < 62; ++tick) {
        m_page.OnFadeTimer(&m_wnd, CPage::kSkipTimer);
        const Calls calls = take();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(stepped->m_pVideo->GetPosition(), tick + 2) << "one frame forward a tick";
        // Cuts off "set 0 ", six characters, and leaves the period.
        periods.push_back(std::stoi(calls[0].substr(6)));
    }
    EXPECT_EQ(periods.front(), 69);
    EXPECT_EQ(periods[58], 11);
    EXPECT_EQ(periods[59], 10);
    EXPECT_EQ(periods.back(), 10);
    m_page.OnFadeTimer(&m_wnd, 7);
    EXPECT_EQ(take(), Calls{}) << "other ids do nothing";
    EXPECT_EQ(stepped->m_pVideo->GetPosition(), 63);

    // The release ends the stepping even though the mouse is no longer over the button.
    up(300, 300);
    EXPECT_EQ(take(), (Calls{"kill 0"}));
    EXPECT_EQ(m_page.m_nSkipMode, CPage::SKIP_NONE);
    // A tick that arrives after the release must not move the video; it only kills the timer
    // again.
    m_page.OnFadeTimer(&m_wnd, CPage::kSkipTimer);
    EXPECT_EQ(take(), (Calls{"kill 0"}));
    EXPECT_EQ(stepped->m_pVideo->GetPosition(), 63);

    // A press on empty space also ends the stepping, backwards this time.
    button->m_nClickAction1 = ACT_VIDEOSKIPBW;
    down(5, 5);
    // The video is still open from before, so no new host is created and only the timer starts.
    EXPECT_EQ(take(), (Calls{"set 0 300"}));
    EXPECT_EQ(stepped->m_pVideo->GetPosition(), 62);
    EXPECT_EQ(down(300, 300), nullptr);
    EXPECT_EQ(m_page.m_bButtonDown, 0);
    EXPECT_EQ(take(), (Calls{"kill 0"}));
    m_page.CloseVideos();
}

TEST_F(PageRuntimeTest, VideoActionsReachTheTarget)
{
    // Each action is pressed while the video plays at its own speed.
    struct Row {
        int action;
        int open, playing, paused;
        std::uint32_t speed;
    };
    // Fast doubles the normal 1000 to 2000 and slow halves it to 500. A paused video still counts
    // as playing, and the unknown action 42 changes nothing. The 0 in the stop row is never
    // compared, since a closed video has no speed to ask for.
    const Row rows[] = {
        {ACT_VIDEOPLAY, 1, 1, 0, 1000}, {ACT_VIDEOSTOP, 0, 0, 0, 0},   {ACT_VIDEOPAUSE, 1, 1, 1, 1000},
        {ACT_VIDEOFAST, 1, 1, 0, 2000}, {ACT_VIDEOSLOW, 1, 1, 0, 500}, {42, 1, 1, 0, 1000},
    };
    CGraphicObject* button = add("button", {0, 0, 10, 10});
    CGraphicObject* clip = video("video", {50, 50, 90, 90});
    // Target 1 is left unset, so this also shows that the second target works on its own.
    button->m_strClickTarget2 = "video";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        ASSERT_EQ(clip->VideoPlay(&m_wnd), 1);
        button->m_nClickAction2 = row.action;
        down(5, 5);
        up(5, 5);
        const CMciVideo& player = *clip->m_pVideo;
        EXPECT_EQ(player.m_bOpen, row.open);
        EXPECT_EQ(player.m_bPlaying, row.playing);
        EXPECT_EQ(player.m_bPaused, row.paused);
        if (row.open) {
            EXPECT_EQ(speedOf(*clip), row.speed);
        } else {
            EXPECT_FALSE(clip->m_pVideoHost) << "a stopped video loses its host";
        }
        // Closed after each row, so the next one starts with a new playback at normal speed.
        clip->VideoClose();
    }
    // Stopping and VideoClose leave the closed player in the object, which is why it can be read
    // above; CloseVideos removes it as well.
    m_page.CloseVideos();
    EXPECT_EQ(clip->m_pVideo, nullptr);
}

TEST_F(PageRuntimeTest, EnteringResetsStatesAndVisibility)
{
    CGraphicObject* a = add("a", {0, 0, 10, 10});
    CGraphicObject* t = target("t", 100);
    a->m_strClickTarget1 = "t";
    a->m_nClickAction1 = ACT_INVERT;
    CGraphicObject* shown = add("shown", {20, 20, 30, 30});
    move(5, 5);
    // Inverting shows t at the press. With no release after it, the page is entered with the
    // button held and a visible target.
    down(5, 5);
    // Changes only the current flag. The initial one is still 0, so entering has to make the
    // object visible again.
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
    // The object is found although it has no renderer yet; the page has to check for one before it
    // scrolls.
    EXPECT_EQ(down(90, 30), text);
    EXPECT_EQ(m_page.m_bParagraphDrag, 0) << "not drawn yet: no layout to scroll";
    up(90, 30);

    // Ten lines of which three fit; the thumb stands at the strip's top.
    text->m_pParagraph = std::make_unique<CParagraphRenderer>();
    CParagraphRenderer& r = *text->m_pParagraph;
    r.m_nLineCount = 10;
    r.m_nLinesPerBox = 3;
    r.SetHeight(130);
    // The strip begins at x 85, and the thumb covers y 15 to 45.
    r.m_rcThumb = {85, 15, 100, 45};
    r.m_nFirstLine = 2;
    struct Row {
        int x, y;
        int drag, firstLine;
    };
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
        // The release clears the pressed flags of the strip, so no part stays drawn as held.
        EXPECT_EQ(r.m_bThumbPressed + r.m_bUpPressed + r.m_bDownPressed + r.m_bPageDownPressed, 0);
        EXPECT_EQ(text->m_bParagraphTextDrag, 0);
    }
    down(90, 30);
    EXPECT_EQ(m_page.m_bParagraphDrag, 1);
    // The distance from the thumb's top to the mouse, 30 - 15, is kept so that the thumb does not
    // jump to the pointer.
    EXPECT_EQ(m_page.m_nParagraphDragOffset, 15);
    EXPECT_EQ(move(90, 65), nullptr) << "a drag hovers nothing";
    EXPECT_EQ(r.m_nFirstLine, 3);
    up(90, 65);
    EXPECT_EQ(m_page.m_bParagraphDrag, 0);
}
