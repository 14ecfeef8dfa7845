// The "Bitmap" dialog through the objects' property entry: the working
// copy and the order of OK, the image and alpha-map commands on small
// maps, the export names, and the preview's checkerboard and drawing.

#include "editor/DialogTestSupport.h"

#include "editor/controls/BitmapPreview.h"
#include "editor/controls/Checkerboard.h"
#include "editor/dialogs/BitmapDlg.h"
#include "editor/dialogs/ImageExport.h"
#include "editor/resources/ControlIds.h"
#include "imaging/ImageLib.h"
#include "platform/win/MemoryBlock.h"
#include "platform/win/WinPath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;
using Pixels = std::vector<std::uint8_t>;

// Three bytes per pixel in red, green, blue order without row padding, so 6 x 5 gives 90 bytes.
Pixels solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    Pixels p;
    for (int i = 0; i < w * h; ++i)
        p.insert(p.end(), {r, g, b});
    return p;
}

// Fills an image with bytes that depend on their position and wrap at 256: 7, 36, 65 and so on,
// with byte 9 giving 268 - 256 = 12. Pixels left over from it stand out against a plain fill.
Pixels ramp(int w, int h)
{
    Pixels p(std::size_t(w) * h * 3);
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = std::uint8_t(i * 29 + 7);
    return p;
}

// The cast is to a reference, so a dialog of another type throws std::bad_cast instead of giving a
// null pointer.
CBitmapDlg& bitmapDialog(QDialog& d)
{
    return dynamic_cast<CBitmapDlg&>(d);
}

// The first bytes of a file.
QByteArray head(const QString& path)
{
    return kvtest::readFile(path).left(2);
}

// Reads a bitmap back as plain RGB bytes and reports its size through w and h. The result is empty
// when the file cannot be loaded or its block cannot be locked.
Pixels loadBmp(const QString& path, int& w, int& h)
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    win::UniqueBlock block(ImgLoadBmp(win::windowsPath(path).c_str(), &width, &height));
    w = int(width);
    h = int(height);
    // The pointer is good only while the block is locked, so the pixels are copied out before the
    // unlock; the block itself is released when its owner goes out of scope.
    const std::uint8_t* p = block ? win::lockBlock(block.get()) : nullptr;
    Pixels out = p ? Pixels(p, p + std::size_t(width) * height * 3) : Pixels();
    if (p)
        win::unlockBlock(block.get());
    return out;
}

// Holds one bitmap object on a page, and a second picture on disk for the load command. The dialog
// edits a working copy of the object, so tests compare that copy during the script with the object
// itself, both then and after edit() returns.
class BitmapDialog : public testing::Test {
protected:
    void SetUp() override
    {
        object = &addObject(page, KIND_BITMAP, "Logo");
        // The rectangle is 4 x 3 like the image: 14 - 10 and 23 - 20.
        object->m_rect = {10, 20, 14, 23};
        Pixels image = solid(4, 3, 10, 20, 30);
        image[0] = 255;
        image[1] = 0;
        image[2] = 0; // a red top-left pixel
        object->SetImage(0, 4, 3, image);
        object->m_dOpacity = 0.75;
        object->m_bAlpha = 0;
        // The key colour differs from the red top-left pixel, so a test can tell the picker's
        // default colour from the key that is set.
        object->m_crColour[0] = RGB(1, 2, 3);
        newImage = folder.filePath("new.bmp");
        ImgSaveBmp(win::windowsPath(newImage).c_str(), solid(6, 5, 40, 50, 60).data(), 6, 5);
    }
    // The script must be queued before the dialog opens and must close it itself. A dialog that
    // did not appear is caught by allRan.
    void edit(Act act)
    {
        f.expect(QStringLiteral("148"), std::move(act));
        object->EditProperties(nullptr, &page);
        EXPECT_TRUE(f.allRan());
    }

    Fixture f;
    CPage page;
    CGraphicObject* object = nullptr;
    QTemporaryDir folder;
    QString newImage;
};

TEST_F(BitmapDialog, OkCopiesTheWorkingCopyFirstThenExchangesThenTheEntryWritesItsValues)
{
    edit([&](QDialog& d) {
        CBitmapDlg& dlg = bitmapDialog(d);
        ASSERT_NE(dlg.WorkingCopy(), nullptr);
        EXPECT_NE(dlg.WorkingCopy(), object);
        EXPECT_EQ(dlg.KeyPicker().GetDefaultColour(), RGB(255, 0, 0)) << "the top-left pixel";
        // The path answers the file dialog that the next click opens.
        f.ui().files.push_back(newImage);
        click(d, IDC_LOAD_BITMAP);
        EXPECT_EQ(dlg.WorkingCopy()->m_imageSize[0], (win::Size{6, 5}));
        EXPECT_EQ(dlg.KeyPicker().GetDefaultColour(), RGB(40, 50, 60));
        EXPECT_EQ(object->m_imageSize[0], (win::Size{4, 3})) << "only the copy changed";

        // Each command exchanges the controls first: the check box before
        // the bad entry, so that only OK meets it.
        setChecked(d, IDC_TRANSPARENT, true);
        setColour(d, IDC_KEY_COLOUR, RGB(9, 8, 7));
        setText(d, IDC_OPACITY, QStringLiteral("2"));
        ok(d);
        // Neither of Qt's own results, 0 for rejected and 1 for accepted, is set, so the dialog is
        // still running and the script can go on.
        EXPECT_EQ(d.result(), -1) << "a refused opacity keeps the dialog open";
        // The copy came before the exchange.
        EXPECT_EQ(object->m_imageSize[0], (win::Size{6, 5}));
        // Although OK was refused, the object has already taken the copy's picture and grown to
        // it: 10 + 6 = 16 and 20 + 5 = 25. The opacity stays 0.75 because the exchange that reads
        // it failed.
        EXPECT_EQ(object->m_rect, (win::Rect{10, 20, 16, 25}));
        EXPECT_EQ(object->m_dOpacity, 0.75);

        setText(d, IDC_OPACITY, QStringLiteral("0.25"));
        ok(d);
    });
    // One message for two OKs: the second value, 0.25, lies within the range and passes.
    ASSERT_EQ(f.ui().messages.size(), 1u);
    EXPECT_EQ(f.ui().messages[0].text, QStringLiteral("Please enter a number between 0 and 1."));
    EXPECT_EQ(object->m_pImage[0], solid(6, 5, 40, 50, 60));
    EXPECT_EQ(object->m_dOpacity, 0.25);
    EXPECT_EQ(object->m_bTransparent[0], 1);
    EXPECT_EQ(object->m_crColour[0], RGB(9, 8, 7));
}

TEST_F(BitmapDialog, CancelAfterLoadImageLeavesTheObject)
{
    // The whole record is compared, so a change to any stored setting would show, not just one to
    // the picture.
    const QByteArray before = recordOf(*object);
    edit([&](QDialog& d) {
        f.ui().files.push_back(newImage);
        click(d, IDC_LOAD_BITMAP);
        cancel(d);
    });
    EXPECT_EQ(recordOf(*object), before);
}

TEST_F(BitmapDialog, TheAlphaMapTools)
{
    // A 2 x 2 map: one gray value per pixel, and one coloured pixel.
    const Pixels map = {0, 0, 0, 100, 100, 100, 255, 255, 255, 10, 200, 30};
    object->SetImage(2, 2, 2, map);
    object->m_bAlpha = 1;
    edit([&](QDialog& d) {
        // A reference to the dialog's copy, so each check below sees what the last click did. The
        // commands build on one another: the blur works on the map that was made gray before it.
        const CGraphicObject& copy = *bitmapDialog(d).WorkingCopy();
        click(d, IDC_ALPHA_INVERT);
        Pixels inverted = map;
        // Every byte is turned on its own, so 100 becomes 155 and the coloured pixel 10, 200, 30
        // becomes 245, 55, 225. Inverting again restores the map exactly, as no rounding is
        // involved.
        for (auto& b : inverted)
            b = std::uint8_t(255 - b);
        EXPECT_EQ(copy.m_pImage[2], inverted);
        click(d, IDC_ALPHA_INVERT);
        EXPECT_EQ(copy.m_pImage[2], map) << "twice gives the map back";

        click(d, IDC_ALPHA_GRAY);
        Pixels gray = map;
        // The expected map comes from the same library call, made in place on a copy. The test
        // thus checks which operation the button runs, not the gray formula.
        ImgMakeGray(gray.data(), 2, 2);
        EXPECT_EQ(copy.m_pImage[2], gray);

        click(d, IDC_ALPHA_BLUR);
        // One click blurs twice, the second pass reading the result of the first. Each buffer
        // holds 2 x 2 pixels of three bytes, which makes 12.
        Pixels once(12);
        Pixels twice(12);
        ImgBlur(gray.data(), once.data(), 2, 2, 100);
        ImgBlur(once.data(), twice.data(), 2, 2, 100);
        EXPECT_EQ(copy.m_pImage[2], twice);

        setText(d, IDC_LABEL, QStringLiteral("Typed"));
        click(d, IDC_CLEAR_ALPHA);
        EXPECT_FALSE(copy.HasImage(2));
        EXPECT_EQ(copy.m_imageSize[2], (win::Size{0, 0}));
        // Clearing the map also resets the controls that go with it: the opacity goes to 0.5 and
        // the alpha box is unticked.
        EXPECT_EQ(text(d, IDC_OPACITY), QStringLiteral("0.5"));
        EXPECT_FALSE(checked(d, IDC_ALPHA_ENABLED));
        EXPECT_EQ(text(d, IDC_LABEL), QStringLiteral("Typed")) << "the typed label stays";

        // Without a map the tools do nothing.
        for (int id : {IDC_ALPHA_GRAY, IDC_ALPHA_INVERT, IDC_ALPHA_BLUR})
            click(d, id);
        EXPECT_FALSE(copy.HasImage(2));

        // A cancelled load still asks for the map to be used.
        click(d, IDC_LOAD_ALPHA);
        // No path was queued, so the file dialog counts as cancelled. The opacity still goes from
        // 0.5 to 1 and the box is ticked again, with no map in the copy.
        EXPECT_EQ(text(d, IDC_OPACITY), QStringLiteral("1"));
        EXPECT_TRUE(checked(d, IDC_ALPHA_ENABLED));
        cancel(d);
    });
    EXPECT_EQ(object->m_pImage[2], map) << "cancel drops the copy";
}

TEST_F(BitmapDialog, FillWithColourTakesTheAlphaMapsSize)
{
    struct Row {
        const char* name;
        bool withMap;
        win::Size result;
    };
    const Row rows[] = {
        {"a 200 x 100 bitmap with a 64 x 64 map", true, {64, 64}},
        {"without a map the image keeps its size", false, {200, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both rows use the same object, so the picture is set anew and the map of the row before
        // is freed. Otherwise the second row would still find the 64 x 64 map.
        object->SetImage(0, 200, 100, ramp(200, 100));
        object->FreeImage(2);
        if (row.withMap)
            object->SetImage(2, 64, 64, ramp(64, 64));
        // The fill takes its colour from the key colour, which is why the expected picture is
        // plain 12, 34, 56.
        object->m_crColour[0] = RGB(12, 34, 56);
        edit([&](QDialog& d) {
            click(d, IDC_FILL_COLOUR);
            const CGraphicObject& copy = *bitmapDialog(d).WorkingCopy();
            // With a map the picture shrinks from 200 x 100 to 64 x 64 so that the two match pixel
            // for pixel.
            EXPECT_EQ(copy.m_imageSize[0], row.result);
            EXPECT_EQ(copy.m_pImage[0], solid(row.result.cx, row.result.cy, 12, 34, 56));
            cancel(d);
        });
    }
}

TEST_F(BitmapDialog, ExportNamesAndThePictureSaved)
{
    object->SetImage(1, 2, 2, solid(2, 2, 90, 80, 70));
    // Style 1 makes slot 1, the processed image, the picture in use. It is 2 x 2 while slot 0 is 4
    // x 3, so saving the wrong one would show in the size and the colour.
    object->m_nStyle = 1;
    object->SetImage(2, 3, 1, solid(3, 1, 5, 5, 5));
    struct Row {
        const char* name;
        const char* file;
        bool bmp;
    };
    // Only a name ending in .bmp, in any case, gives a bitmap. All other names give a JPEG,
    // whatever their ending, including none at all.
    const Row rows[] = {
        {"lower case", "a.bmp", true},
        {"upper case", "b.BMP", true},
        {"mixed case", "c.bMp", true},
        {"jpeg ending", "d.jpeg", false},
        {"no extension", "e", false},
        {"jpg", "f.jpg", false},
        {"bmp inside the name", "g.bmp.png", false},
    };
    edit([&](QDialog& d) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            const QString path = folder.filePath(QString::fromLatin1(row.file));
            f.ui().files.push_back(path);
            click(d, IDC_SAVE_IMAGE);
            // Two bytes are enough to tell the formats apart: a bitmap starts with "BM" and a JPEG
            // with FF D8.
            EXPECT_EQ(head(path), row.bmp ? QByteArray("BM") : QByteArray("\xFF\xD8"));
        }
        // The processed image is the one saved.
        int w = 0;
        int h = 0;
        EXPECT_EQ(loadBmp(folder.filePath("a.bmp"), w, h), solid(2, 2, 90, 80, 70));
        const QString alpha = folder.filePath("alpha.BMP");
        f.ui().files.push_back(alpha);
        click(d, IDC_SAVE_ALPHA);
        EXPECT_EQ(loadBmp(alpha, w, h), solid(3, 1, 5, 5, 5));
        cancel(d);
    });
    ASSERT_GE(f.ui().fileRequests.size(), 2u);
    // The first request came from the image export and the last from the alpha export, so front
    // and back give one of each.
    const app::FileDialogRequest& request = f.ui().fileRequests.front();
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Export Image"));
    EXPECT_EQ(request.initialPath, QStringLiteral("*.jpg"));
    EXPECT_EQ(f.ui().fileRequests.back().title, QStringLiteral("Export Alpha image"));
    EXPECT_TRUE(f.ui().messages.empty());
}

TEST_F(BitmapDialog, NothingToSaveIsSaid)
{
    // With every slot empty, both commands stop at their message before asking for a file name, so
    // no file request is recorded.
    object->FreeImages();
    edit([&](QDialog& d) {
        click(d, IDC_SAVE_IMAGE);
        click(d, IDC_SAVE_ALPHA);
        cancel(d);
    });
    EXPECT_EQ(f.ui().texts(), (std::vector<QString>{"No image to save !", "No Alpha map to save !"}));
    EXPECT_TRUE(f.ui().fileRequests.empty());
}

TEST(ImageExport, BmpOnlyByTheLastFourCharacters)
{
    // Exactly four characters are enough, so ".BMP" passes. "BMP" lacks the dot, and a trailing
    // space shifts the last four characters to "bmp ".
    EXPECT_TRUE(imageexport::isBmpName(QStringLiteral("/x/y.Bmp")));
    EXPECT_TRUE(imageexport::isBmpName(QStringLiteral(".BMP")));
    EXPECT_FALSE(imageexport::isBmpName(QStringLiteral("BMP")));
    EXPECT_FALSE(imageexport::isBmpName(QStringLiteral("a.bmp ")));
}

// The window colour shows where the preview paints nothing.
QColor windowColour(const QWidget& w)
{
    return w.palette().window().color();
}

TEST(BitmapPreview, TheCheckerboardOf10By10CellsLeavesTheRestUnpainted)
{
    CBitmapPreview preview;
    preview.resize(125, 166);
    const QImage image = preview.grab().toImage();
    // Cells of 12 x 16; a 5-pixel strip right and a 6-pixel strip below.
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            const COLORREF colour = editor::checkerboardColour(c, r);
            const QColor expected(GetRValue(colour), GetGValue(colour), GetBValue(colour));
            // The first and the last pixel of each cell are checked, which fixes its size as well
            // as its place: cell 1, 2 runs from (12, 32) to (23, 47).
            for (const QPoint p : {QPoint(c * 12, r * 16), QPoint(c * 12 + 11, r * 16 + 15)})
                EXPECT_EQ(image.pixelColor(p), expected) << "cell " << c << ", " << r;
        }
    }
    // Fixed values for two cells, since the loop above takes its expected colours from the same
    // function that the preview may use.
    EXPECT_EQ(editor::checkerboardColour(3, 2), RGB(60, 40, 255));
    EXPECT_EQ(editor::checkerboardColour(1, 1), RGB(255, 255, 255));
    // The first two points lie in the strip at the right, the third in the strip below, and the
    // last in the corner where both meet.
    for (const QPoint p : {QPoint(120, 0), QPoint(124, 100), QPoint(0, 160), QPoint(124, 165)})
        EXPECT_EQ(image.pixelColor(p), windowColour(preview)) << p.x() << ", " << p.y();
}

TEST(BitmapPreview, DrawsThePictureShownPlainKeyedOrBlended)
{
    CGraphicObject object;
    object.m_nKind = KIND_BITMAP;
    // Image 1 would show blue; the working image shows, red with a green
    // top-left pixel.
    object.SetImage(0, 3, 2, solid(3, 2, 0, 0, 255));
    // The second byte is green, so the top-left pixel becomes 0, 255, 0, which is the key colour
    // given to the preview below.
    Pixels working = solid(3, 2, 200, 0, 0);
    working[1] = 255;
    working[0] = 0;
    object.SetImage(1, 3, 2, working);
    object.m_nStyle = 1;
    CBitmapPreview preview;
    // At 100 x 100 the cells are 10 x 10, so the whole 3 x 2 picture lies on the white cell at the
    // top left and one background value serves for all rows.
    preview.resize(100, 100);
    // The preview gets only a pointer. The object is declared before it and so is destroyed after
    // it.
    preview.m_pObject = &object;
    preview.m_crKey = RGB(0, 255, 0);
    preview.m_dOpacity = 0.5;

    struct Row {
        const char* name;
        std::int32_t transparent;
        std::int32_t alpha;
        bool map;
        QColor topLeft;
        QColor second;
    };
    // The cell under (0, 0) is white; blending at 0.5 gives trunc(s / 2 + 127.5).
    const Row rows[] = {
        {"plain", 0, 0, false, QColor(0, 255, 0), QColor(200, 0, 0)},
        {"keyed: the key shows the board", 1, 0, false, QColor(255, 255, 255), QColor(200, 0, 0)},
        {"blended", 0, 1, false, QColor(127, 255, 127), QColor(227, 127, 127)},
        {"blended, keyed", 1, 1, false, QColor(255, 255, 255), QColor(227, 127, 127)},
        {"through a map of 255 and 0", 0, 1, true, QColor(127, 255, 127), QColor(255, 255, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        preview.m_bTransparent = row.transparent;
        preview.m_bAlpha = row.alpha;
        // The map of an earlier row must go first, or it would also act on the rows that want
        // none.
        object.FreeImage(2);
        // The map's first pixel is 255 and keeps the normal blend; the second is 0 and lets the
        // white board through completely.
        if (row.map)
            object.SetImage(2, 2, 1, {255, 255, 255, 0, 0, 0});
        const QImage image = preview.grab().toImage();
        EXPECT_EQ(image.pixelColor(0, 0), row.topLeft);
        EXPECT_EQ(image.pixelColor(1, 0), row.second);
        // The picture is 3 pixels wide, so x = 3 is the first column to its right.
        EXPECT_EQ(image.pixelColor(3, 0), QColor(255, 255, 255)) << "the board beside the picture";
    }
}

} // namespace
