// The click commands a page carries out itself through the shell.

#include "model/Page.h"

#include "model/ObjectKinds.h"
#include "platform/app/UiServices.h"
#include "platform/media/ShellExecute.h"

namespace {

// Pairs one result code with the message shown for it. The codes are those ShellExecute returns on
// failure, so none is above 32.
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

} // namespace

// Matches the code exactly. A code without an entry, such as 1, gives an empty string and not
// null, because the caller builds a std::string from the answer and tests that for emptiness.
const char* CPage::ShellErrorText(int result)
{
    for (const ShellError& e : kShellErrors) {
        if (e.result == result)
            return e.text;
    }
    return "";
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
    // The verb doubles as the test for a command that starts something: any command not matched
    // below leaves it null, and the method ends without a call.
    const char* verb = nullptr;
    if (nCommand == CMD_RUNPROGRAM || nCommand == CMD_BROWSEWEB || nCommand == CMD_SENDEMAIL)
        verb = "open";
    else if (nCommand == CMD_EXPLOREDISK)
        verb = "explore";
    if (!verb)
        return;
    // Tokens are expanded only here, so the message for CMD_RUNPROJECT above shows the command as
    // it was entered.
    const int result = media::shellExecute(verb, ExpandPathTokens(strCommand), ExpandPathTokens(strParams));
    // Success is a value above 32. The value 32 itself is still a failure and has its own entry in
    // the table.
    if (result > 32)
        return;
    const std::string text = ShellErrorText(result);
    // A failure without an entry in the table, such as 4, ends without a message.
    if (!text.empty())
        app::messageBox(text, app::MB_OK | app::MB_ICONSTOP);
}
