/*
 * Holds one owned ViewDialogs object in a function-local static, which the setter swaps and the
 * getter lends out as a raw pointer.
 */
#include "editor/view/ViewDialogs.h"

#include <utility>

using namespace model;

namespace editor {

namespace {

std::unique_ptr<ViewDialogs>& installed()
{
    static std::unique_ptr<ViewDialogs> dialogs;
    return dialogs;
}

} // namespace

std::unique_ptr<ViewDialogs> setViewDialogs(std::unique_ptr<ViewDialogs> dialogs)
{
    // Pointers taken earlier from viewDialogs() last only as long as the returned owner.
    return std::exchange(installed(), std::move(dialogs));
}

ViewDialogs* viewDialogs()
{
    return installed().get();
}

void editObjectProperties(CGraphicObject& object, QWidget* parent, CPage& page)
{
    if (ViewDialogs* dialogs = viewDialogs())
        dialogs->editObjectProperties(object, parent, page);
}

} // namespace editor
