#include "TestSupport.h"

#include "model/BrimletDoc.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> labels(const CPage& page)
{
    std::vector<std::string> out;
    for (const auto& o : page.m_pObjects)
        out.push_back(o->m_strLabel);
    return out;
}

// An edit as the view makes it: snapshot, then change.
void edit(CBrimletDoc& doc, CPage* page, const std::string& label)
{
    doc.SaveUndo(page);
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = label;
    page->m_pObjects.push_back(std::move(object));
}

using L = std::vector<std::string>;

TEST(UndoRing, ThreeStepsBackAndAllTheWayForward)
{
    kvtest::UiRecorderScope ui;
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    for (const char* label : {"a", "b", "c", "d"})
        edit(doc, page, label);

    EXPECT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a", "b", "c"}));
    EXPECT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a"}));
    EXPECT_EQ(doc.m_nUndoDepth, 3);
    EXPECT_EQ(doc.Undo(page), 0);
    EXPECT_EQ(labels(*page), (L{"a"}));

    EXPECT_EQ(doc.Redo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a", "b"}));
    EXPECT_EQ(doc.Redo(page), 1);
    EXPECT_EQ(doc.Redo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a", "b", "c", "d"}));
    EXPECT_EQ(doc.Redo(page), 0);
    EXPECT_TRUE(ui.ui().messages.empty());
}

TEST(UndoRing, AnEditAfterUndoEndsRedo)
{
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    edit(doc, page, "a");
    edit(doc, page, "b");
    EXPECT_EQ(doc.Undo(page), 1);
    edit(doc, page, "c");
    EXPECT_EQ(doc.Redo(page), 0);
    EXPECT_EQ(labels(*page), (L{"a", "c"}));
}

TEST(UndoRing, NeverRestoresWhatWasNotASnapshotOfThePage)
{
    CBrimletDoc doc;
    CPage* first = doc.m_pageManager.m_pCurrentPage;
    CPage* second = doc.m_pageManager.NewPage();

    // One edit in a fresh project: one Undo step, not two.
    edit(doc, first, "a");
    EXPECT_EQ(doc.Undo(first), 1);
    EXPECT_TRUE(labels(*first).empty());
    EXPECT_EQ(doc.Undo(first), 0);

    // Snapshots of another page are never restored here.
    doc.ClearUndo();
    edit(doc, first, "x");
    edit(doc, first, "y");
    edit(doc, second, "p");
    EXPECT_EQ(doc.Undo(first), 0);  // not the undo page
    EXPECT_EQ(doc.Undo(second), 1);
    EXPECT_TRUE(labels(*second).empty());
    EXPECT_EQ(doc.Undo(second), 0);
    EXPECT_EQ(labels(*first), (L{"x", "y"}));
}

TEST(UndoRing, ADeletedUndoPageIsReported)
{
    kvtest::UiRecorderScope ui;
    CBrimletDoc doc;
    CPage* first = doc.m_pageManager.m_pCurrentPage;
    CPage* second = doc.m_pageManager.NewPage();
    edit(doc, second, "a");
    ASSERT_EQ(doc.m_pageManager.DeletePage(second), 1);
    // A page made afterwards is never taken for the deleted one.
    CPage* third = doc.m_pageManager.NewPage();
    EXPECT_EQ(doc.Undo(third), 0);
    EXPECT_EQ(doc.Redo(first), 0);  // depth 0: refused before the page test
    EXPECT_EQ(ui.ui().texts(), std::vector<QString>{QStringLiteral("Undo information are for non existing page")});
}

} // namespace
