/*
 * Keeps the one installed set of page dialogs: installing swaps the new set in and hands the
 * previous one back to the caller, while the getter lends a pointer that is null until a set is
 * installed.
 */
#include "model/PageEditDialogs.h"

namespace {

std::unique_ptr<PageEditDialogs>& installed()
{
    static std::unique_ptr<PageEditDialogs> dialogs;
    return dialogs;
}

} // namespace

std::unique_ptr<PageEditDialogs> setPageEditDialogs(std::unique_ptr<PageEditDialogs> dialogs)
{
    installed().swap(dialogs);
    return dialogs;
}

PageEditDialogs* pageEditDialogs()
{
    return installed().get();
}
