// The command part of a release: the page carries out the shell commands and
// the exit itself and hands page jumps, projects run in the same window and
// minimizing back to the player window.

#include "model/Page.h"

#include "platform/app/UiServices.h"

#include <QWidget>

namespace {

void setParam(std::string* pstrParam, const std::string& value)
{
    if (pstrParam != nullptr)
        *pstrParam = value;
}

} // namespace

void CPage::RunReleaseCommand(const CGraphicObject& hit, QWidget* pExitWnd, std::int32_t* pnCommand,
                              std::string* pstrParam)
{
    const std::int32_t code = hit.m_nCommand;
    if (code <= CMD_NONE) {
        setParam(pstrParam, std::string());
        return;
    }
    if (code == CMD_EXIT) {
        if (pExitWnd != nullptr)
            pExitWnd->close();
        else
            app::messageBox(std::string("Unable to exit"));
    } else if (code == CMD_RUNPROJECT) {
        if (pnCommand != nullptr)
            *pnCommand = CMD_RUNPROJECT;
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
    RunExternalCommand(hit.m_strCommand, hit.m_strParams, code);
    setParam(pstrParam, std::string());
}
