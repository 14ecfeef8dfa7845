// The command part of a release: what the page carries out itself, what it
// hands back to the player window, and the exit.

#include "TestSupport.h"
#include "model/Page.h"
#include "platform/media/ShellExecute.h"

#include <QCloseEvent>
#include <QWidget>

namespace {

// Counts the close events it receives, which shows whether an exit command really closed the
// window. The fixture puts a single button on a page, and the tests release the mouse over it with
// different commands. What the page does itself shows up in the recorded messages and program
// starts; what it leaves to the caller comes back through the command and parameter arguments.
class ClosingWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        event->accept();
    }
};

class PageRuntimeCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto recording = std::make_unique<media::RecordingLauncher>();
        // The raw pointer has to be taken before the move. From then on the installed launcher is
        // owned elsewhere, and m_launcher is valid only until TearDown() puts the previous one
        // back.
        m_launcher = recording.get();
        m_previous = media::setLauncher(std::move(recording));
        auto object = std::make_unique<CGraphicObject>();
        object->m_nKind = KIND_HOTSPOT;
        // With actions on and a rectangle of 10 by 10, the button is what a release at (5, 5)
        // finds.
        object->m_bActions = 1;
        object->m_rect = {0, 0, 10, 10};
        m_button = object.get();
        m_page.m_pObjects.push_back(std::move(object));
    }
    void TearDown() override { media::setLauncher(std::move(m_previous)); }

    kvtest::UiRecorderScope m_ui;
    media::RecordingLauncher* m_launcher = nullptr;
    std::unique_ptr<media::Launcher> m_previous;
    CPage m_page;
    CGraphicObject* m_button = nullptr;
};

} // namespace

TEST_F(PageRuntimeCommandTest, HandsPageCommandsBackAndRunsTheRest)
{
    struct Row {
        const char* name;
        int command;
        const char* text;
        const char* params;
        int handedCommand;
        const char* handedParam;
        std::vector<QString> messages;
        std::size_t programs;
    };
    // A handed command of 0 means nothing is left for the caller. Only the exact text NEW_WINDOW
    // gives the message and an empty parameter; in lower case the project is handed back like any
    // other.
    const Row rows[] = {
        {"none", CMD_NONE, "ignored", "", 0, "", {}, 0},
        {"negative", -3, "ignored", "", 0, "", {}, 0},
        {"go to page", CMD_GOTOPAGE, "Intro", "", CMD_GOTOPAGE, "Intro", {}, 0},
        {"first page", CMD_FIRSTPAGE, "", "", CMD_FIRSTPAGE, "", {}, 0},
        {"minimize", CMD_MINIMIZE, "x", "", CMD_MINIMIZE, "x", {}, 0},
        {"project here", CMD_RUNPROJECT, "<SrcDir>\\b.kvx", "THIS_WINDOW", CMD_RUNPROJECT, "<SrcDir>\\b.kvx", {}, 0},
        {"project, lower case", CMD_RUNPROJECT, "b.kvx", "new_window", CMD_RUNPROJECT, "b.kvx", {}, 0},
        {"project, no parameters", CMD_RUNPROJECT, "b.kvx", "", CMD_RUNPROJECT, "b.kvx", {}, 0},
        {"project in a new window", CMD_RUNPROJECT, "b.kvx", "NEW_WINDOW", CMD_RUNPROJECT, "",
         {QStringLiteral("During runtime this will execute b.kvx\nin a new window...")}, 0},
        {"run program", CMD_RUNPROGRAM, "/bin/sh", "-x", 0, "", {}, 1},
        {"exit without window", CMD_EXIT, "", "", 0, "", {QStringLiteral("Unable to exit")}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both recorders keep adding up, so they are emptied to count for one row only.
        m_ui.ui().messages.clear();
        m_launcher->programs.clear();
        m_button->m_nCommand = row.command;
        m_button->m_strCommand = row.text;
        m_button->m_strParams = row.params;
        std::int32_t command = 0;
        // The preset text shows that a release on the button overwrites the parameter even when
        // there is nothing to hand back.
        std::string param = "stale";
        // There is no press before it: the release alone is enough to run the command.
        EXPECT_EQ(m_page.OnRunMouseUp(nullptr, {5, 5}, nullptr, &command, &param), m_button);
        EXPECT_EQ(command, row.handedCommand);
        EXPECT_EQ(param, row.handedParam);
        EXPECT_EQ(m_ui.ui().texts(), row.messages);
        EXPECT_EQ(m_launcher->programs.size(), row.programs);
    }
}

TEST_F(PageRuntimeCommandTest, ExitClosesTheWindowAndReleaseOverNothingHandsNothing)
{
    ClosingWindow window;
    m_button->m_nCommand = CMD_EXIT;
    std::int32_t command = 0;
    // The parameter pointer may be null when the caller does not want the text.
    m_page.OnRunMouseUp(&window, {5, 5}, &window, &command, nullptr);
    EXPECT_EQ(window.closes, 1);
    EXPECT_EQ(command, 0);
    EXPECT_TRUE(m_ui.ui().messages.empty());

    m_button->m_nCommand = CMD_NEXTPAGE;
    std::string param = "kept";
    // The point lies outside the button, whose command would otherwise have been handed back. Here
    // the parameter is left untouched, unlike in the rows above.
    EXPECT_EQ(m_page.OnRunMouseUp(&window, {50, 50}, &window, &command, &param), nullptr);
    EXPECT_EQ(command, 0);
    EXPECT_EQ(param, "kept");
}
