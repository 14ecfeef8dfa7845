/*
 * Answers a press of a help button with an informational message box.
 */
#include "distribution/dialogs/DialogHelp.h"

#include "platform/services/UiServices.h"

namespace distribution {

void showDialogHelp()
{
    app::messageBox(QStringLiteral("No help file is installed."), app::MB_OK | app::MB_ICONINFORMATION);
}

} // namespace distribution
