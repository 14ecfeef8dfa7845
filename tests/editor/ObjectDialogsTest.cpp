// The "Insert Metafile Object" chooser and the Group Manager, driven through
// their controls; each leaves a picture under build/screenshots.

#include "ObjectLinesTestSupport.h"
#include "TestSupport.h"
#include "editor/clipboard/ClipboardTestSupport.h"

#include "editor/controls/ObjectIconListBox.h"
#include "editor/controls/ObjectListBox.h"
#include "editor/dialogs/GroupManagerDlg.h"
#include "editor/dialogs/InsertMetafileObjectDlg.h"
#include "model/MetaFile.h"
#include "model/Page.h"

#include <QAbstractButton>
#include <QDir>
#include <QListWidget>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using L = std::vector<std::string>;

// mkpath() also succeeds when the folder is there already. A second picture of the same name
// replaces the first.
void saveScreenshot(QWidget& widget, const char* name)
{
    const QString dir = kvtest::outputDir() + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(widget.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

class Chooser : public testing::Test {
protected:
    // A clip-art file of three pictures, One to Three, at rectangles of
    // their own.
    void SetUp() override
    {
        // This vector owns the objects. The pointers gathered in `three` are borrowed from it, so
        // it has to live until libraryBytes() has read them.
        const auto shipped =
            kvtest::readLibrary(kvtest::readFile(kvtest::shippedLibraryDir() + QStringLiteral("/clipart.kvj")));
        std::vector<CGraphicObject*> three;
        const char* labels[] = {"One", "Two", "Three"};
        for (std::size_t i = 0; i < 3; ++i) {
            // Takes the last three shipped pictures, the last one first, so the shipped file must
            // hold at least three.
            CGraphicObject* o = shipped[shipped.size() - 1 - i].get();
            o->m_strLabel = labels[i];
            // Each rectangle is different, so a mix-up would show: {1, 2, 60, 50} for One, {2, 3,
            // 70, 60} for Two and {3, 4, 80, 70} for Three.
            o->m_rect = {int(i) + 1, int(i) + 2, 60 + int(i) * 10, 50 + int(i) * 10};
            m_fileRects.push_back(o->m_rect);
            three.push_back(o);
        }
        kvtest::writeFile(m_folder.objectsFile("clipart.kvj"), kvtest::libraryBytes(three));
    }

    kvtest::UiRecorderScope m_ui;
    kvtest::ProgramFolderScope m_folder{false};
    // In file order: index 0 belongs to One, though the dialog lists it last.
    std::vector<win::Rect> m_fileRects;
};

QStringList lineTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

TEST_F(Chooser, ListsTheFileBackwardsAndRestoresTheRectangleOnOK)
{
    struct Row {
        const char* name;
        int select;  // -1: none
        const char* label;
        std::size_t fileIndex;
    };
    const Row rows[] = {
        {"no selection takes the first line: the file's last", -1, "Three", 2},
        {"the second line", 1, "Two", 1},
        {"the last line", 2, "One", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CInsertMetafileObjectDlg dialog;
        EXPECT_EQ(dialog.objectName(), QStringLiteral("212"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert Metafile Object"));
        ASSERT_EQ(dialog.m_list, dialog.findChild<CObjectListBox*>(QStringLiteral("1005")));
        EXPECT_TRUE(dialog.OnInitDialog());
        EXPECT_EQ(lineTexts(*dialog.m_list), (QStringList{"Three", "Two", "One"}));
        // Drawing the lines moves every object into its line.
        dialog.resize(dialog.size());
        if (row.select >= 0)
            dialog.m_list->SetCurSel(row.select);
        // Grabbing the picture paints the dialog even though it is not on the screen. That
        // painting gives the objects the changed rectangles which the check below expects. Every
        // row writes the same file, so the last row's picture remains.
        saveScreenshot(dialog, "insert_metafile_object.png");
        const CGraphicObject* listed = dialog.m_list->GetItemDataPtr(row.select < 0 ? 0 : row.select);
        ASSERT_TRUE(listed);
        EXPECT_NE(listed->m_rect, m_fileRects[row.fileIndex]);

        dialog.accept();
        EXPECT_EQ(dialog.result(), app::IDOK);
        ASSERT_TRUE(dialog.ChosenObject());
        EXPECT_EQ(dialog.ChosenObject()->m_strLabel, row.label);
        // The rectangle that drawing had overwritten is back to the one from the file.
        EXPECT_EQ(dialog.ChosenObject()->m_rect, m_fileRects[row.fileIndex]);
        EXPECT_TRUE(dialog.ChosenObject()->m_pMetaFile && dialog.ChosenObject()->m_pMetaFile->HasPicture());
        // After OK the lines no longer hold any object, while the chosen one stays reachable
        // through the dialog.
        for (int i = 0; i < dialog.m_list->GetCount(); ++i)
            EXPECT_EQ(dialog.m_list->GetItemDataPtr(i), nullptr);
    }
    EXPECT_TRUE(m_ui.ui().messages.empty());
}

TEST_F(Chooser, CancelAndAnEmptyListGiveNoObject)
{
    {
        CInsertMetafileObjectDlg dialog;
        dialog.OnInitDialog();
        dialog.m_list->SetCurSel(1);
        dialog.reject();
        EXPECT_EQ(dialog.result(), app::IDCANCEL);
        EXPECT_EQ(dialog.ChosenObject(), nullptr);
        // Cancel empties the lines as OK does, including the selected one.
        EXPECT_EQ(dialog.m_list->GetItemDataPtr(1), nullptr);
    }
    // The second dialog is created after the file is gone, so its list starts from a file that
    // cannot be opened.
    QFile::remove(m_folder.objectsFile("clipart.kvj"));
    CInsertMetafileObjectDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.m_list->GetCount(), 0);
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].text,
              QString::fromStdString("Cannot open " + m_folder.windowsFolder() + "\\Objects\\clipart.kvj"));
    // OK on an empty list must be harmless: there is no first line to fall back on, so no object
    // is chosen.
    dialog.accept();
    EXPECT_EQ(dialog.ChosenObject(), nullptr);
}

class GroupManager : public testing::Test {
protected:
    // The text is derived from the label so that a line can be foretold: object A appears as "A
    // [text A]".
    CGraphicObject* text(const std::string& label, const win::Rect& rect)
    {
        CGraphicObject* o = kvtest::addObject(m_page, KIND_TEXT, label, rect);
        o->m_strText = "text " + label;
        return o;
    }
    void open()
    {
        // The page has to be set before OnInitDialog(), which fills the list from it.
        m_dialog.m_pPage = &m_page;
        EXPECT_TRUE(m_dialog.OnInitDialog());
    }
    void select(const std::vector<int>& lines)
    {
        // setSelected() adds to what is selected, so lines from an earlier call must be cleared
        // first.
        m_dialog.m_list->clearSelection();
        for (const int line : lines)
            m_dialog.m_list->item(line)->setSelected(true);
    }

    kvtest::UiRecorderScope m_ui;
    CPage m_page;
    // Declared after the page it points to, and so destroyed before it.
    CGroupManagerDlg m_dialog;
};

TEST_F(GroupManager, ControlsAndTexts)
{
    EXPECT_EQ(m_dialog.objectName(), QStringLiteral("182"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Group Mnagaer"));
    ASSERT_EQ(m_dialog.m_list, m_dialog.findChild<QListWidget*>(QStringLiteral("1005")));
    ASSERT_EQ(m_dialog.m_btnGroup, m_dialog.findChild<QAbstractButton*>(QStringLiteral("1080")));
    ASSERT_EQ(m_dialog.m_btnUngroup, m_dialog.findChild<QAbstractButton*>(QStringLiteral("1093")));
    EXPECT_EQ(m_dialog.m_btnGroup->toolTip(), QStringLiteral("Group selected objects"));
    EXPECT_EQ(m_dialog.m_btnUngroup->toolTip(), QStringLiteral("Ungroup selected group"));
    EXPECT_EQ(m_dialog.m_list->selectionMode(), QAbstractItemView::ExtendedSelection);

    // Without a page the list stays as it is.
    m_dialog.Refill();
    EXPECT_EQ(m_dialog.m_list->count(), 0);

    text("A", {0, 0, 10, 10});
    text("B", {20, 0, 30, 10});
    kvtest::addGroup(m_page, "G", {"B"})->m_strText = "1 objects";
    text("C", {40, 0, 50, 10});
    open();
    // Frontmost first; the group member is not listed.
    EXPECT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"C [text C]", "G [1 objects]", "A [text A]"}));
    saveScreenshot(m_dialog, "group_manager.png");
}

TEST_F(GroupManager, EachLineDrawsItsObjectsIcons)
{
    CGraphicObject* plain = text("A", {0, 0, 10, 10});
    CGraphicObject* web = kvtest::addObject(m_page, KIND_RECTANGLE, "R", {20, 0, 30, 10});
    web->m_nCommand = CMD_BROWSEWEB;
    web->m_strClickSound = "click.wav";
    CGraphicObject* hidden = kvtest::addObject(m_page, KIND_CIRCLE, "H", {40, 0, 50, 10});
    hidden->m_nCommand = CMD_NEXTPAGE;
    hidden->m_strOverSound = "over.wav";
    hidden->m_bHidden = 1;
    // G is made with A as its member, and A is then taken out by clearing only its own m_strGroup.
    // A is listed all the same, so the list goes by that field and not by the group's members.
    kvtest::addGroup(m_page, "G", {"A"});
    // A member a moment ago, with the depth the bar gave it then.
    plain->m_strGroup.clear();
    // The expected icons for A's line are those of any plain text, so this leftover depth must not
    // affect how it is drawn.
    plain->m_nListIndent = 2;
    open();
    ASSERT_NE(dynamic_cast<CObjectIconListBox*>(m_dialog.findChild<QWidget*>(QStringLiteral("1005"))), nullptr);
    // An object without text gets empty brackets after its label.
    ASSERT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"G []", "H []", "R []", "A [text A]"}));
    using objectlines::Icons;
    EXPECT_EQ(objectlines::drawnIcons(*m_dialog.m_list, 0), (Icons{KIND_GROUP, CMD_NONE, 0}));
    // The third number is 1 on the line with an over sound, 2 on the one with a click sound and 0
    // on the two that have neither.
    EXPECT_EQ(objectlines::drawnIcons(*m_dialog.m_list, 1), (Icons{KIND_CIRCLE, CMD_NEXTPAGE, 1}));
    EXPECT_EQ(objectlines::drawnIcons(*m_dialog.m_list, 2), (Icons{KIND_RECTANGLE, CMD_BROWSEWEB, 2}));
    EXPECT_EQ(objectlines::drawnIcons(*m_dialog.m_list, 3), (Icons{KIND_TEXT, CMD_NONE, 0}));
}

TEST_F(GroupManager, GroupTheSelectionInPageOrder)
{
    text("A", {0, 0, 10, 10});
    text("B", {20, 30, 30, 40});
    text("C", {40, 5, 50, 15});
    text("D", {60, 0, 70, 10});
    // The new group takes its number from this counter and not from the number of objects: 3 gives
    // "Group3" although the page holds four.
    m_page.m_nObjectCounter = 3;
    open();
    ASSERT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"D [text D]", "C [text C]", "B [text B]", "A [text A]"}));

    // A single line is one too few for a group: the user gets a message and the page keeps its
    // four objects.
    select({3});
    m_dialog.OnGroup();
    ASSERT_EQ(m_ui.ui().messages.size(), 1u);
    EXPECT_EQ(m_ui.ui().messages[0].text, QStringLiteral("You need to select at least 2 objects..."));
    EXPECT_EQ(m_page.m_pObjects.size(), 4u);

    // The lines are D, A and B, deliberately out of order; the members must still come out as A,
    // B, D, from back to front.
    select({0, 3, 2});
    m_dialog.OnGroup();
    const CGraphicObject* group = m_page.FindObjectByLabel("Group3");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->m_members, (L{"A", "B", "D"}));
    // The smallest rectangle around the members: the right edge 70 comes from D, the bottom edge
    // 40 from B. C lies inside it as well but was not selected and stays outside the group.
    EXPECT_EQ(group->m_rect, (win::Rect{0, 0, 70, 40}));
    EXPECT_EQ(m_page.FindObjectByLabel("D")->m_strGroup, "Group3");
    // The group stands just in front of the hindmost member, so its line
    // takes that member's place.
    EXPECT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"C [text C]", "Group3 [3 objects]"}));
}

TEST_F(GroupManager, UngroupTheFocusedGroup)
{
    text("X", {0, 0, 10, 10});
    text("Y", {10, 0, 20, 10});
    kvtest::addGroup(m_page, "Inner", {"X", "Y"})->m_strText = "2 objects";
    text("Z", {30, 0, 40, 10});
    kvtest::addGroup(m_page, "Outer", {"Inner", "Z"})->m_strText = "2 objects";
    open();
    // Of the five objects only Outer belongs to no group, so the nested group and its members have
    // no lines.
    ASSERT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"Outer [2 objects]"}));

    // Ungrouping goes by the current row, so it is set directly instead of through select().
    m_dialog.m_list->setCurrentRow(0);
    m_dialog.OnUngroup();
    EXPECT_EQ(m_page.FindObjectByLabel("Outer"), nullptr);
    EXPECT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"Z [text Z]", "Inner [2 objects]"}));
    // The inner group stays whole.
    EXPECT_EQ(m_page.FindObjectByLabel("Inner")->m_members, (L{"X", "Y"}));
    EXPECT_EQ(m_page.FindObjectByLabel("X")->m_strGroup, "Inner");

    // On a line that holds no group nothing happens.
    m_dialog.m_list->setCurrentRow(0);
    m_dialog.OnUngroup();
    // The page had five objects and lost only Outer; X, Y, Inner and Z remain.
    EXPECT_EQ(m_page.m_pObjects.size(), 4u);
    EXPECT_EQ(lineTexts(*m_dialog.m_list), (QStringList{"Z [text Z]", "Inner [2 objects]"}));
}

TEST_F(GroupManager, RunsModallyOnThePage)
{
    text("A", {0, 0, 10, 10});
    QStringList seen;
    // RunGroupManager() creates its own dialog and returns when the run is over, so the list has
    // to be read from inside the run.
    m_ui.ui().onModal = [&seen](QDialog& dialog) {
        seen = lineTexts(*dialog.findChild<QListWidget*>(QStringLiteral("1005")));
        // "1" is the object name of the OK button. Clicking it ends the run, and its code is what
        // RunGroupManager() returns.
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    };
    EXPECT_EQ(RunGroupManager(m_page), app::IDOK);
    EXPECT_EQ(seen, (QStringList{"A [text A]"}));
    EXPECT_EQ(m_ui.ui().modalRuns, (std::vector<QString>{"182"}));
}

} // namespace
