/*
 * Checks how CPageManager keeps its page list, apart from drawing: numbering, navigation, deletion
 * and storage. The tests start from a manager that already holds "Page 1" and read the list back
 * as names, so that order and naming are checked together. The storage tests write through an
 * archive into bytes and read them back, whole or cut short. A failed read has to throw and leave
 * the manager as it was.
 */
#include "TestSupport.h"

#include "core/Archive.h"
#include "model/PageManager.h"
#include "platform/win/Exceptions.h"


#include <gtest/gtest.h>

using namespace model;

namespace {

std::vector<std::string> names(const CPageManager& pm)
{
    std::vector<std::string> out;
    for (const auto& p : pm.m_pPages)
        out.push_back(p->m_strName);
    return out;
}

// A manager as a new document holds it: "Page 1" current, counter 2.
struct Pages {
    CPageManager pm;
    Pages() { pm.AddPage(std::make_unique<CPage>()); }
    // The bounds-checked lookup throws on a bad index, so a list that is shorter than expected
    // fails the test instead of reading past its end.
    CPage* at(std::size_t i) { return pm.m_pPages.at(i).get(); }
};

TEST(PageManager, NewAndInsertedPagesAreNumberedByTheCounter)
{
    Pages p;
    EXPECT_EQ(p.pm.NewPage()->m_strName, "Page 2");
    // The new page takes number 3 and goes in front, giving 3, 1, 2. Index 1 is then "Page 1", and
    // the next page lands behind it: 3, 1, 4, 2.
    CPage* inserted = p.pm.InsertPageBefore(p.at(0));
    ASSERT_TRUE(inserted);
    EXPECT_EQ(p.pm.m_pCurrentPage, inserted);
    EXPECT_EQ(p.pm.InsertPageAfter(p.at(1))->m_strName, "Page 4");
    EXPECT_EQ(names(p.pm), (std::vector<std::string>{"Page 3", "Page 1", "Page 4", "Page 2"}));

    CPage stray;
    EXPECT_EQ(p.pm.InsertPageAfter(&stray), nullptr);
    EXPECT_EQ(p.pm.InsertPageBefore(nullptr), nullptr);
    EXPECT_EQ(p.pm.InsertPageAfter(&p.pm.MasterPage()), nullptr);
    // Four pages were made, so the next number is 5. The three refused insertions did not use up a
    // number.
    EXPECT_EQ(p.pm.m_nPageCounter, 5);
}

TEST(PageManager, NavigationStopsAtTheEndsAndOnMasters)
{
    Pages p;
    p.pm.NewPage();
    p.pm.NewPage();
    p.pm.GoToFirstPage();
    p.pm.GoToPreviousPage();
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(0));
    p.pm.GoToNextPage();
    p.pm.GoToNextPage();
    p.pm.GoToNextPage();
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(2));

    // Both masters are known pages, but they lie outside the ordered list: next and previous do
    // not move away from them and neither counts as the first page. Going to the last page does
    // leave them.
    for (auto edit : {&CPageManager::EditMasterPage, &CPageManager::EditMasterLayer}) {
        (p.pm.*edit)();
        CPage* master = p.pm.m_pCurrentPage;
        EXPECT_TRUE(p.pm.IsMasterPage(master));
        p.pm.GoToNextPage();
        p.pm.GoToPreviousPage();
        EXPECT_EQ(p.pm.m_pCurrentPage, master);
        EXPECT_EQ(p.pm.IsKnownPage(master), 1);
        EXPECT_EQ(p.pm.IsFirstPage(master), 0);
    }
    p.pm.GoToLastPage();
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(2));
}

TEST(PageManager, GoToPageTakesTheFirstExactName)
{
    Pages p;
    p.pm.NewPage()->m_strName = "Same";
    p.pm.NewPage()->m_strName = "Same";
    p.pm.GoToPage("Same");
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(1));
    // The comparison is case-sensitive, and a name that is not found leaves the current page
    // alone.
    p.pm.GoToPage("same");
    p.pm.GoToPage("Nowhere");
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(1));
}

TEST(PageManager, DeletingPages)
{
    Pages p;
    EXPECT_EQ(p.pm.DeletePage(p.at(0)), 0);  // the only page
    p.pm.NewPage();
    p.pm.NewPage();
    p.pm.GoToPage("Page 2");
    CPage* middle = p.pm.m_pCurrentPage;
    EXPECT_EQ(p.pm.DeletePage(&p.pm.MasterPage()), 0);
    EXPECT_EQ(p.pm.DeletePage(nullptr), 0);
    EXPECT_EQ(p.pm.DeletePage(middle), 1);
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(0));  // the first, not a neighbour
    EXPECT_EQ(names(p.pm), (std::vector<std::string>{"Page 1", "Page 3"}));
    EXPECT_EQ(p.pm.IsKnownPage(middle), 0);

    // Deleting a page that is not current keeps the current one.
    p.pm.GoToLastPage();
    EXPECT_EQ(p.pm.DeletePage(p.at(0)), 1);
    EXPECT_EQ(p.pm.m_pCurrentPage->m_strName, "Page 3");
}

QByteArray storeShape(const std::vector<win::Point>& shape)
{
    CPageManager pm;
    pm.m_shape = shape;
    return core::storedBytes([&pm](core::Archive& ar) { pm.SerializeShape(ar); });
}

TEST(PageManager, ShapeFilesRoundTrip)
{
    const std::vector<win::Point> five = {{0, 0}, {10, 0}, {10, -5}, {0, 7}, {0, 0}};
    const QByteArray bytes = storeShape(five);
    // The count takes 4 bytes and each point two 4-byte coordinates: 4 + 5 * 8 = 44. The count is
    // stored low byte first.
    ASSERT_EQ(bytes.size(), 44);
    EXPECT_EQ(bytes.left(12).toHex(), QByteArray("050000000000000000000000"));

    CPageManager pm;
    // A shape already in place shows that loading replaces the points and does not append to them.
    pm.m_shape = {{9, 9}};
    core::Archive in(bytes);
    pm.SerializeShape(in);
    EXPECT_EQ(pm.m_shape, five);

    core::Archive empty(storeShape({}));
    pm.SerializeShape(empty);
    EXPECT_TRUE(pm.m_shape.empty());

    // A count past the end fails and keeps the shape that was there.
    pm.m_shape = five;
    // The count still says five points, which need 40 bytes, but only 36 follow it.
    core::Archive cut(bytes.left(40));
    EXPECT_THROW(pm.SerializeShape(cut), win::ArchiveException);
    EXPECT_EQ(pm.m_shape, five);
}

TEST(PageManager, FailedLoadKeepsThePagesItHad)
{
    Pages p;
    p.pm.NewPage();
    CPage* current = p.pm.m_pCurrentPage;
    const QByteArray bytes = core::storedBytes([&p](core::Archive& ar) { p.pm.Serialize(ar); });
    // Even one missing byte must fail the whole load. The current page is compared by pointer, so
    // the old page objects themselves have to survive, not just their names.
    core::Archive cut(bytes.left(bytes.size() - 1));
    EXPECT_THROW(p.pm.Serialize(cut), win::ArchiveException);
    EXPECT_EQ(p.pm.m_pCurrentPage, current);
    EXPECT_EQ(names(p.pm), (std::vector<std::string>{"Page 1", "Page 2"}));

    core::Archive whole(bytes);
    p.pm.Serialize(whole);
    EXPECT_EQ(names(p.pm), (std::vector<std::string>{"Page 1", "Page 2"}));
    // The file was written with "Page 2" current, yet a load ends on the first page.
    EXPECT_EQ(p.pm.m_pCurrentPage, p.at(0));
    EXPECT_EQ(p.pm.m_nPageCounter, 3);
}

} // namespace
