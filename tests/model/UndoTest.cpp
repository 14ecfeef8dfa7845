/*
 * Drives the undo ring of CBrimletDoc: SaveUndo stores a page's objects in m_undoLists before a
 * change, and Undo and Redo put stored states back into the page, returning 1 for a step made and
 * 0 for one refused. The first tests follow the order of steps and the page they belong to. The
 * later ones look into m_undoLists to check that snapshots share pixels and whole object copies,
 * and that such sharing never lets an edit reach an older snapshot.
 */
#include "GraphicObjectTestFixtures.h"
#include "TestSupport.h"

#include "model/BrimletDoc.h"
#include "model/MetaFile.h"
#include "model/ObjectKinds.h"

#include <gtest/gtest.h>

#include <functional>

using namespace model;

namespace {

// The labels in drawing list order stand for the page's contents, so one comparison covers which
// objects are there and their order.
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
    // The snapshot has to come first: it holds the page without the new object, which is the state
    // Undo must return to.
    doc.SaveUndo(page);
    auto object = std::make_unique<CGraphicObject>();
    object->m_strLabel = label;
    page->m_pObjects.push_back(std::move(object));
}

using L = std::vector<std::string>;

// The edits save the states {}, {a}, {a, b} and {a, b, c}. The state with d is saved by no edit,
// so Undo has to keep it itself for the last Redo to reach it. Three steps back end at {a}; the
// empty page saved first is out of reach.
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
    // The depth counts the steps taken back, and the refused fourth Undo leaves the page as it is.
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

// Undo takes b away and the edit then adds c, so the state with b no longer follows from the page
// and Redo must refuse it.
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
    // The latest snapshot was taken of second, which makes it the undo page, although two older
    // snapshots of first are still in the ring.
    EXPECT_EQ(doc.Undo(first), 0);  // not the undo page
    EXPECT_EQ(doc.Undo(second), 1);
    EXPECT_TRUE(labels(*second).empty());
    // The next older snapshot is {x} of first; restoring it here would put one page's objects into
    // another.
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
    // Exactly one message: the Undo reports the deleted page, while the Redo is refused silently.
    EXPECT_EQ(ui.ui().texts(), std::vector<QString>{QStringLiteral("Undo information are for non existing page")});
}

// Multiplying by 31 and wrapping at 256 gives neighbouring bytes different values: seed 1 yields
// 1, 32, 63 and so on up to 249, then 24. Smoothing therefore has something to change, and two
// seeds give two distinct images.
std::vector<std::uint8_t> pattern(std::size_t size, int seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(i * 31 + std::size_t(seed));
    return bytes;
}

// A snapshot refers to the page's pixels instead of copying them; a write
// to the page's picture afterwards (here a smoothing of the alpha map in
// place, as the effects do) must leave the snapshot as it was.
TEST(UndoRing, SnapshotsSharePixelsAndUndoBringsBackTheExactOldOnes)
{
    kvtest::UiRecorderScope ui;
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    constexpr int kW = 6, kH = 5;
    const auto original = pattern(kW * kH * 3, 1);
    const auto map = pattern(kW * kH * 3, 2);
    auto bitmap = std::make_unique<CGraphicObject>();
    bitmap->m_nKind = KIND_BITMAP;
    bitmap->m_strLabel = "bitmap";
    bitmap->SetImage(0, kW, kH, original);
    bitmap->SetImage(2, kW, kH, map);
    page->m_pObjects.push_back(std::move(bitmap));

    doc.SaveUndo(page);
    const CGraphicObject& live = *page->m_pObjects[0];
    // Refers to the stored copy itself, so the later checks see any change that leaks into the
    // snapshot.
    const CGraphicObject& kept = *doc.m_undoLists[0].objects.at(0);
    for (int slot : {0, 2})
        EXPECT_TRUE(kept.m_pImage[std::size_t(slot)].sharesWith(live.m_pImage[std::size_t(slot)])) << slot;

    CGraphicObject& edited = *page->m_pObjects[0];
    // The non-const data() call on the target makes the picture take its own bytes before
    // SmoothMask writes through the pointer. The source is the local array, so the input does not
    // change while the output is written.
    ASSERT_EQ(CGraphicObject::SmoothMask(map.data(), edited.m_pImage[2].data(), kW, kH, 100, 0, 255,
                                         CGraphicObject::SMOOTH_AVERAGE),
              1);
    // The pixels were written through a raw pointer, past the object's own methods, so the object
    // has to be told.
    edited.ImagesChanged();
    const std::vector<std::uint8_t> smoothed = edited.m_pImage[2];
    ASSERT_NE(smoothed, map);
    EXPECT_EQ(kept.m_pImage[2], map) << "the snapshot is untouched";
    EXPECT_TRUE(kept.m_pImage[0].sharesWith(edited.m_pImage[0])) << "the unchanged image stays shared";

    ASSERT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(page->m_pObjects.at(0)->m_pImage[2], map);
    EXPECT_EQ(page->m_pObjects.at(0)->m_pImage[0], original);
    // The smoothed state was never saved by SaveUndo; Redo can return it only because Undo kept
    // it.
    ASSERT_EQ(doc.Redo(page), 1);
    EXPECT_EQ(page->m_pObjects.at(0)->m_pImage[2], smoothed);
    EXPECT_TRUE(ui.ui().messages.empty());
}

// An undo step reads the profile's font once, however many objects it copies.
TEST(UndoRing, ASnapshotReadsTheFontDefaultsOnce)
{
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    for (int i = 0; i < 20; ++i)
        page->m_pObjects.push_back(std::make_unique<CGraphicObject>());
    // The counter is shared by all objects and keeps its value between tests, so only the
    // difference counts. It is read after the 20 objects are built, to leave out reads made by
    // building them.
    const std::uint64_t before = CGraphicObject::ProfileFontReads();
    doc.SaveUndo(page);
    EXPECT_EQ(CGraphicObject::ProfileFontReads() - before, 1u);
}

// What an undo step brings back of an object: its record, images and
// picture included, and its run-time state.
struct Taken {
    QByteArray record;
    std::int32_t state = 0;
    std::int32_t shown = 0;
    // The record is compared byte by byte, so 0.0 and -0.0 differ here although == on the doubles
    // calls them equal.
    friend bool operator==(const Taken&, const Taken&) = default;
};

Taken taken(CGraphicObject& object)
{
    return {kvtest::storeRecord(object), object.m_nState, object.m_bShown};
}

// The second snapshot of an unchanged object keeps the first one's copy;
// any edit afterwards, down to one pixel byte or the sign of a zero, must
// show in the next snapshot and in no earlier one.
TEST(UndoRing, AnEditAfterASharedSnapshotShowsInTheNextOnly)
{
    // Each row changes one thing in a fresh sample object. Between them they cover plain fields,
    // strings, lists, the font, pixels and the metafile, since a change overlooked when snapshots
    // are compared would make the next one reuse an outdated copy.
    struct Row {
        const char* name;
        std::int32_t kind;
        std::function<void(CGraphicObject&)> edit;
    } rows[] = {
        {"rectangle", KIND_RECTANGLE, [](CGraphicObject& o) { o.m_rect.right += 1; }},
        {"label", KIND_TEXT, [](CGraphicObject& o) { o.m_strLabel += "2"; }},
        {"text", KIND_TEXT, [](CGraphicObject& o) { o.m_strText.back() = 'X'; }},
        {"group label", KIND_TEXT, [](CGraphicObject& o) { o.m_strGroup.clear(); }},
        {"font face", KIND_TEXT, [](CGraphicObject& o) { o.SetFaceName("Times New Roman2"); }},
        {"font quality", KIND_TEXT, [](CGraphicObject& o) { o.m_logFont.lfQuality = 0; }},
        {"opacity zero turned negative", KIND_BITMAP, [](CGraphicObject& o) { o.m_dOpacity = -0.0; }},
        {"last reserved field", KIND_TEXT, [](CGraphicObject& o) { o.m_nReserved4 = 0; }},
        {"point", KIND_POLYGON, [](CGraphicObject& o) { o.m_points[1].y += 1; }},
        {"member", KIND_GROUP, [](CGraphicObject& o) { o.m_members.push_back("Member C"); }},
        {"run-time state", KIND_BITMAPBUTTON, [](CGraphicObject& o) { o.SetState(OBJSTATE_PRESSED); }},
        {"shown flag", KIND_TEXT, [](CGraphicObject& o) { o.m_bShown = 0; }},
        {"image replaced", KIND_BITMAP, [](CGraphicObject& o) { kvtest::setSampleImage(o, 1, 3, 3); }},
        {"image freed", KIND_BITMAP, [](CGraphicObject& o) { o.FreeImage(2); }},
        {"pixel written in place", KIND_BITMAP,
         [](CGraphicObject& o) {
             // Flipping a bit changes the byte whatever its value was, and the non-const access
             // separates the pixels from those the snapshots hold.
             o.m_pImage[0][5] ^= 1;
             o.ImagesChanged();
         }},
        {"metafile header", KIND_METAFILE, [](CGraphicObject& o) { o.m_pMetaFile->m_header[3] ^= 1; }},
        {"metafile picture dropped", KIND_METAFILE, [](CGraphicObject& o) { o.m_pMetaFile->m_hEnhMetaFile.reset(); }},
        {"metafile dropped", KIND_METAFILE, [](CGraphicObject& o) { o.m_pMetaFile.reset(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CBrimletDoc doc;
        CPage* page = doc.m_pageManager.m_pCurrentPage;
        page->m_pObjects.push_back(kvtest::sampleObject(row.kind, "Edited"));
        page->m_pObjects.push_back(kvtest::sampleObject(KIND_BITMAP, "Neighbour"));
        CGraphicObject& object = *page->m_pObjects[0];
        // Gives the opacity row a positive zero to start from, so that its edit changes the sign
        // and nothing else.
        object.m_dOpacity = 0.0;
        const Taken before = taken(object);

        doc.SaveUndo(page);
        doc.SaveUndo(page);
        // The lists hold pointers, so equality means the very same stored object, not merely equal
        // contents.
        EXPECT_EQ(doc.m_undoLists[1].objects.at(0), doc.m_undoLists[0].objects.at(0)) << "one copy for both";
        row.edit(object);
        const Taken after = taken(object);
        // Guards the row itself: an edit that does not show in Taken would leave the checks below
        // nothing to prove.
        ASSERT_NE(after, before);
        doc.SaveUndo(page);
        EXPECT_NE(doc.m_undoLists[2].objects.at(0), doc.m_undoLists[1].objects.at(0));
        EXPECT_EQ(doc.m_undoLists[2].objects.at(1), doc.m_undoLists[1].objects.at(1)) << "the neighbour's is kept";
        // Changes the page once more after the last snapshot. The stored states are now before,
        // before, after, so the first Undo gives after, the second gives before, and Redo returns
        // to after.
        page->m_pObjects[0]->m_strLabel = "Edited later";

        ASSERT_EQ(doc.Undo(page), 1);
        EXPECT_EQ(taken(*page->m_pObjects.at(0)), after);
        ASSERT_EQ(doc.Undo(page), 1);
        EXPECT_EQ(taken(*page->m_pObjects.at(0)), before);
        ASSERT_EQ(doc.Redo(page), 1);
        EXPECT_EQ(taken(*page->m_pObjects.at(0)), after);
    }
}

// Objects added or taken out move the others along: their copies are kept,
// and only the new object is copied (one read of the font defaults).
TEST(UndoRing, ObjectsAddedOrRemovedLeaveTheOthersCopiesShared)
{
    CBrimletDoc doc;
    CPage* page = doc.m_pageManager.m_pCurrentPage;
    for (const char* label : {"a", "b", "c", "d"})
        page->m_pObjects.push_back(kvtest::sampleObject(KIND_BITMAP, label));
    doc.SaveUndo(page);
    // This reference and the two below stay usable because the four snapshots go into four
    // different lists.
    const auto& first = doc.m_undoLists[0].objects;

    std::uint64_t reads = CGraphicObject::ProfileFontReads();
    doc.SaveUndo(page);
    EXPECT_EQ(doc.m_undoLists[1].objects, first);
    EXPECT_EQ(CGraphicObject::ProfileFontReads(), reads) << "nothing copied, nothing read";

    // Inserting at index 1 shifts b, c and d by one, so copies matched by position alone would not
    // be found again.
    page->m_pObjects.insert(page->m_pObjects.begin() + 1, kvtest::sampleObject(KIND_TEXT, "new"));
    // Read again after the new object is built, so that only reads made by the snapshot count.
    reads = CGraphicObject::ProfileFontReads();
    doc.SaveUndo(page);
    const auto& inserted = doc.m_undoLists[2].objects;
    ASSERT_EQ(inserted.size(), 5u);
    EXPECT_EQ(inserted[0], first[0]);
    EXPECT_EQ(inserted[1]->m_strLabel, "new");
    EXPECT_EQ(std::vector(inserted.begin() + 2, inserted.end()), std::vector(first.begin() + 1, first.end()));
    EXPECT_EQ(CGraphicObject::ProfileFontReads() - reads, 1u);

    page->m_pObjects.erase(page->m_pObjects.begin());
    doc.SaveUndo(page);
    const auto& removed = doc.m_undoLists[3].objects;
    EXPECT_EQ(removed, std::vector(inserted.begin() + 1, inserted.end()));

    // Empties the page so that each Undo has to rebuild it from the lists, newest first: list 3,
    // then 2, then 1.
    page->m_pObjects.clear();
    ASSERT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(labels(*page), (L{"new", "b", "c", "d"}));
    ASSERT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a", "new", "b", "c", "d"}));
    ASSERT_EQ(doc.Undo(page), 1);
    EXPECT_EQ(labels(*page), (L{"a", "b", "c", "d"}));
}

} // namespace
