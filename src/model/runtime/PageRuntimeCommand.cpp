// The command part of a release: the page carries out the shell commands and
// the exit itself and hands page jumps, projects run in the same window and
// minimizing back to the window it runs in.

#include "model/Page.h"

#include "model/ObjectKinds.h"
#include "model/ports/RunWindow.h"
#include "platform/services/ShellExecute.h"
#include "platform/services/UiServices.h"

namespace model {

namespace {

// One failure of app::shellExecute: a result of 32 or less and the message shown for it.
struct ShellError {
    int result;
    const char* text;
};

// Several texts end with a blank; they are shown as written.
constexpr ShellError kShellErrors[] = {
    {0, "The operating system is out of memory or resources."},
    {2, "The specified file was not found. "},
    {3, "The specified path was not found. "},
    {5, "The operating system denied access to the specified file. "},
    {8, "There was not enough memory to complete the operation. "},
    {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image). "},
    {26, "A sharing violation occurred."},
    {27, "The filename association is incomplete or invalid. "},
    {28, "The DDE transaction could not be completed because the request timed out. "},
    {29, "The DDE transaction failed. "},
    {30, "The DDE transaction could not be completed because other DDE transactions were being processed. "},
    {31, "There is no application associated with the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
};

// The out parameters of a release are optional, so a null pointer just drops the value.
void setParam(std::string* pstrParam, const std::string& value)
{
    if (pstrParam != nullptr)
        *pstrParam = value;
}

} // namespace

// Sorts the command by its code: some are handed back through pnCommand and pstrParam, the rest
// are carried out here. *pnCommand is written only for CMD_RUNPROJECT or a code above CMD_EXIT, so
// the caller must set it beforehand. *pstrParam is set on every path, to an empty string when
// nothing is handed over.
void CPage::RunReleaseCommand(const CGraphicObject& hit, RunWindow* pExitWnd, std::int32_t* pnCommand,
                              std::string* pstrParam)
{
    const std::int32_t code = hit.m_nCommand;
    if (code <= CMD_NONE) {
        setParam(pstrParam, std::string());
        return;
    }
    if (code == CMD_EXIT) {
        if (pExitWnd != nullptr)
            pExitWnd->closeWindow();
        else
            app::messageBox(std::string("Unable to exit"));
    } else if (code == CMD_RUNPROJECT) {
        if (pnCommand != nullptr)
            *pnCommand = CMD_RUNPROJECT;
        // In the same window m_strCommand goes back in pstrParam. With NEW_WINDOW the code falls
        // through to RunExternalCommand, which only shows a message, and pstrParam ends up empty
        // while pnCommand keeps CMD_RUNPROJECT.
        if (hit.m_strParams != "NEW_WINDOW") {
            setParam(pstrParam, hit.m_strCommand);
            return;
        }
    } else if (code > CMD_EXIT) {
        if (pnCommand != nullptr)
            *pnCommand = code;
        setParam(pstrParam, hit.m_strCommand);
        return;
    }
    // CMD_EXIT arrives here too, but RunExternalCommand has no verb for it and starts nothing.
    RunExternalCommand(hit.m_strCommand, hit.m_strParams, code);
    setParam(pstrParam, std::string());
}

void CPage::RunExternalCommand(const std::string& strCommand, const std::string& strParams, std::int32_t nCommand)
{
    if (nCommand == CMD_NONE)
        return;
    if (nCommand == CMD_RUNPROJECT) {
        // Starting a project in a second window is only announced.
        app::messageBox("During runtime this will execute " + strCommand + "\nin a new window...", app::MB_OK);
        return;
    }
    const char* verb = nullptr;
    if (nCommand == CMD_RUNPROGRAM || nCommand == CMD_BROWSEWEB || nCommand == CMD_SENDEMAIL)
        verb = "open";
    else if (nCommand == CMD_EXPLOREDISK)
        verb = "explore";
    if (!verb)
        return;
    const int result = app::shellExecute(verb, ExpandPathTokens(strCommand), ExpandPathTokens(strParams));
    // ShellExecute reports success by a value above 32, so 33 returns quietly while 2 goes on to
    // the text for a missing file.
    if (result > 32)
        return;
    const std::string text = ShellErrorText(result);
    if (!text.empty())
        app::messageBox(text, app::MB_OK | app::MB_ICONSTOP);
}

const char* CPage::ShellErrorText(int result)
{
    // A result that is not in the table, such as 1, gives an empty text, and RunExternalCommand
    // then shows no message.
    for (const ShellError& e : kShellErrors) {
        if (e.result == result)
            return e.text;
    }
    return "";
}

} // namespace model
