/*
 * Checks that a button file holds a graphic object's image block and nothing else, by comparing it
 * with imageBlock, which stores the same block into memory. Reading changes the given object in
 * place, so the tests also look at what stays: image slots the file does not hold, the label, and
 * the values read before the data broke off.
 */
#include "GraphicObjectTestFixtures.h"
#include "TestSupport.h"

#include "model/ButtonFile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace model;

namespace {

QByteArray imageBlock(CGraphicObject& object)
{
    return kvtest::storeWith([&](core::Archive& ar) { object.SerializeImageBlock(ar); });
}

TEST(ButtonFile, HoldsExactlyTheImageBlock)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.BTN"));
    auto button = kvtest::sampleObject(KIND_BITMAPBUTTON, "Button");
    ASSERT_EQ(ButtonFile::writeFile(path, *button), LibraryFileResult::Ok);
    EXPECT_EQ(kvtest::readFile(path), imageBlock(*button));

    CGraphicObject imported;
    ASSERT_EQ(ButtonFile::readFile(path, imported), LibraryFileResult::Ok);
    // Storing the import again compares the whole block at once, including what the checks below
    // leave out.
    EXPECT_EQ(imageBlock(imported), imageBlock(*button));
    EXPECT_EQ(imported.m_crColour, button->m_crColour);
    EXPECT_EQ(imported.m_bTransparent, button->m_bTransparent);
    EXPECT_EQ(imported.m_ptOffset, button->m_ptOffset);
    // Only the image block: the label and the rest stay.
    EXPECT_EQ(imported.m_strLabel, "");
}

// Slots the file leaves empty keep the object's images; those it holds are
// replaced.
TEST(ButtonFile, ImportKeepsTheSlotsTheFileDoesNotHold)
{
    CGraphicObject file;
    kvtest::setSampleImage(file, 0, 80, 40);
    kvtest::setSampleImage(file, 2, 5, 5);
    core::Archive ar(imageBlock(file));

    CGraphicObject object;
    kvtest::setSampleImage(object, 0, 2, 2);
    kvtest::setSampleImage(object, 1, 3, 7);
    // Taken before the read, so that slot 1 can be compared with what it held then.
    const auto image2 = object.m_pImage[1];
    ButtonFile::read(ar, object);
    EXPECT_EQ(object.m_imageSize[0], (win::Size{80, 40}));
    EXPECT_EQ(object.m_pImage[0], file.m_pImage[0]);
    EXPECT_EQ(object.m_imageSize[1], (win::Size{3, 7}));
    EXPECT_EQ(object.m_pImage[1], image2);
    EXPECT_EQ(object.m_imageSize[2], (win::Size{5, 5}));
}

TEST(ButtonFile, DamagedFileFailsAndKeepsWhatWasRead)
{
    kvtest::UiRecorderScope ui;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.BTN"));
    CGraphicObject source;
    source.m_crColour = {1, 2, 3};
    kvtest::setSampleImage(source, 0, 4, 4);
    QByteArray bytes = imageBlock(source);
    // Cut inside image 1's pixels: flags and colours are already read.
    kvtest::writeFile(path, bytes.left(24 + 12 + 10));
    CGraphicObject object;
    EXPECT_EQ(ButtonFile::readFile(path, object), LibraryFileResult::Failed);
    EXPECT_EQ(ui.ui().messages.size(), 1u);
    EXPECT_EQ(object.m_crColour, source.m_crColour);
    // Only 10 of the 4 x 4 x 3 = 48 pixel bytes are there, so slot 0 ends up empty with a zero
    // size instead of half filled, while the colours read earlier stay.
    EXPECT_FALSE(object.HasImage(0));
    EXPECT_EQ(object.m_imageSize[0], win::Size{});
}

} // namespace
