#include "platform/services/DisplayCheck.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace app {

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return true;
    }
    return false;
}

bool checkDisplay(const char* program, const char* needs)
{
    if (hasDisplay())
        return true;
    std::fprintf(stderr,
                 "%s: no display. %s a graphical display (DISPLAY or WAYLAND_DISPLAY); without one, set "
                 "QT_QPA_PLATFORM=offscreen.\n",
                 program, needs);
    return false;
}

} // namespace app
