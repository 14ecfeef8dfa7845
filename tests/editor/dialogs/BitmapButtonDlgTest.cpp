// The "Bitmap Button" dialog through the objects' property entry: the
// preview's states driven by the mouse, where each image is drawn and with
// which key colour, button files exported and imported, and the changes that
// stay whatever the dialog's result.

#include "editor/DialogTestSupport.h"

#include "editor/controls/ButtonPreview.h"
#include "editor/controls/Checkerboard.h"
#include "editor/dialogs/BitmapButtonDlg.h"
#include "editor/resources/ControlIds.h"
#include "imaging/ImageLib.h"
#include "model/ButtonFile.h"
#include "platform/win/WinPath.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;
using Pixels = std::vector<std::uint8_t>;

// Builds w * h pixels of one colour, three bytes each in red, green, blue order with no padding
// between rows: 20 x 10 gives 600 bytes. The tests pass it to SetImage and also compare stored
// images against it byte by byte.
Pixels solid(int w, int h, COLORREF c)
{
    Pixels p;
    for (int i = 0; i < w * h; ++i)
        p.insert(p.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
    return p;
}

// COLORREF keeps red in its lowest byte while Qt's packed colours keep blue there, so the value is
// taken apart and rebuilt by component instead of being passed on as a number.
QColor qcolour(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Each colour uses a different channel, so a single pixel of the preview tells which of the three
// images was drawn.
constexpr COLORREF kNormal = RGB(200, 0, 0);
constexpr COLORREF kHighlight = RGB(0, 200, 0);
constexpr COLORREF kClick = RGB(0, 0, 200);

// Holds one bitmap button on a page and runs its property dialog with a script. Tests change the
// object first, hand a script to edit(), and look at the object again once edit() has returned.
// The button pointer refers to the object that addObject put on the page; the fixture does not
// delete it.
class ButtonDialog : public testing::Test {
protected:
    // Slot 0 is the normal image, slot 1 the highlight and slot 2 the click image. All three are
    // 20 x 10, and so is the rectangle: 50 - 30 and 50 - 40.
    void SetUp() override
    {
        button = &addObject(page, KIND_BITMAPBUTTON, "Go");
        button->m_rect = {30, 40, 50, 50};
        button->SetImage(0, 20, 10, solid(20, 10, kNormal));
        button->SetImage(1, 20, 10, solid(20, 10, kHighlight));
        button->SetImage(2, 20, 10, solid(20, 10, kClick));
    }
    // The script is queued before EditProperties opens the dialog, and it has to close the dialog
    // itself with ok or cancel. The allRan check fails the test when the dialog did not come up,
    // since the expectations inside the script would otherwise be skipped in silence.
    void edit(Act act)
    {
        f.expect(QStringLiteral("138"), std::move(act));
        button->EditProperties(nullptr, &page);
        EXPECT_TRUE(f.allRan());
    }

    Fixture f;
    CPage page;
    CGraphicObject* button = nullptr;
    QTemporaryDir folder;
};

TEST_F(ButtonDialog, ThePreviewFollowsTheMouseInItsOwnHitRectangle)
{
    edit([&](QDialog& d) {
        // The geometry read below and the mouse positions made from it belong to a dialog on
        // screen, so the script waits until the window is exposed.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        setText(d, IDC_HIGHLIGHT_OFFSET_X, QStringLiteral("3"));
        setText(d, IDC_HIGHLIGHT_OFFSET_Y, QStringLiteral("2"));
        setText(d, IDC_CLICK_OFFSET_X, QStringLiteral("-1"));
        setText(d, IDC_CLICK_OFFSET_Y, QStringLiteral("1"));
        // Apply comes before the mouse steps, which expect the highlight image shifted by (3, 2)
        // and the click image by (-1, 1).
        click(d, IDC_APPLY);
        auto* preview = dynamic_cast<CButtonPreview*>(control(d, IDC_PREVIEW));
        ASSERT_NE(preview, nullptr);
        const int cw = preview->width();
        const int ch = preview->height();
        const win::Rect hit = preview->HitRect();
        // The hit rectangle is centred in the whole control and moved by one pixel, while the
        // drawing origin is centred in the area less 4. For a control of 124 x 104 the hit
        // rectangle starts at (51, 46) and the origin is (50, 45), so the two must not be swapped.
        EXPECT_EQ(hit, (win::Rect{cw / 2 - 10 - 1, ch / 2 - 5 - 1, cw / 2 - 10 - 1 + 20, ch / 2 - 5 - 1 + 10}));
        const win::Point origin = preview->Origin();
        EXPECT_EQ(origin, (win::Point{(cw - 4) / 2 - 10, (ch - 4) / 2 - 5}));
        // Both points derive from the hit rectangle, not from the place of the drawn image: mouse
        // hits do not follow the offsets.
        const QPoint inside(hit.left + 2, hit.top + 2);
        const QPoint outside(hit.left - 3, hit.top);

        // One mouse action with what must hold after it: the state (0 normal, 1 highlight, 2
        // click), the colour drawn and the place of the image's top-left pixel.
        struct Step {
            const char* name;
            std::function<void()> act;
            int state;
            COLORREF drawn;
            win::Point at;
        };
        const win::Point atHighlight{origin.x + 3, origin.y + 2};
        const win::Point atClick{origin.x - 1, origin.y + 1};
        // The order matters, because each step starts from the state the one before left. Leaving
        // with the button down and releasing outside both keep state 2, so the last row gets back
        // to the highlight by a release with no press before it.
        const Step steps[] = {
            {"moving over the image highlights it", [&] { QTest::mouseMove(preview, inside); }, 1, kHighlight,
             atHighlight},
            {"moving off shows the normal image", [&] { QTest::mouseMove(preview, outside); }, 0, kNormal, origin},
            {"pressing on it shows the click image",
             [&] { QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, inside); }, 2, kClick, atClick},
            {"releasing over it highlights",
             [&] { QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, inside); }, 1, kHighlight, atHighlight},
            {"pressed again", [&] { QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, inside); }, 2, kClick,
             atClick},
            {"moving off while pressed keeps the click image", [&] { QTest::mouseMove(preview, outside); }, 2, kClick,
             atClick},
            {"released outside: still the click image",
             [&] { QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, outside); }, 2, kClick, atClick},
            {"the next release over the image highlights",
             [&] { QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, inside); }, 1, kHighlight, atHighlight},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            step.act();
            EXPECT_EQ(preview->State(), step.state);
            // Grabbing renders the widget at once, so the check does not depend on a pending paint
            // event.
            const QImage image = preview->grab().toImage();
            EXPECT_EQ(image.pixelColor(step.at.x, step.at.y), qcolour(step.drawn));
            // The last pixel of a 20 x 10 image lies at (+19, +9) and the first one diagonally
            // past it at (+20, +10). Together the two checks pin the drawn size; a stretched image
            // would fail the second.
            EXPECT_EQ(image.pixelColor(step.at.x + 19, step.at.y + 9), qcolour(step.drawn));
            EXPECT_NE(image.pixelColor(step.at.x + 20, step.at.y + 10), qcolour(step.drawn)) << "unscaled";
        }
        cancel(d);
    });
}

TEST_F(ButtonDialog, EachImageDrawsWithItsOwnKeyColour)
{
    // Each image has a key-coloured top-left pixel: only its own key makes
    // it transparent.
    const COLORREF keys[3] = {RGB(1, 1, 1), RGB(2, 2, 2), RGB(3, 3, 3)};
    // Only the first three bytes of each copy change, which is the top-left pixel. The same colour
    // goes into the slot's key, and every slot gets a different one, so using another slot's key
    // would leave the pixel visible.
    for (int slot = 0; slot < 3; ++slot) {
        Pixels p = button->m_pImage[std::size_t(slot)];
        p[0] = GetRValue(keys[slot]);
        p[1] = GetGValue(keys[slot]);
        p[2] = GetBValue(keys[slot]);
        button->SetImage(slot, 20, 10, p);
        button->m_bTransparent[std::size_t(slot)] = 1;
        button->m_crColour[std::size_t(slot)] = keys[slot];
    }
    edit([&](QDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* preview = dynamic_cast<CButtonPreview*>(control(d, IDC_PREVIEW));
        ASSERT_NE(preview, nullptr);
        // No offsets are set in this test, so all three images are expected at the origin itself
        // and one point serves for every state.
        const win::Point o = preview->Origin();
        const win::Rect hit = preview->HitRect();
        // The cell under each image's top-left pixel.
        const auto board = [&](int x, int y) {
            // Repeats the preview's cell arithmetic: at 124 x 104 the cells are 12 x 10, and the
            // origin (50, 45) falls into column 4, row 4.
            const int cw = (preview->width() - 4) / 10;
            const int ch = (preview->height() - 4) / 10;
            return qcolour(editor::checkerboardColour(x / cw, y / ch));
        };
        // The mouse has not touched the preview yet, so this looks at the normal image with the
        // first key.
        EXPECT_EQ(preview->grab().toImage().pixelColor(o.x, o.y), board(o.x, o.y));
        QTest::mouseMove(preview, QPoint(hit.left + 1, hit.top + 1));
        EXPECT_EQ(preview->grab().toImage().pixelColor(o.x, o.y), board(o.x, o.y)) << "key colour 2";
        QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(hit.left + 1, hit.top + 1));
        EXPECT_EQ(preview->grab().toImage().pixelColor(o.x, o.y), board(o.x, o.y)) << "key colour 3";
        // The pixel beside the key-coloured one must still be drawn. This shows that the click
        // image is really there and that only the key colour was left out.
        EXPECT_EQ(preview->grab().toImage().pixelColor(o.x + 1, o.y), qcolour(kClick));
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(dynamic_cast<CBitmapButtonDlg&>(d).KeyPicker(slot).GetDefaultColour(), keys[slot]);
        cancel(d);
    });
}

TEST_F(ButtonDialog, AnObjectWithoutANormalImageCannotBeHit)
{
    // The highlight and click images stay in their slots, so the test shows that the normal image
    // alone decides whether there is anything to hit.
    button->FreeImage(0);
    edit([&](QDialog& d) {
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        auto* preview = dynamic_cast<CButtonPreview*>(control(d, IDC_PREVIEW));
        // This would be the centre of the hit rectangle for a 20 x 10 image, which runs from width
        // / 2 - 11 to width / 2 + 9.
        const QPoint middle(preview->width() / 2 - 1, preview->height() / 2 - 1);
        QTest::mouseMove(preview, middle);
        QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, middle);
        EXPECT_EQ(preview->State(), 0);
        cancel(d);
    });
}

TEST_F(ButtonDialog, ExportWritesTheDialogsSettingsIntoTheObjectFirst)
{
    const QString file = folder.filePath("go.BTN");
    edit([&](QDialog& d) {
        setColour(d, IDC_KEY_COLOUR, RGB(10, 0, 0));
        setColour(d, IDC_KEY_COLOUR_HIGHLIGHT, RGB(0, 20, 0));
        setColour(d, IDC_KEY_COLOUR_CLICK, RGB(0, 0, 30));
        setChecked(d, IDC_TRANSPARENT_HIGHLIGHT, true);
        setText(d, IDC_CLICK_OFFSET_X, QStringLiteral("-5"));
        setText(d, IDC_LABEL, QStringLiteral("Renamed"));
        // The queued path answers the next file dialog, so it has to be pushed before the button
        // is clicked.
        f.ui().files.push_back(file);
        click(d, IDC_EXPORT_BUTTON);
        // Leaving by cancel separates the two ways into the object: key colours, transparency
        // flags and offsets were written by the export, while the label would need OK and stays
        // "Go".
        cancel(d);
    });
    // Cancel keeps what the export wrote, and nothing else.
    EXPECT_EQ(button->m_crColour, (std::array<COLORREF, 3>{RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30)}));
    EXPECT_EQ(button->m_bTransparent, (std::array<std::int32_t, 3>{0, 1, 0}));
    // The normal image has no offset, so the array holds the highlight's at index 0 and the click
    // image's at index 1.
    EXPECT_EQ(button->m_ptOffset[1].x, -5);
    EXPECT_EQ(button->m_strLabel, "Go");
    ASSERT_EQ(f.ui().fileRequests.size(), 1u);
    EXPECT_EQ(f.ui().fileRequests[0].title, QStringLiteral("Export Button"));
    EXPECT_FALSE(f.ui().fileRequests[0].open);
    EXPECT_EQ(f.ui().fileRequests[0].initialPath, QStringLiteral("*.BTN"));

    // Reading into a fresh object makes sure that the values compared come from the file and not
    // from the button.
    CGraphicObject read;
    ASSERT_EQ(ButtonFile::readFile(file, read), LibraryFileResult::Ok);
    EXPECT_EQ(read.m_crColour, button->m_crColour);
    EXPECT_EQ(read.m_bTransparent, button->m_bTransparent);
    EXPECT_EQ(read.m_ptOffset[1].x, -5);
    EXPECT_EQ(read.m_pImage[1], button->m_pImage[1]);
}

TEST_F(ButtonDialog, AnExportThatCannotBeWrittenSaysWhyAndChangesNothing)
{
    const QString file = folder.filePath("kept.BTN");
    // The file must get its content before it turns read-only; the old bytes then show whether the
    // failed export touched it.
    kvtest::writeFile(file, "old bytes");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    // A copy by value, taken before the dialog runs, so that it keeps the colours the object had.
    const auto colours = button->m_crColour;
    edit([&](QDialog& d) {
        setColour(d, IDC_KEY_COLOUR, RGB(10, 0, 0));
        f.ui().files.push_back(file);
        click(d, IDC_EXPORT_BUTTON);
        ASSERT_EQ(f.ui().messages.size(), 1u);
        EXPECT_EQ(f.ui().messages[0].text,
                  QStringLiteral("The file \"%1\" could not be saved; the previous file is unchanged.\n"
                                 "Permission denied")
                      .arg(file));
        cancel(d);
    });
    EXPECT_EQ(kvtest::readFile(file), QByteArray("old bytes"));
    EXPECT_EQ(button->m_crColour, colours) << "the settings go into the object only with the file";
}

TEST_F(ButtonDialog, ImportReplacesWhatTheFileHoldsAndKeepsTheEmptySlots)
{
    // A file with an 80 x 40 normal image, no highlight image and a click image.
    CGraphicObject source;
    source.SetImage(0, 80, 40, solid(80, 40, RGB(5, 6, 7)));
    source.SetImage(2, 8, 4, solid(8, 4, RGB(9, 9, 9)));
    source.m_crColour = {RGB(1, 0, 0), RGB(0, 2, 0), RGB(0, 0, 3)};
    source.m_bTransparent = {1, 0, 1};
    source.m_ptOffset = {win::Point{3, 2}, win::Point{-1, -2}};
    const QString file = folder.filePath("library.btn");
    ASSERT_EQ(ButtonFile::writeFile(file, source), LibraryFileResult::Ok);
    // Copied before the import, because the import works on the object itself.
    const Pixels highlight = button->m_pImage[1];

    edit([&](QDialog& d) {
        setText(d, IDC_LABEL, QStringLiteral("Typed"));
        // The import fills the object and then the controls, apart from the label. Checking the
        // controls before the dialog closes shows that they were refreshed by the import itself.
        f.ui().files.push_back(file);
        click(d, IDC_IMPORT_BUTTON);
        EXPECT_EQ(text(d, IDC_LABEL), QStringLiteral("Typed")) << "the typed label stays";
        EXPECT_EQ(colourOf(d, IDC_KEY_COLOUR), RGB(1, 0, 0));
        EXPECT_EQ(colourOf(d, IDC_KEY_COLOUR_HIGHLIGHT), RGB(0, 2, 0));
        EXPECT_EQ(colourOf(d, IDC_KEY_COLOUR_CLICK), RGB(0, 0, 3));
        EXPECT_TRUE(checked(d, IDC_TRANSPARENT));
        EXPECT_FALSE(checked(d, IDC_TRANSPARENT_HIGHLIGHT));
        EXPECT_EQ(text(d, IDC_HIGHLIGHT_OFFSET_X), QStringLiteral("3"));
        EXPECT_EQ(text(d, IDC_CLICK_OFFSET_Y), QStringLiteral("-2"));
        // The top-left corner stays and the size follows the new normal image: 30 + 80 = 110 and
        // 40 + 40 = 80.
        EXPECT_EQ(button->m_rect, (win::Rect{30, 40, 110, 80})) << "resized at once";
        cancel(d);
    });
    EXPECT_EQ(button->m_imageSize[0], (win::Size{80, 40}));
    EXPECT_EQ(button->m_pImage[1], highlight) << "the slot the file leaves empty";
    // Slot 2 takes the file's 8 x 4 image although its size differs from the normal image; only
    // slot 0 sets the rectangle.
    EXPECT_EQ(button->m_imageSize[2], (win::Size{8, 4}));
    EXPECT_EQ(button->m_rect, (win::Rect{30, 40, 110, 80}));
    EXPECT_EQ(button->m_strLabel, "Go");
    const app::FileDialogRequest& request = f.ui().fileRequests.at(0);
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, QStringLiteral("Import Button from library"));
}

TEST_F(ButtonDialog, ImportAfterOkKeepsTheImportedSettingsAndThePlace)
{
    CGraphicObject source;
    source.SetImage(0, 12, 6, solid(12, 6, RGB(5, 6, 7)));
    source.m_crColour = {RGB(1, 0, 0), RGB(0, 2, 0), RGB(0, 0, 3)};
    const QString file = folder.filePath("small.BTN");
    ASSERT_EQ(ButtonFile::writeFile(file, source), LibraryFileResult::Ok);
    edit([&](QDialog& d) {
        f.ui().files.push_back(file);
        click(d, IDC_IMPORT_BUTTON);
        // OK writes the controls back into the object. The imported colours survive that only
        // because the import had put them into the controls as well.
        ok(d);
    });
    EXPECT_EQ(button->m_crColour, source.m_crColour);
    // The 12 x 6 image shrinks the rectangle to 30 + 12 = 42 and 40 + 6 = 46, with the corner
    // unchanged.
    EXPECT_EQ(button->m_rect, (win::Rect{30, 40, 42, 46}));
}

TEST_F(ButtonDialog, UnreadableAndDamagedFiles)
{
    const QString damaged = folder.filePath("damaged.BTN");
    // The length is passed explicitly because the data contains zero bytes, at which a plain C
    // string would end. Four bytes are enough for the first transparency flag, and then the file
    // is over.
    kvtest::writeFile(damaged, QByteArray("\x01\x00\x00\x00", 4));
    const QByteArray before = recordOf(*button);
    edit([&](QDialog& d) {
        f.ui().files.push_back(folder.filePath("missing.BTN"));
        click(d, IDC_IMPORT_BUTTON);
        EXPECT_TRUE(f.ui().messages.empty()) << "a file that cannot be opened says nothing";
        f.ui().files.push_back(damaged);
        click(d, IDC_IMPORT_BUTTON);
        EXPECT_EQ(f.ui().messages.size(), 1u) << "the archive error";
        cancel(d);
    });
    // The flag was 0 before. An import that fails halfway does not roll back, and cancel does not
    // undo it either, so the record differs from the one taken at the start.
    EXPECT_EQ(button->m_bTransparent[0], 1) << "what was read stays";
    EXPECT_NE(recordOf(*button), before);
}

TEST(NewBitmapButton, ThePagesCommandRunsTheDialogAndKeepsTheButtonOnlyOnOk)
{
    Fixture f;
    QTemporaryDir folder;
    const QString normal = folder.filePath("normal.bmp");
    // The temporary pixel vector lives until the end of the whole call, so its data pointer is
    // valid while the file is written.
    ImgSaveBmp(win::windowsPath(normal).c_str(), solid(30, 12, kNormal).data(), 30, 12);
    CPage page;
    // The first run is cancelled and must give a null pointer and leave the page empty.
    f.expect(QStringLiteral("138"), cancel);
    EXPECT_EQ(page.AddBitmapButton(5, 6), nullptr);
    EXPECT_TRUE(page.m_pObjects.empty());
    f.expect(QStringLiteral("138"), [&](QDialog& d) {
        // The number is still 0 after the cancelled attempt, so a dropped button uses up no name.
        EXPECT_EQ(text(d, IDC_LABEL), QStringLiteral("Button0"));
        f.ui().files.push_back(normal);
        click(d, IDC_LOAD_NORMAL);
        ok(d);
    });
    CGraphicObject* made = page.AddBitmapButton(5, 6);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(f.allRan());
    EXPECT_EQ(made->m_strLabel, "Button0");
    // The given position is the top-left corner and the loaded image gives the size: 5 + 30 = 35
    // and 6 + 12 = 18.
    EXPECT_EQ(made->m_rect, (win::Rect{5, 6, 35, 18}));
    EXPECT_EQ(made->m_pImage[0], solid(30, 12, kNormal));
}

TEST(ButtonPreview, TheCheckerboardOf12By12CellsOfATenth)
{
    CButtonPreview preview;
    preview.resize(124, 104);
    // W' x H' = 120 x 100: cells of 12 x 10, the last columns and rows cut.
    const QImage image = preview.grab().toImage();
    for (int r = 0; r < 12; ++r) {
        for (int c = 0; c < 12; ++c) {
            const QPoint p(c * 12, r * 10);
            // Index 10 still starts inside the widget, at x = 120 or y = 100, and shows as a cut
            // cell 4 pixels wide or high. Index 11 would start at 132 or 110 and is skipped.
            if (p.x() >= 124 || p.y() >= 104)
                continue;
            EXPECT_EQ(image.pixelColor(p), qcolour(editor::checkerboardColour(c, r))) << c << ", " << r;
        }
    }
    // The last pixel belongs to the cut corner cell: 123 / 12 = 10 and 103 / 10 = 10.
    EXPECT_EQ(image.pixelColor(123, 103), qcolour(editor::checkerboardColour(10, 10)));
}

} // namespace
