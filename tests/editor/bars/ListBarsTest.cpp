// The "Objects" and "Pages" bars: the list order with groups, the line
// icons, clicks that act on the view, the preview strip, and letting go of
// a closed project.

#include "editor/view/ViewTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace model;

using editor::CBrimletView;
using editor::CObjectIconListBox;
using editor::IDC_PREVIEW_STRIP;

namespace {

using viewtest::ViewTest;

class ListBars : public ViewTest {
protected:
    CObjectIconListBox& list() { return *frame->objects->List(); }
    QListWidget& pageList() { return *frame->pages->List(); }
    std::vector<std::string> lines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < list().count(); ++i) {
            const CGraphicObject* object = list().ObjectAt(i);
            // Each indent level becomes two spaces, so a member at level 1 reads "  Rectangle1". A
            // line without an object counts as level 0.
            out.push_back(std::string(std::size_t(object ? object->m_nListIndent : 0) * 2, ' ') +
                          list().item(i)->text().toStdString());
        }
        return out;
    }
};

TEST_F(ListBars, ObjectsAreListedFrontToBackWithExpandedGroupsAboveTheirMembers)
{
    CGraphicObject* a = addRectangle({10, 10, 20, 20});
    CGraphicObject* m1 = addRectangle({30, 10, 40, 20});
    CGraphicObject* m2 = addRectangle({50, 10, 60, 20});
    addRectangle({70, 10, 80, 20});
    std::vector<CGraphicObject*> members{m1, m2};
    // The four rectangles took the numbers 0 to 3, so the group becomes Group4. It takes its
    // members' place in the order, behind Rectangle3 and in front of Rectangle0, instead of going
    // to the front.
    CGraphicObject* group = page().CreateGroup(&members, {30, 10, 60, 20});
    // This group without members is put straight into the page's objects, at the front end. It
    // would head the list if it were shown, but neither expected list contains it.
    auto empty = std::make_unique<CGraphicObject>();
    empty->m_nKind = KIND_GROUP;
    empty->m_strLabel = "Empty";
    page().m_pObjects.push_back(std::move(empty));
    (void)a;
    view->RefreshObjectList();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Rectangle3", "Group4", "Rectangle0"}));

    // Setting the flag alone changes nothing on screen until the list is refreshed. The members
    // then follow front to back as well, so Rectangle2 comes before Rectangle1, the reverse of the
    // order in which they were handed to CreateGroup.
    group->m_bListExpanded = 1;
    view->RefreshObjectList();
    EXPECT_EQ(lines(), (std::vector<std::string>{"Rectangle3", "Group4", "  Rectangle2", "  Rectangle1", "Rectangle0"}));
}

TEST_F(ListBars, AClickOnAGroupsLineExpandsItAndSelectsItInTheView)
{
    CGraphicObject* m1 = addRectangle({30, 10, 40, 20});
    CGraphicObject* m2 = addRectangle({50, 10, 60, 20});
    std::vector<CGraphicObject*> members{m1, m2};
    CGraphicObject* group = page().CreateGroup(&members, {30, 10, 60, 20});
    view->RefreshObjectList();
    ASSERT_EQ(list().count(), 1);
    // One click does two things: it flips the group's expanded state, growing the list from 1 line
    // to 3, and it makes the group the view's selection with a tracker around it.
    clickObjectLine(0);
    EXPECT_TRUE(group->m_bListExpanded);
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(list().currentRow(), 0);
    EXPECT_EQ(view->m_pCurrentObject, group);
    EXPECT_EQ(view->m_pSelection, (std::vector<CGraphicObject*>{group}));
    ASSERT_NE(view->m_pTracker, nullptr);
    EXPECT_EQ(view->ClientRectToPage(view->m_pTracker->m_rect), group->m_rect);
    // A member's line makes the member current: Remove from Group works on it.
    clickObjectLine(1);
    EXPECT_EQ(view->m_pCurrentObject, m2);
    EXPECT_TRUE(commandUi(editor::ID_REMOVE_FROM_GROUP).enabled());
    clickObjectLine(0);
    EXPECT_FALSE(group->m_bListExpanded);
    EXPECT_EQ(list().count(), 1);
}

TEST_F(ListBars, DoubleClicksOpenPropertiesOrFlipTheHiddenState)
{
    CGraphicObject* a = addRectangle({10, 10, 20, 20});
    view->RefreshObjectList();
    doubleClickObjectLine(0, Qt::LeftButton);
    EXPECT_EQ(dialogs.objectProperties, (std::vector<std::string>{"Rectangle0"}));
    EXPECT_EQ(CObjectIconListBox::StatusIcon(*a), 0);
    // The undo slot is remembered so that a change of slot can prove that hiding the object took a
    // snapshot.
    const int slot = doc->m_nUndoSlot;
    doubleClickObjectLine(0, Qt::RightButton);
    EXPECT_TRUE(a->m_bHidden);
    // The right double click sets the hidden state for editing and the initial one together.
    EXPECT_TRUE(a->m_bHiddenInitial);
    EXPECT_NE(doc->m_nUndoSlot, slot);
    EXPECT_EQ(CObjectIconListBox::StatusIcon(*a), 1);
    list().setCurrentRow(0);
    doubleClickObjectLine(0, Qt::RightButton);
    EXPECT_FALSE(a->m_bHidden);
}

TEST_F(ListBars, EditsFromTheBarsEndAsTheViewsCommandsDo)
{
    struct Row {
        const char* name;
        // The lambdas are built once, before the loop replaces the document and view. They capture
        // only the fixture and look up the lines when run; a captured object pointer would dangle
        // after the first TearDown.
        std::function<void()> run;
        viewtest::Ending ending;
    };
    // The bystander is listed first, in front of the rectangle.
    const Row rows[] = {
        {"hide", [this] { doubleClickObjectLine(1, Qt::RightButton); }, {true, true, true, true}},
        // The dialog marks the project when it changed the object.
        {"object properties", [this] { doubleClickObjectLine(1, Qt::LeftButton); }, {true, false, true, true}},
        {"page properties", [this] { doubleClickPageItem(0); }, {false, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // TearDown comes before SetUp because the framework has already set the fixture up once.
        // Each row then starts from a new project.
        TearDown();
        SetUp();
        addRectangle({10, 10, 20, 20});
        addBystander();
        view->RefreshPageList();
        // A fatal failure inside a helper ends only that helper. This wrapper makes it end the
        // test too, before an ending is compared that rests on a half-done setup.
        ASSERT_NO_FATAL_FAILURE(changeBystander());
        EXPECT_EQ(endingOf(row.run), row.ending);
    }
}

TEST_F(ListBars, TheStatusIconPrefersHiddenOverSound)
{
    CGraphicObject object;
    EXPECT_EQ(CObjectIconListBox::StatusIcon(object), 0);
    // The icon numbers are 0 for a plain object, 2 for one with an over sound and 1 for a hidden
    // one. The object still has its sound when it is hidden below, so the final 1 shows which of
    // the two wins.
    object.m_strOverSound = "ding.wav";
    EXPECT_EQ(CObjectIconListBox::StatusIcon(object), 2);
    object.m_bHidden = 1;
    EXPECT_EQ(CObjectIconListBox::StatusIcon(object), 1);
}

TEST_F(ListBars, AnIndentedLineDrawsTheIndentSignAndMovesRight)
{
    addRectangle({10, 10, 20, 20});
    CGraphicObject* m1 = addRectangle({30, 10, 40, 20});
    std::vector<CGraphicObject*> members{m1};
    // A group of one member is enough to get an indented line. Both the member and the top-level
    // object are rectangles, so their kind icons can be compared pixel by pixel.
    CGraphicObject* group = page().CreateGroup(&members, m1->m_rect);
    group->m_bListExpanded = 1;
    view->RefreshObjectList();
    ASSERT_EQ(lines(), (std::vector<std::string>{"Group2", "  Rectangle1", "Rectangle0"}));
    // Draws a single line into its own white image, so that the lines can be compared without the
    // list's scrolling or position.
    const auto render = [&](int line) {
        QImage image(200, 16, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        list().DrawItem(painter, QRect(0, 0, 200, 16), line, false);
        return image;
    };
    const QImage member = render(1);
    const QImage plain = render(2);
    // The member's kind icon stands 11 pixels right of the top-level one,
    // and the indent sign where the top-level icon is.
    // (The sign is as wide as an icon: its last two columns lie under the
    // kind icon.)
    EXPECT_EQ(member.copy(13, 0, 11, 16), plain.copy(2, 0, 11, 16));
    EXPECT_NE(member.copy(0, 0, 11, 16), plain.copy(0, 0, 11, 16));
    EXPECT_NE(render(0).copy(0, 0, 13, 16), plain.copy(0, 0, 13, 16));
}

TEST_F(ListBars, ThePreviewStripTogglesTheListHeight)
{
    QWidget* client = list().parentWidget();
    const int W = client->width();
    const int H = client->height();
    // Heights are measured from the bar's real size. With H = 400 the list is 370 high while the
    // preview is hidden and 240 while it is shown, and the preview then takes rows 250 to 374.
    EXPECT_EQ(list().height(), H - 30);
    // A press on the disabled strip button falls through to the bar.
    QWidget* strip = frame->objects->findChild<QWidget*>(QString::number(IDC_PREVIEW_STRIP));
    ASSERT_NE(strip, nullptr);
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(frame->objects->IsPreviewShown());
    EXPECT_EQ(list().height(), H - 160);
    EXPECT_EQ(frame->objects->Preview()->geometry(), QRect(5, H - 150, W - 10, 125));
    // This click goes to the bar's own area near the bottom instead of to the strip, and must
    // toggle the preview just the same.
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, H - 10));
    EXPECT_FALSE(frame->objects->IsPreviewShown());
    EXPECT_EQ(list().height(), H - 30);
    EXPECT_EQ(frame->objects->Preview()->size(), QSize(0, 0));
}

TEST_F(ListBars, ThePreviewShowsTheSelectionCutToThePage)
{
    // This rectangle starts 20 pixels left of the page. Cut to the page, the two objects together
    // span x from 0 to 140 and y from 10 to 90, which gives the expected image of 140 by 80.
    CGraphicObject* a = addRectangle({-20, 10, 40, 50});
    CGraphicObject* b = addRectangle({100, 60, 140, 90});
    frame->objects->TogglePreview();
    view->m_pSelection = {a, b};
    // The selection is set directly on the view, so a repaint has to be asked for; the selection
    // image is read after the view has been drawn.
    view->Invalidate();
    view->ScreenImage();
    EXPECT_EQ(view->m_nSelectionImageWidth, 140);
    EXPECT_EQ(view->m_nSelectionImageHeight, 80);
    ASSERT_EQ(view->m_pSelectionImage.size(), 140u * 80u * 3u);
    // Preview pixel (10, 20) is page pixel (10, 30): inside a, blue; the
    // space between the two objects is the grey ground.
    const auto pixel = [&](int x, int y) {
        // Three bytes a pixel, rows packed without padding: pixel (10, 20) starts at (20 * 140 +
        // 10) * 3 = 8430.
        const std::size_t at = (std::size_t(y) * 140 + std::size_t(x)) * 3;
        return RGB(view->m_pSelectionImage[at], view->m_pSelectionImage[at + 1], view->m_pSelectionImage[at + 2]);
    };
    EXPECT_EQ(pixel(10, 20), RGB(0, 0, 255));
    // Preview rows start at page row 10, so this is page pixel (70, 30), between the first
    // object's right edge at 40 and the second's left edge at 100.
    EXPECT_EQ(pixel(70, 20), RGB(192, 192, 192));
    EXPECT_EQ(pixel(120, 60), RGB(0, 0, 255));
    view->m_pSelection.clear();
    view->Invalidate();
    view->ScreenImage();
    EXPECT_TRUE(view->m_pSelectionImage.empty());
}

TEST_F(ListBars, PagesAreListedWithTheCurrentOneMarked)
{
    doc->m_pageManager.NewPage();
    view->RefreshPageList();
    ASSERT_EQ(pageList().count(), 2);
    EXPECT_EQ(pageList().item(0)->text(), QStringLiteral("Page 1"));
    EXPECT_EQ(pageList().item(1)->text(), QStringLiteral("Page 2"));
    EXPECT_EQ(frame->pages->PageAt(1), doc->m_pageManager.m_pCurrentPage);
    EXPECT_EQ(frame->pages->PageAt(2), nullptr);
    EXPECT_EQ(frame->pages->PageAt(-1), nullptr);
}

TEST_F(ListBars, AClickOnAnotherPageDropsTheSnapshotsAndOnTheSameKeepsThem)
{
    doc->m_pageManager.NewPage();
    // The rectangle goes on Page 2, the page NewPage made current. That is why the object list is
    // empty once Page 1 is clicked.
    addRectangle({10, 10, 20, 20});
    view->RefreshPageList();
    view->SaveUndo();
    // Page 2 is already current, so this click changes no page and the snapshot must survive it.
    clickPageItem(1);
    EXPECT_NE(doc->m_pUndoPage, nullptr);
    clickPageItem(0);
    EXPECT_EQ(doc->m_pUndoPage, nullptr);
    EXPECT_EQ(page().m_strName, "Page 1");
    EXPECT_EQ(frame->pages->LastClickedPage(), &page());
    EXPECT_EQ(view->m_pTracker, nullptr);
    EXPECT_EQ(list().count(), 0);
}

TEST_F(ListBars, ADoubleClickOnAPageOpensItsProperties)
{
    doc->m_pageManager.NewPage();
    view->RefreshPageList();
    doubleClickPageItem(0);
    EXPECT_EQ(dialogs.pageProperties, (std::vector<std::string>{"Page 1"}));
}

TEST_F(ListBars, AnotherProjectsViewClosingLeavesTheListsToTheirView)
{
    addRectangle({10, 10, 20, 20});
    view->RefreshObjectList();
    view->RefreshPageList();
    {
        CBrimletDoc other;
        // The second view shares the frame with the first. It is deleted while its document still
        // exists; the document goes at the end of this block.
        delete CBrimletView::Create(other, frame.get());
    }
    // The closing view must clear the bars only if they still belong to it, so the view, page and
    // lines of the first project are all checked.
    EXPECT_EQ(frame->objects->View(), view);
    EXPECT_EQ(frame->objects->Page(), &page());
    EXPECT_EQ(list().count(), 1);
    EXPECT_EQ(frame->pages->View(), view);
    EXPECT_EQ(frame->pages->PageManager(), &doc->m_pageManager);
    EXPECT_EQ(pageList().count(), 1);
}

TEST_F(ListBars, AClosedProjectLeavesBothListsEmptyAndDeaf)
{
    addRectangle({10, 10, 20, 20});
    view->RefreshObjectList();
    view->RefreshPageList();
    ASSERT_EQ(list().count(), 1);
    // The view goes before the document it shows. Both pointers to it are cleared at once, so
    // nothing later, the fixture's cleanup included, reaches a deleted view.
    delete view;
    view = frame->view = nullptr;
    doc.reset();
    EXPECT_EQ(list().count(), 0);
    EXPECT_EQ(pageList().count(), 0);
    EXPECT_EQ(frame->objects->View(), nullptr);
    EXPECT_EQ(frame->pages->PageManager(), nullptr);
    // A refill may still be asked for after the project is gone. With no view or page manager to
    // read from, it must leave the list empty.
    frame->objects->Refill();
    frame->pages->Refill();
    EXPECT_EQ(list().count(), 0);
}

} // namespace
