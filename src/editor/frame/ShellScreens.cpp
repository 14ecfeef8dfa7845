/*
 * Keeps one process-wide set of screens, created with the default ShellScreens on first use;
 * setShellScreens must receive a non-null set, because shellScreens() dereferences it.
 */
#include "editor/frame/ShellScreens.h"

#include <utility>

namespace editor {
namespace {

std::unique_ptr<ShellScreens>& current()
{
    static std::unique_ptr<ShellScreens> screens = std::make_unique<ShellScreens>();
    return screens;
}

} // namespace

ShellScreens& shellScreens()
{
    return *current();
}

std::unique_ptr<ShellScreens> setShellScreens(std::unique_ptr<ShellScreens> screens)
{
    return std::exchange(current(), std::move(screens));
}

} // namespace editor
