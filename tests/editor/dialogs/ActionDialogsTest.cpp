// The three action dialogs run on their own: the target lists, the command
// presets and field states, and the program-relative file choices.

#include "editor/DialogTestSupport.h"

#include "editor/dialogs/ExternalCommandDlg.h"
#include "editor/dialogs/InteractionDlg.h"
#include "editor/dialogs/SoundActionsDlg.h"
#include "editor/resources/ControlIds.h"
#include "platform/win/WinPath.h"

#include <QComboBox>

#include <gtest/gtest.h>

using namespace editor;
using namespace model;

namespace {

using namespace dialogtest;

// Lists a combo box's entries in the order shown, so comparing the result checks the sorting as
// well as the contents.
QStringList items(QDialog& d, int id)
{
    auto* combo = dynamic_cast<QComboBox*>(control(d, id));
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

class InteractionLists : public testing::Test {
protected:
    // The labels are added out of order and in mixed case, and Button10 comes before Button1, so
    // the tests can tell sorting and prefix matching from mere insertion order.
    void SetUp() override
    {
        addObject(page, KIND_TEXT, "title");
        addObject(page, KIND_VIDEO, "Movie2");
        addObject(page, KIND_BITMAP, "Button10");
        addObject(page, KIND_VIDEO, "movie1");
        addObject(page, KIND_BITMAP, "Button1");
    }

    // Runs the dialog with `act` and answers what it ended with.
    int run(CInteractionDlg& dlg, Act act)
    {
        // The page has to be set before DoModal, because the lists are filled from it when the
        // dialog opens.
        dlg.m_pPage = &page;
        // Registered first, since `act` runs inside DoModal and has to end the dialog with ok or
        // cancel.
        f.expect("161", std::move(act));
        return dlg.DoModal();
    }

    Fixture f;
    CPage page;
};

TEST_F(InteractionLists, VideoActionsListOnlyVideosAndShowListsEveryObject)
{
    CInteractionDlg dlg;
    // Action 1 works on videos, so the list opens with two of the five objects; choosing action 0
    // below fills it again with all five.
    dlg.m_nAction1 = 1;
    dlg.m_strTarget1 = "movie1";
    run(dlg, [](QDialog& d) {
        EXPECT_EQ(items(d, IDC_TARGET1), (QStringList{"movie1", "Movie2"}));
        EXPECT_EQ(text(d, IDC_TARGET1), "movie1");
        choose(d, IDC_ACTION1, 0);
        EXPECT_EQ(items(d, IDC_TARGET1), (QStringList{"Button1", "Button10", "movie1", "Movie2", "title"}));
        // Filling the list again must not lose the target already selected.
        EXPECT_EQ(text(d, IDC_TARGET1), "movie1");
        // The mouse-over list holds every label, sorted without case.
        EXPECT_EQ(items(d, IDC_OVER_TARGET), (QStringList{"Button1", "Button10", "movie1", "Movie2", "title"}));
        cancel(d);
    });
}

TEST_F(InteractionLists, StoredTargetsSelectTheFirstLabelTheyBegin)
{
    struct Row {
        const char* name;
        std::int32_t action;
        const char* stored;
        const char* shown;
    };
    // The match ignores case and takes the first label in sorted order that begins with the stored
    // text: "butt" finds Button1 before Button10. For a video action only videos are searched, so
    // "title" finds nothing.
    const Row rows[] = {
        {"a prefix of another label", 0, "Button1", "Button1"},
        {"a prefix of nothing exact", 0, "butt", "Button1"},
        {"a label no object has", 0, "Gone", ""},
        {"an object that is no video, for a video action", 2, "title", ""},
        {"an empty label", 0, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CInteractionDlg dlg;
        dlg.m_nAction2 = row.action;
        dlg.m_strTarget2 = row.stored;
        // No object has this label. The mouse-over target keeps such a text, while the click
        // targets above drop it.
        dlg.m_strOverTarget = "Nobody";
        EXPECT_EQ(run(dlg,
                      [&](QDialog& d) {
                          EXPECT_EQ(text(d, IDC_TARGET2), row.shown);
                          EXPECT_EQ(text(d, IDC_OVER_TARGET), "Nobody") << "kept even with no such object";
                          ok(d);
                      }),
                  app::IDOK);
        // OK stores what the field showed, not what was there before: "butt" comes back as
        // "Button1" and "Gone" as an empty text.
        EXPECT_EQ(dlg.m_strTarget2, row.shown);
        EXPECT_EQ(dlg.m_strOverTarget, "Nobody");
    }
}

TEST_F(InteractionLists, ATypedLabelIsStoredAsTyped)
{
    CInteractionDlg dlg;
    run(dlg, [](QDialog& d) {
        choose(d, IDC_ACTION1, 8);
        // No object is called "Later". Text typed by hand is kept, unlike a stored target without
        // a match, which is emptied on opening.
        setText(d, IDC_TARGET1, "Later");
        ok(d);
    });
    EXPECT_EQ(dlg.m_nAction1, 8);
    EXPECT_EQ(dlg.m_strTarget1, "Later");
}

TEST(InteractionDialog, WithoutAPageTheListsStayEmpty)
{
    Fixture f;
    CInteractionDlg dlg;
    dlg.m_strTarget1 = "x";
    f.expect("161", [](QDialog& d) {
        EXPECT_TRUE(items(d, IDC_TARGET1).isEmpty());
        EXPECT_TRUE(items(d, IDC_OVER_TARGET).isEmpty());
        // The action lists are fixed and do not come from the page, so they are filled even here.
        EXPECT_EQ(items(d, IDC_ACTION1).size(), 11);
        EXPECT_EQ(items(d, IDC_OVER_ACTION), (QStringList{"Show/Hide", "Show/Fade Out"}));
        cancel(d);
    });
    dlg.DoModal();
}

TEST(ExternalCommandDialog, ACommandPresetsItsTextsAndEnablesItsFields)
{
    struct Row {
        int command;
        const char* text;
        const char* params;
        bool commandOn;
        bool paramsOn;
    };
    // Commands 0, 7 and 11 leave both texts alone, 6 and 12 clear them, and the others put in a
    // beginning to type on from. Whether a field is enabled is separate: 11 keeps its text and can
    // still be edited.
    const Row rows[] = {
        {0, "keep", "this", false, false},
        {1, "<SrcDir>\\", "", true, true},
        {2, "<SrcDir>\\", "", true, true},
        {3, "http://", "", true, false},
        {4, "mailto:", "", true, false},
        {5, "<SrcDir>\\", "THIS_WINDOW", true, true},
        {6, "", "", false, false},
        {7, "keep", "this", false, false},
        {11, "keep", "this", true, false},
        {12, "", "", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        // A new fixture and dialog for each row, so every choice starts from "keep" and "this" and
        // not from the presets of the row before.
        Fixture f;
        CExternalCommandDlg dlg;
        dlg.m_nCommand = 0;
        dlg.m_strCommand = "keep";
        dlg.m_strParams = "this";
        f.expect("162", [&](QDialog& d) {
            choose(d, IDC_COMMAND_CHOICE, row.command);
            EXPECT_EQ(text(d, IDC_COMMAND), row.text);
            EXPECT_EQ(text(d, IDC_PARAMS), row.params);
            EXPECT_EQ(enabled(d, IDC_COMMAND), row.commandOn);
            EXPECT_EQ(enabled(d, IDC_PARAMS), row.paramsOn);
            // The browse button goes with the parameters, not with the command field: for 3 and 4
            // an address is typed and there is no file to choose.
            EXPECT_EQ(enabled(d, IDC_BROWSE_COMMAND), row.paramsOn);
            ok(d);
        });
        EXPECT_EQ(dlg.DoModal(), app::IDOK);
        EXPECT_EQ(dlg.m_nCommand, row.command);
        EXPECT_EQ(dlg.m_strCommand, row.text);
    }
}

TEST(ExternalCommandDialog, OpensWithTheFieldsItsCommandNeeds)
{
    Fixture f;
    CExternalCommandDlg dlg;
    // Nothing is chosen in this test, so the states must come from the stored command when the
    // dialog opens.
    dlg.m_nCommand = 11;
    f.expect("162", [](QDialog& d) {
        EXPECT_TRUE(enabled(d, IDC_COMMAND));
        EXPECT_FALSE(enabled(d, IDC_PARAMS));
        EXPECT_FALSE(enabled(d, IDC_BROWSE_COMMAND));
        cancel(d);
    });
    dlg.DoModal();
}

class ProgramFolder : public testing::Test {
protected:
    // The program folder is the part before the last backslash, \tools, and paths below it are
    // stored as <SrcDir>.
    void SetUp() override { win::setModulePath("\\tools\\korvantis"); }
    void TearDown() override { win::setModulePath(m_saved); }

    Fixture f;

private:
    // Initialised when the fixture is constructed, before SetUp changes the path, so TearDown can
    // put the earlier one back for other tests.
    std::string m_saved = win::modulePath();
};

TEST_F(ProgramFolder, BrowsingStoresFilesBelowTheProgramFolderRelativeToIt)
{
    struct Row {
        const char* name;
        int command;
        std::optional<QString> chosen;
        const char* stored;
        const char* filter;
    };
    // The folder is compared without case and must end at a separator. /Tools/Setup/Install.exe
    // lies below \tools and keeps its own case after <SrcDir>; /tools2/a.exe only begins alike and
    // stays a full path.
    const Row rows[] = {
        {"below the program folder", 1, QStringLiteral("/Tools/Setup/Install.exe"), "<SrcDir>\\Setup\\Install.exe",
         "Exe Files (*.EXE *.exe);;All files (*.*)"},
        {"a sibling folder with the same beginning", 1, QStringLiteral("/tools2/a.exe"), "\\tools2\\a.exe",
         "Exe Files (*.EXE *.exe);;All files (*.*)"},
        {"elsewhere", 2, QStringLiteral("/opt/b.exe"), "\\opt\\b.exe", "Exe Files (*.EXE *.exe);;All files (*.*)"},
        {"a project", 5, QStringLiteral("/tools/more/next.kvx"), "<SrcDir>\\more\\next.kvx",
         "DRW Files (*.kvx);;All files (*.*)"},
        {"cancelled: the field is emptied", 1, std::nullopt, "", "Exe Files (*.EXE *.exe);;All files (*.*)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture serves all rows and its requests add up, so they are cleared for the count
        // of 1 below.
        f.ui().fileRequests.clear();
        // The answer the file dialog will give; an empty optional stands for cancelling.
        f.ui().files = {row.chosen};
        CExternalCommandDlg dlg;
        dlg.m_nCommand = row.command;
        // A text to lose: it shows that cancelling empties the field and does not leave it as it
        // was.
        dlg.m_strCommand = "old";
        f.expect("162", [](QDialog& d) {
            click(d, IDC_BROWSE_COMMAND);
            ok(d);
        });
        dlg.DoModal();
        EXPECT_EQ(dlg.m_strCommand, row.stored);
        ASSERT_EQ(f.ui().fileRequests.size(), 1u);
        EXPECT_EQ(f.ui().fileRequests[0].title, "Open file");
        EXPECT_EQ(f.ui().fileRequests[0].filter, row.filter);
        EXPECT_TRUE(f.ui().fileRequests[0].open);
    }
}

TEST_F(ProgramFolder, SoundBrowsingReplacesOnlyItsOwnField)
{
    CSoundActionsDlg dlg;
    dlg.m_strOverSound = "CD:2";
    dlg.m_strClickSound = "click.wav";
    // The answers are used in order: the first browse gets the file and the second is cancelled.
    f.ui().files = {QStringLiteral("/tools/Sounds/Over.WAV"), std::nullopt};
    f.expect("160", [](QDialog& d) {
        click(d, IDC_BROWSE_OVER_SOUND);
        EXPECT_EQ(text(d, IDC_OVER_SOUND), "<SrcDir>\\Sounds\\Over.WAV");
        // Checked between the two clicks, while the other field still has its text to lose.
        EXPECT_EQ(text(d, IDC_CLICK_SOUND), "click.wav");
        click(d, IDC_BROWSE_CLICK_SOUND);
        EXPECT_EQ(text(d, IDC_CLICK_SOUND), "");
        ok(d);
    });
    dlg.DoModal();
    EXPECT_EQ(dlg.m_strOverSound, "<SrcDir>\\Sounds\\Over.WAV");
    EXPECT_EQ(dlg.m_strClickSound, "");
    ASSERT_EQ(f.ui().fileRequests.size(), 2u);
    EXPECT_EQ(f.ui().fileRequests[0].title, "Open Wave file");
    EXPECT_EQ(f.ui().fileRequests[0].defaultSuffix, "wav");
}

} // namespace
