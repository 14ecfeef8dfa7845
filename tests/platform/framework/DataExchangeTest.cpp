/*
 * Checks how dialogs move values between their members and their controls, with parsing, range
 * checks and the messages for refused input. Two sample dialogs list their exchanges in
 * DoDataExchange; updateData(false) runs that list to fill the controls, updateData(true) to read
 * them back, and the first failure ends the reading. The later tests go through DoModal, where a
 * recorder takes the user's place: it notes messages and runs, and either acts on the dialog in a
 * callback or gives a prepared answer.
 */
#include "TestSupport.h"

#include "platform/framework/DataExchange.h"
#include "platform/framework/Dialog.h"
#include "platform/services/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using namespace app;

constexpr int kFirst = 100;
constexpr int kSecond = 101;
constexpr int kName = 102;
constexpr int kCheck = 103;
// The four radio buttons take 104 to 107, so the next free id is 108.
constexpr int kRadio = 104;
constexpr int kCombo = 108;
constexpr int kUnsigned = 109;
constexpr int kNotes = 110;

// The order of the radio buttons gives their index in the member: 0 is "One" and 3 is the hidden
// button, which the user cannot pick but a stored value can.
constexpr DialogControl kControls[] = {
    edit(kFirst, 7, 7, 50, 13),
    edit(kSecond, 7, 24, 50, 13),
    edit(kName, 7, 41, 100, 13),
    checkBox("Check", kCheck, 7, 58, 50, 10),
    radioButton("One", kRadio, 7, 72, 50, 10, CS_GROUP),
    radioButton("Two", kRadio + 1, 7, 84, 50, 10),
    radioButton("Three", kRadio + 2, 7, 96, 50, 10),
    radioButton("Hidden", kRadio + 3, 7, 108, 50, 10, CS_HIDDEN),
    dropList(kCombo, "Red\nGreen\nBlue", 60, 7, 60, 13, CS_GROUP),
    edit(kUnsigned, 60, 24, 60, 13),
    edit(kNotes, 60, 41, 100, 40, CS_MULTILINE),
    defPushButton("OK", IDOK, 130, 7, 50, 14),
    pushButton("Cancel", IDCANCEL, 130, 24, 50, 14),
};

// Members exchanged in the order the controls are listed.
class SampleDlg : public Dialog {
public:
    // The controls are made here and not when the dialog runs, so tests can call updateData and
    // reach items without DoModal.
    SampleDlg() : Dialog(900, QStringLiteral("Sample"), 190, 130) { createControls(kControls); }

    std::int32_t m_nFirst = 1;
    std::int32_t m_nSecond = 2;
    std::string m_strName = "name";
    std::int32_t m_bCheck = 0;
    std::int32_t m_nRadio = 0;
    std::int32_t m_nCombo = 0;
    std::uint32_t m_nUnsigned = 0;
    std::string m_strNotes;

protected:
    // The order matters: when a line fails on reading, the members above it already hold their new
    // values and those below keep the old ones.
    // AFailedValueShowsItsMessageAndLeavesTheLaterMembers relies on this sequence.
    void DoDataExchange(DataExchange& dx) override
    {
        DDX_Text(dx, kFirst, m_nFirst);
        DDX_Text(dx, kSecond, m_nSecond);
        DDX_Text(dx, kName, m_strName);
        DDX_Check(dx, kCheck, m_bCheck);
        DDX_Radio(dx, kRadio, m_nRadio);
        DDX_CBIndex(dx, kCombo, m_nCombo);
        DDX_Text(dx, kUnsigned, m_nUnsigned);
        DDX_Text(dx, kNotes, m_strNotes);
    }
};

// Single-line edits are QLineEdit and the multi-line one is QPlainTextEdit, so the first lookup
// decides which it is. The id must belong to one of the two.
QString textOf(Dialog& d, int id)
{
    if (auto* line = d.item<QLineEdit>(id))
        return line->text();
    return d.item<QPlainTextEdit>(id)->toPlainText();
}

void setText(Dialog& d, int id, const QString& text)
{
    if (auto* line = d.item<QLineEdit>(id))
        line->setText(text);
    else
        d.item<QPlainTextEdit>(id)->setPlainText(text);
}

TEST(DataExchange, ControlsCarryTheirIdsAndTheDialogItsTemplate)
{
    SampleDlg dlg;
    EXPECT_EQ(dlg.objectName(), "900");
    EXPECT_EQ(dlg.windowTitle(), "Sample");
    // The casts give the list a single element type, without which the loop's initializer list
    // would not compile.
    for (int id : {kFirst, kSecond, kName, kCheck, kRadio, kCombo, kUnsigned, kNotes, int(IDOK), int(IDCANCEL)})
        EXPECT_NE(dlg.getDlgItem(id), nullptr) << id;
    EXPECT_EQ(dlg.getDlgItem(999), nullptr);
    // Placed in dialog units.
    EXPECT_EQ(dlg.getDlgItem(kName)->geometry(), dlg.units().toPixels(7, 41, 100, 13));
    EXPECT_EQ(dlg.size(), QSize(dlg.units().toPixelsX(190), dlg.units().toPixelsY(130)));
}

TEST(DataExchange, LoadsMembersIntoControlsAndSavesThemBack)
{
    kvtest::UiRecorderScope scope;
    SampleDlg dlg;
    dlg.m_nFirst = -42;
    // Members hold one byte per character in the code page, where 0xE9 is an e with an acute
    // accent; the control shows the same letter as Unicode. In the other direction the euro sign
    // typed below comes back as the byte 0x80.
    dlg.m_strName = "caf\xe9";
    dlg.m_bCheck = 1;
    dlg.m_nRadio = 2;
    dlg.m_nCombo = 1;
    // This is above the int32 maximum, and would show as -6 if it passed through a signed value.
    dlg.m_nUnsigned = 4294967290u;
    // The member breaks lines with CR LF and the control with a lone LF, so both directions must
    // convert.
    dlg.m_strNotes = "one\r\ntwo";
    ASSERT_TRUE(dlg.updateData(false));
    EXPECT_EQ(textOf(dlg, kFirst), "-42");
    EXPECT_EQ(textOf(dlg, kName), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_TRUE(dlg.item<QCheckBox>(kCheck)->isChecked());
    EXPECT_TRUE(dlg.item<QRadioButton>(kRadio + 2)->isChecked());
    EXPECT_EQ(dlg.item<QComboBox>(kCombo)->currentIndex(), 1);
    EXPECT_EQ(textOf(dlg, kUnsigned), "4294967290");
    EXPECT_EQ(textOf(dlg, kNotes), "one\ntwo");

    // Blanks around a number and a leading plus are accepted.
    setText(dlg, kFirst, " +17 ");
    setText(dlg, kName, QString::fromUtf8("\xe2\x82\xac 5"));
    dlg.item<QCheckBox>(kCheck)->setChecked(false);
    dlg.item<QRadioButton>(kRadio)->setChecked(true);
    dlg.item<QComboBox>(kCombo)->setCurrentIndex(2);
    setText(dlg, kNotes, "one\ntwo\nthree");
    ASSERT_TRUE(dlg.updateData(true));
    EXPECT_EQ(dlg.m_nFirst, 17);
    EXPECT_EQ(dlg.m_strName, "\x80 5");
    EXPECT_EQ(dlg.m_bCheck, 0);
    EXPECT_EQ(dlg.m_nRadio, 0);
    EXPECT_EQ(dlg.m_nCombo, 2);
    EXPECT_EQ(dlg.m_nUnsigned, 4294967290u);
    EXPECT_EQ(dlg.m_strNotes, "one\r\ntwo\r\nthree");
    EXPECT_TRUE(scope.ui().messages.empty());
}

// Reading back untouched text must leave the member alone, or merely confirming a dialog would
// alter stored data.
TEST(DataExchange, UnchangedTextKeepsItsStoredBytes)
{
    SampleDlg dlg;
    // A lone line feed and a lone carriage return would not survive a
    // conversion through the edit's line breaks.
    dlg.m_strNotes = "a\nb\rc\r\n";
    dlg.updateData(false);
    ASSERT_TRUE(dlg.updateData(true));
    EXPECT_EQ(dlg.m_strNotes, "a\nb\rc\r\n");
}

TEST(DataExchange, RadioValuesOutsideTheVisibleButtonsSurvive)
{
    SampleDlg dlg;
    struct Row {
        const char* name;
        std::int32_t loaded;
        std::int32_t saved;
    };
    // Index 3 checks the hidden button and so reads back as 3. Index 7 matches none of the four
    // buttons, so nothing is checked and -1 comes back.
    const Row rows[] = {
        {"hidden fourth button", 3, 3},
        {"none checked", -1, -1},
        {"outside the group", 7, -1},
    };
    // One dialog serves all rows, so loading -1 after 3 must also uncheck the button left from the
    // row before.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        dlg.m_nRadio = row.loaded;
        dlg.updateData(false);
        ASSERT_TRUE(dlg.updateData(true));
        EXPECT_EQ(dlg.m_nRadio, row.saved);
    }
}

TEST(DataExchange, AFailedValueShowsItsMessageAndLeavesTheLaterMembers)
{
    struct Row {
        const char* name;
        int id;
        QString typed;
        QString message;
    };
    // 2147483648 and 4294967296 are each one past the largest value of their type. A "-6" must be
    // refused and not wrapped round to 4294967290.
    const Row rows[] = {
        {"letters for an integer", kSecond, QStringLiteral("12a"), integerParseMessage()},
        {"an empty integer", kSecond, QString(), integerParseMessage()},
        {"beyond int32", kSecond, QStringLiteral("2147483648"), integerParseMessage()},
        {"a sign for an unsigned", kUnsigned, QStringLiteral("-6"), unsignedParseMessage()},
        {"beyond uint32", kUnsigned, QStringLiteral("4294967296"), unsignedParseMessage()},
        {"a character outside the code page", kName, QString::fromUtf8("\xe2\x9c\x93"), codePageMessage()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope scope;
        SampleDlg dlg;
        // Loading first gives every field a readable value; an integer field left empty would fail
        // by itself and hide the failure the row is about.
        dlg.updateData(false);
        setText(dlg, kFirst, "5");
        setText(dlg, kName, "changed");
        dlg.item<QCheckBox>(kCheck)->setChecked(true);
        setText(dlg, kNotes, "changed");
        // Typed last, because the row for kName replaces the text set just above.
        setText(dlg, row.id, row.typed);
        EXPECT_FALSE(dlg.updateData(true));
        ASSERT_EQ(scope.ui().messages.size(), 1u);
        EXPECT_EQ(scope.ui().messages[0].text, row.message);
        // Members before the failed one are taken, those after it are not.
        EXPECT_EQ(dlg.m_nFirst, 5);
        // The check box is exchanged after kSecond and kName but before kUnsigned, so it is taken
        // only when the unsigned value is the one that fails.
        EXPECT_EQ(dlg.m_bCheck, row.id == kUnsigned ? 1 : 0);
        EXPECT_EQ(dlg.m_strNotes, "");
        if (row.id == kSecond) {
            EXPECT_EQ(dlg.m_strName, "name");
        }
    }
}

TEST(DataExchange, OkStaysOpenUntilTheValuesReadAndCancelCloses)
{
    kvtest::UiRecorderScope scope;
    SampleDlg dlg;
    dlg.m_nFirst = 8;
    int passes = 0;
    // The callback runs inside DoModal in place of the user. The cast holds because SampleDlg is
    // the only dialog run in this scope.
    scope.ui().onModal = [&](QDialog& d) {
        auto& sample = static_cast<SampleDlg&>(d);
        ++passes;
        // Members are in the controls when the run starts.
        EXPECT_EQ(textOf(sample, kFirst), "8");
        setText(sample, kSecond, "x");
        sample.item<QPushButton>(IDOK)->click();
        // -1 stands for a dialog that has not ended, as it is neither IDOK nor IDCANCEL.
        EXPECT_EQ(sample.result(), -1) << "a bad number keeps the dialog open";
        setText(sample, kSecond, "9");
        sample.item<QPushButton>(IDOK)->click();
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The refused OK was handled within the same run; it did not start another.
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(dlg.m_nSecond, 9);
    // Runs are noted by object name, which is the dialog's id as text.
    EXPECT_EQ(scope.ui().modalRuns, std::vector<QString>{"900"});

    scope.ui().onModal = [](QDialog& d) {
        setText(static_cast<SampleDlg&>(d), kSecond, "100");
        static_cast<SampleDlg&>(d).item<QPushButton>(IDCANCEL)->click();
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Cancel reads nothing back, so the typed 100 is dropped and the 9 from the first run stays.
    EXPECT_EQ(dlg.m_nSecond, 9);
}

// A real number with its range check, and a width with its own.
class RangeDlg : public Dialog {
public:
    RangeDlg() : Dialog(901, QStringLiteral("Ranges"), 120, 60) { createControls(kRangeControls); }

    double m_dOpacity = 0.5;
    std::uint32_t m_nWidth = 20;
    bool m_bEndInInit = false;

protected:
    static constexpr DialogControl kRangeControls[] = {
        edit(kFirst, 7, 7, 50, 13),
        edit(kSecond, 7, 24, 50, 13),
        defPushButton("OK", IDOK, 64, 7, 50, 14),
    };
    void DoDataExchange(DataExchange& dx) override
    {
        DDX_Text(dx, kFirst, m_dOpacity);
        // The check tests the member and not the control, so it must follow the DDX line that
        // fills it.
        DDV_MinMaxDouble(dx, kFirst, m_dOpacity, 0.0, 1.0);
        DDX_Text(dx, kSecond, m_nWidth);
        DDV_MinMaxUInt(dx, kSecond, m_nWidth, 0, 100);
    }
    // With the flag set, the dialog ends itself during initialisation, and DoModal has to return
    // that answer without starting a run.
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        if (m_bEndInInit)
            endDialog(IDCANCEL);
        return true;
    }
};

TEST(DataExchange, RealNumbersAndRanges)
{
    struct Row {
        const char* name;
        QString opacity;
        QString width;
        QString message;  // empty: taken
        double takenOpacity;
    };
    // The bounds belong to the range: 1, 0 and 100 are all taken. Text that is no number leaves
    // the opacity at its initial 0.5, whereas 1.01 reaches the member although its check refuses
    // it. In the last row the opacity passes and only the width fails.
    const Row rows[] = {
        {"a fraction", QStringLiteral("0.25"), QStringLiteral("100"), QString(), 0.25},
        {"blanks, a plus and an exponent", QStringLiteral(" +2.5e-1 "), QStringLiteral("0"), QString(), 0.25},
        {"a leading point", QStringLiteral(".5"), QStringLiteral("7"), QString(), 0.5},
        {"the upper bound", QStringLiteral("1"), QStringLiteral("7"), QString(), 1.0},
        {"above the range", QStringLiteral("1.01"), QStringLiteral("7"),
         QStringLiteral("Please enter a number between 0 and 1."), 1.01},
        {"below the range", QStringLiteral("-0.1"), QStringLiteral("7"),
         QStringLiteral("Please enter a number between 0 and 1."), -0.1},
        {"not a number", QStringLiteral("half"), QStringLiteral("7"), realParseMessage(), 0.5},
        {"a comma is no decimal point", QStringLiteral("0,5"), QStringLiteral("7"), realParseMessage(), 0.5},
        {"a width beyond its range", QStringLiteral("0.5"), QStringLiteral("101"),
         QStringLiteral("Please enter an integer between 0 and 100."), 0.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        kvtest::UiRecorderScope scope;
        RangeDlg dlg;
        dlg.updateData(false);
        EXPECT_EQ(textOf(dlg, kFirst), QStringLiteral("0.5"));
        setText(dlg, kFirst, row.opacity);
        setText(dlg, kSecond, row.width);
        // A row without a message is one that must be read successfully.
        EXPECT_EQ(dlg.updateData(true), row.message.isEmpty());
        const std::vector<QString> said = row.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{row.message};
        EXPECT_EQ(scope.ui().texts(), said);
        // A value out of range is taken before its check refuses it.
        EXPECT_DOUBLE_EQ(dlg.m_dOpacity, row.takenOpacity);
    }
}

TEST(DataExchange, ADialogThatEndsInItsInitialisationIsNotRun)
{
    kvtest::UiRecorderScope scope;
    RangeDlg dlg;
    dlg.m_bEndInInit = true;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(scope.ui().modalRuns.empty());
    // The next run is a normal one.
    dlg.m_bEndInInit = false;
    // Queues the answer for the next run, as no callback is set here to end the dialog.
    scope.ui().modalAnswers.push_back(IDOK);
    // The same object is run again, so the IDCANCEL from its first ending must not carry over.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(scope.ui().modalRuns, std::vector<QString>{"901"});
}

} // namespace
