// Loading image slots and metafile pictures of objects from picked files.

#include "ImageFileFixtures.h"
#include "TestSupport.h"
#include "platform/metafile/WmfTestBytes.h"

#include "model/GraphicObject.h"
#include "model/MetaFile.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace model;

namespace {

using kvtest::patternPixels;

// Gives each test its own temporary folder and user interface recorder. A test queues its dialog
// answer with pick() before calling a load method, then looks at the object and at what the
// recorder kept.
class ObjectLoad : public testing::Test {
protected:
    QString file(const QString& name) const { return m_dir.filePath(name); }
    // Scripts the next open-file dialog to pick the path (nothing: Cancel).
    void pick(const std::optional<QString>& path) { m_scope.ui().files.push_back(path); }
    app::RecordingUi& ui() { return m_scope.ui(); }

    QTemporaryDir m_dir;
    kvtest::UiRecorderScope m_scope;
};

// Runs each supported ending in lower case and some in upper or mixed case, so that a comparison
// that minds case would fail.
TEST_F(ObjectLoad, EveryReaderIsChosenByTheLastFourCharactersWithoutCase)
{
    kvtest::writePatternBmp(file("a.bmp"), 3, 2);
    QImage png(3, 2, QImage::Format_RGB888);
    // Copied row by row because QImage pads its lines to four bytes: a row of 3 pixels has 9 bytes
    // of data but takes 12 in the image.
    for (int y = 0; y < 2; ++y)
        std::memcpy(png.scanLine(y), patternPixels(3, 2).data() + y * 9, 9);
    ASSERT_TRUE(png.save(file("a.png"), "PNG"));
    const auto pixels = patternPixels(3, 2);
    ASSERT_EQ(ImgSaveJpeg(win::windowsPath(file("a.jpg")).c_str(), pixels.data(), 3, 2, 90, 1), 1);
    kvtest::writeFile(file("a.gif"), kvtest::redPixelGif());
    kvtest::writePatternTiff(file("a.tif"), 3, 2);

    const struct {
        const char* name;
        // Null when the file was already made above.
        const char* source; // copied to `name` first
        int width, height;
        // False where the pixels cannot be compared with the pattern: JPEG is lossy, and the GIF
        // holds a single red pixel rather than the 3 by 2 pattern.
        bool exact;
    } rows[] = {
        {"a.bmp", nullptr, 3, 2, true},     {"UPPER.BMP", "a.bmp", 3, 2, true},
        {"a.png", nullptr, 3, 2, true},     {"a.jpg", nullptr, 3, 2, false},
        {"B.JPG", "a.jpg", 3, 2, false},    {"a.gif", nullptr, 1, 1, false},
        {"c.GiF", "a.gif", 1, 1, false},    {"a.tif", nullptr, 3, 2, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.source)
            QFile::copy(file(row.source), file(row.name));
        CGraphicObject object;
        pick(file(row.name));
        ASSERT_EQ(object.LoadImage1(), 1);
        EXPECT_EQ(object.m_imageSize[0], (win::Size{row.width, row.height}));
        if (row.exact) {
            EXPECT_EQ(object.m_pImage[0], patternPixels(3, 2));
        }
        // Back at zero means that whatever raised the wait state during the load also lowered it.
        // The failing and cancelled loads are held to the same rule.
        EXPECT_EQ(ui().waitDepth, 0);
    }
    EXPECT_TRUE(ui().messages.empty());
    // The GIF left out of the pixel check above is checked here, through the second slot. Pixels
    // are stored in the order red, green, blue.
    CGraphicObject gif;
    pick(file("a.gif"));
    ASSERT_EQ(gif.LoadImage2(), 1);
    EXPECT_EQ(gif.m_pImage[1], (std::vector<std::uint8_t>{255, 0, 0}));
}

TEST_F(ObjectLoad, EndingsWithoutAReaderShowImageLoadErrorAndKeepTheImage)
{
    kvtest::writePatternBmp(file("a.bmp"), 3, 2);
    // The last four characters decide, so "a.jpeg" is seen as "jpeg" and "a.tiff" as "tiff", and
    // neither matches. "bmp" is shorter than four characters. "damaged.bmp" has a good ending but
    // is cut after three bytes.
    for (const char* name : {"a.jpeg", "a.tiff", "a.bmpx", "bmp", "damaged.bmp"}) {
        SCOPED_TRACE(name);
        ui().messages.clear();
        // All but the damaged file get the bytes of a valid bitmap, so their failure can come from
        // the name alone.
        kvtest::writeFile(file(name), QByteArray(std::strcmp(name, "damaged.bmp") ? kvtest::readFile(file("a.bmp"))
                                                                                   : QByteArray("BM\x10", 3)));
        CGraphicObject object;
        // A one-pixel image with recognisable values, to show that a failed load leaves the slot
        // as it was.
        object.SetImage(0, 1, 1, {1, 2, 3});
        pick(file(name));
        EXPECT_EQ(object.LoadImage1(), 0);
        EXPECT_EQ(object.m_pImage[0], (std::vector<std::uint8_t>{1, 2, 3}));
        ASSERT_EQ(ui().texts().size(), 1u);
        EXPECT_EQ(ui().texts()[0], QStringLiteral("Image Load Error"));
        EXPECT_EQ(ui().waitDepth, 0);
    }
}

// Here the reader itself has explained the failure, so the general "Image Load Error" must not
// follow as a second message.
TEST_F(ObjectLoad, AFailedReadShowsTheReadersOwnTextOnce)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        int slot;
        bool emptied; // a GIF read replaces the slot from its start
        // Null leaves the message caption unchecked.
        const char* caption;
    };
    const Row rows[] = {
        {"bad.gif", QByteArray("GIF89a\x01", 7), 2, true, nullptr},
        // Its start and its end, and no picture between them: the library's
        // fatal error, and no "Image Load Error" after it.
        {"damaged.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4), 0, false, "JPEG Fatal Error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui().messages.clear();
        kvtest::writeFile(file(row.name), row.bytes);
        CGraphicObject object;
        object.SetImage(row.slot, 1, 1, {1, 2, 3});
        pick(file(row.name));
        // The rows use slots 0 and 2, which are filled by LoadImage1 and LoadImage3.
        EXPECT_EQ(row.slot == 0 ? object.LoadImage1() : object.LoadImage3(), 0);
        // The failed GIF leaves its slot without an image and with a zero size, while the failed
        // JPEG leaves the old pixel in place.
        EXPECT_EQ(object.HasImage(row.slot), !row.emptied);
        EXPECT_EQ(object.m_imageSize[std::size_t(row.slot)], (row.emptied ? win::Size{} : win::Size{1, 1}));
        ASSERT_EQ(ui().texts().size(), 1u);
        EXPECT_NE(ui().texts()[0], QStringLiteral("Image Load Error"));
        EXPECT_FALSE(ui().texts()[0].isEmpty());
        if (row.caption) {
            EXPECT_EQ(ui().messages[0].caption, QString::fromLatin1(row.caption));
        }
        EXPECT_EQ(ui().waitDepth, 0);
    }
}

// Loading image 1 keeps the top left corner and takes the size from the picture: 30 by 20 at 5,7
// gives right 35 and bottom 27. Images 2 and 3 leave the rectangle at 5,7,9,9.
TEST_F(ObjectLoad, OnlyImageOneResizesTheRectangleFromItsTopLeft)
{
    kvtest::writePatternBmp(file("a.bmp"), 30, 20);
    const struct {
        const char* name;
        // Holds a pointer to a member function, which std::function calls with the object as its
        // argument.
        std::function<std::int32_t(CGraphicObject&)> load;
        int slot;
        const char* title;
        win::Rect rect;
        // Expected value of style, variant and position lock alike. All three start at 2, so 0
        // shows a reset and 2 shows that they were left alone.
        std::int32_t style;
    } rows[] = {
        {"image 1", &CGraphicObject::LoadImage1, 0, "Load Image", {5, 7, 35, 27}, 0},
        {"image 2", &CGraphicObject::LoadImage2, 1, "Load Image", {5, 7, 9, 9}, 2},
        {"image 3", &CGraphicObject::LoadImage3, 2, "Load Background bitmap", {5, 7, 9, 9}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row so that entry 0 below is the request of this row.
        ui().fileRequests.clear();
        CGraphicObject object;
        object.m_rect = {5, 7, 9, 9};
        object.m_nStyle = object.m_nVariant = object.m_bLockPos = 2;
        pick(file("a.bmp"));
        ASSERT_EQ(row.load(object), 1);
        EXPECT_EQ(object.m_imageSize[std::size_t(row.slot)], (win::Size{30, 20}));
        EXPECT_EQ(object.m_rect, row.rect);
        EXPECT_EQ(object.m_nStyle, row.style);
        EXPECT_EQ(object.m_nVariant, row.style);
        EXPECT_EQ(object.m_bLockPos, row.style);
        ASSERT_EQ(ui().fileRequests.size(), 1u);
        const app::FileDialogRequest& request = ui().fileRequests[0];
        EXPECT_EQ(request.title, QString::fromLatin1(row.title));
        EXPECT_TRUE(request.open);
        EXPECT_TRUE(request.filter.startsWith("Image Files (*.BMP *.bmp *.JPG *.jpg")) << request.filter.toStdString();
        EXPECT_FALSE(request.filter.contains("All files"));
    }
}

// A cancelled dialog is not an error: both loads return 0 without a message, and the image and
// rectangle stay.
TEST_F(ObjectLoad, CancelChangesNothing)
{
    CGraphicObject object;
    object.SetImage(0, 1, 1, {1, 2, 3});
    object.m_rect = {1, 2, 3, 4};
    pick(std::nullopt);
    EXPECT_EQ(object.LoadImage1(), 0);
    pick(std::nullopt);
    EXPECT_EQ(object.LoadMetafile(), 0);
    EXPECT_EQ(object.m_pImage[0], (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(object.m_rect, (win::Rect{1, 2, 3, 4}));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().waitDepth, 0);
}

TEST_F(ObjectLoad, AMetafileMovesTheObjectToTheCornerAndAFailedOneLeavesNoPicture)
{
    // The placeable header gives bounds of 100 by 100 units at 96 units to the inch, which the
    // load below turns into a rectangle of 100 by 100.
    kvtest::writeFile(file("quadrant.wmf"), kvtest::WmfBytes::redQuadrant().placeable(0, 0, 100, 100, 96));
    kvtest::writeFile(file("junk.wmf"), QByteArray(40, 'x'));
    CGraphicObject object;
    object.m_nKind = KIND_METAFILE;
    // Starts away from the corner and with another size, so both the move to 0,0 and the resize
    // show in the check.
    object.m_rect = {50, 60, 70, 80};
    object.m_nStyle = object.m_nVariant = object.m_bLockPos = 1;
    pick(file("quadrant.wmf"));
    ASSERT_EQ(object.LoadMetafile(), 1);
    ASSERT_TRUE(object.m_pMetaFile && object.m_pMetaFile->HasPicture());
    EXPECT_EQ(object.m_rect, (win::Rect{0, 0, 100, 100}));
    EXPECT_EQ(object.m_nStyle + object.m_nVariant + object.m_bLockPos, 0);
    ASSERT_EQ(ui().fileRequests.size(), 1u);
    EXPECT_EQ(ui().fileRequests[0].title, QStringLiteral("Load WMF file"));
    EXPECT_TRUE(ui().fileRequests[0].filter.startsWith("Windows Metafile (*.wmf)"));

    // Loads into the same object, which still holds the good picture. Unlike an image slot after a
    // damaged bitmap, the old metafile is dropped when the new one fails.
    pick(file("junk.wmf"));
    EXPECT_EQ(object.LoadMetafile(), 0);
    EXPECT_EQ(object.m_pMetaFile, nullptr);
    // One message in total, so the successful load before it was silent.
    ASSERT_EQ(ui().texts().size(), 1u);
    EXPECT_EQ(ui().texts()[0],
              QStringLiteral("Error loading WMF file\n") + file("junk.wmf")
                  + QStringLiteral("\nIt is not a Windows metafile."));
    EXPECT_EQ(ui().waitDepth, 0);
}

// Tries up to six files from each folder of real pictures. A file may fail, provided that it shows
// exactly one message, but at least one must load or the run proves nothing.
TEST_F(ObjectLoad, CorpusPicturesLoadOrFailWithAMessage)
{
    const QString dir = kvtest::corpusDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no corpus";
    int loaded = 0;
    for (const char* folder : {"bmp", "gif", "pcx", "png", "tiff"}) {
        const QStringList names = QDir(dir + "/" + folder).entryList(QDir::Files);
        for (qsizetype i = 0; i < std::min<qsizetype>(names.size(), 6); ++i) {
            SCOPED_TRACE((QString(folder) + "/" + names[i]).toStdString());
            ui().messages.clear();
            CGraphicObject object;
            pick(dir + "/" + folder + "/" + names[i]);
            const std::int32_t result = object.LoadImage1();
            // The result is 1 or 0, so the sum counts the pictures that loaded.
            loaded += result;
            if (result) {
                const win::Size size = object.m_imageSize[0];
                // Three bytes a pixel with no padding at the end of a row: a 3 by 2 image takes 18
                // bytes.
                EXPECT_EQ(object.m_pImage[0].size(), std::size_t(size.cx) * size.cy * 3);
                // A new object has its corner at 0,0, so the rectangle comes out as the picture's
                // size.
                EXPECT_EQ(object.m_rect, (win::Rect{0, 0, size.cx, size.cy}));
            } else {
                EXPECT_EQ(ui().messages.size(), 1u);
            }
            EXPECT_EQ(ui().waitDepth, 0);
        }
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
