/*
 * Lets the user pick one command for an object and type its text and parameters. Control tables
 * describe the layout, and DoDataExchange moves the three values between controls and members in
 * both directions. A new choice reads the controls, replaces the texts with a template suited to
 * the command, writes them back and then enables the fields that the command uses. Browsing
 * follows the same read, change and write sequence.
 */
#include "editor/dialogs/ExternalCommandDlg.h"

#include "editor/dialogs/PathLegend.h"
#include "editor/dialogs/ProgramFileChooser.h"
#include "editor/resources/BitmapIds.h"
#include "editor/resources/ControlIds.h"
#include "editor/resources/DialogIds.h"
#include "model/ObjectKinds.h"
#include "platform/framework/DataExchange.h"
#include "platform/services/UiServices.h"

using namespace model;

namespace editor {

namespace {

using namespace app;

// The position in this list is exchanged as m_nCommand and compared with the CMD_ constants, so
// the order of the entries has to agree with their values.
constexpr const char* kCommands =
    "None\nRun Program\nExplore disk\nBrowse web\nSend e-mail\nRun another project\nExit\nGo To First Page\n"
    "Go To Last Page\nGo To Next Page\nGo To Prev Page\nGo To Page (Label)\nMinimize";

constexpr DialogControl kControls[] = {
    groupBox("Trigger Action", 7, 7, 174, 92),
    ltext("On Mouse Click", 14, 22, 56, 8),
    dropList(IDC_COMMAND_CHOICE, kCommands, 72, 20, 102, 13),
    ltext("Command", 14, 40, 100, 8),
    edit(IDC_COMMAND, 14, 50, 140, 13),
    pushButton("...", IDC_BROWSE_COMMAND, 157, 50, 17, 13),
    ltext("More Parameters", 14, 70, 100, 8),
    edit(IDC_PARAMS, 14, 80, 160, 13),
};

constexpr DialogControl kButtons[] = {
    imageButton(IDC_ACTION_HELP, 7, 207, 16, 14),
    defPushButton("OK", IDOK, 77, 207, 50, 14),
    pushButton("Cancel", IDCANCEL, 131, 207, 50, 14),
};

constexpr const char* kProgramFilter = "Exe Files (*.EXE)|*.EXE|All files (*.*)|*.*||";
constexpr const char* kProjectFilter = "DRW Files (*.kvx)|*.kvx|All files (*.*)|*.*||";

} // namespace

CExternalCommandDlg::CExternalCommandDlg()
    : app::Dialog(IDD_EXTERNAL_COMMAND, QStringLiteral("External Commands and Page Actions"), 188, 228)
{
    createControls(kControls);
    createControls(PathLegendControls(7, 103, 174, IDB_EXTERNAL_COMMANDS));
    createControls(kButtons);
    onSelChange(IDC_COMMAND_CHOICE, [this] { OnCommandChanged(); });
    OnClicked(IDC_BROWSE_COMMAND, [this] { OnBrowse(); });
}

void CExternalCommandDlg::DoDataExchange(app::DataExchange& dx)
{
    DDX_CBIndex(dx, IDC_COMMAND_CHOICE, m_nCommand);
    DDX_Text(dx, IDC_COMMAND, m_strCommand);
    DDX_Text(dx, IDC_PARAMS, m_strParams);
}

bool CExternalCommandDlg::OnInitDialog()
{
    app::Dialog::OnInitDialog();
    setUpBitmapButton(IDC_ACTION_HELP, IDB_HELP, QStringLiteral("Help"));
    // The handler for a changed choice also resets the texts, so opening the dialog only sets the
    // enabled state and keeps the stored command and parameters.
    EnableFields(m_nCommand);
    return true;
}

void CExternalCommandDlg::EnableFields(std::int32_t nCommand)
{
    bool command = false;
    bool params = false;
    switch (nCommand) {
    case CMD_RUNPROGRAM:
    case CMD_EXPLOREDISK:
    case CMD_RUNPROJECT:
        command = params = true;
        break;
    case CMD_BROWSEWEB:
    case CMD_SENDEMAIL:
    case CMD_GOTOPAGE:
        command = true;
        break;
    case CMD_NONE:
    case CMD_EXIT:
    case CMD_FIRSTPAGE:
    case CMD_LASTPAGE:
    case CMD_NEXTPAGE:
    case CMD_PREVPAGE:
    case CMD_MINIMIZE:
        break;
    // An unknown value returns before the enableItem calls, so the controls keep their present
    // state.
    default:
        return;
    }
    enableItem(IDC_COMMAND, command);
    enableItem(IDC_PARAMS, params);
    // Browsing goes with the parameters, not with the command text: a web address, a mail address
    // or a page label is typed, so its button stays disabled although the command edit is enabled.
    enableItem(IDC_BROWSE_COMMAND, params);
}

void CExternalCommandDlg::OnCommandChanged()
{
    // The new choice is still only in the control; without this read the switch would act on the
    // previous command.
    updateData(true);
    switch (m_nCommand) {
    case CMD_RUNPROGRAM:
    case CMD_EXPLOREDISK:
        m_strCommand = "<SrcDir>\\";
        m_strParams.clear();
        break;
    case CMD_BROWSEWEB:
        m_strCommand = "http://";
        m_strParams.clear();
        break;
    case CMD_SENDEMAIL:
        m_strCommand = "mailto:";
        m_strParams.clear();
        break;
    case CMD_RUNPROJECT:
        m_strCommand = "<SrcDir>\\";
        m_strParams = "THIS_WINDOW";
        break;
    case CMD_EXIT:
    case CMD_MINIMIZE:
        m_strCommand.clear();
        m_strParams.clear();
        break;
    // The page commands and None keep the texts as they are, even where EnableFields then disables
    // the edits.
    default:
        break;
    }
    updateData(false);
    EnableFields(m_nCommand);
}

void CExternalCommandDlg::OnBrowse()
{
    // All fields are read first because updateData(false) below writes all of them back;
    // parameters typed since the last exchange would otherwise be lost.
    updateData(true);
    if (m_nCommand == CMD_RUNPROJECT)
        m_strCommand = ChooseProgramFile("Open file", kProjectFilter, "*.kvx");
    else
        m_strCommand = ChooseProgramFile("Open file", kProgramFilter, "*.exe");
    updateData(false);
}

} // namespace editor
