/*
 * Keeps the one set of dialogs installed for the whole process and passes property requests on to
 * it, answering with cancel while none is installed.
 */
#include "editor/ViewDialogs.h"

#include "platform/app/UiServices.h"

#include <utility>

namespace {

std::unique_ptr<ViewDialogs>& installed()
{
    static std::unique_ptr<ViewDialogs> dialogs;
    return dialogs;
}

} // namespace

std::unique_ptr<ViewDialogs> setViewDialogs(std::unique_ptr<ViewDialogs> dialogs)
{
    // The previous dialogs go back to the caller, who then owns them; passing null uninstalls
    // them.
    return std::exchange(installed(), std::move(dialogs));
}

ViewDialogs* viewDialogs()
{
    return installed().get();
}

int editObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page)
{
    ViewDialogs* dialogs = viewDialogs();
    return dialogs ? dialogs->editObjectProperties(object, parent, page) : app::IDCANCEL;
}
