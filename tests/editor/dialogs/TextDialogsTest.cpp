// What the text, paragraph and action buttons of the property dialogs do
// beyond copying values.

#include "editor/DialogTestSupport.h"

#include "editor/resources/ControlIds.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// The controls follow the check box at opening and at each click, without waiting for OK. The
// normal colour is outside the group because it applies without actions as well.
TEST(TextProperties, EnableActionsSwitchesTheStatePickersAndTheActionButtons)
{
    Fixture f;
    CPage page;
    CGraphicObject& text = addObject(page, KIND_TEXT, "T");
    text.m_bActions = 0;
    const int switched[] = {IDC_COLOUR_OVER, IDC_COLOUR_CLICK, IDC_EXTERNAL_COMMANDS, IDC_INTERACTIONS,
                            IDC_SOUND_ACTIONS};
    f.expect("140", [&](QDialog& d) {
        for (int id : switched)
            EXPECT_FALSE(enabled(d, id)) << id;
        EXPECT_TRUE(enabled(d, IDC_COLOUR_NORMAL));
        click(d, IDC_ENABLE_ACTIONS);
        for (int id : switched)
            EXPECT_TRUE(enabled(d, id)) << id;
        click(d, IDC_ENABLE_ACTIONS);
        EXPECT_FALSE(enabled(d, IDC_SOUND_ACTIONS));
        cancel(d);
    });
    text.EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
}

TEST(TextProperties, ShowsTheTextInTheObjectsFont)
{
    Fixture f;
    CPage page;
    CGraphicObject& text = addObject(page, KIND_TEXT, "T");
    // A negative lfHeight gives the character height in pixels, so -30 must appear as a pixel size
    // of 30.
    text.m_logFont.lfHeight = -30;
    f.expect("140", [](QDialog& d) {
        EXPECT_EQ(dynamic_cast<QPlainTextEdit*>(control(d, IDC_TEXT))->font().pixelSize(), 30);
        cancel(d);
    });
    text.EditProperties(nullptr, &page);
}

TEST(TextProperties, OkReMeasuresTheTextWhenOnlyAColourChanged)
{
    Fixture f;
    CPage page;
    CGraphicObject& text = addObject(page, KIND_TEXT, "T");
    text.m_strText = "Hi";
    // The rectangle is 495 by 394, far too big for "Hi". OK has to shrink it to the measured text
    // and keep its top left corner at 5, 6, although no text or font was touched.
    text.m_rect = {5, 6, 500, 400};
    f.expect("140", [](QDialog& d) {
        setColour(d, IDC_COLOUR_NORMAL, RGB(9, 9, 9));
        ok(d);
    });
    text.EditProperties(nullptr, &page);
    EXPECT_EQ(text.m_rect.left, 5);
    EXPECT_EQ(text.m_rect.top, 6);
    EXPECT_LT(text.m_rect.width(), 60);
    EXPECT_LT(text.m_rect.height(), 40);
}

// Style 3 has a button that is never shown, so the dialog opens with no visible choice checked. OK
// must then hand back 3 and not fall to 0, while a real pick replaces it.
TEST(ParagraphText, TheHiddenFourthAlignmentIsKeptUntilAnotherIsPicked)
{
    struct Row {
        const char* name;
        int pick;
        std::int32_t stored;
    };
    const Row rows[] = {{"nothing picked", 0, 3}, {"the first button picked", IDC_ALIGN_LEFT, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fixture f;
        CPage page;
        CGraphicObject& paragraph = addObject(page, KIND_PARAGRAPH, "P");
        paragraph.m_nStyle = 3;
        f.expect("217", [&](QDialog& d) {
            for (int id : {IDC_ALIGN_LEFT, IDC_ALIGN_CENTER, IDC_ALIGN_RIGHT})
                EXPECT_FALSE(checked(d, id));
            EXPECT_FALSE(control(d, IDC_ALIGN_JUSTIFY)->isVisibleTo(&d));
            // A pick of 0 stands for no click at all.
            if (row.pick)
                click(d, row.pick);
            ok(d);
        });
        paragraph.EditProperties(nullptr, &page);
        EXPECT_EQ(paragraph.m_nStyle, row.stored);
    }
}

TEST(ActionButtons, ACancelledActionDialogLeavesTheValues)
{
    Fixture f;
    CPage page;
    CGraphicObject& spot = addObject(page, KIND_HOTSPOT, "H");
    spot.m_nCommand = 9;
    spot.m_strOverSound = "keep.wav";
    f.expect("154", [&](QDialog& d) {
        // The inner act is queued from inside the outer one, just before the click that opens its
        // dialog; the click returns only after the inner dialog has closed.
        f.expect("162", [](QDialog& e) {
            EXPECT_EQ(chosen(e, IDC_COMMAND_CHOICE), 9);
            choose(e, IDC_COMMAND_CHOICE, 3);
            cancel(e);
        });
        click(d, IDC_EXTERNAL_COMMANDS);
        f.expect("160", [](QDialog& e) {
            EXPECT_EQ(text(e, IDC_OVER_SOUND), "keep.wav");
            setText(e, IDC_OVER_SOUND, "other.wav");
            cancel(e);
        });
        click(d, IDC_SOUND_ACTIONS);
        // The outer dialog ends with OK, so anything the cancelled inner dialogs had let through
        // would be written to the object and caught below.
        ok(d);
    });
    spot.EditProperties(nullptr, &page);
    EXPECT_TRUE(f.allRan());
    EXPECT_EQ(spot.m_nCommand, 9);
    EXPECT_EQ(spot.m_strOverSound, "keep.wav");
}

// An action button first takes the values of its own dialog. When that fails it shows the message
// and opens nothing.
TEST(ActionButtons, AnActionButtonDoesNothingWhenTheDialogsValuesCannotBeRead)
{
    Fixture f;
    CPage page;
    CGraphicObject& spot = addObject(page, KIND_HOTSPOT, "H");
    f.expect("154", [&](QDialog& d) {
        // One character that the dialog cannot take into the label's value, which is enough to
        // make the whole exchange fail.
        setText(d, IDC_LABEL_HOTSPOT_LINE, QString::fromUtf8("\xe2\x9c\x93"));
        click(d, IDC_INTERACTIONS);
        EXPECT_EQ(f.ui().messages.size(), 1u);
        cancel(d);
    });
    spot.EditProperties(nullptr, &page);
    // Only the outer dialog was ever run.
    EXPECT_EQ(f.ui().modalRuns, std::vector<QString>{"154"}) << "no action dialog opened";
}

} // namespace
