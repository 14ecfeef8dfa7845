// Every object property dialog, opened through the model's entry with an
// object of its kind: each field changed, the object checked after OK and
// unchanged after Cancel.

#include "editor/DialogTestSupport.h"

#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/ParagraphRenderer.h"
#include "platform/services/Profile.h"

#include <QFontDialog>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// Three colours with no component in common, so a value stored in the wrong slot or with swapped
// channels shows up.
constexpr COLORREF kA = RGB(1, 2, 3);
constexpr COLORREF kB = RGB(40, 50, 60);
constexpr COLORREF kC = RGB(200, 100, 0);

// The frame every dialog shares.
void changeFrame(QDialog& d, int labelId)
{
    // The id is a parameter because the label box has one of three ids, depending on the dialog.
    setText(d, labelId, "Renamed");
    setChecked(d, IDC_HIDE, true);
    setChecked(d, IDC_LOCK_POSITION, true);
}

// Checks what changeFrame() set. Hide normally reaches both hidden fields; the metafile case
// passes 0 because its initial state stays visible.
void expectFrame(const CGraphicObject& o, std::int32_t hiddenInitial = 1)
{
    EXPECT_EQ(o.m_strLabel, "Renamed");
    EXPECT_EQ(o.m_bHidden, 1);
    EXPECT_EQ(o.m_bHiddenInitial, hiddenInitial);
    EXPECT_EQ(o.m_bLockPos, 1);
}

// The three action buttons, each opening its dialog, with every value set
// there and taken back on its OK.
void changeActions(Fixture& f, QDialog& d)
{
    // Each inner dialog is queued before the click that opens it, since the click comes back only
    // after that dialog has closed.
    f.expect("162", [](QDialog& e) {
        choose(e, IDC_COMMAND_CHOICE, 5);
        setText(e, IDC_COMMAND, "<SrcDir>\\next.kvx");
        setText(e, IDC_PARAMS, "NEW_WINDOW");
        ok(e);
    });
    click(d, IDC_EXTERNAL_COMMANDS);
    f.expect("161", [](QDialog& e) {
        choose(e, IDC_OVER_ACTION, 1);
        setText(e, IDC_OVER_TARGET, "Somewhere");
        choose(e, IDC_ACTION1, 9);
        setText(e, IDC_TARGET1, "Other");
        // The two actions and their targets get different values, so mixing up the first and
        // second pair would be noticed.
        choose(e, IDC_ACTION2, 10);
        setText(e, IDC_TARGET2, "Third");
        ok(e);
    });
    click(d, IDC_INTERACTIONS);
    f.expect("160", [](QDialog& e) {
        setText(e, IDC_OVER_SOUND, "over.wav");
        setText(e, IDC_CLICK_SOUND, "CD:3");
        ok(e);
    });
    click(d, IDC_SOUND_ACTIONS);
}

// The counterpart of changeActions(): a value changed there has to be changed here as well.
void expectActions(const CGraphicObject& o)
{
    EXPECT_EQ(o.m_nCommand, 5);
    EXPECT_EQ(o.m_strCommand, "<SrcDir>\\next.kvx");
    EXPECT_EQ(o.m_strParams, "NEW_WINDOW");
    EXPECT_EQ(o.m_nOverAction, 1);
    EXPECT_EQ(o.m_strOverTarget, "Somewhere");
    EXPECT_EQ(o.m_nClickAction1, 9);
    EXPECT_EQ(o.m_strClickTarget1, "Other");
    EXPECT_EQ(o.m_nClickAction2, 10);
    EXPECT_EQ(o.m_strClickTarget2, "Third");
    EXPECT_EQ(o.m_strOverSound, "over.wav");
    EXPECT_EQ(o.m_strClickSound, "CD:3");
}

// One dialog's test data. prepare runs before the dialog opens and may add further objects to the
// page, change runs inside the open dialog but leaves it open, and expectChanged looks at the
// result after OK. The Cancel test uses the first two only.
struct DialogCase {
    const char* name;
    std::int32_t kind;
    std::function<void(CPage&, CGraphicObject&)> prepare;
    QString dialog;
    std::function<void(Fixture&, QDialog&)> change;
    std::function<void(const CGraphicObject&, CPage&)> expectChanged;
};

// Built on the first call and shared by the OK and Cancel tests. The functions in it capture
// nothing, so each run depends only on the fixture, page and object passed in.
const std::vector<DialogCase>& cases()
{
    static const std::vector<DialogCase> table = {
        {"Text Properties",
         KIND_TEXT,
         [](CPage&, CGraphicObject& o) {
             o.m_strText = "Hi";
             // Starts switched on so that clearing the box in the dialog is a real change.
             o.m_bActions = 1;
         },
         "140",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL);
             // The single "\n" typed here is stored as "\r\n", as the check below expects.
             setText(d, IDC_TEXT, "Hello\nwide world");
             click(d, IDC_ALIGN_RIGHT);
             setColour(d, IDC_COLOUR_NORMAL, kA);
             setColour(d, IDC_COLOUR_OVER, kB);
             setColour(d, IDC_COLOUR_CLICK, kC);
             f.expect("FontDialog", [](QDialog& e) {
                 auto& fonts = static_cast<QFontDialog&>(e);
                 // Starts from the font the dialog offers and changes only its size, so the other
                 // properties stay as they were.
                 QFont chosen = fonts.currentFont();
                 chosen.setPointSize(30);
                 fonts.setCurrentFont(chosen);
                 fonts.accept();
             });
             click(d, IDC_FONT);
             changeActions(f, d);
             // Comes after the action dialogs on purpose: switching actions off must keep the
             // commands, targets and sounds just entered.
             setChecked(d, IDC_ENABLE_ACTIONS, false);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_strText, "Hello\r\nwide world");
             // Right alignment is stored as 2; the paragraph case below gets 1 for centred.
             EXPECT_EQ(o.m_nStyle, 2);
             EXPECT_EQ(o.m_crColour[0], kA);
             EXPECT_EQ(o.m_crColour[1], kB);
             EXPECT_EQ(o.m_crColour[2], kC);
             // 30 points at 96 dots per inch are 30 * 96 / 72 = 40 pixels. The minus sign is the
             // LOGFONT way of giving the character height instead of the cell height.
             EXPECT_EQ(o.m_logFont.lfHeight, -40);
             EXPECT_EQ(o.m_bActions, 0);
             expectActions(o);
             // The chosen font also goes to the profile, so it is checked there as well as in the
             // object.
             EXPECT_EQ(app::Profile::getInt("Font", "Height", 0), -40);
             // Two lines of the 40-pixel font, the wider one's width.
             EXPECT_GT(o.m_rect.height(), 80);
             EXPECT_LT(o.m_rect.height(), 100);
             EXPECT_GT(o.m_rect.width(), 150);
         }},
        {"Paragraph Text",
         KIND_PARAGRAPH,
         [](CPage&, CGraphicObject& o) { o.m_nStyle = 0; },
         "217",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL);
             setText(d, IDC_TEXT, "Some words\nof a paragraph");
             click(d, IDC_ALIGN_CENTER);
             setColour(d, IDC_COLOUR_NORMAL, kB);
             choose(d, IDC_SCROLL_LOOK, 1);
             f.expect("FontDialog", [](QDialog& e) {
                 auto& fonts = static_cast<QFontDialog&>(e);
                 QFont chosen = fonts.currentFont();
                 chosen.setPointSize(12);
                 fonts.setCurrentFont(chosen);
                 fonts.accept();
             });
             click(d, IDC_FONT);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_strText, "Some words\r\nof a paragraph");
             EXPECT_EQ(o.m_nStyle, 1);
             EXPECT_EQ(o.m_nVariant, 1);
             EXPECT_EQ(o.m_crColour[0], kB);
             // 12 points give 12 * 96 / 72 = 16 pixels, negative for the same reason as in the
             // text case.
             EXPECT_EQ(o.m_logFont.lfHeight, -16);
             EXPECT_EQ(app::Profile::getInt("Font", "Height", 0), -16);
             EXPECT_NE(o.m_pParagraph, nullptr) << "laid out again";
         }},
        {"Primitive Object",
         KIND_CIRCLE,
         [](CPage&, CGraphicObject& o) { o.m_bActions = 0; },
         "146",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL);
             setColour(d, IDC_COLOUR_FILL, kA);
             setColour(d, IDC_COLOUR_BORDER, kB);
             choose(d, IDC_BORDER_STYLE, 2);
             // This object starts with actions off, so the box is ticked before the action buttons
             // are used.
             setChecked(d, IDC_ENABLE_ACTIONS, true);
             changeActions(f, d);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_crColour[0], kA);
             EXPECT_EQ(o.m_crColour[1], kB);
             EXPECT_EQ(o.m_nStyle, 2);
             EXPECT_EQ(o.m_bActions, 1);
             expectActions(o);
         }},
        {"HotSpot",
         KIND_HOTSPOT,
         [](CPage&, CGraphicObject& o) { o.m_bActions = 1; },
         "154",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL_HOTSPOT_LINE);
             changeActions(f, d);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             expectActions(o);
             // The case has no box for switching actions, so the value set in prepare must come
             // through OK unchanged.
             EXPECT_EQ(o.m_bActions, 1);
         }},
        {"Text Button",
         KIND_TEXTBUTTON,
         [](CPage&, CGraphicObject& o) { o.m_strText = "Next >"; },
         "163",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL);
             setText(d, IDC_BUTTON_TEXT, "Onwards");
             setColour(d, IDC_COLOUR_FILL, kC);
             setColour(d, IDC_COLOUR_TEXT, kA);
             // The look is stored in m_nVariant, where the menu item look is 1.
             click(d, IDC_LOOK_MENU_ITEM);
             changeActions(f, d);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_strText, "Onwards");
             EXPECT_EQ(o.m_crColour[0], kC);
             EXPECT_EQ(o.m_crColour[1], kA);
             EXPECT_EQ(o.m_nVariant, 1);
             expectActions(o);
         }},
        {"Line",
         KIND_LINE,
         [](CPage&, CGraphicObject& o) { o.m_nVariant = 1; },
         "155",
         [](Fixture&, QDialog& d) {
             changeFrame(d, IDC_LABEL_HOTSPOT_LINE);
             setColour(d, IDC_LINE_COLOUR, kB);
             EXPECT_EQ(text(d, IDC_X1), "14");
             EXPECT_EQ(text(d, IDC_Y1), "24");
             EXPECT_EQ(text(d, IDC_X2), "106");
             EXPECT_EQ(text(d, IDC_Y2), "66");
             // 4294967290 is 2^32 - 6, which wraps to -6 in 32 bits, so a negative coordinate can
             // be entered in its unsigned form.
             setText(d, IDC_X1, "4294967290");
             setText(d, IDC_Y1, "5");
             setText(d, IDC_X2, "200");
             setText(d, IDC_Y2, "90");
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_crColour[0], kB);
             // The rectangle lies 4 outside the end points on each side: -6 - 4 = -10 and 5 - 4 =
             // 1, then 200 + 4 = 204 and 90 + 4 = 94.
             EXPECT_EQ(o.m_rect, (win::Rect{-10, 1, 204, 94}));
             EXPECT_EQ(o.m_nVariant, 1) << "the direction stays";
         }},
        {"Metafile",
         KIND_METAFILE,
         [](CPage&, CGraphicObject&) {},
         "213",
         [](Fixture&, QDialog& d) {
             changeFrame(d, IDC_LABEL_METAFILE_GROUP);
             click(d, IDC_FLIP_BOTH);
         },
         [](const CGraphicObject& o, CPage&) {
             // Hidden in the editor only: shown again at page entry.
             expectFrame(o, 0);
             // Flipping both ways is stored as 3.
             EXPECT_EQ(o.m_nVariant, 3);
         }},
        {"Clone graphic",
         KIND_BITMAP,
         [](CPage&, CGraphicObject& o) {
             // The flag is what makes this bitmap open the clone dialog; m_strText then holds the
             // label of the object it copies.
             o.m_bClone = 1;
             o.m_strText = "Source";
             o.m_bActions = 1;
         },
         "142",
         [](Fixture& f, QDialog& d) {
             changeFrame(d, IDC_LABEL);
             EXPECT_EQ(text(d, IDC_CLONE_SOURCE), "Source");
             // Typed to show that the box is for display: OK must store "Source" again and not
             // this text.
             setText(d, IDC_CLONE_SOURCE, "Typed over");
             changeActions(f, d);
             setChecked(d, IDC_ENABLE_ACTIONS, false);
         },
         [](const CGraphicObject& o, CPage&) {
             expectFrame(o);
             EXPECT_EQ(o.m_strText, "Source") << "the source label goes back as it was";
             EXPECT_EQ(o.m_bActions, 0);
             expectActions(o);
         }},
        {"Group",
         KIND_GROUP,
         [](CPage& page, CGraphicObject& o) {
             // Two levels: M2 is only in Inner's list, so it can be reached only by going through
             // the nested group. All the labels get real objects, which the change of Hide needs
             // to act on.
             o.m_members = {"M1", "Inner"};
             addObject(page, KIND_TEXT, "M1");
             CGraphicObject& inner = addObject(page, KIND_GROUP, "Inner");
             inner.m_members = {"M2"};
             addObject(page, KIND_TEXT, "M2");
         },
         "158",
         [](Fixture&, QDialog& d) { changeFrame(d, IDC_LABEL_METAFILE_GROUP); },
         [](const CGraphicObject& o, CPage& page) {
             expectFrame(o);
             // A changed Hide reaches every member, nested ones included.
             for (const char* label : {"M1", "Inner", "M2"}) {
                 // Names the member in a failure, as the three share the same two expectations.
                 SCOPED_TRACE(label);
                 EXPECT_EQ(page.FindObjectByLabel(label)->m_bHidden, 1);
                 EXPECT_EQ(page.FindObjectByLabel(label)->m_bHiddenInitial, 1);
             }
         }},
    };
    return table;
}

// Runs each case through OK. The opening label is checked first, which also proves that the right
// label box was picked for the kind; then the fields are changed, and the object is examined once
// the dialog has closed.
TEST(ObjectDialogs, EveryFieldReachesTheObjectOnOk)
{
    for (const DialogCase& row : cases()) {
        SCOPED_TRACE(row.name);
        Fixture f;
        CPage page;
        CGraphicObject& object = addObject(page, row.kind, "Object");
        // Has to come before the dialog opens, because the controls are filled from the object at
        // that point.
        row.prepare(page, object);
        f.expect(row.dialog, [&](QDialog& d) {
            EXPECT_EQ(text(d, row.kind == KIND_HOTSPOT || row.kind == KIND_LINE ? IDC_LABEL_HOTSPOT_LINE
                              : row.kind == KIND_METAFILE || row.kind == KIND_GROUP ? IDC_LABEL_METAFILE_GROUP
                                                                                    : IDC_LABEL),
                      "Object");
            row.change(f, d);
            ok(d);
        });
        object.EditProperties(nullptr, &page);
        EXPECT_TRUE(f.allRan());
        row.expectChanged(object, page);
        // "Renamed" is unique on every page built here, so the loop that insists on a free label
        // has nothing to report.
        EXPECT_TRUE(f.ui().messages.empty());
    }
}

// Makes the same changes as the OK test but cancels the outer dialog. The inner action dialogs
// still end with OK, so their values must reach only the outer dialog and not the object.
TEST(ObjectDialogs, CancelLeavesTheObjectAsItWas)
{
    for (const DialogCase& row : cases()) {
        SCOPED_TRACE(row.name);
        Fixture f;
        CPage page;
        CGraphicObject& object = addObject(page, row.kind, "Object");
        row.prepare(page, object);
        // Records of all objects on the page, taken after prepare, so for the group case the
        // members are compared too and not just the edited object.
        std::vector<QByteArray> before;
        for (const auto& o : page.m_pObjects)
            before.push_back(recordOf(*o));
        f.expect(row.dialog, [&](QDialog& d) {
            row.change(f, d);
            cancel(d);
        });
        object.EditProperties(nullptr, &page);
        EXPECT_TRUE(f.allRan());
        // Pairs objects with their records by position, which holds because these dialogs neither
        // add nor reorder objects.
        for (std::size_t i = 0; i < page.m_pObjects.size(); ++i)
            EXPECT_EQ(recordOf(*page.m_pObjects[i]), before[i]) << "object " << i;
    }
}

// Maps each kind to its dialog. A set clone flag wins over the kind: a text object opens 140, but
// 142 as a clone, and bitmaps and bitmap buttons likewise change from 148 and 138 to 142.
TEST(ObjectDialogs, TheDialogFollowsTheKindAndTheCloneFlagComesFirst)
{
    struct Row {
        std::int32_t kind;
        std::int32_t clone;
        const char* dialog;
    };
    const Row rows[] = {
        {KIND_TEXT, 0, "140"},      {KIND_RECTANGLE, 0, "146"},  {KIND_CIRCLE, 0, "146"},
        {KIND_POLYGON, 0, "146"},   {KIND_HOTSPOT, 0, "154"},    {KIND_LINE, 0, "155"},
        {KIND_GROUP, 0, "158"},     {KIND_TEXTBUTTON, 0, "163"}, {KIND_METAFILE, 0, "213"},
        {KIND_PARAGRAPH, 0, "217"}, {KIND_BITMAP, 1, "142"},     {KIND_BITMAPBUTTON, 1, "142"},
        {KIND_TEXT, 1, "142"},      {KIND_BITMAP, 0, "148"},     {KIND_BITMAPBUTTON, 0, "138"},
        {KIND_VIDEO, 0, "193"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.kind << " clone " << row.clone);
        Fixture f;
        CPage page;
        CGraphicObject& object = addObject(page, row.kind, "Object");
        object.m_bClone = row.clone;
        // Cancel ends the dialog without an edit; only which dialog opened matters here.
        f.expect(row.dialog, cancel);
        object.EditProperties(nullptr, &page);
        // Compares the whole list, so a second dialog opened after the right one would fail as
        // well.
        EXPECT_EQ(f.ui().modalRuns, std::vector<QString>{row.dialog});
    }
}

// Both objects are called "Same", which would normally bring the message and another pass. Without
// a dialog the user could never choose a free label, so the editing has to end before that check.
TEST(ObjectDialogs, CodesWithoutADialogEndAtOnceEvenWithATakenLabel)
{
    // Codes that no kind has never get a dialog.
    for (std::int32_t kind : {0, 8, 99}) {
        SCOPED_TRACE(kind);
        Fixture f;
        CPage page;
        addObject(page, KIND_TEXT, "Same");
        CGraphicObject& object = addObject(page, kind, "Same");
        const QByteArray before = recordOf(object);
        object.EditProperties(nullptr, &page);
        EXPECT_TRUE(f.ui().modalRuns.empty());
        EXPECT_TRUE(f.ui().messages.empty());
        EXPECT_EQ(recordOf(object), before);
        // Called directly, the bitmap button entry reports 0 for these codes.
        EXPECT_EQ(object.EditBitmapButtonProperties(&page), 0);
    }
}

} // namespace
