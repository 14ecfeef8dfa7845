/*
 * Keeps the one installed set of property dialogs; installing another hands the previous set back
 * to the caller, who then owns it.
 */
#include "model/ports/PropertyDialogs.h"

namespace {

std::unique_ptr<PropertyDialogs>& installed()
{
    static std::unique_ptr<PropertyDialogs> dialogs;
    return dialogs;
}

} // namespace

std::unique_ptr<PropertyDialogs> setPropertyDialogs(std::unique_ptr<PropertyDialogs> dialogs)
{
    installed().swap(dialogs);
    return dialogs;
}

PropertyDialogs* propertyDialogs()
{
    return installed().get();
}
