/*
 * Drives a colour picker and its popup grid with simulated mouse and key events, then checks the
 * layout, the rendered pixels and the notifications that come out. The fixture holds the host
 * window, the picker and the list of recorded messages; open() sets a colour, clicks the picker
 * and hands back the popup that appears. A test then moves the highlight, renders or confirms, and
 * ends the popup through FinishSelection or an input that closes it. The popup is destroyed by a
 * deferred delete, so a loop that opens another must flush those deletes first. A UI recorder
 * answers in place of the colour dialog.
 */
#include "TestSupport.h"

#include "editor/controls/ColourPicker.h"
#include "editor/controls/ColourPickerPopup.h"
#include "platform/services/UiServices.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <variant>

using namespace editor;

namespace {

// The expected pixels use these fixed shades, so the drawing has to produce exactly them whatever
// theme the desktop has.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kLight = RGB(223, 223, 223);
constexpr COLORREF kDarkShadow = RGB(0, 0, 0);
// Has the same value as kShadow, so a pixel of this grey alone does not tell a swatch from an
// edge. The Automatic box's swatch is therefore checked together with its black outline.
constexpr COLORREF kAutomatic = RGB(128, 128, 128);

// Converts back to a COLORREF so that expected values can be written with RGB. The casts bring
// each int channel down to the byte the macro works on.
COLORREF pixel(const QImage& image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    return RGB(std::uint8_t(qRed(p)), std::uint8_t(qGreen(p)), std::uint8_t(qBlue(p)));
}

// A rectangle's right and bottom lie one past its last pixel. A cell from 2 to 20 gives 11, well
// inside, so pointing there cannot hit a neighbour.
QPoint centre(const win::Rect& r)
{
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// The defaulted equality lets a test compare whole vectors, which checks number, order and colour
// of the messages in one go.
struct Message {
    unsigned message;
    COLORREF colour;
    friend bool operator==(const Message&, const Message&) = default;
};

// Used by the test library to print a mismatch. The message appears as its offset from WM_USER and
// the colour as 0xBBGGRR, so red reads 0xff; std::dec is put back so that later numbers are not
// printed in hex.
std::ostream& operator<<(std::ostream& out, const Message& m)
{
    return out << "{" << (m.message - WM_USER) << ", 0x" << std::hex << m.colour << std::dec << "}";
}

// A picker on a shown window, with its messages recorded.
class PickerFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_host.setGeometry(100, 100, 200, 80);
        // The host is the parent and deletes the picker, so the fixture keeps a plain pointer.
        m_picker = new CColourPicker(&m_host);
        // The handler gets this name back as the numeric id 1054, which it checks on every
        // message.
        m_picker->setObjectName(QStringLiteral("1054"));
        m_picker->setGeometry(10, 10, 60, 14);
        // Must come after setGeometry, since it works from the size given there: the height of 14
        // becomes 20.
        m_picker->PreSubclassWindow();
        m_picker->SetMessageHandler([this](unsigned message, COLORREF colour, int id) {
            EXPECT_EQ(id, 1054);
            m_messages.push_back({message, colour});
        });
        m_host.show();
    }

    // The popup is opened by a click, not by a direct call, so the picker's own mouse handling is
    // tested too. The reference is valid only until the popup's deferred delete has run.
    CColourPickerPopup& open(COLORREF colour)
    {
        m_picker->SetColour(colour);
        QTest::mouseClick(m_picker, Qt::LeftButton);
        CColourPickerPopup* popup = m_picker->Popup();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }

    // Declared before the host window and so destroyed after it: the recorder is in place for as
    // long as the widgets live.
    kvtest::UiRecorderScope m_ui;
    QWidget m_host;
    CColourPicker* m_picker = nullptr;
    std::vector<Message> m_messages;
};

TEST_F(PickerFixture, SizesItselfToItsArrow)
{
    // Arrow side: the largest of 5 x 2 and the 16-pixel scroll sizes.
    EXPECT_EQ(m_picker->height(), 16 + 2 * 2);
    EXPECT_EQ(m_picker->width(), 60);
    // With a width of 60 the arrow spans x from 42 to 58, two pixels of edge remaining on its
    // right.
    EXPECT_EQ(m_picker->ArrowRect(), (win::Rect{60 - 2 - 16, 2, 60 - 2, 20 - 2}));
    CColourPicker narrow(&m_host);
    narrow.setGeometry(0, 0, 10, 40);
    narrow.PreSubclassWindow();
    // A picker that is too narrow is widened to twice the edge plus arrow, 2 * (2 + 16) = 36, and
    // the asked height of 40 is brought down to 20.
    EXPECT_EQ(narrow.size(), QSize(2 * (2 + 16), 20));
}

TEST_F(PickerFixture, DrawsItsColourAsASwatch)
{
    struct Row {
        const char* name;
        COLORREF colour;
        bool enabled;
        COLORREF swatch;
    };
    const Row rows[] = {
        {"a colour", RGB(10, 200, 30), true, RGB(10, 200, 30)},
        {"the default colour", CLR_DEFAULT, true, kFace},
        {"disabled", RGB(10, 200, 30), false, kFace},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_picker->SetColour(row.colour);
        m_picker->setEnabled(row.enabled);
        const QImage image = m_picker->Render();
        // Inside the sunken edge, left of the arrow.
        EXPECT_EQ(pixel(image, 4, 10), row.swatch);
        // A sunken edge is dark at the top left and bright at the bottom right. The picker is 60
        // by 20, so (59, 19) is its last pixel.
        EXPECT_EQ(pixel(image, 0, 0), kShadow);
        EXPECT_EQ(pixel(image, 59, 19), kHighlight);
    }
    m_picker->setEnabled(true);
    // The last row disabled the picker. That changes only the drawing; the colour itself must have
    // survived.
    EXPECT_EQ(m_picker->GetColour(), RGB(10, 200, 30));
}

TEST_F(PickerFixture, PopupLaysOutFortyCellsInEightColumnsBetweenTheBoxes)
{
    CColourPickerPopup& popup = open(RGB(255, 0, 0));
    const int margin = popup.Margin();
    const int box = popup.BoxSize();
    EXPECT_EQ(margin, 2);
    EXPECT_EQ(box, 18);
    EXPECT_EQ(popup.Rows(), 5);
    // Eight columns of 18 and a margin on each side: 144 + 4 = 148.
    EXPECT_EQ(popup.width(), 8 * box + 2 * margin);
    // Opens at the picker's bottom-left corner.
    EXPECT_EQ(popup.pos(), m_picker->mapToGlobal(QPoint(0, m_picker->height())));
    const win::Rect automatic = popup.CellRect(CColourPickerPopup::kDefaultBox);
    const win::Rect custom = popup.CellRect(CColourPickerPopup::kCustomBox);
    EXPECT_EQ(automatic.left, margin);
    EXPECT_EQ(automatic.top, margin);
    EXPECT_EQ(automatic.right, popup.width() - margin);
    for (int i = 0; i < CColourPickerPopup::kColourCount; ++i) {
        SCOPED_TRACE(i);
        const win::Rect r = popup.CellRect(i);
        // Cells run along the rows. Cell 13 is in column 5 of row 1, so its left edge is 5 * 18 +
        // 2 = 92, and it lies one box height below the first row.
        EXPECT_EQ(r.left, (i % 8) * box + margin);
        EXPECT_EQ(r.top, (i / 8) * box + margin + automatic.height() + margin);
        EXPECT_EQ(r.width(), box);
        EXPECT_EQ(r.height(), box);
        // CellAt has to undo CellRect, otherwise a click would select a different cell from the
        // one drawn under the mouse.
        EXPECT_EQ(popup.CellAt(centre(r)), i);
    }
    EXPECT_EQ(custom.top, popup.CellRect(39).bottom + margin);
    EXPECT_EQ(popup.height(), custom.bottom + margin);
    EXPECT_EQ(popup.CellAt(centre(automatic)), CColourPickerPopup::kDefaultBox);
    EXPECT_EQ(popup.CellAt(centre(custom)), CColourPickerPopup::kCustomBox);
    popup.FinishSelection(false);
}

TEST_F(PickerFixture, PopupSwatchesAsAPixelMap)
{
    // Red is cell 16: it opens chosen (sunken, on the highlight colour).
    CColourPickerPopup& popup = open(RGB(255, 0, 0));
    EXPECT_EQ(popup.ChosenCell(), 16);
    // Cell 13 is highlighted while 16 stays chosen, so a single picture shows all three looks:
    // sunken, raised and flat.
    popup.MoveHighlight(13);
    const QImage image = popup.Render();
    for (int i = 0; i < CColourPickerPopup::kColourCount; ++i) {
        SCOPED_TRACE(i);
        const win::Rect r = popup.CellRect(i);
        const COLORREF colour = CColourPickerPopup::ColourEntry(i).colour;
        // The swatch: margin + 1 inside the cell, outlined in the shadow
        // colour, filled with the colour.
        EXPECT_EQ(pixel(image, r.left + 3, r.top + 3), kShadow);
        // A cell is 18 wide and its right edge is exclusive, so right - 4 is left + 14. The
        // outline thus covers 3 to 14 and the colour inside it 4 to 13.
        EXPECT_EQ(pixel(image, r.right - 4, r.bottom - 4), kShadow);
        EXPECT_EQ(pixel(image, r.left + 4, r.top + 4), colour);
        EXPECT_EQ(pixel(image, r.right - 5, r.bottom - 5), colour);
        if (i == 16) {
            // Only the chosen cell also changes its background. The highlighted one gets an edge
            // but keeps the plain face.
            EXPECT_EQ(pixel(image, r.left, r.top), kShadow) << "sunken";
            EXPECT_EQ(pixel(image, r.right - 1, r.bottom - 1), kHighlight);
            EXPECT_EQ(pixel(image, r.left + 2, r.top + 2), kHighlight) << "chosen background";
        } else if (i == 13) {
            EXPECT_EQ(pixel(image, r.left, r.top), kLight) << "raised";
            EXPECT_EQ(pixel(image, r.right - 1, r.bottom - 1), kDarkShadow);
            EXPECT_EQ(pixel(image, r.left + 2, r.top + 2), kFace);
        } else {
            EXPECT_EQ(pixel(image, r.left, r.top), kFace);
            EXPECT_EQ(pixel(image, r.left + 2, r.top + 2), kFace);
        }
    }
    // A raised edge around the whole popup.
    EXPECT_EQ(pixel(image, 0, 0), kLight);
    EXPECT_EQ(pixel(image, image.width() - 1, image.height() - 1), kDarkShadow);
    // The separator above "More Colours...".
    const win::Rect custom = popup.CellRect(CColourPickerPopup::kCustomBox);
    // The separator takes the top two pixel rows of the custom box's own rectangle, dark over
    // bright, so the box's face has to be sampled further down.
    EXPECT_EQ(pixel(image, custom.left + 4, custom.top), kShadow);
    EXPECT_EQ(pixel(image, custom.left + 4, custom.top + 1), kHighlight);
    EXPECT_EQ(pixel(image, custom.left + 2, custom.top + 4), kFace) << "neither chosen nor current";
    popup.FinishSelection(false);
}

TEST_F(PickerFixture, TheAutomaticAndCustomBoxesShowWhichIsChosen)
{
    struct Row {
        const char* name;
        COLORREF colour;
        int chosen;
    };
    // RGB(1, 2, 3) is in neither the grid nor the Automatic box, which makes it the test colour
    // wherever no grid cell may be chosen.
    const Row rows[] = {
        {"the default colour chooses Automatic", kAutomatic, CColourPickerPopup::kDefaultBox},
        {"a colour of the grid", RGB(0, 0, 255), 13},
        {"any other colour chooses More Colours", RGB(1, 2, 3), CColourPickerPopup::kCustomBox},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CColourPickerPopup& popup = open(row.colour);
        EXPECT_EQ(popup.ChosenCell(), row.chosen);
        if (row.chosen == CColourPickerPopup::kDefaultBox) {
            const QImage image = popup.Render();
            const win::Rect r = popup.CellRect(CColourPickerPopup::kDefaultBox);
            EXPECT_EQ(pixel(image, r.left, r.top), kShadow) << "sunken";
            EXPECT_EQ(pixel(image, r.left + 2, r.top + 2), kLight) << "chosen face";
            EXPECT_EQ(pixel(image, r.left + 3, r.top + 3), RGB(0, 0, 0)) << "swatch outline";
            EXPECT_EQ(pixel(image, r.left + 4, r.top + 4), kAutomatic) << "swatch";
        }
        popup.FinishSelection(false);
        // Destroys the finished popup now. The test runs no event loop that would do it, and the
        // next open() needs a new popup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PickerFixture, KeysMoveTheHighlightByTheTable)
{
    using P = CColourPickerPopup;
    struct Row {
        int from;
        int key;
        int to;
    };
    // The order is a ring: Automatic, cells 0 to 39, More Colours, and round again. Left and Right
    // go one place, so 7 leads to 8 in the next row; Up and Down go eight. Down from 35 would be
    // 43, past 39, and lands on More Colours. With nothing highlighted, Down starts at More
    // Colours and Up at Automatic.
    const Row rows[] = {
        {35, Qt::Key_Down, P::kCustomBox},  {P::kCustomBox, Qt::Key_Down, P::kDefaultBox},
        {P::kDefaultBox, Qt::Key_Down, 0},  {3, Qt::Key_Down, 11},
        {7, Qt::Key_Right, 8},              {39, Qt::Key_Right, P::kCustomBox},
        {P::kCustomBox, Qt::Key_Right, P::kDefaultBox}, {P::kDefaultBox, Qt::Key_Right, 0},
        {0, Qt::Key_Left, P::kDefaultBox},  {8, Qt::Key_Left, 7},
        {P::kDefaultBox, Qt::Key_Left, P::kCustomBox}, {P::kCustomBox, Qt::Key_Left, 39},
        {12, Qt::Key_Up, 4},                {3, Qt::Key_Up, P::kDefaultBox},
        {P::kDefaultBox, Qt::Key_Up, P::kCustomBox},   {P::kCustomBox, Qt::Key_Up, 39},
        {P::kNoCell, Qt::Key_Down, P::kCustomBox},     {P::kNoCell, Qt::Key_Up, P::kDefaultBox},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " key " << row.key);
        // A fresh popup has no highlighted cell.
        CColourPickerPopup& popup = open(RGB(1, 2, 3));
        // The chosen cell and the highlighted one are separate: this colour chooses More Colours,
        // yet nothing is highlighted.
        ASSERT_EQ(popup.CurrentCell(), P::kNoCell);
        if (row.from != P::kNoCell)
            popup.MoveHighlight(row.from);
        QTest::keyClick(&popup, Qt::Key(row.key));
        EXPECT_EQ(popup.CurrentCell(), row.to);
        popup.FinishSelection(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// One step of a user's work in the popup.
struct MoveTo {
    // A grid index or one of the box constants. It is turned into a point only when the step runs,
    // since it needs the open popup's layout.
    int cell;
};
struct Key {
    Qt::Key key;
};
struct ReleaseOn {
    int cell;
};
struct ReleaseOutside {};
using Step = std::variant<MoveTo, Key, ReleaseOn, ReleaseOutside>;

TEST_F(PickerFixture, MouseAndKeysEndWithTheNotificationsInOrder)
{
    using P = CColourPickerPopup;
    // In no cell of the grid, so confirming a cell is sure to count as a change.
    constexpr COLORREF kOdd = RGB(1, 2, 3);
    constexpr COLORREF kRed = RGB(255, 0, 0);
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    constexpr COLORREF kBlack = RGB(0, 0, 0);
    constexpr COLORREF kDarkRed = RGB(139, 0, 0);
    constexpr COLORREF kPicked = RGB(10, 20, 30);
    constexpr unsigned DROP = WM_COLOUR_DROPDOWN, CHANGE = WM_COLOUR_SELCHANGE, CLOSE = WM_COLOUR_CLOSEUP,
                       OK = WM_COLOUR_SELENDOK, CANCEL = WM_COLOUR_SELENDCANCEL;
    struct Row {
        const char* name;
        COLORREF initial;
        std::vector<Step> steps;
        // The answer queued for the colour dialog; an empty one means the dialog was cancelled.
        std::optional<COLORREF> colourDialog;
        COLORREF result;
        std::vector<Message> messages;
    };
    // Each move of the highlight sends CHANGE at once, as a preview. The end sends CLOSE, then OK
    // or CANCEL, all with the final colour, and one more CHANGE only if a confirmed colour differs
    // from the initial one. From kOdd, moving to cell 13 and releasing gives DROP, CHANGE, CLOSE,
    // OK, CHANGE. In the row of keys the first Right reaches More Colours, which previews the
    // initial black; then come Automatic, cell 0 and, by Down, cell 8.
    const Row rows[] = {
        {"release inside on a cell confirms it",
         kOdd,
         {MoveTo{13}, ReleaseOn{13}},
         std::nullopt,
         kBlue,
         {{DROP, kOdd}, {CHANGE, kBlue}, {CLOSE, kBlue}, {OK, kBlue}, {CHANGE, kBlue}}},
        {"confirming the colour it had sends no change",
         kRed,
         {MoveTo{16}, Key{Qt::Key_Return}},
         std::nullopt,
         kRed,
         {{DROP, kRed}, {CHANGE, kRed}, {CLOSE, kRed}, {OK, kRed}}},
        {"escape keeps a colour of none of the cells",
         kOdd,
         {Key{Qt::Key_Escape}},
         std::nullopt,
         kOdd,
         {{DROP, kOdd}, {CLOSE, kOdd}, {CANCEL, kOdd}}},
        {"release outside cancels",
         kRed,
         {MoveTo{0}, ReleaseOutside{}},
         std::nullopt,
         kRed,
         {{DROP, kRed}, {CHANGE, kBlack}, {CLOSE, kRed}, {CANCEL, kRed}}},
        {"keys walk the boxes and the grid, space confirms",
         kBlack,
         {Key{Qt::Key_Right}, Key{Qt::Key_Right}, Key{Qt::Key_Right}, Key{Qt::Key_Down}, Key{Qt::Key_Space}},
         std::nullopt,
         kDarkRed,
         {{DROP, kBlack},
          {CHANGE, kBlack},
          {CHANGE, kAutomatic},
          {CHANGE, kBlack},
          {CHANGE, kDarkRed},
          {CLOSE, kDarkRed},
          {OK, kDarkRed},
          {CHANGE, kDarkRed}}},
        {"Automatic gives the default colour",
         kRed,
         {MoveTo{P::kDefaultBox}, ReleaseOn{P::kDefaultBox}},
         std::nullopt,
         kAutomatic,
         {{DROP, kRed}, {CHANGE, kAutomatic}, {CLOSE, kAutomatic}, {OK, kAutomatic}, {CHANGE, kAutomatic}}},
        {"More Colours takes the colour dialog's choice",
         kRed,
         {MoveTo{P::kCustomBox}, ReleaseOn{P::kCustomBox}},
         kPicked,
         kPicked,
         {{DROP, kRed}, {CHANGE, kRed}, {CLOSE, kPicked}, {OK, kPicked}, {CHANGE, kPicked}}},
        {"a cancelled colour dialog still ends with the initial colour",
         kRed,
         {MoveTo{P::kCustomBox}, Key{Qt::Key_Enter}},
         std::nullopt,
         kRed,
         {{DROP, kRed}, {CHANGE, kRed}, {CLOSE, kRed}, {OK, kRed}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // All rows share one fixture, so messages and dialog requests left from the row before
        // would spoil the comparison.
        m_messages.clear();
        m_ui.ui().colourRequests.clear();
        m_ui.ui().colours = {row.colourDialog};
        CColourPickerPopup& popup = open(row.initial);
        EXPECT_TRUE(m_picker->IsActive());
        // The mouse starts on the edge, over no cell.
        QTest::mouseMove(&popup, QPoint(1, 1));
        for (const Step& step : row.steps) {
            if (const auto* move = std::get_if<MoveTo>(&step)) {
                QTest::mouseMove(&popup, centre(popup.CellRect(move->cell)));
            } else if (const auto* key = std::get_if<Key>(&step)) {
                QTest::keyClick(&popup, key->key);
            } else if (const auto* release = std::get_if<ReleaseOn>(&step)) {
                // A release with no press before it is enough, as when the button is let go over a
                // popup that is already open.
                QTest::mouseRelease(&popup, Qt::LeftButton, {}, centre(popup.CellRect(release->cell)));
            } else {
                // Thirty pixels past the right edge, in the popup's own coordinates, which are
                // valid outside it too.
                QTest::mouseRelease(&popup, Qt::LeftButton, {}, QPoint(popup.width() + 30, 5));
            }
        }
        // Has to run before the check below, as the popup is destroyed only when its deferred
        // delete is handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_picker->Popup(), nullptr) << "the popup is gone";
        EXPECT_FALSE(m_picker->IsActive());
        EXPECT_EQ(m_picker->GetColour(), row.result);
        EXPECT_EQ(m_messages, row.messages);
        const bool askedColourDialog = !m_ui.ui().colourRequests.empty();
        // The names are compared through string_view, because == on two char pointers would
        // compare addresses. Just these two rows confirm More Colours, so no other may ask for the
        // dialog.
        EXPECT_EQ(askedColourDialog, row.name == std::string_view("More Colours takes the colour dialog's choice")
                                         || row.name == std::string_view("a cancelled colour dialog still ends "
                                                                         "with the initial colour"));
        if (askedColourDialog) {
            // The dialog must open on the colour the picker had, not on a previewed one.
            EXPECT_EQ(m_ui.ui().colourRequests.front(), row.initial);
        }
    }
}

TEST_F(PickerFixture, ToolTipsNameTheColours)
{
    CColourPickerPopup& popup = open(RGB(1, 2, 3));
    // The trailing blank belongs to the expected text.
    EXPECT_EQ(popup.ToolTipAt(centre(popup.CellRect(35))), "Pale green ");
    EXPECT_EQ(popup.ToolTipAt(centre(popup.CellRect(0))), "Black");
    EXPECT_EQ(popup.ToolTipAt(centre(popup.CellRect(39))), "White");
    EXPECT_EQ(popup.ToolTipAt(centre(popup.CellRect(CColourPickerPopup::kDefaultBox))), "");
    popup.FinishSelection(false);
}

TEST_F(PickerFixture, NearTheScreenBottomThePopupOpensAbove)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Leaves too little room both ways. The picker's bottom is 30 pixels below the host's top, so
    // about 30 remain for a popup whose grid alone is 90 high. Its left edge is 10 into the host,
    // 140 from the screen's right, while the popup is 148 wide.
    m_host.move(screen.right() - 150, screen.bottom() - 60);
    // Lets the move take effect before the picker's place on the screen is asked for.
    QCoreApplication::processEvents();
    CColourPickerPopup& popup = open(RGB(1, 2, 3));
    const QPoint pickerTop = m_picker->mapToGlobal(QPoint(0, 0));
    // QRect::bottom() is the last row inside, so one is added to get the edge that touches the
    // picker.
    EXPECT_EQ(popup.geometry().bottom() + 1, pickerTop.y()) << "its bottom meets the picker's top";
    EXPECT_LE(popup.geometry().right(), screen.right()) << "moved left onto the screen";
    popup.FinishSelection(false);
}

} // namespace
