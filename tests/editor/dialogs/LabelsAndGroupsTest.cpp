// The label that must be unique on the page, the rename carried into the
// groups' member lists, and the group dialog's member list.

#include "editor/DialogTestSupport.h"
#include "editor/ObjectLinesTestSupport.h"

#include "editor/bars/ObjectListBar.h"
#include "editor/controls/ListIcons.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"

#include <QListWidget>
#include <QMainWindow>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

QString takenMessage(const char* label)
{
    // The recorder's texts are compared with this one character for character, so the wording must
    // stay identical to the message the editor shows.
    return QStringLiteral("The Label %1 already exist on this page\nPlease enter different Label").arg(label);
}

// Three passes are queued for one call of EditProperties: OK with a taken label, Cancel, then OK
// with a free one. The first two each end in the message, the third ends the loop.
TEST(LabelLoop, TheDialogComesBackUntilTheLabelIsUnique)
{
    Fixture f;
    CPage page;
    addObject(page, KIND_TEXT, "Taken");
    CGraphicObject& mine = addObject(page, KIND_RECTANGLE, "Mine");
    f.expect("146", [](QDialog& d) {
        setText(d, IDC_LABEL, "Taken");
        // Set in the first pass only. It has to survive the cancelled second pass and still be
        // there after the third, as the last expectation shows.
        setChecked(d, IDC_HIDE, true);
        ok(d);
    });
    // The dialog opens again with what the last OK copied back; Cancel in a
    // repeated pass does not end the editing while the label is taken.
    f.expect("146", [](QDialog& d) {
        EXPECT_EQ(text(d, IDC_LABEL), "Taken");
        EXPECT_TRUE(checked(d, IDC_HIDE));
        cancel(d);
    });
    f.expect("146", [](QDialog& d) {
        setText(d, IDC_LABEL, "Fresh");
        ok(d);
    });
    // All three expectations are queued beforehand, because this call returns only when the
    // editing is over.
    mine.EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
    // Two messages: Cancel does not restore "Mine", so the label copied by the first OK is found
    // taken a second time.
    EXPECT_EQ(f.ui().texts(), (std::vector<QString>{takenMessage("Taken"), takenMessage("Taken")}));
    EXPECT_EQ(mine.m_strLabel, "Fresh");
    EXPECT_EQ(mine.m_bHidden, 1);
}

TEST(LabelLoop, OnlyOtherObjectsCountAndCaseMatters)
{
    struct Row {
        const char* name;
        const char* other;
        const char* typed;
        // Whether the first OK is refused, so that a second pass is needed.
        bool taken;
    };
    const Row rows[] = {
        {"an object keeps its own label", "Other", "Mine", false},
        {"labels differing in case are different", "button1", "Button1", false},
        {"two empty labels clash", "", "", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        CPage page;
        addObject(page, KIND_TEXT, row.other);
        CGraphicObject& mine = addObject(page, KIND_HOTSPOT, "Mine");
        f.expect("154", [&](QDialog& d) {
            setText(d, IDC_LABEL_HOTSPOT_LINE, row.typed);
            ok(d);
        });
        // The second pass is queued only for a clash. Queued for the other rows it would never be
        // used, and allRan() would fail.
        if (row.taken) {
            f.expect("154", [](QDialog& d) {
                setText(d, IDC_LABEL_HOTSPOT_LINE, "Unique");
                ok(d);
            });
        }
        mine.EditProperties(nullptr, &page);
        EXPECT_TRUE(f.allRan());
        EXPECT_EQ(f.ui().messages.size(), row.taken ? 1u : 0u);
        EXPECT_EQ(mine.m_strLabel, row.taken ? "Unique" : row.typed);
    }
}

// Renames "A" to "Z" through the dialog while the same text also stands in places that must not
// follow: another page's group, a label differing in case, action targets and a clone's source.
TEST(LabelLoop, ARenameReachesEveryGroupOfThePageAndNothingElse)
{
    Fixture f;
    CPage page;
    CPage otherPage;
    CGraphicObject& member = addObject(page, KIND_TEXT, "A");
    addObject(page, KIND_GROUP, "G1").m_members = {"A", "B"};
    // "A" is listed twice here, and both entries have to change, not just the first one found.
    addObject(page, KIND_GROUP, "G2").m_members = {"C", "A", "A"};
    // Holds "a" and not "A", so this list must come out untouched.
    addObject(page, KIND_GROUP, "G3").m_members = {"B", "a"};
    CGraphicObject& actor = addObject(page, KIND_HOTSPOT, "Actor");
    actor.m_strClickTarget1 = "A";
    actor.m_strOverTarget = "A";
    CGraphicObject& clone = addObject(page, KIND_BITMAP, "Clone");
    clone.m_bClone = 1;
    clone.m_strText = "A";
    addObject(otherPage, KIND_GROUP, "G4").m_members = {"A"};
    f.expect("140", [](QDialog& d) {
        setText(d, IDC_LABEL, "Z");
        ok(d);
    });
    member.EditProperties(nullptr, &page);
    EXPECT_EQ(page.FindObjectByLabel("G1")->m_members, (std::vector<std::string>{"Z", "B"}));
    EXPECT_EQ(page.FindObjectByLabel("G2")->m_members, (std::vector<std::string>{"C", "Z", "Z"}));
    EXPECT_EQ(page.FindObjectByLabel("G3")->m_members, (std::vector<std::string>{"B", "a"}));
    // The other page has a group naming an equal label, but labels are matched per page, so it
    // keeps "A".
    EXPECT_EQ(otherPage.FindObjectByLabel("G4")->m_members, std::vector<std::string>{"A"});
    EXPECT_EQ(actor.m_strClickTarget1, "A") << "actions keep their targets";
    EXPECT_EQ(actor.m_strOverTarget, "A");
    EXPECT_EQ(clone.m_strText, "A") << "clones keep their source";
}

// Calls the rename step directly, without a dialog. Of "x", "X" and "x " only the first equals the
// old label, so neither case nor a trailing space is ignored.
TEST(LabelLoop, RenameInGroupsComparesExactly)
{
    CPage page;
    addObject(page, KIND_GROUP, "G").m_members = {"x", "X", "x "};
    // Renaming a label to itself reports 1 and must leave the list as it was, or the next call
    // would find no "x" to change.
    EXPECT_EQ(CGraphicObject::RenameInGroups(&page, "x", "x"), 1);
    EXPECT_EQ(CGraphicObject::RenameInGroups(&page, "x", "y"), 1);
    EXPECT_EQ(page.FindObjectByLabel("G")->m_members, (std::vector<std::string>{"y", "X", "x "}));
    // Without a page there are no groups to go through, and the call still reports 1.
    EXPECT_EQ(CGraphicObject::RenameInGroups(nullptr, "y", "z"), 1);
}

// Gives each test a page with text objects A, B and C and a group G that lists them plus "Ghost",
// a label no object on the page has. The tests open G's dialog and look at or use its member list.
class GroupDialog : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* label : {"A", "B", "C"})
            addObject(page, KIND_TEXT, label).m_strText = std::string("text of ") + label;
        group = &addObject(page, KIND_GROUP, "G");
        group->m_members = {"A", "Ghost", "B", "C"};
    }

    // Reads the list from top to bottom, so comparisons cover the order as well as the texts.
    static QStringList lines(QDialog& d)
    {
        auto* list = dynamic_cast<QListWidget*>(control(d, IDC_MEMBERS));
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // Selects the row first, because the dialog acts on the selection, then sends the list's
    // signal directly; no mouse position or visible list is needed.
    static void doubleClick(QDialog& d, int row)
    {
        auto* list = dynamic_cast<QListWidget*>(control(d, IDC_MEMBERS));
        list->setCurrentRow(row);
        emit list->itemDoubleClicked(list->item(row));
    }

    Fixture f;
    CPage page;
    CGraphicObject* group = nullptr;
};

// The stored order A, Ghost, B, C is shown as C, B, A. Ghost has no object to describe and gets no
// line, though the rename test below shows that it stays in the stored list.
TEST_F(GroupDialog, ListsTheMembersLastFirstAndSkipsMissingOnes)
{
    f.expect("158", [](QDialog& d) {
        EXPECT_EQ(lines(d), (QStringList{"C [text of C]", "B [text of B]", "A [text of A]"}));
        // isVisibleTo() asks whether the control itself was hidden, whatever the state of the
        // dialog around it.
        EXPECT_FALSE(control(d, IDC_HELP)->isVisibleTo(&d));
        cancel(d);
    });
    group->EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
}

TEST_F(GroupDialog, EachMemberLineDrawsItsObjectsIcons)
{
    CGraphicObject* a = page.FindObjectByLabel("A");
    a->m_nCommand = CMD_RUNPROGRAM;
    a->m_strClickSound = "click.wav";
    CGraphicObject* b = page.FindObjectByLabel("B");
    // The kind is changed in place, so B keeps its label and its place in the group while its line
    // needs another icon.
    b->m_nKind = KIND_RECTANGLE;
    b->m_bHidden = 1;
    // The depth the "Objects" bar gave a member of an expanded group; C was
    // never listed under it.
    for (CGraphicObject* member : {a, b})
        member->m_nListIndent = 1;
    f.expect("158", [](QDialog& d) {
        auto* list = dynamic_cast<CObjectIconListBox*>(control(d, IDC_MEMBERS));
        ASSERT_NE(list, nullptr);
        using objectlines::Icons;
        // The third value follows the object's state: 0 for plain C, 1 for hidden B, 2 for A with
        // its click sound. The extra argument in the two lines below is the indent given to A and
        // B above.
        EXPECT_EQ(objectlines::drawnIcons(*list, 0), (Icons{KIND_TEXT, CMD_NONE, 0}));
        EXPECT_EQ(objectlines::drawnIcons(*list, 1, 1), (Icons{KIND_RECTANGLE, CMD_NONE, 1, 3}));
        EXPECT_EQ(objectlines::drawnIcons(*list, 2, 1), (Icons{KIND_TEXT, CMD_RUNPROGRAM, 2, 3}));
        cancel(d);
    });
    group->EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
}

// Draws the same objects in the dialog's list and in the bar and compares the pixels, so the two
// cannot drift apart in how they show icons and indent.
TEST_F(GroupDialog, MemberLinesDrawAsTheObjectsBarDrawsThem)
{
    // A nested group: G holds A, H and C; H holds B. Both expanded in the bar.
    CGraphicObject& inner = addObject(page, KIND_GROUP, "H");
    inner.m_members = {"B"};
    // Replaces the list from SetUp: B now belongs to H only, so the dialog for G must not show it.
    group->m_members = {"A", "Ghost", "H", "C"};
    for (const char* label : {"A", "H", "C"})
        page.FindObjectByLabel(label)->m_strGroup = "G";
    // The members are assigned directly here, so each object's m_strGroup has to be set by hand to
    // agree with the lists.
    page.FindObjectByLabel("B")->m_strGroup = "H";
    page.FindObjectByLabel("A")->m_nCommand = CMD_NEXTPAGE;
    page.FindObjectByLabel("C")->m_bHidden = 1;
    // Both groups must be expanded, or their members would have no line in the bar to compare
    // with.
    group->m_bListExpanded = inner.m_bListExpanded = 1;
    QMainWindow frame;
    // Owned by the frame, which deletes it as its child. The frame in turn goes before the
    // fixture's page, so the bar never outlives the objects it lists.
    auto* bar = new CObjectListBar(&frame);
    ASSERT_TRUE(bar->Create(&frame, CObjectListBar::kDefaultSize, CObjectListBar::kBarId));
    bar->SetPage(&page);
    bar->Refill();
    const CObjectIconListBox& barList = *bar->List();
    // The icons and the indent stand left of the label; the texts differ.
    const IconStrip kinds = listIconStrip(IDB_OBJECT_KINDS);
    // Cuts out the left part of a drawn line: the indent, three icon widths and 3 pixels more.
    // With indent 1 that is one kIndentStep plus the icons. The label texts are left out because
    // the dialog adds the object's text in brackets.
    const auto iconPart = [&](const CObjectIconListBox& list, int line, int indent) {
        return objectlines::drawnLine(list, line)
            .copy(0, 0, CObjectIconListBox::kIndentStep * indent + 3 * kinds.imageWidth + 3, 17);
    };
    ASSERT_EQ(barList.item(0)->text(), QStringLiteral("G"));
    f.expect("158", [&](QDialog& d) {
        auto* list = dynamic_cast<CObjectIconListBox*>(control(d, IDC_MEMBERS));
        ASSERT_NE(list, nullptr);
        // H shows empty brackets as it has no text, and its member B is not unfolded into this
        // list.
        ASSERT_EQ(lines(d), (QStringList{"C [text of C]", "H []", "A [text of A]"}));
        for (int line = 0; line < list->count(); ++line) {
            const CGraphicObject* member = list->ObjectAt(line);
            SCOPED_TRACE(member->m_strLabel);
            EXPECT_EQ(member->m_nListIndent, 1);
            // Lines are paired by object and not by row, as the dialog lists the members last
            // first and the bar also has lines for G, H and B. The assertion below stops before a
            // member without a bar line is drawn.
            const int barLine = barList.FindObject(member);
            ASSERT_GE(barLine, 0);
            EXPECT_EQ(iconPart(*list, line, 1), iconPart(barList, barLine, 1));
            EXPECT_EQ(objectlines::drawnIcons(*list, line, 1).sign, 3);
        }
        cancel(d);
    });
    group->EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
}

// The member's dialog runs inside the group's dialog. Its OK counts at once: the group dialog is
// cancelled afterwards, yet both the member's new label and the group's list keep "Bee".
TEST_F(GroupDialog, AMemberEditAppliesAtOnceAndItsRenameReachesTheList)
{
    f.expect("158", [&](QDialog& d) {
        // Queued from inside the open group dialog, just before the double-click that opens the
        // member's dialog.
        f.expect("140", [](QDialog& member) {
            EXPECT_EQ(text(member, IDC_LABEL), "B");
            setText(member, IDC_LABEL, "Bee");
            ok(member);
        });
        // Row 1 is B, the middle line of C, B, A. The call returns when the member's dialog has
        // closed, so the list can be read right after it.
        doubleClick(d, 1);
        EXPECT_EQ(lines(d), (QStringList{"C [text of C]", "Bee [text of B]", "A [text of A]"}));
        // Without a selection a double-click does nothing.
        auto* list = dynamic_cast<QListWidget*>(control(d, IDC_MEMBERS));
        list->clearSelection();
        // No further dialog is expected at this point, so the signal has to pass without opening
        // one.
        emit list->itemDoubleClicked(nullptr);
        cancel(d);
    });
    group->EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
    EXPECT_NE(page.FindObjectByLabel("Bee"), nullptr) << "the member keeps its edit";
    // Only the renamed entry changes. "Ghost" keeps its place although the dialog never showed it.
    EXPECT_EQ(group->m_members, (std::vector<std::string>{"A", "Ghost", "Bee", "C"}));
}

// A is hidden while the group is not. OK on an unchanged Hide box must not push the group's value
// down, or A would become visible.
TEST_F(GroupDialog, AnUnchangedHideLeavesTheMembersAlone)
{
    page.FindObjectByLabel("A")->m_bHidden = 1;
    f.expect("158", [](QDialog& d) {
        setChecked(d, IDC_LOCK_POSITION, true);
        ok(d);
    });
    group->EditProperties(nullptr, &page);
    EXPECT_EQ(page.FindObjectByLabel("A")->m_bHidden, 1);
    EXPECT_EQ(page.FindObjectByLabel("B")->m_bHidden, 0);
    EXPECT_EQ(group->m_bLockPos, 1);
}

} // namespace
