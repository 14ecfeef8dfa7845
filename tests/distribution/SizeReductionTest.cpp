// Reduce size: processed bitmaps make their working image the original.

#include "DistributionFixtures.h"

#include "distribution/SizeReduction.h"

#include <gtest/gtest.h>

using namespace model;
using namespace distribution;

namespace {

using namespace kvtest;

// Style 1 means that the working image in slot 1 is in use. Reducing moves it to slot 0, clears
// slot 1 and sets the style to 0.
TEST(SizeReduction, WorkingImagesBecomeOriginalsAndTheSavedBytesAreCounted)
{
    CPageManager pages;
    CGraphicObject& a = addProcessedBitmap(firstPage(pages), "A", 100, 100, 50, 40);
    CGraphicObject& b = addProcessedBitmap(addPage(pages, "Second"), "B", 200, 50, 10, 10);
    // A copy taken beforehand, because the object no longer holds these bytes in slot 1 after the
    // reduction.
    const std::vector<std::uint8_t> working = a.m_pImage[1];

    const SizeReduction reduced = ReduceBitmaps(pages);
    // Each original has three bytes per pixel: 100 x 100 x 3 and 200 x 50 x 3 are 30000 each. The
    // originals count in full, without subtracting the working images.
    EXPECT_EQ(reduced.savedBytes, 60000);
    // Whole kilobytes, rounded down from about 58.6.
    EXPECT_EQ(reduced.savedBytes / 1024, 58);
    EXPECT_EQ(reduced.changedObjects, 2);
    for (CGraphicObject* object : {&a, &b}) {
        EXPECT_EQ(object->m_nStyle, 0);
        EXPECT_FALSE(object->HasImage(1));
        EXPECT_EQ(object->m_imageSize[1], (win::Size{0, 0}));
    }
    EXPECT_EQ(a.m_imageSize[0], (win::Size{50, 40}));
    EXPECT_EQ(a.m_pImage[0], working);
    EXPECT_EQ(b.m_imageSize[0], (win::Size{10, 10}));
}

TEST(SizeReduction, OnlyListedStyleOneBitmapsChange)
{
    CPageManager pages;
    CPage& page = firstPage(pages);
    // Style 1 but with an empty working image, so there is nothing to move into the place of the
    // original.
    CGraphicObject& noWorking = addProcessedBitmap(page, "NoWorking", 4, 4, 0, 0);
    CGraphicObject& shown = addProcessedBitmap(page, "Original", 4, 4, 2, 2);
    shown.m_nStyle = 0;
    CGraphicObject& clone = addObject(page, KIND_BITMAP, "Clone");
    clone.m_bClone = 1;
    clone.m_nStyle = 1;
    CGraphicObject& button = addObject(page, KIND_BITMAPBUTTON, "Button");
    button.m_nStyle = 1;
    // Two by two pixels at three bytes each make the 12 bytes.
    button.SetImage(1, 2, 2, std::vector<std::uint8_t>(12, 1));
    CGraphicObject& master = addProcessedBitmap(pages.MasterPage(), "Master", 4, 4, 2, 2);

    const SizeReduction reduced = ReduceBitmaps(pages);
    // Two objects change, the bitmap without a working image and the clone. Only their style is
    // reset, no image is dropped, and so no bytes are saved.
    EXPECT_EQ(reduced.savedBytes, 0);
    EXPECT_EQ(reduced.changedObjects, 2);
    EXPECT_EQ(noWorking.m_nStyle, 0);
    EXPECT_EQ(noWorking.m_imageSize[0], (win::Size{4, 4}));
    EXPECT_EQ(clone.m_nStyle, 0);
    // A bitmap that shows its original keeps its stale working image.
    EXPECT_TRUE(shown.HasImage(1));
    // The button has style 1 and a working image, so only its kind keeps it from being changed.
    EXPECT_EQ(button.m_nStyle, 1);
    EXPECT_TRUE(button.HasImage(1));
    // This bitmap would qualify on an ordinary page. It keeps both images because the master page
    // is not visited.
    EXPECT_EQ(master.m_nStyle, 1);
    EXPECT_TRUE(master.HasImage(0));
    EXPECT_TRUE(master.HasImage(1));
}

} // namespace
